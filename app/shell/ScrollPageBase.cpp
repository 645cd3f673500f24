#include "app/shell/ScrollPageBase.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Accessibility.h"
#include "ui/Image.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(ScrollPageBase)
ZEL_DEFINE_CLASS(ScrollPageOne)
ZEL_DEFINE_CLASS(ScrollPageTwo)
ZEL_DEFINE_CLASS(ScrollPageThree)
ZEL_DEFINE_CLASS(ScrollPageFive)

void ScrollPageBase::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    isNeedResetUI_ = true;
    resetUI();
    backgroundImageView_ = ui::ImageView::createWithFrame(bounds());
    backgroundImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    backgroundImageView_->setClipsToBounds(true);
    addSubview(backgroundImageView_);
}

void ScrollPageBase::setPicture(const std::string& name) {
    backgroundImageView_->setImage(ui::Image::imageNamed(name));
}

void ScrollPageOne::initWithFrame(const cg::Rect& frame) {
    ScrollPageBase::initWithFrame(frame);
    setPicture("guide1_bg");
}

void ScrollPageTwo::initWithFrame(const cg::Rect& frame) {
    ScrollPageBase::initWithFrame(frame);
    setPicture("guide2_bg");
}

void ScrollPageThree::initWithFrame(const cg::Rect& frame) {
    ScrollPageBase::initWithFrame(frame);
    setPicture("guide3_bg");
}

void ScrollPageFive::initWithFrame(const cg::Rect& frame) {
    ScrollPageBase::initWithFrame(frame);
    setPicture("guide4_bg");
    startButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    startButton_->setFrame(bounds());
    // The words are part of the page's picture.
    ui::setAccessibilityLabel(*startButton_, std::string("立即体验"));
    std::weak_ptr<ScrollPageFive> weak = self<ScrollPageFive>();
    startButton_->addTarget(
        [weak](ui::Control& sender) {
            auto page = weak.lock();
            if (auto* button = dynamic_cast<ui::Button*>(&sender); page && button) page->buttonClick(*button);
        },
        ui::ControlEventTouchUpInside);
    addSubview(startButton_);
}

cg::Rect ScrollPageFive::shownFrame() {
    const double h = ui::Screen::mainScreen()->bounds().size.height;
    const cg::Rect r = AdaptiveRectMake(97, 66, 125, 40);
    return {r.origin.x, h - r.origin.y, r.size.width, r.size.height};
}

cg::Rect ScrollPageFive::resetFrame() {
    cg::Rect r = shownFrame();
    r.origin.y = ui::Screen::mainScreen()->bounds().size.height;
    return r;
}

void ScrollPageFive::resetUI() {
    // The base runs this before the button exists.
    if (!isNeedResetUI()) return;
    setIsNeedResetUI(false);
    if (startButton_) startButton_->setFrame(resetFrame());
}

void ScrollPageFive::showPageFiveAnimation() {
    setIsNeedResetUI(true);
    auto button = startButton_;
    const cg::Rect target = shownFrame();
    ui::View::animateWithDuration(
        kShowDuration, kShowDelay, 0, [button, target] { button->setFrame(target); }, nullptr);
}

void ScrollPageFive::buttonClick(ui::Button& button) {
    if (auto d = delegate()) d->startButtonClick(button);
}
