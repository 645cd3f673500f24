#include "app/uifoundation/CustomAlertView.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(CustomAlertView)

namespace custom_alert_view_detail {

constexpr double kFadeSeconds = 1.0;
constexpr double kVisibleSeconds = 2.0;

}  // namespace custom_alert_view_detail

std::shared_ptr<CustomAlertView> CustomAlertView::getInstance() {
    return ns::sharedInstance<CustomAlertView>([] {
        const double sx = ZelScreenMetrics::scaleX();
        const double sy = ZelScreenMetrics::scaleY();
        // The width follows the vertical factor, as the panel always has.
        return CustomAlertView::createWithFrame({84 * sx, 138 * sy, 158 * sy, 60 * sy});
    });
}

void CustomAlertView::releaseInstance() { ns::releaseSharedInstance<CustomAlertView>(); }

void CustomAlertView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double sx = ZelScreenMetrics::scaleX();
    const double sy = ZelScreenMetrics::scaleY();
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    layer()->setCornerRadius(9);
    layer()->setMasksToBounds(true);
    // A light edge: over a dark screen (the airport board) the dark panel
    // stands out from it; over a light one the edge does not show.
    layer()->setBorderWidth(1);
    layer()->setBorderColor(ui::Color::colorWithWhite(1, 0.7));

    faceImage_ = ui::ImageView::createWithFrame({10 * sx, 10 * sy, 20 * sy, 20 * sy});
    addSubview(faceImage_);

    messageLabel_ = ui::Label::createWithFrame({5 * sx, 20 * sy, 148 * sx, 20 * sy});
    messageLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    messageLabel_->setTextColor(ui::Color::whiteColor());
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    messageLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(messageLabel_);
}

void CustomAlertView::show(const std::string& text) {
    messageLabel_->setText(text);
    if (bShown_) return;
    showAlert();
    autoHideAlert();
}

void CustomAlertView::showAlert() {
    bShown_ = true;
    const auto key = ui::Application::sharedApplication()->keyWindow();
    onKeyWindow();
    setAlpha(0);
    animationEaseIn();
    if (!key || key->windowLevel() < ui::WindowLevelAlert) return;
    // Asked for from an alert's button, the notice lands on the alert's own
    // window, which closes right after: it then goes to the screen's window.
    std::weak_ptr<CustomAlertView> weak = self<CustomAlertView>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        auto me = weak.lock();
        if (!me || !me->bShown_) return;
        if (const ui::Window* w = me->window(); !w || w->isHidden()) me->onKeyWindow();
    });
}

void CustomAlertView::onKeyWindow() {
    if (auto window = ui::Application::sharedApplication()->keyWindow()) {
        window->addSubview(self<CustomAlertView>());
        window->bringSubviewToFront(this);
    }
}

void CustomAlertView::autoHideAlert() {
    std::weak_ptr<CustomAlertView> weak = self<CustomAlertView>();
    ns::Timer::scheduledTimerWithTimeInterval(custom_alert_view_detail::kVisibleSeconds, false, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->animationEaseOut();
    });
}

void CustomAlertView::animationEaseIn() {
    std::weak_ptr<CustomAlertView> weak = self<CustomAlertView>();
    ui::View::animateWithDuration(
        custom_alert_view_detail::kFadeSeconds, 0, ui::ViewAnimationOptionCurveEaseIn,
        [weak] {
            if (auto me = weak.lock()) me->setAlpha(1);
        },
        nullptr);
}

void CustomAlertView::animationEaseOut() {
    std::weak_ptr<CustomAlertView> weak = self<CustomAlertView>();
    ui::View::animateWithDuration(
        custom_alert_view_detail::kFadeSeconds, 0, ui::ViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto me = weak.lock()) me->setAlpha(0);
        },
        nullptr);
    // Its own delayed call rather than the animation's completion, so that a
    // fade cut short by another animation still ends the notice on time.
    ns::Timer::scheduledTimerWithTimeInterval(custom_alert_view_detail::kFadeSeconds, false, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->hideAlert();
    });
}

void CustomAlertView::hideAlert() {
    // Wherever the notice went: an alert shown meanwhile makes its own window
    // key, and a notice left on the old one would never show again.
    removeFromSuperview();
    bShown_ = false;
}
