/*
 * Builds a dimmed screen-sized container around a white panel, puts it on a window and fades it
 * out. The view hierarchy keeps a shown alert alive, and the fade's callbacks hold it weakly.
 */
#include "app/uifoundation/ZelAlertView.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(ZelAlertView)

namespace zel_alert_view_detail {

constexpr double kHideSeconds = 0.3;
// The main window's class, known to this layer by name only.
constexpr const char* kMainWindowClass = "UIMotionWindow";

ui::WindowPtr hostWindow() {
    auto app = ui::Application::sharedApplication();
    // The lookup gives null while the class is not registered, and the key window is used then, as
    // it is when no open window is of that class.
    if (const ns::Class* motion = ns::Class::named(kMainWindowClass)) {
        for (const auto& window : app->windows())
            if (window->isKindOfClass(*motion)) return window;
    }
    return app->keyWindow();
}

}  // namespace zel_alert_view_detail

void ZelAlertView::initWithFrame(const cg::Rect& frame) {
    // The caller's frame is not used here; it goes to the panel below, in the container's
    // coordinates.
    ui::View::initWithFrame(ui::Screen::mainScreen()->bounds());
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    contentView_ = ui::View::createWithFrame(frame);
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    contentView_->layer()->setCornerRadius(10);
    addSubview(contentView_);
}

void ZelAlertView::showAlert() {
    auto window = zel_alert_view_detail::hostWindow();
    if (!window) return;
    window->addSubview(self<ZelAlertView>());
    window->bringSubviewToFront(this);
}

void ZelAlertView::hidenAlert() {
    std::weak_ptr<ZelAlertView> weak = self<ZelAlertView>();
    ui::View::animateWithDuration(
        zel_alert_view_detail::kHideSeconds,
        [weak] {
            auto me = weak.lock();
            if (!me) return;
            // The panel can be null, since setContentView accepts any pointer.
            if (me->contentView_) me->contentView_->setAlpha(0);
            me->setAlpha(0);
        },
        [weak](bool) {
            if (auto me = weak.lock()) me->removeFromSuperview();
        });
}
