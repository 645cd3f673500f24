/*
 * Builds and updates one waterfall tile. initWithIdentifier creates the views with empty frames;
 * layoutSubviews then places them, except the pinned mark, which gets its frame when it is made.
 * Each setter stores its value and updates the views at once, and both praise setters go through
 * updateBadge. The setters write to views made in initWithIdentifier, so that call must come
 * first.
 */
#include "app/community/AirportCommunityWaterFlowCell.h"

#include "app/community/CommunityViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(AirportCommunityWaterFlowCell)

void AirportCommunityWaterFlowCell::initWithIdentifier(const std::string& identifier,
                                                       std::weak_ptr<ZELWaterFlowCellDelegate> delegate) {
    ZELWaterFlowCell::initWithIdentifier(identifier, std::move(delegate));
    setBackgroundColor(ui::Color::clearColor());
    // Lies behind contentImageView_, which is added later, gets the same frame and has a clear
    // background, so the loading picture shows until a topic picture covers it.
    defaultImageView_ = ui::ImageView::createWithFrame(cg::RectZero);
    defaultImageView_->setBackgroundColor(ui::Color::whiteColor());
    defaultImageView_->setContentMode(ui::ViewContentMode::Center);
    defaultImageView_->setImage(ui::Image::imageNamed("topicList_imageLoading"));
    addSubview(defaultImageView_);
    contentImageView_ = TTTableImageItem::createWithFrame(cg::RectZero);
    contentImageView_->setBackgroundColor(ui::Color::clearColor());
    contentImageView_->setClipsToBounds(true);
    addSubview(contentImageView_);
    bottomView_ = ui::View::createWithFrame(cg::RectZero);
    bottomView_->setBackgroundColor(ui::Color::whiteColor());
    titleLabel_ = community::label(ZelScreenMetrics::fontSize320(11), "#454545");
    titleLabel_->setNumberOfLines(1);
    bottomView_->addSubview(titleLabel_);
    addSubview(bottomView_);
    favourButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    favourButton_->setBackgroundColor(ui::Color::blackColor());
    favourButton_->setAlpha(0.3);
    favourButton_->layer()->setCornerRadius(3);
    favourButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(11)));
    favourButton_->setTitleEdgeInsets({4, 3, 0, 0});
    favourButton_->setEnabled(false);
    // A child of the picture, so its frame counts from the picture's own corner, not the tile's.
    contentImageView_->addSubview(favourButton_);
    updateBadge();
}

void AirportCommunityWaterFlowCell::layoutSubviews() {
    ZELWaterFlowCell::layoutSubviews();
    const double f = ZelScreenMetrics::scaleX();
    // The width left over by two pictures is split into three equal gaps. With a screen width of
    // 320 and scale 1, g is (320 - 311) / 3 = 3, so the picture starts at 3 in column 0 and at 1.5
    // in column 1. In columns half a screen wide this leaves 3 at both outer edges and 1.5 + 1.5
    // in the middle.
    const double g = (ZelScreenMetrics::screenWidth() - 2 * kImageWidth * f) / 3;
    const double x = indexPath().section == 0 ? g : g / 2;
    const double w = kImageWidth * f;
    // The caption takes 20 and 3 stay empty below it: at scale 1 a tile 123 high has a picture 100
    // high. A tile lower than 23 gets height 0 instead of a negative one.
    const double h = std::max(0.0, frame().size.height - 23 * f);
    contentImageView_->setFrame({x, 0, w, h});
    defaultImageView_->setFrame({x, 0, w, h});
    bottomView_->setFrame({x, h, w, 20 * f});
    titleLabel_->setFrame({7 * f, 0, w - 14 * f, 20 * f});
    favourButton_->setFrame({w - 41 * f, 3 * f, 38 * f, 20 * f});
}

void AirportCommunityWaterFlowCell::setFavourNumber(std::string n) {
    favourNumber_ = std::move(n);
    updateBadge();
}

void AirportCommunityWaterFlowCell::setHaveFavoured(bool on) {
    haveFavoured_ = on;
    updateBadge();
}

void AirportCommunityWaterFlowCell::updateBadge() {
    // The badge is disabled: everything is set for that state.
    favourButton_->setTitle(favourNumber_, ui::ControlStateDisabled);
    favourButton_->setTitleColor(haveFavoured_ ? qorinColor::hexColor("#ff3600") : ui::Color::whiteColor(),
                                 ui::ControlStateDisabled);
    favourButton_->setImage(ui::Image::imageNamed(haveFavoured_ ? "topicList_havePraiseIcon" : "topicList_praiseIcon"),
                            ui::ControlStateDisabled);
}

void AirportCommunityWaterFlowCell::setIsTop(bool top) {
    isTop_ = top;
    if (top) {
        // Setting true again keeps the label already there; setting false drops it.
        if (!topLabel_) {
            topLabel_ = community::label(ZelScreenMetrics::fontSize320(10), "#ffffff");
            topLabel_->setFrame(AdaptiveRectMake(4, 7, 29, 15));
            topLabel_->setText("置顶");
            topLabel_->setTextAlignment(ui::TextAlignment::Center);
            topLabel_->setBackgroundColor(qorinColor::hexColor("#ff3600"));
            topLabel_->layer()->setCornerRadius(2);
            topLabel_->setClipsToBounds(true);
        }
        if (!topLabel_->superview()) contentImageView_->addSubview(topLabel_);
    } else if (topLabel_) {
        topLabel_->removeFromSuperview();
        topLabel_.reset();
    }
}
