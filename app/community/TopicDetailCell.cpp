/*
 * Builds and fills the table row that shows a topic as text only. The row height comes from a
 * static method that needs no cell, so the text is measured there and again when a cell is filled,
 * and both measurements must agree. initWithStyle makes the views once and leaves those that
 * depend on the text without a final frame; updateCellWithObject places and fills them for the
 * topic at hand. Taps leave the row through performCellAction, with the object the cell holds at
 * that moment.
 */
#include "app/community/TopicDetailCell.h"

#include <string>

#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/User.h"
#include "app/community/CommunityViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"

ZEL_DEFINE_CLASS(TopicDetailCell)

namespace topic_detail_cell_detail {

ui::ImageViewPtr icon(const char* name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    return v;
}

// The 14 points and the 242 x 1000 box must stay equal to those in updateCellWithObject, or the
// row's height no longer fits the text drawn in it.
double contentHeight(const Topic& topic) {
    return community::textSize(community::text(topic.content()), 14, {242, 1000}).height;
}

}  // namespace topic_detail_cell_detail

// A text 34 high gives 34 + 42 + 64 = 140: 42 above the text for the name line, 64 below it for
// the strip. An object that is not a topic still gets 106.
double TopicDetailCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
    auto topic = object.objectAs<Topic>();
    return (topic ? topic_detail_cell_detail::contentHeight(*topic) : 0) + 42 + 64;
}

void TopicDetailCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = topic_detail_cell_detail;
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());

    headImageView_ = TTTableImageItem::createWithFrame(AdaptiveRectMake(16, 17, 40, 40));
    headImageView_->setImage(ui::Image::imageNamed("comuser_pic_small"));
    headImageView_->layer()->setCornerRadius(20);
    headImageView_->setClipsToBounds(true);
    headImageView_->setUserInteractionEnabled(true);
    // The tap action ends up in a view this cell owns, so it holds the cell weakly; a strong
    // pointer would let the cell keep itself alive.
    std::weak_ptr<TopicDetailCell> weak = self<TopicDetailCell>();
    headImageView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->userHeaderImageTap();
        }));
    contentView()->addSubview(headImageView_);

    nicknameLabel_ = community::label(15, "#2c2c2c");
    nicknameLabel_->setFrame(AdaptiveRectMake(68, 20, 200, 18));
    contentView()->addSubview(nicknameLabel_);
    // It gets no frame here because its x depends on the width of the nickname.
    levelLabel_ = community::label(14, "#ff0000");
    contentView()->addSubview(levelLabel_);
    contentLabel_ = community::label(14, "#484848");
    // Zero lifts the line limit, so the label can fill the whole measured height.
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);

    // The children have fixed places inside the strip, so updateCellWithObject moves them all by
    // setting this one frame.
    strip_ = ui::View::createWithFrame(cg::RectZero);
    strip_->setBackgroundColor(qorinColor::hexColor("#ebebeb", 0.5));
    viewIcon_ = d::icon("read_count_gray", AdaptiveRectMake(68, 9, 14, 14));
    replyIcon_ = d::icon("reply_count_gray", AdaptiveRectMake(125, 9, 14, 14));
    praiseIcon_ = d::icon("praise_count_gray", AdaptiveRectMake(176, 9, 14, 14));
    placeIcon_ = d::icon("com_position", AdaptiveRectMake(68, 40, 14, 14));
    viewCountLabel_ = community::label(11, "8a8a8a");
    viewCountLabel_->setFrame(AdaptiveRectMake(86, 0, 35, 32));
    replyCountLabel_ = community::label(11, "8a8a8a");
    replyCountLabel_->setFrame(AdaptiveRectMake(143, 0, 35, 32));
    praiseCountLabel_ = community::label(11, "8a8a8a");
    praiseCountLabel_->setFrame(AdaptiveRectMake(194, 0, 35, 32));
    timeLabel_ = community::label(12, "#7a7f83");
    timeLabel_->setFrame(AdaptiveRectMake(236, 9, 100, 14));
    placeLabel_ = community::label(11, "007cc2");
    placeLabel_->setFrame(AdaptiveRectMake(83, 32, 124, 32));
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             viewIcon_, viewCountLabel_, replyIcon_, replyCountLabel_, praiseIcon_, praiseCountLabel_, timeLabel_,
             placeIcon_, placeLabel_})
        strip_->addSubview(v);
    contentView()->addSubview(strip_);
}

void TopicDetailCell::updateCellWithObject(const ns::Value& object) {
    ZelTableViewModelCell::updateCellWithObject(object);
    auto topic = object.objectAs<Topic>();
    if (!topic) return;
    const auto& user = topic->user();
    nicknameLabel_->setText(user ? community::text(user->nickname()) : std::string());
    const double w = community::textSize(nicknameLabel_->text(), 15, {300, 300}).width;
    if (user) headImageView_->loadURL(community::pictureURL(user->faceurl()));
    // The level follows the name: a nickname 60 wide puts it at 68 + 60 + 14 = 142.
    levelLabel_->setFrame(AdaptiveRectMake(68 + w + 14, 22, 100, 14));
    levelLabel_->setText(user ? community::text(user->lv()) : std::string());

    contentLabel_->setText(community::text(topic->content()));
    const cg::Size c = community::textSize(contentLabel_->text(), 14, {242, 1000});
    contentLabel_->setFrame(AdaptiveRectMake(68, 42, c.width, c.height));

    // The counts are 64-bit: printed whole.
    viewCountLabel_->setText(std::to_string(topic->vcount()));
    replyCountLabel_->setText(std::to_string(topic->rcount()));
    praiseCountLabel_->setText(std::to_string(topic->approvalcount()));
    timeLabel_->setText(community::dateText(topic->ctime()));

    // This must come before the label reads the location. The text stays in the shared topic, so
    // another view that shows the same object later finds it too.
    if (community::text(topic->location()).empty()) topic->setLocation(ns::Value("未知位置"));
    placeLabel_->setText(community::text(topic->location()));
    placeLabel_->setHidden(placeLabel_->text().empty());
    placeIcon_->setHidden(placeLabel_->text().empty());
    // For a text 34 high the strip starts at 76 and ends at 140, the same sum as in
    // tableViewRowHeightForObject.
    strip_->setFrame(AdaptiveRectMake(0, c.height + 42, 320, 64));
}

void TopicDetailCell::userHeaderImageTap() { performCellAction("userHeaderClickWith:", object()); }

void TopicDetailCell::imageTap() { performCellAction("imageClickWith:", object()); }
