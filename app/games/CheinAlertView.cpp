/*
 * Shows a two-button question over the whole screen and reports which button was pressed.
 * showAlertWithTitl() finds a window, stores the texts and the action, and only then has initUI()
 * build the card and start its entrance. Both buttons end in answer(), which calls the action at
 * most once and takes the alert off the window.
 */
#include "app/games/CheinAlertView.h"

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(CheinAlertView)

namespace chein_alert_detail {

// A width of 375 gives 375 / 320 = 1.171875; screens of 320 or narrower give 1, so the card never
// shrinks.
double scale() {
    const double w = ui::Screen::mainScreen()->bounds().size.width;
    return w > 320 ? w / 320 : 1;
}

cg::Rect rect(double x, double y, double w, double h) {
    const double k = scale();
    return {x * k, y * k, w * k, h * k};
}

// Takes the first window with that class name. The key window used otherwise may be null, which
// the caller checks.
ui::WindowPtr hostWindow() {
    auto app = ui::Application::sharedApplication();
    for (const auto& w : app->windows())
        if (w && w->className() == "UIMotionWindow") return w;
    return app->keyWindow();
}

}  // namespace chein_alert_detail

std::shared_ptr<CheinAlertView> CheinAlertView::showAlertWithTitl(const std::string& title, const std::string& title2,
                                                                  Action action) {
    auto window = chein_alert_detail::hostWindow();
    // Without a window no alert is made: the caller gets null and the action is never called.
    if (!window) return nullptr;
    auto alert = CheinAlertView::createWithFrame(ui::Screen::mainScreen()->bounds());
    alert->action_ = std::move(action);
    alert->title_ = title;
    alert->title2_ = title2;
    // Must follow the assignments above, since initUI() copies title_ and title2_ into labels
    // once.
    alert->initUI();
    window->addSubview(alert);
    window->bringSubviewToFront(alert.get());
    return alert;
}

void CheinAlertView::initUI() {
    using chein_alert_detail::rect;
    using gamesViews::label;
    const cg::Rect b = bounds();
    const cg::Rect size = rect(0, 0, 256, 180);
    // Centred in the alert's bounds: at a width of 320 the card starts at (320 - 256) / 2 = 32.
    card_ = ui::View::createWithFrame(
        {(b.size.width - size.size.width) / 2, (b.size.height - size.size.height) / 2, size.size.width, size.size.height});
    card_->setBackgroundColor(ui::Color::whiteColor());
    card_->layer()->setCornerRadius(10);
    auto first = label(rect(32, 12, 200, 30.5), 13.05, "#8a8a8a", title_, ui::TextAlignment::Center);
    first->setNumberOfLines(0);
    card_->addSubview(first);
    card_->addSubview(gamesViews::picture(rect(30, 52, 47.5, 44.5), "bet_beanicon"));
    card_->addSubview(label(rect(91, 48, 160, 30), 19.5, "#454545", "云翼为您买单！"));
    auto second = label(rect(86, 80.5, 132, 17), 12, "#dc7f03", title2_, ui::TextAlignment::Center);
    second->setBackgroundColor(qorinColor::hexColor("#dcdcdc"));
    second->layer()->setCornerRadius(8);
    second->setClipsToBounds(true);
    card_->addSubview(second);
    card_->addSubview(gamesViews::rule(rect(17, 117, 220, 0), "#d2d2d2"));
    card_->addSubview(gamesViews::rule(rect(127.5, 131.5, 0, 30), "#d2d2d2"));
    // Rules one point thick whatever the scale.
    for (const auto& v : card_->subviews()) {
        cg::Rect r = v->frame();
        if (r.size.height == 0) r.size.height = 1, v->setFrame(r);
        if (r.size.width == 0) r.size.width = 1, v->setFrame(r);
    }
    auto me = self<CheinAlertView>();
    const std::pair<const char*, const char*> buttons[] = {{"取 消", "#e53935"}, {"兑 换", "#1e88e5"}};
    // The index ties place, text and handler together: 0 is the left button and leads to
    // answer(0), 1 is the right one and leads to answer(1).
    for (int i = 0; i < 2; ++i) {
        auto button = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
        button->setFrame(rect(i == 0 ? 9.5 : 136.5, 126, 108, 40));
        button->setBackgroundColor(ui::Color::clearColor());
        button->setTitle(std::string(buttons[i].first), ui::ControlStateNormal);
        button->setTitleColor(qorinColor::hexColor(buttons[i].second), ui::ControlStateNormal);
        zelAddAction(*button, zelAction(me, i == 0 ? &CheinAlertView::cancelClick : &CheinAlertView::okClick));
        card_->addSubview(button);
    }
    addSubview(card_);

    // Appear: the backdrop darkens while the card settles from 1.1 times its size.
    setBackgroundColor(ui::Color::colorWithWhite(0, 0));
    card_->setTransform(cg::AffineTransform::makeScale(1.1, 1.1));
    std::weak_ptr<CheinAlertView> weak = me;
    auto settle = [weak] {
        if (auto a = weak.lock()) {
            a->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
            a->card_->setTransform(cg::AffineTransform::identity());
        }
    };
    // Settling again on completion, whatever the flag says, sets the final look even if the
    // animation was cut short. The weak pointer lets the alert be dismissed meanwhile.
    ui::View::animateWithDuration(0.1, 0, ui::ViewAnimationOptionCurveEaseIn, settle, [settle](bool) { settle(); });
}

void CheinAlertView::cancelClick() { answer(0); }
void CheinAlertView::okClick() { answer(1); }

void CheinAlertView::answer(long value) {
    // Removal from the window may drop the last owner, so this reference keeps the alert alive to
    // the end of the method.
    auto keep = self<CheinAlertView>();
    Action action = std::move(action_);
    // Cleared before the call, so a second press, or an action that itself leads back here, finds
    // nothing to call. The explicit null is needed because a moved-from std::function has no
    // specified content.
    action_ = nullptr;
    if (action) action(value);
    removeFromSuperview();
}
