/*
 * Builds and fills one reply row. The text and picture heights come from two helpers that both the
 * row height and the cell's own layout call, so the table's space and the frames inside it agree
 * as long as both keep using them. Subviews are made once when the cell is created; each update
 * then sets the texts, loads the pictures and moves the views whose place depends on the reply.
 * Taps leave the cell as named actions carrying the object it shows at that moment.
 */
#include "app/community/TopicReplyCell.h"

#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Models/User.h"
#include "app/community/CommunityViews.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Date.h"
#include "ns/StringFormat.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"

ZEL_DEFINE_CLASS(TopicReplyCell)

namespace topic_reply_cell_detail {

// Scales x and width by the same factor as y and height, so shapes keep their proportions. Callers
// pass unscaled design lengths; a length that is already scaled would be scaled twice.
cg::Rect r(double x, double y, double w, double h) {
    const double f = ZelScreenMetrics::scaleY();
    return {x * f, y * f, w * f, h * f};
}

// Unscaled, and measured on the composed text including the "回复 name: " prefix. The 238 has to
// match the width given to contentLabel_, or the wrapping and the row height part ways.
double textHeight(const TopicReply& reply) {
    return community::textSize(TopicReplyCell::replyContent(reply), 14, {238, 1000}).height;
}

}  // namespace topic_reply_cell_detail

std::string TopicReplyCell::replyContent(const TopicReply& reply) {
    const std::string own = community::text(reply.content());
    // Only the reply directly answered is named, not a whole chain. If it has no user the name is
    // empty and the text reads "回复 : text".
    if (const auto& answered = reply.reply()) {
        const std::string name = answered->user() ? community::text(answered->user()->nickname()) : std::string();
        return ns::stringWithFormat("回复 %@: %@", name, own);
    }
    return own;
}

double TopicReplyCell::replyImageHeight(const TopicReply& reply) {
    const std::string key = community::text(reply.smallimgurl());
    if (key.empty()) return 0;
    // The size is bounded before the ratio is taken, and a zero side gives 0, which also keeps the
    // division from a zero width. A bounded size of 130 x 100 gives 100 * 65 / 130 = 50.
    const cg::Size s = urlFileKey::boundedImageSize(urlFileKey::imageSize(key));
    return s.width != 0 && s.height != 0 ? s.height * 65 / s.width : 0;
}

double TopicReplyCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
    namespace d = topic_reply_cell_detail;
    auto reply = object.objectAs<TopicReply>();
    if (!reply) return 0;
    // 60 is where the text starts and 15 the space below the content. Text 34 high with a picture
    // 50 high gives 34 + 75 + 63 = 172; the picture runs from 34 + 73 = 107 to 157, which leaves
    // the same 15. Change these numbers together with the frames in updateCellWithObject.
    double h = d::textHeight(*reply) + 60 + 15;
    const double v = replyImageHeight(*reply);
    if (v > 0) h += v + 13;
    return h * ZelScreenMetrics::scaleY();
}

void TopicReplyCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = topic_reply_cell_detail;
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // The cell owns the button and the picture view, which hold the callbacks below; a strong
    // pointer in them would form a cycle and keep the cell alive for good.
    std::weak_ptr<TopicReplyCell> weak = self<TopicReplyCell>();

    separator_ = ui::View::createWithFrame({0, 0, ZelScreenMetrics::screenWidth(), 0.5});
    separator_->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    contentView()->addSubview(separator_);
    headImageView_ = TTTableImageItem::createWithFrame(d::r(16, 17, 40, 40));
    headImageView_->setImage(ui::Image::imageNamed("comuser_pic_small"));
    headImageView_->layer()->setCornerRadius(20);
    headImageView_->setClipsToBounds(true);
    contentView()->addSubview(headImageView_);
    nicknameLabel_ = community::label(15, "#2c2c2c");
    nicknameLabel_->setFrame(d::r(62, 20, 200, 18));
    contentView()->addSubview(nicknameLabel_);
    levelLabel_ = community::label(14, "#ff0000");
    contentView()->addSubview(levelLabel_);
    ageLabel_ = community::label(12, "#7a7f83");
    ageLabel_->setFrame(d::r(62, 42, 100, 14));
    contentView()->addSubview(ageLabel_);
    replyButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    replyButton_->setFrame(d::r(257, 18, 50, 29));
    replyButton_->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    replyButton_->layer()->setCornerRadius(3);
    replyButton_->setTitle(std::string("回复"), ui::ControlStateNormal);
    replyButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    zelAddAction(*replyButton_, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->performCellAction("replyClickWith:", s->object());
    });
    contentView()->addSubview(replyButton_);
    contentLabel_ = community::label(14, "#606366");
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);
    // Added before photoView_, so it lies underneath and a loaded picture covers it. Nothing here
    // hides it when loading ends, so the order of the two matters.
    loadingMark_ = ui::ImageView::createWithFrame(cg::RectZero);
    loadingMark_->setImage(ui::Image::imageNamed("topicList_imageLoading"));
    contentView()->addSubview(loadingMark_);
    photoView_ = TTTableImageItem::createWithFrame(cg::RectZero);
    photoView_->setUserInteractionEnabled(true);
    photoView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->performCellAction("replyImageClickWith:", s->object());
        }));
    contentView()->addSubview(photoView_);
}

void TopicReplyCell::updateCellWithObject(const ns::Value& object) {
    namespace d = topic_reply_cell_detail;
    ZelTableViewModelCell::updateCellWithObject(object);
    auto reply = object.objectAs<TopicReply>();
    if (!reply) return;
    const auto& user = reply->user();
    if (user) headImageView_->loadURL(community::pictureURL(user->faceurl()));
    nicknameLabel_->setText(user ? community::text(user->nickname()) : std::string());
    // The level follows the nickname with a gap of 4, so its place is worked out on every update.
    // A name 60 wide puts it at 62 + 60 + 4 = 126; the cap of 200, the label's own width, stops a
    // long name from pushing it past 266.
    const double nameWidth = std::min(200.0, community::textSize(nicknameLabel_->text(), 15, {200, 18}).width);
    levelLabel_->setFrame(d::r(62 + nameWidth + 4, 22, 100, 14));
    levelLabel_->setText(user ? community::text(user->lv()) : std::string());
    ageLabel_->setText(community::ageText(reply->ctime(), ns::Date::now()));

    const double t = d::textHeight(*reply);
    contentLabel_->setText(replyContent(*reply));
    contentLabel_->setFrame(d::r(62, 60, 238, t));

    const double v = replyImageHeight(*reply);
    // Set both ways on each update, because a reused cell may have shown a reply with a picture
    // before.
    photoView_->setHidden(v <= 0);
    loadingMark_->setHidden(v <= 0);
    if (v > 0) {
        photoView_->setFrame(d::r(60, t + 73, 65, v));
        // Centred on the picture: 75 + 35 / 2 equals 60 + 65 / 2, and a picture 50 high puts the
        // mark (50 - 31) / 2 = 9.5 below its top.
        loadingMark_->setFrame(d::r(75, t + 73 + (v - 31) / 2, 35, 31));
        // Clears the previous row's picture from a reused cell, so the loading mark shows through
        // until the new one arrives.
        photoView_->setImage(nullptr);
        photoView_->loadURL(community::pictureURL(reply->smallimgurl()));
    }
    reply->setImg(photoView_);
}
