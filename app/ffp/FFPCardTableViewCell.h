#pragma once
// A card of the 1032 card list: the card's picture with the airline, holder
// and number on it, the miles line with its button, and the last update;
// the cell slides aside to uncover "删除".

#include <functional>
#include <memory>
#include <string>

#include "app/ffp/UserFfp.h"
#include "app/widgets/ZelSwipeableCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class FFPCardTableViewCell : public ZelSwipeableCell {
    ZEL_VIEW(FFPCardTableViewCell, ZelSwipeableCell)
public:
    static constexpr const char* kReuseIdentifier = "FFPCardTableViewCell";
    // 255 on screens under 667 points high, else width x 255 / 320.
    static double rowHeight();

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Fills the cell from the card; the button carries the row as its tag.
    void updateCellByFfp(const UserFfpPtr& card, long row);
    // The button's one target and action (setTarget:action:forControlEvents:).
    void setButtonAction(std::function<void(ui::Button&)> action) { buttonAction_ = std::move(action); }

    const ui::ImageViewPtr& cardImageView() const { return cardImageView_; }
    const ui::LabelPtr& airlineNameLabel() const { return airlineNameLabel_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& numLabel() const { return numLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::LabelPtr& mileLabel() const { return mileLabel_; }
    const ui::LabelPtr& dataLabel() const { return dataLabel_; }
    const ui::ButtonPtr& freshButton() const { return freshButton_; }

private:
    void loadPicture(const std::string& url);

    ui::ImageViewPtr cardImageView_;
    ui::LabelPtr airlineNameLabel_, nameLabel_, numLabel_, contentLabel_, mileLabel_, dataLabel_;
    ui::ButtonPtr freshButton_;
    std::function<void(ui::Button&)> buttonAction_;
    std::string pictureUrl_;
};

using FFPCardTableViewCellPtr = std::shared_ptr<FFPCardTableViewCell>;
