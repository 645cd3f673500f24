/*
 * Plays a head unit for the kit and puts its screen into a window of its own. connect builds the
 * window around the controller the kit hands out, and tapAt, settle and renderToPNG then work on
 * that window; tapAt and renderToPNG return false without one. The kit's front alert is not part
 * of the controller's views, so updateAlert compares it with shownAlert_ and rebuilds the overlay
 * when it changed. The other calls run updateAlert themselves around their work, so what is tapped
 * or drawn matches the kit's alerts. Time moves only as the testing clock is advanced.
 */
#include "app/car/MySpinRemoteScreen.h"

#include "app/car/MySpinCalls.h"
#include "cg/Context.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"
#include "services/MySpinServerSDK.h"
#include "ui/Button.h"
#include "ui/Event.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Screen.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(MySpinRemoteScreen)

namespace myspin_remote_detail {

// Looks through the whole layer tree, as an animation may sit on a deep sublayer while the
// window's own layer has none.
bool animates(const ca::Layer& layer) {
    if (!layer.animationKeys().empty()) return true;
    for (const auto& s : layer.sublayers())
        if (animates(*s)) return true;
    return false;
}

bool scrolling(const ui::View& view) {
    if (auto* sv = dynamic_cast<const ui::ScrollView*>(&view); sv && (sv->isDecelerating() || sv->isDragging()))
        return true;
    for (const auto& s : view.subviews())
        if (scrolling(*s)) return true;
    return false;
}

// The kit's alert as the head unit draws it: a dimmed screen, a framed panel
// with the title, the message and the buttons side by side.
ui::ViewPtr makeAlertView(const std::shared_ptr<myspin::AlertView>& shown, cg::Size screen) {
    const myspin::AlertView& alert = *shown;
    using myspincar::hex;
    auto cover = ui::View::createWithFrame({0, 0, screen.width, screen.height});
    cover->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    const double w = screen.width * 0.55, h = screen.height * 0.5;
    auto panel = ui::View::createWithFrame({(screen.width - w) / 2, (screen.height - h) / 2, w, h});
    myspincar::framePanel(*panel);
    cover->addSubview(panel);
    auto text = [&](const cg::Rect& r, const std::string& t, double size, const ui::Color& c) {
        auto l = myspincar::label(r, size, c, ui::TextAlignment::Center, t);
        // Zero lines means no limit, so a long message wraps inside its rectangle.
        l->setNumberOfLines(0);
        panel->addSubview(l);
    };
    // The panel is laid out in sixths of its height. On an 800 by 480 screen it is 440 by 240 and
    // line is 40: the title covers 16 to 64, the message 64 to 152, and the buttons the last 64
    // from 176.
    const double line = h / 6;
    text({0, line * 0.4, w, line * 1.2}, alert.title(), line * 0.6, ui::Color::whiteColor());
    text({w * 0.05, line * 1.6, w * 0.9, line * 2.2}, alert.message(), line * 0.45, hex("#b9bab3"));
    const auto titles = alert.buttonTitles();
    // An alert without buttons would otherwise divide by zero. Two titles on a panel 440 wide give
    // buttons of 220 each.
    const double bw = titles.empty() ? w : w / static_cast<double>(titles.size());
    auto rule = ui::View::createWithFrame({0, h - line * 1.6, w, 1});
    rule->setBackgroundColor(hex("#3a3d50"));
    panel->addSubview(rule);
    // The buttons hold the alert weakly, so the drawn overlay does not keep it alive and a tap
    // after it is gone does nothing.
    std::weak_ptr<myspin::AlertView> weak = shown;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({bw * static_cast<double>(i), h - line * 1.6, bw, line * 1.6});
        b->setTitle(titles[i], ui::ControlStateNormal);
        b->setTitleColor(i == 0 ? hex("#99a0aa") : hex("#5ba438"), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(line * 0.6));
        const long index = static_cast<long>(i);
        b->addTarget(
            [weak, index](ui::Control&) {
                if (auto a = weak.lock()) a->dismissWithClickedButtonIndex(index);
            },
            ui::ControlEventTouchUpInside);
        panel->addSubview(b);
    }
    return cover;
}

}  // namespace myspin_remote_detail

std::shared_ptr<MySpinRemoteScreen> MySpinRemoteScreen::shared() {
    return ns::sharedInstance<MySpinRemoteScreen>([] { return create(); });
}

// Starts by disconnecting, so a second call replaces the first connection. The kit has to be
// connected before it is asked for its controller; without one, window_ stays null and isConnected
// stays false.
bool MySpinRemoteScreen::connect(double width, double height) {
    disconnect();
    auto kit = myspin::ServerSDK::sharedInstance();
    kit->connectForTesting(width, height);
    auto controller = std::dynamic_pointer_cast<ui::ViewController>(kit->remoteScreenController());
    if (!controller) return false;
    // Hidden: the head unit's screen is not on the phone's.
    window_ = ui::Window::createWithFrame({0, 0, width, height});
    ui::setRootViewController(*window_, controller);
    ui::testing::runLoopTurn();
    return true;
}

// Can be called when nothing is connected. The overlay and the root controller are taken off while
// the window still exists, then the references are dropped.
void MySpinRemoteScreen::disconnect() {
    if (window_) {
        if (alertView_) alertView_->removeFromSuperview();
        ui::setRootViewController(*window_, nullptr);
        window_ = nullptr;
    }
    alertView_ = nullptr;
    shownAlert_ = nullptr;
    // Asked separately from window_, because a connect that got no controller can leave the kit
    // connected without a window.
    if (myspin::ServerSDK::sharedInstance()->isConnected()) myspin::ServerSDK::sharedInstance()->disconnectForTesting();
}

ui::ViewControllerPtr MySpinRemoteScreen::controller() const {
    return window_ ? ui::rootViewController(*window_) : nullptr;
}

void MySpinRemoteScreen::updateAlert() {
    if (!window_) return;
    const auto& alerts = myspin::ServerSDK::sharedInstance()->visibleAlerts();
    // The last alert in the list is the front one. With A and B up, B is drawn; once B is
    // dismissed A is last again and gets a new overlay.
    std::shared_ptr<ns::Object> front = alerts.empty() ? nullptr : alerts.back();
    // Compared by identity: the same alert keeps its overlay and button views, so repeated calls
    // cost nothing and do not disturb a touch.
    if (front == shownAlert_) return;
    if (alertView_) alertView_->removeFromSuperview();
    alertView_ = nullptr;
    shownAlert_ = front;
    if (!front) return;
    alertView_ = myspin_remote_detail::makeAlertView(alerts.back(), window_->bounds().size);
    // Added last, so it lies over the controller's view and is the first that tapAt asks.
    window_->addSubview(alertView_);
}

// Sends a touch down and a touch up at the same point. The alert is brought up to date before the
// search, so the tap meets what is on show, and again afterwards, since the tap may have raised or
// dismissed one.
bool MySpinRemoteScreen::tapAt(cg::Point point) {
    if (!window_) return false;
    updateAlert();
    ui::testing::runLoopTurn();
    auto event = ui::Event::createWithType(ui::EventType::Touches, ui::EventSubtype::None, ns::Clock::mediaTime());
    // The window is off the phone's screen (hidden), so its views are asked.
    ui::ViewPtr view;
    const auto subviews = window_->subviews();
    // Goes from the topmost subview down and stops at the first hit, with the point converted to
    // each subview's own coordinates.
    for (auto it = subviews.rbegin(); it != subviews.rend() && !view; ++it)
        view = (*it)->hitTest(window_->convertPointToView(point, it->get()), event);
    if (!view) return false;
    auto touch = ui::Touch::create();
    touch->setView(view);
    touch->setWindow(window_);
    touch->setInitialLocation(point);
    touch->setPhase(ui::TouchPhase::Began);
    touch->setTimestamp(ns::Clock::mediaTime());
    event->setTouches({touch});
    // A local reference keeps the window for the second event, as a handler run by the first may
    // call disconnect and clear window_.
    const auto window = window_;
    window->sendEvent(event);
    ui::testing::advance(0.05);
    touch->moveTo(point);
    touch->setPhase(ui::TouchPhase::Ended);
    touch->setTimestamp(ns::Clock::mediaTime());
    event->setTimestamp(ns::Clock::mediaTime());
    window->sendEvent(event);
    ui::testing::runLoopTurn();
    updateAlert();
    return true;
}

void MySpinRemoteScreen::settle(double maxSeconds) {
    // The limit is taken before the fixed wait below, so that wait counts towards maxSeconds, yet
    // it runs in full even when maxSeconds is shorter.
    const double limit = ns::Clock::mediaTime() + maxSeconds;
    // A scroll to an offset shows neither as a layer animation nor as
    // deceleration: its time is given whole.
    ui::testing::advance(ui::ScrollView::kScrollAnimationDuration + 0.05);
    // window_ is tested on each round because code run by advance may disconnect. An animation
    // that does not end is cut off by the limit.
    while (window_ && (myspin_remote_detail::animates(*window_->layer()) || myspin_remote_detail::scrolling(*window_)) &&
           ns::Clock::mediaTime() < limit)
        ui::testing::advance(0.05);
    updateAlert();
}

bool MySpinRemoteScreen::renderToPNG(const std::string& path) {
    if (!window_) return false;
    updateAlert();
    ui::testing::runLoopTurn();
    // The window itself is hidden (off the phone's screen): its views are drawn.
    const cg::Size size = window_->bounds().size;
    ui::GraphicsBeginImageContextWithOptions(size, true, ui::Screen::mainScreen()->scale());
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) {
        for (const auto& v : window_->subviews()) {
            if (v->isHidden()) continue;
            ctx->saveGState();
            // A layer draws from its own origin, so the context is moved to where the view lies in
            // the window; saving and restoring the state keeps the shift from adding up over the
            // views.
            ctx->translateCTM(v->frame().origin.x, v->frame().origin.y);
            v->layer()->renderInContext(*ctx);
            ctx->restoreGState();
        }
    }
    // The image has to be taken before the context ends.
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    auto data = ui::ImagePNGRepresentation(image);
    return data && ns::FileManager::defaultManager()->writeData(*data, path, true, nullptr);
}
