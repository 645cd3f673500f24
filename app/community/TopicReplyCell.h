#pragma once
// A reply row of the topic screen: head, nickname and level, the reply's
// age, a "回复" button ("replyClickWith:"), the text ("回复 name: text" when
// it answers another reply) and its picture ("replyImageClickWith:").
// Lengths are for 320 points and scale by width / 320 on screens at least
// 667 high.

#include <memory>
#include <string>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TopicReply;

class TopicReplyCell : public ZelTableViewModelCell {
    ZEL_VIEW(TopicReplyCell, ZelTableViewModelCell)
public:
    static std::string replyContent(const TopicReply& reply);
    // The picture's height at 65 wide from the size in "smallimgurl"; 0 without.
    static double replyImageHeight(const TopicReply& reply);
    // Text (14 points, 238 x 1000) + 75, + picture + 13 with a picture.
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;

    const TTTableImageItemPtr& headImageView() const { return headImageView_; }
    const ui::LabelPtr& nicknameLabel() const { return nicknameLabel_; }
    const ui::LabelPtr& levelLabel() const { return levelLabel_; }
    const ui::LabelPtr& ageLabel() const { return ageLabel_; }
    const ui::ButtonPtr& replyButton() const { return replyButton_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const TTTableImageItemPtr& photoView() const { return photoView_; }
    const ui::ImageViewPtr& loadingMark() const { return loadingMark_; }

private:
    ui::ViewPtr separator_;
    TTTableImageItemPtr headImageView_, photoView_;
    ui::ImageViewPtr loadingMark_;
    ui::LabelPtr nicknameLabel_, levelLabel_, ageLabel_, contentLabel_;
    ui::ButtonPtr replyButton_;
};
