/*
 * Puts windows under the application's control and turns touch events into view callbacks.
 * Creation, destruction and changes of level, visibility or key state are reported to the shared
 * Application, which keeps the window list and the key window; the window itself stores its level,
 * its root view and that view's responder. A touch event passes through the gesture recognisers
 * first, and what they leave is delivered to the touched views in groups. Coordinate conversion
 * between windows goes through screen space.
 */
#include "ui/Window.h"

#include <algorithm>

#include "ns/Singleton.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Window, "UIWindow")

void Window::init() { initWithFrame(Screen::mainScreen()->bounds()); }

// A window starts hidden. The base class setter is called directly, so the application hears of a
// new window but gets no visibility change before it knows the window.
void Window::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    View::setHidden(true);
    Application::sharedApplication()->windowCreated(self<Window>());
}

// The raw pointer is passed because no shared pointer to the object can be taken once its
// destructor runs. A null result from live() skips the report.
Window::~Window() {
    if (auto* app = Application::live()) app->windowGone(this);
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() { Application::sharedApplication()->windowWantsKey(*this); }

bool Window::isKeyWindow() const {
    auto app = ns::existingInstance<Application>();
    return app && app->keyWindow().get() == this;
}

void Window::setWindowLevel(WindowLevel level) {
    if (level_ == level) return;
    level_ = level;
    Application::sharedApplication()->windowLevelChanged(*this);
}

// Hiding can make the application drop its reference, which may be the last one, so a local
// reference keeps the window alive until the call returns. Setting the same value again reports
// nothing.
void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    const auto keep = self<Window>();
    View::setHidden(hidden);
    Application::sharedApplication()->windowVisibilityChanged(*this);
}

// The responder is replaced even when the view stays the same. An old root view that has since
// moved to another parent is left there, and a null view just empties the slot.
void Window::setRootView(ViewPtr view, std::weak_ptr<Responder> responder) {
    rootResponder_ = std::move(responder);
    if (rootView_ == view) return;
    if (rootView_ && rootView_->superview() == this) rootView_->removeFromSuperview();
    rootView_ = std::move(view);
    if (!rootView_) return;
    rootView_->setFrame(bounds());
    rootView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(rootView_);
}

ResponderPtr Window::nextResponder() { return Application::sharedApplication(); }

// Touches are grouped by phase and view, so a view gets one call per phase with its touches
// together. Two fingers landing on one view while a third moves on another make two calls:
// touchesBegan with two touches and touchesMoved with one.
void Window::sendEvent(const EventPtr& event) {
    if (!event || event->type() != EventType::Touches) return;
    const auto keep = self<Window>();
    struct Batch {
        TouchPhase phase;
        View* view;
        TouchSet touches;
    };
    std::vector<Batch> batches;
    for (const auto& t : event->allTouches()) {
        if (t->window().get() != this || !t->view() || t->phase() == TouchPhase::Stationary) continue;
        // The recogniser list is gathered once, when the touch begins, from the touched view up to
        // the root. Later phases leave it alone, even if the view has changed parents meanwhile.
        if (t->phase() == TouchPhase::Began) {
            // The recognisers of the view and its ancestors see the touch first.
            std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
            for (View* v = t->view().get(); v; v = v->superview()) {
                auto own = v->gestureRecognizers();
                recognizers.insert(recognizers.end(), own.begin(), own.end());
            }
            t->setGestureRecognizers(std::move(recognizers));
        }
        // Such a touch joins no batch, but the whole event still goes to the recognisers below.
        if (!t->reachesView()) continue;
        auto it = std::find_if(batches.begin(), batches.end(),
                               [&](const Batch& b) { return b.phase == t->phase() && b.view == t->view().get(); });
        if (it == batches.end())
            batches.push_back({t->phase(), t->view().get(), {t}});
        else
            it->touches.push_back(t);
    }
    // The recognisers see the touches first; those they took are cancelled for their views.
    const auto withheld = GestureRecognizer::deliverTouches(*this, event);
    for (auto& b : batches) {
        std::erase_if(b.touches, [&](const TouchPtr& t) {
            return std::find(withheld.begin(), withheld.end(), t) != withheld.end();
        });
        // Calling front() on an empty list would be undefined, so a batch whose touches were all
        // withheld ends here.
        if (b.touches.empty()) continue;
        const ViewPtr view = b.touches.front()->view();
        switch (b.phase) {
            case TouchPhase::Began:
                view->touchesBegan(b.touches, event);
                break;
            case TouchPhase::Moved:
                view->touchesMoved(b.touches, event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(b.touches, event);
                break;
            case TouchPhase::Cancelled:
                view->touchesCancelled(b.touches, event);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

// A null layer stands for the screen in the layer conversions, and a null window does the same
// here: the point is then returned in screen coordinates.
cg::Point Window::convertPointToWindow(cg::Point point, const Window* window) const {
    const cg::Point screen = layer()->convertPointToLayer(point, nullptr);
    return window ? window->layer()->convertPointFromLayer(screen, nullptr) : screen;
}

cg::Point Window::convertPointFromWindow(cg::Point point, const Window* window) const {
    const cg::Point screen = window ? window->layer()->convertPointToLayer(point, nullptr) : point;
    return layer()->convertPointFromLayer(screen, nullptr);
}

cg::Rect Window::convertRectToWindow(const cg::Rect& rect, const Window* window) const {
    const cg::Rect screen = layer()->convertRectToLayer(rect, nullptr);
    return window ? window->layer()->convertRectFromLayer(screen, nullptr) : screen;
}

cg::Rect Window::convertRectFromWindow(const cg::Rect& rect, const Window* window) const {
    const cg::Rect screen = window ? window->layer()->convertRectToLayer(rect, nullptr) : rect;
    return layer()->convertRectFromLayer(screen, nullptr);
}

}  // namespace ui
