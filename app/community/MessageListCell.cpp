/*
 * Lays out one row of a conversation list by fixed frames, then fills it from a session: the
 * subviews are built once at init, and each update only rewrites their texts and the badge's
 * visibility, so a reused cell keeps no old values.
 */
#include "app/community/MessageListCell.h"

#include "ui/Font.h"

ZEL_DEFINE_CLASS(MessageListCell)

void MessageListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    pictureView_ = ui::ImageView::createWithFrame({5, 5, 50, 50});
    pictureView_->layer()->setCornerRadius(5);
    pictureView_->setClipsToBounds(true);
    contentView()->addSubview(pictureView_);
    nameLabel_ = ui::Label::createWithFrame({62, 6, 160, 24});
    nameLabel_->setFont(ui::Font::systemFontOfSize(20));
    messageLabel_ = ui::Label::createWithFrame({62, 34, 200, 18});
    messageLabel_->setFont(ui::Font::systemFontOfSize(13));
    messageLabel_->setTextColor(ui::Color::grayColor());
    timeLabel_ = ui::Label::createWithFrame({222, 8, 90, 14});
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextColor(ui::Color::grayColor());
    for (const auto& l : {nameLabel_, messageLabel_, timeLabel_}) {
        l->setBackgroundColor(ui::Color::clearColor());
        contentView()->addSubview(l);
    }
    // Overlaps the picture's top right corner (x 43 to 61, picture edge at 55). It sits in the
    // content view, added last, because the picture clips its own subviews.
    badge_ = ui::ImageView::createWithFrame({43, 1, 18, 18});
    badge_->setImage(ui::Image::imageNamed("friendImage_mark.png"));
    badge_->setHidden(true);
    badgeLabel_ = ui::Label::createWithFrame({0, 0, 18, 18});
    badgeLabel_->setFont(ui::Font::systemFontOfSize(11));
    badgeLabel_->setTextColor(ui::Color::whiteColor());
    badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
    badgeLabel_->setBackgroundColor(ui::Color::clearColor());
    badge_->addSubview(badgeLabel_);
    contentView()->addSubview(badge_);
}

void MessageListCell::updateWithSession(const SessionList& session, const std::string& timeText) {
    // The fallback tests presence, not content: a toNickName that is set but empty still wins over
    // friendName.
    nameLabel_->setText(session.toNickName.value_or(session.friendName.value_or("")));
    messageLabel_->setText(session.chatMsg.value_or(""));
    timeLabel_->setText(timeText);
    badgeLabel_->setText(std::to_string(session.unreadMsgNum));
    // Set on every update, so a count of 0 or less hides a badge shown earlier.
    badge_->setHidden(session.unreadMsgNum <= 0);
}
