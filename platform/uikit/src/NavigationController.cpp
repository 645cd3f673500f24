/*
 * Keeps a stack of child view controllers and shows the last one together with a navigation bar.
 * Push, pop and setViewControllers first change the child list and then pass the old and new top
 * to show(), which places the views, sends the appearance calls, updates the bar and runs the
 * animation if there is one. The edge pan slides the views itself and, when it succeeds, finishes
 * with an unanimated pop through that same path. Both routes share transitioning_, which keeps a
 * pan from starting and makes a further change happen without animation.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "ui/Screen.h"
#include "ui/TabBarController.h"

ZEL_DEFINE_CLASS_NAMED(ui::NavigationController, "UINavigationController")

namespace ui {

namespace navigation_controller_detail {

// What a custom animator gets to see of a transition. Only the start frame of from and the end
// frame of to are known; other requests give RectZero.
class Context : public ViewControllerContextTransitioning {
public:
    ViewPtr container;
    ViewControllerPtr from, to;
    cg::Rect fromStart, toEnd;
    bool animated = true;
    std::function<void(bool)> done;

    ViewPtr containerView() const override { return container; }
    ViewControllerPtr fromViewController() const override { return from; }
    ViewControllerPtr toViewController() const override { return to; }
    ViewPtr fromView() const override { return from ? from->viewIfLoaded() : nullptr; }
    // Loads the incoming view if need be, whereas fromView returns only a view that already
    // exists.
    ViewPtr toView() const override { return to ? to->view() : nullptr; }
    cg::Rect initialFrameForViewController(const ViewController& vc) const override {
        return &vc == from.get() ? fromStart : cg::RectZero;
    }
    cg::Rect finalFrameForViewController(const ViewController& vc) const override {
        return &vc == to.get() ? toEnd : cg::RectZero;
    }
    bool isAnimated() const override { return animated; }
    void completeTransition(bool didComplete) override {
        if (!done) return;
        // Taking done out before calling it makes a second completeTransition do nothing, even
        // when it comes from inside the callback.
        auto d = std::move(done);
        done = nullptr;
        d(didComplete);
    }
};

bool contains(const std::vector<ViewControllerPtr>& list, const ViewControllerPtr& vc) {
    return std::find(list.begin(), list.end(), vc) != list.end();
}

// The edge pan, asking the controller before the delegate whether a pop can begin.
class PopGesture : public ScreenEdgePanGestureRecognizer {
public:
    NavigationController* nav = nullptr;
    std::function<bool()> canBegin;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override {
        // Asked only while the pan is still Possible. Once the pop runs, transitioning_ makes
        // canBegin return false, so asking again later would fail the very gesture that is under
        // way.
        if (state() == GestureRecognizerState::Possible && canBegin && !canBegin()) {
            setState(GestureRecognizerState::Failed);
            return;
        }
        ScreenEdgePanGestureRecognizer::touchesMoved(touches, event);
    }
};

}  // namespace navigation_controller_detail

std::shared_ptr<NavigationController> NavigationController::createWithRootViewController(
    const ViewControllerPtr& root) {
    auto nav = create<NavigationController>();
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

// The bar is made on first request, which may come before the view is loaded. It takes over the
// stack as it stands at that moment; syncBarItems does nothing until there is a bar.
const NavigationBarPtr& NavigationController::navigationBar() {
    if (!bar_) {
        double w = Screen::mainScreen()->bounds().size.width;
        bar_ = NavigationBar::createWithFrame({0, Screen::kStatusBarHeight, w, NavigationBar::kHeight});
        bar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        // The controller owns the bar, so the handler stored there must not own the controller in
        // return.
        std::weak_ptr<NavigationController> weak = self<NavigationController>();
        bar_->setBackHandler([weak] {
            if (auto nav = weak.lock()) nav->popViewControllerAnimated(true);
        });
        syncBarItems(false);
    }
    return bar_;
}

void NavigationController::loadView() {
    auto v = View::createWithFrame(Screen::mainScreen()->bounds());
    v->setBackgroundColor(Color::whiteColor());
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(v);
    v->addSubview(navigationBar());
    // The flag may have been set before there was a view, when setNavigationBarHidden could only
    // store it.
    bar_->setHidden(barHidden_);
    v->addGestureRecognizer(interactivePopGestureRecognizer());
}

const std::shared_ptr<ScreenEdgePanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) {
        auto g = create<navigation_controller_detail::PopGesture>();
        g->setEdges(RectEdgeLeft);
        g->setMaximumNumberOfTouches(1);
        // Both closures are kept by a recogniser that this controller holds, so they refer back to
        // it weakly to avoid a cycle.
        std::weak_ptr<NavigationController> weak = self<NavigationController>();
        g->canBegin = [weak] {
            auto nav = weak.lock();
            return nav && nav->canBeginInteractivePop();
        };
        g->addTarget([weak](GestureRecognizer& sender) {
            if (auto nav = weak.lock()) nav->interactivePopMoved(static_cast<PanGestureRecognizer&>(sender));
        });
        popGesture_ = g;
    }
    return popGesture_;
}

// With no recogniser yet the answer is true, and asking does not create one.
bool NavigationController::isInteractivePopGestureEnabled() const { return !popGesture_ || popGesture_->isEnabled(); }

void NavigationController::setInteractivePopGestureEnabled(bool on) { interactivePopGestureRecognizer()->setEnabled(on); }

std::shared_ptr<GestureRecognizerDelegate> NavigationController::interactivePopGestureDelegate() const {
    return popGesture_ ? popGesture_->delegate() : nullptr;
}

void NavigationController::setInteractivePopGestureDelegate(std::weak_ptr<GestureRecognizerDelegate> d) {
    interactivePopGestureRecognizer()->setDelegate(std::move(d));
}

// A pop needs a controller to return to, a view on screen, and no transition or earlier pan still
// in progress.
bool NavigationController::canBeginInteractivePop() const {
    return childViewControllers().size() >= 2 && !transitioning_ && isViewLoaded() && isShowing() && !popFrom_;
}

// Drives the pop from the finger. Began picks the two controllers, puts the lower view in place
// and starts the appearance calls; Began and Changed then position both views; a later state
// animates to one end or the other. popFrom_ and popTo_ are set only while the pan is being
// followed.
void NavigationController::interactivePopMoved(PanGestureRecognizer& pan) {
    const ViewPtr& container = view();
    // Progress is divided by this width, so it is kept at 1 or more.
    const double w = std::max(1.0, container->bounds().size.width);
    const auto state = pan.state();
    if (state == GestureRecognizerState::Began) {
        auto& c = childViewControllers();
        if (c.size() < 2 || transitioning_) return;
        popFrom_ = c.back();
        popTo_ = c[c.size() - 2];
        transitioning_ = true;
        popTo_->view()->setFrame(contentFrameFor(*popTo_));
        // Placed directly beneath the outgoing view, so that it is uncovered as that view slides
        // away. If the outgoing view is not in the container, just beneath the bar will do.
        if (popFrom_->viewIfLoaded() && popFrom_->viewIfLoaded()->superview() == container.get())
            container->insertSubviewBelowSubview(popTo_->view(), popFrom_->viewIfLoaded().get());
        else
            container->insertSubviewBelowSubview(popTo_->view(), bar_.get());
        popFrom_->beginAppearanceTransition(false, true);
        popTo_->beginAppearanceTransition(true, true);
    }
    // Empty when the start was refused above; the rest of that pan is then ignored.
    if (!popFrom_) return;
    ViewPtr fromView = popFrom_->view(), toView = popTo_->view();
    const cg::Rect fromHome = contentFrameFor(*popFrom_), toHome = contentFrameFor(*popTo_);
    // At progress 0 the top view is at home and the lower one sits a third of the width to the
    // left; at 1 the top view is off to the right and the lower one is at home. With a width of
    // 300 and progress 0.5, the offsets are +150 and -50.
    auto place = [fromView, toView, fromHome, toHome, w](double progress) {
        cg::Rect f = fromHome, t = toHome;
        f.origin.x += progress * w;
        t.origin.x -= (1 - progress) * w / 3;
        fromView->setFrame(f);
        toView->setFrame(t);
    };
    // Clamped so that dragging left of the start leaves the top view at home.
    const double progress = std::clamp(pan.translationInView(container.get()).x / w, 0.0, 1.0);
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed) {
        place(progress);
        return;
    }
    // Ended or cancelled: slide the rest of the way, one way or the other.
    const double v = pan.velocityInView(container.get()).x;
    // A fast flick to the right pops however short the drag was. A slower pan must have passed the
    // halfway point and must not be flicked back to the left. A cancelled pan returns to where it
    // began.
    const bool pop = state == GestureRecognizerState::Ended &&
                     (v >= kPopFlickVelocity || (progress > 0.5 && v > -kPopFlickVelocity));
    auto self = this->self<NavigationController>();
    // The members are emptied before the animation and the completion keeps its own references.
    // transitioning_ stays true until then, so no new pan can start in between.
    ViewControllerPtr from = std::move(popFrom_), to = std::move(popTo_);
    popFrom_.reset();
    popTo_.reset();
    // The time shrinks with the distance left: letting go at 0.8 for a pop takes a fifth of
    // kSlideDuration, though not less than 0.05.
    const double rest = pop ? 1 - progress : progress;
    View::animateWithDuration(
        std::max(0.05, kSlideDuration * rest), 0, ViewAnimationOptionCurveEaseOut,
        [place, pop] { place(pop ? 1 : 0); },
        [self, from, to, pop, fromHome, toHome, fromView, toView](bool) {
            self->transitioning_ = false;
            if (pop) {
                // The appearance calls already began; the pop ends them.
                if (self->topViewController() == from) self->popViewControllerAnimated(false);
                return;
            }
            fromView->setFrame(fromHome);
            toView->setFrame(toHome);
            if (toView->superview() == self->view().get()) toView->removeFromSuperview();
            // Begun in the opposite direction to the calls made at Began, so that each controller
            // ends up in the state it had before the pan.
            to->beginAppearanceTransition(false, false);
            from->beginAppearanceTransition(true, false);
            to->endAppearanceTransition();
            from->endAppearanceTransition();
        });
}

// Controllers put on the stack before the view was loaded had no container to go into, so the top
// one is added here.
void NavigationController::viewDidLoad() {
    if (auto top = topViewController()) {
        top->view()->setFrame(contentFrameFor(*top));
        view()->insertSubviewBelowSubview(top->view(), bar_.get());
    }
}

void NavigationController::viewWillAppear(bool) {
    auto top = topViewController();
    // Puts the top view back if it is not in the container, with a frame that suits the bar as it
    // is now.
    if (top && top->view()->superview() != view().get()) {
        top->view()->setFrame(contentFrameFor(*top));
        view()->insertSubviewBelowSubview(top->view(), bar_.get());
    }
    if (auto* tab = tabBarController()) tab->updateTabBarVisibility();
}

// Only the top child is on display, so the covered ones get no appearance calls from here.
std::vector<ViewControllerPtr> NavigationController::childrenForAppearanceForwarding() const {
    if (auto top = topViewController()) return {top};
    return {};
}

ViewControllerPtr NavigationController::topViewController() const {
    auto& c = childViewControllers();
    return c.empty() ? nullptr : c.back();
}

// A controller presented by this one comes before one presented by the top child. Only one level
// is looked at, so a controller presented by a presented one is not found.
ViewControllerPtr NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (presentedViewController()) return presentedViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

// The area a child may fill. It gets the full bounds when the bar is hidden, not yet made, or
// translucent with the child extending under the top edge. Otherwise it starts below the bar: with
// a bar at y 20 that is 44 high, a view 568 high leaves 504 from y 64.
cg::Rect NavigationController::contentFrameFor(const ViewController& vc) const {
    cg::Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen()->bounds();
    if (barHidden_ || !bar_) return b;
    bool under = bar_->isTranslucent() && (vc.edgesForExtendedLayout() & RectEdgeTop);
    if (under) return b;
    double top = bar_->frame().origin.y + bar_->frame().size.height;
    return {b.origin.x, b.origin.y + top, b.size.width, std::max(0.0, b.size.height - top)};
}

// Replaces the bar's items with those of the whole stack, bottom first, so the bar's top and back
// items match the last two controllers. Call it after the child list has changed.
void NavigationController::syncBarItems(bool animated) {
    if (!bar_) return;
    std::vector<NavigationItemPtr> items;
    for (auto& vc : childViewControllers()) items.push_back(vc->navigationItem());
    bar_->setItems(std::move(items), animated);
}

void NavigationController::pushViewController(const ViewControllerPtr& vc, bool animated) {
    // A controller may be on the stack only once, since popToViewController looks for the first
    // match and cuts off what lies above it.
    if (!vc || navigation_controller_detail::contains(childViewControllers(), vc) || vc.get() == this) return;
    // Read before vc is added, because afterwards vc itself is the top.
    auto from = topViewController();
    addChildViewController(vc);
    show(from, vc, NavigationControllerOperation::Push, animated, {});
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    auto& c = childViewControllers();
    if (c.size() < 2) return nullptr;
    auto popped = popToViewController(c[c.size() - 2], animated);
    // The popped list runs from bottom to top, so its last entry is the controller that was
    // showing.
    return popped.empty() ? nullptr : popped.back();
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    auto& c = childViewControllers();
    if (c.empty()) return {};
    return popToViewController(c.front(), animated);
}

// Removes what lies above vc and returns it, lowest first. The result is empty when vc is not on
// the stack or is already on top.
std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewControllerPtr& vc, bool animated) {
    auto& c = mutableChildren();
    auto it = std::find(c.begin(), c.end(), vc);
    if (it == c.end() || it + 1 == c.end()) return {};
    // Copied before the erase: the copies keep the controllers alive, and show() needs them to
    // take their views off and complete the parent change.
    std::vector<ViewControllerPtr> popped(it + 1, c.end());
    auto from = c.back();
    for (auto& p : popped) p->willMoveToParentViewController(nullptr);
    // vc may refer to an element of this same list. Erasing only what comes after it leaves that
    // reference valid.
    c.erase(it + 1, c.end());
    for (auto& p : popped) p->setParent(nullptr);
    show(from, vc, NavigationControllerOperation::Pop, animated, popped);
    return popped;
}

// Swaps the whole stack at once. Controllers that leave are told before the list changes and told
// again once the change is complete; those that stay get no parent messages from this loop; new
// ones are told in stack order.
void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated) {
    std::erase(controllers, nullptr);
    auto old = childViewControllers();
    auto from = topViewController();
    std::vector<ViewControllerPtr> released;
    for (auto& o : old) {
        if (navigation_controller_detail::contains(controllers, o)) continue;
        o->willMoveToParentViewController(nullptr);
        released.push_back(o);
    }
    auto& c = mutableChildren();
    c.clear();
    for (auto& r : released) r->setParent(nullptr);
    for (auto& n : controllers) {
        // Taken out of its former parent first, so that it is not listed as a child in two places.
        if (n->parentViewController() && n->parentViewController() != this) n->removeFromParentViewController();
        bool isNew = !navigation_controller_detail::contains(old, n);
        if (isNew) n->willMoveToParentViewController(this);
        c.push_back(n);
        n->setParent(this);
        // The last controller hears this from show() after the transition. If the last one is new,
        // the top has changed, so show() is sure to be called.
        if (isNew && n != controllers.back()) n->didMoveToParentViewController(this);
    }
    auto to = topViewController();
    // The visible controller stays, so there is nothing to animate; only the bar and the removed
    // controllers need attention.
    if (to == from) {
        syncBarItems(animated);
        for (auto& r : released) {
            if (r->viewIfLoaded() && r->viewIfLoaded()->superview() == viewIfLoaded().get())
                r->viewIfLoaded()->removeFromSuperview();
            r->didMoveToParentViewController(nullptr);
        }
        return;
    }
    // The old top still being in the new stack means a push; failing that, a new top that was in
    // the old stack means a pop; anything else is a push. From [A, B, C], the stack [A, B, C, D]
    // pushes, [A] pops and [X] pushes.
    auto op = from && navigation_controller_detail::contains(controllers, from) ? NavigationControllerOperation::Push
              : to && navigation_controller_detail::contains(old, to)           ? NavigationControllerOperation::Pop
                                                                                : NavigationControllerOperation::Push;
    show(from, to, op, animated, released);
}

// The shared last step of each stack change. The child list must already have its new contents,
// because the bar items are read from it here. from and to may be null; released holds the
// controllers that left and still await their final parent message.
void NavigationController::show(const ViewControllerPtr& from, const ViewControllerPtr& to,
                                NavigationControllerOperation op, bool animated,
                                std::vector<ViewControllerPtr> released) {
    // Captured by finish, so the controller lives on until a running animation has ended.
    auto self = this->self<NavigationController>();
    bool loaded = isViewLoaded();
    bool active = loaded && isShowing();
    if (!loaded) {
        // Nothing on screen: only the stack and the bar change.
        syncBarItems(false);
        for (auto& r : released) r->didMoveToParentViewController(nullptr);
        if (to && navigation_controller_detail::contains(childViewControllers(), to))
            to->didMoveToParentViewController(this);
        return;
    }
    // Animating takes two controllers and a container on screen. A change made during another
    // transition is carried out at once instead.
    animated = animated && active && from && to && !transitioning_;
    const ViewPtr& container = view();
    // Loaded before the delegate hears of it and before contentFrameFor reads its layout edges, so
    // set-up done while loading already counts.
    if (to) to->view();
    auto delegate = delegate_.lock();
    if (delegate && to) delegate->navigationControllerWillShowViewController(*this, to, animated);
    cg::Rect toFrame = to ? contentFrameFor(*to) : cg::RectZero;
    if (to) {
        to->view()->setFrame(toFrame);
        // On a pop the new view goes beneath the old one, which slides off it. On a push it goes
        // directly beneath the bar and so covers the old one.
        if (op == NavigationControllerOperation::Pop && from && from->viewIfLoaded() &&
            from->viewIfLoaded()->superview() == container.get())
            container->insertSubviewBelowSubview(to->view(), from->viewIfLoaded().get());
        else
            container->insertSubviewBelowSubview(to->view(), bar_.get());
    }
    if (active) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    syncBarItems(animated);
    if (auto* tab = tabBarController()) tab->updateTabBarVisibility();
    std::weak_ptr<NavigationControllerDelegate> weakDelegate = delegate_;
    // The one ending for plain, sliding and custom transitions. didComplete can be false only when
    // a custom animator reports it, and the stack is then put back.
    auto finish = [self, from, to, released, active, animated, weakDelegate](bool didComplete) {
        self->transitioning_ = false;
        if (!didComplete && to && from) {
            // Back to how it was: from stays on top.
            auto& c = self->mutableChildren();
            // After a pop, from is gone from the list and the released controllers go back on,
            // lowest first. After a push, from is still there and only to has to come off.
            if (std::find(c.begin(), c.end(), from) == c.end()) {
                for (auto& r : released) {
                    c.push_back(r);
                    r->setParent(self.get());
                }
            } else {
                std::erase(c, to);
                to->setParent(nullptr);
            }
            if (to->viewIfLoaded()) to->viewIfLoaded()->removeFromSuperview();
            if (active) {
                // These turn round the appearance calls sent before the animation, so that from
                // counts as visible again.
                to->beginAppearanceTransition(false, false);
                from->beginAppearanceTransition(true, false);
                to->endAppearanceTransition();
                from->endAppearanceTransition();
            }
            self->syncBarItems(false);
            return;
        }
        // A view that has meanwhile moved to another container is not touched.
        if (from && from != to && from->viewIfLoaded() && from->viewIfLoaded()->superview() == self->view().get())
            from->viewIfLoaded()->removeFromSuperview();
        for (auto& r : released)
            if (r->viewIfLoaded() && r->viewIfLoaded()->superview() == self->view().get())
                r->viewIfLoaded()->removeFromSuperview();
        if (active) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& r : released) r->didMoveToParentViewController(nullptr);
        // Parent messages come after the views are off and the appearance calls have ended. The
        // parent check skips a to that was itself taken off the stack during the animation.
        if (to && to->parentViewController() == self.get()) to->didMoveToParentViewController(self.get());
        if (auto d = weakDelegate.lock(); d && to) d->navigationControllerDidShowViewController(*self, to, animated);
    };
    if (!animated) {
        finish(true);
        return;
    }
    transitioning_ = true;
    ViewPtr fromView = from->view();
    ViewPtr toView = to->view();
    std::shared_ptr<ViewControllerAnimatedTransitioning> custom;
    if (delegate) custom = delegate->navigationControllerAnimationControllerForOperation(*this, op, from, to);
    if (custom) {
        auto ctx = std::make_shared<navigation_controller_detail::Context>();
        ctx->container = container;
        ctx->from = from;
        ctx->to = to;
        ctx->fromStart = fromView->frame();
        ctx->toEnd = toFrame;
        // The animator must call completeTransition. Until it does, transitioning_ stays true, the
        // edge pan cannot start and the old view stays in the container.
        ctx->done = finish;
        custom->transitionDuration(ctx);
        custom->animateTransition(ctx);
        return;
    }
    double w = container->bounds().size.width;
    cg::Rect fromEnd = fromView->frame();
    cg::Rect toStart = toFrame;
    // The upper view travels the full width and the lower one a third of it. With a width of 300,
    // a push brings the new view in from +300 and sends the old one to -100; a pop starts the new
    // view at -100 and sends the old one to +300.
    if (op == NavigationControllerOperation::Push) {
        toStart.origin.x += w;
        fromEnd.origin.x -= w / 3;
    } else {
        toStart.origin.x -= w / 3;
        fromEnd.origin.x += w;
    }
    toView->setFrame(toStart);
    View::animateWithDuration(
        kSlideDuration, 0, ViewAnimationOptionCurveEaseOut,
        [fromView, toView, fromEnd, toFrame] {
            fromView->setFrame(fromEnd);
            toView->setFrame(toFrame);
        },
        [finish](bool) { finish(true); });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    // Without a loaded view the stored flag is enough, as loadView applies it.
    if (!bar_ || !isViewLoaded()) return;
    auto top = topViewController();
    auto apply = [this, top] {
        // barHidden_ already has its new value, so this gives the top view the frame it should end
        // with, inside or outside an animation.
        if (top && top->viewIfLoaded()) top->viewIfLoaded()->setFrame(contentFrameFor(*top));
    };
    // Shown before the fade starts, since a hidden bar would not be seen fading in.
    if (!hidden) bar_->setHidden(false);
    if (animated && isShowing()) {
        bar_->setAlpha(hidden ? 1 : 0);
        NavigationBarPtr bar = bar_;
        View::animateWithDuration(
            0.2,
            [bar, hidden, apply] {
                bar->setAlpha(hidden ? 0 : 1);
                apply();
            },
            [bar, hidden](bool) {
                // Alpha goes back to 1 even when hiding, so a later unanimated show does not bring
                // back a transparent bar.
                bar->setAlpha(1);
                if (hidden) bar->setHidden(true);
            });
    } else {
        bar_->setHidden(hidden);
        apply();
    }
}

}  // namespace ui
