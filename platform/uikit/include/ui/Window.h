#pragma once
// UIWindow: the root view of a tree on the screen. Windows are made hidden;
// a visible window is kept by the application and shown above the windows of
// lower levels (and above earlier ones of its level). The key window takes
// key input and motions; each window has its own first responder.

#include <memory>

#include "cg/Geometry.h"
#include "ui/Event.h"
#include "ui/View.h"

namespace ui {

// UIWindowLevel.
using WindowLevel = double;
inline constexpr WindowLevel WindowLevelNormal = 0;
inline constexpr WindowLevel WindowLevelStatusBar = 1000;
inline constexpr WindowLevel WindowLevelAlert = 2000;

class Window : public View {
    ZEL_VIEW(Window, View)
public:
    // init gives the main screen's bounds.
    void init() override;
    // Hidden, registered with the application.
    void initWithFrame(const cg::Rect& frame) override;
    ~Window() override;

    // Shows the window and makes it key.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Told when the window gains and loses key status.
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level);
    // Showing and hiding also add the window to the screen and take it off.
    void setHidden(bool hidden) override;

    // The slot for the root view controller: its view replaces the old root
    // view and fills the window (flexible width and height); the controller
    // itself is kept weakly as the root responder.
    const ViewPtr& rootView() const { return rootView_; }
    void setRootView(ViewPtr view, std::weak_ptr<Responder> responder = {});
    ResponderPtr rootResponder() const { return rootResponder_.lock(); }
    // Keeps the root view controller alive (ui::setRootViewController sets it).
    const std::shared_ptr<ns::Object>& rootController() const { return rootController_; }
    void setRootController(std::shared_ptr<ns::Object> controller) { rootController_ = std::move(controller); }

    // The responder that takes key input in this window, or null.
    ResponderPtr firstResponder() const { return firstResponder_.lock(); }

    // Delivers the event: each touch that changed (not stationary) goes to
    // its view as touchesBegan/Moved/Ended/Cancelled, grouped by view.
    virtual void sendEvent(const EventPtr& event);

    // The application.
    ResponderPtr nextResponder() override;

    // Between windows, through the screen; null is the screen.
    cg::Point convertPointToWindow(cg::Point point, const Window* window) const;
    cg::Point convertPointFromWindow(cg::Point point, const Window* window) const;
    cg::Rect convertRectToWindow(const cg::Rect& rect, const Window* window) const;
    cg::Rect convertRectFromWindow(const cg::Rect& rect, const Window* window) const;

private:
    friend class View;
    void setFirstResponder(const ResponderPtr& responder) { firstResponder_ = responder; }

    WindowLevel level_ = WindowLevelNormal;
    ViewPtr rootView_;
    std::weak_ptr<Responder> rootResponder_;
    std::shared_ptr<ns::Object> rootController_;
    std::weak_ptr<Responder> firstResponder_;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace ui
