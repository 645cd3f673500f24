#pragma once
// The topic row of the topic screen when the topic has a picture: the
// picture 320 wide at its own proportions, the author bar over its foot
// with the read, reply and praise counts, then the text, time and place.
// A tap on the picture reports "imageClickWith:", one on the head
// "userHeaderClickWith:". Lengths are for 320 points and scale by width / 320
// on screens at least 667 high.

#include <memory>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class Topic;

class TopicDetailInfoCell : public ZelTableViewModelCell {
    ZEL_VIEW(TopicDetailInfoCell, ZelTableViewModelCell)
public:
    // The picture's height at 320 wide from the size in "middleimgurl"; 0
    // without a key or a size.
    static double photoHeight(const Topic& topic);
    // The text's height (14 points, 280 x 1000) + photo + 40.
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;

    const TTTableImageItemPtr& photoView() const { return photoView_; }
    const ui::ImageViewPtr& loadingMark() const { return loadingMark_; }
    const ui::ViewPtr& authorBar() const { return authorBar_; }
    const TTTableImageItemPtr& headImageView() const { return headImageView_; }
    const ui::LabelPtr& nicknameLabel() const { return nicknameLabel_; }
    const ui::LabelPtr& levelLabel() const { return levelLabel_; }
    const ui::LabelPtr& readCountLabel() const { return readCountLabel_; }
    const ui::LabelPtr& replyCountLabel() const { return replyCountLabel_; }
    const ui::LabelPtr& praiseCountLabel() const { return praiseCountLabel_; }
    const ui::ViewPtr& textArea() const { return textArea_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::LabelPtr& placeLabel() const { return placeLabel_; }
    const ui::ImageViewPtr& placeIcon() const { return placeIcon_; }

private:
    TTTableImageItemPtr photoView_, headImageView_;
    ui::ImageViewPtr loadingMark_, readIcon_, replyIcon_, praiseIcon_, placeIcon_;
    ui::ViewPtr authorBar_, textArea_, separator1_, separator2_;
    ui::LabelPtr nicknameLabel_, levelLabel_, readCountLabel_, replyCountLabel_, praiseCountLabel_, contentLabel_,
        timeLabel_, placeLabel_;
};
