#pragma once
// The row of a topic without a picture: the author's round head, nickname
// and level, the text, and a strip with the view, reply and praise counts,
// the time and the place. A topic without a place gets "未知位置" written
// into its record. A tap on the head reports "userHeaderClickWith:".

#include <memory>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TopicDetailCell : public ZelTableViewModelCell {
    ZEL_VIEW(TopicDetailCell, ZelTableViewModelCell)
public:
    // The text's height within 242 x 1000 in 14 points, + 42 + 64.
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;
    void userHeaderImageTap();
    // Reported by no view of this row; pictures have a row of their own.
    void imageTap();

    const TTTableImageItemPtr& headImageView() const { return headImageView_; }
    const ui::LabelPtr& nicknameLabel() const { return nicknameLabel_; }
    const ui::LabelPtr& levelLabel() const { return levelLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ViewPtr& strip() const { return strip_; }
    const ui::LabelPtr& viewCountLabel() const { return viewCountLabel_; }
    const ui::LabelPtr& replyCountLabel() const { return replyCountLabel_; }
    const ui::LabelPtr& praiseCountLabel() const { return praiseCountLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::ImageViewPtr& placeIcon() const { return placeIcon_; }
    const ui::LabelPtr& placeLabel() const { return placeLabel_; }

private:
    TTTableImageItemPtr headImageView_;
    ui::LabelPtr nicknameLabel_, levelLabel_, contentLabel_;
    ui::ViewPtr strip_;
    ui::ImageViewPtr viewIcon_, replyIcon_, praiseIcon_, placeIcon_;
    ui::LabelPtr viewCountLabel_, replyCountLabel_, praiseCountLabel_, timeLabel_, placeLabel_;
};
