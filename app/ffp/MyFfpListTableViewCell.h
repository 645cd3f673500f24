#pragma once
// A card of the account centre's card list: the card picture with the
// airline's logo band, the (possibly masked) number and the status strip,
// the card's one control.

#include <memory>
#include <string>

#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class MyFfpListTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(MyFfpListTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "FfpcardCell";
    static constexpr double kRowHeight = 138;

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    const ui::ImageViewPtr& cardBackgroundImageView() const { return cardBackgroundImageView_; }
    const TTTableImageItemPtr& airlineIconImageView() const { return airlineIconImageView_; }
    const ui::LabelPtr& airlineNameLabel() const { return airlineNameLabel_; }
    const ui::LabelPtr& cardNumberLabel() const { return cardNumberLabel_; }
    const ui::ButtonPtr& statusButton() const { return statusButton_; }

private:
    ui::ImageViewPtr cardBackgroundImageView_;
    TTTableImageItemPtr airlineIconImageView_;
    ui::LabelPtr airlineNameLabel_, cardNumberLabel_;
    ui::ButtonPtr statusButton_;
};

using MyFfpListTableViewCellPtr = std::shared_ptr<MyFfpListTableViewCell>;
