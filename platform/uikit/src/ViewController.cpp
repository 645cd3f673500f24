/*
 * Runs the life of a screen: makes a controller's view on first use, keeps the tree of parents and
 * children, and presents one controller over another in a window. Visibility changes go through
 * beginAppearanceTransition and endAppearanceTransition, called in pairs, which call the will and
 * did methods and pass the change on to children whose views lie inside. Presenting links host and
 * controller, begins the transitions, animates, and ends them in a closing function. Unless the
 * style keeps the presenter visible, its view then leaves the hierarchy, and dismissal puts it
 * back before animating.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <numbers>

#include "ca/Layer.h"

#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS_NAMED(ui::ViewController, "UIViewController",
                       [](auto& c) { c.property("title", &ui::ViewController::title, &ui::ViewController::setTitle); })

namespace ui {

namespace view_controller_detail {

constexpr double kPresentDuration = 0.3;
constexpr double kFlipDuration = 0.6;

// The presenter's view stays under these (on a phone, current context is the screen).
bool keepsPresenter(ModalPresentationStyle s) {
    return s == ModalPresentationStyle::OverFullScreen || s == ModalPresentationStyle::OverCurrentContext ||
           s == ModalPresentationStyle::Custom;
}

// A half turn about the vertical axis, seen with some depth.
ca::Transform3D turned(double angle) {
    // The rotation comes first and the perspective second. A point turned to lie 100 units behind
    // the plane is divided by 1 + 100/800 = 1.125, so it is drawn at about 0.89 of its size.
    ca::Transform3D t = ca::Transform3D::makeRotation(angle, 0, 1, 0);
    ca::Transform3D depth;
    depth.m34 = -1.0 / 800;
    return ca::concat(t, depth);
}

// The presented view comes in (or goes out) over the presenter's: up from
// below, fading, or with the two turning over as the sides of one card.
void animateTransition(ModalTransitionStyle style, bool in, const ViewPtr& presenter, const ViewPtr& v,
                       const std::function<void(bool)>& done) {
    // The resting frame: where a view coming in ends and a view going out starts.
    const cg::Rect home = v->frame();
    switch (style) {
        case ModalTransitionStyle::CrossDissolve: {
            // The view's own alpha is kept as the target. A view at 0.8 fades from 0 to 0.8, and
            // after fading out it gets 0.8 back so that it can be shown again.
            const double alpha = v->alpha();
            if (in) v->setAlpha(0);
            View::animateWithDuration(
                kPresentDuration, [v, in, alpha] { v->setAlpha(in ? alpha : 0); },
                [v, in, alpha, done](bool finished) {
                    if (!in) v->setAlpha(alpha);
                    done(finished);
                });
            return;
        }
        case ModalTransitionStyle::FlipHorizontal: {
            // Without a presenter's view on screen there is no other side to the card, so the
            // slide from below is used.
            if (!presenter || !presenter->superview()) break;
            const ViewPtr first = in ? presenter : v, second = in ? v : presenter;
            // Keeps both halves turning the same way. Coming in, the first view goes from 0 to 90
            // degrees and the second from -90 to 0; going out, the signs are reversed.
            const double sign = in ? 1 : -1;
            second->setHidden(true);
            View::animateWithDuration(
                kFlipDuration / 2, 0, ViewAnimationOptionCurveEaseIn,
                [first, sign] { first->layer()->setTransform(turned(sign * std::numbers::pi / 2)); },
                [first, second, sign, done](bool) {
                    // At a quarter turn the first view is edge on, so the swap isn't seen. Its
                    // transform is reset while it is hidden.
                    first->setHidden(true);
                    first->layer()->setTransform(ca::Transform3D());
                    second->setHidden(false);
                    second->layer()->setTransform(turned(-sign * std::numbers::pi / 2));
                    // Started from the first half's completion, so the two run one after the
                    // other, 0.3 seconds each. Only this one calls done.
                    View::animateWithDuration(
                        kFlipDuration / 2, 0, ViewAnimationOptionCurveEaseOut,
                        [second] { second->layer()->setTransform(ca::Transform3D()); },
                        [first, done](bool finished) {
                            // Shown again before done, which decides whether the view stays in the
                            // hierarchy.
                            first->setHidden(false);
                            done(finished);
                        });
                });
            return;
        }
        case ModalTransitionStyle::CoverVertical:
        case ModalTransitionStyle::PartialCurl:
            break;
    }
    cg::Rect below = home;
    // Far enough to leave the container: in a window 800 high, a home at y 0 gives a start at y
    // 800. Without a superview the view's own height is used.
    below.origin.y += v->superview() ? v->superview()->bounds().size.height : home.size.height;
    // Set outside the block below, so the jump to the start is not part of that animation.
    if (in) v->setFrame(below);
    View::animateWithDuration(
        kPresentDuration, [v, in, home, below] { v->setFrame(in ? home : below); }, done);
}

// Climbs to the outermost container, then to the top of what it has presented. If a child's
// container already presents P, the child's presentation goes on top of P.
ViewController* presentationHost(ViewController* vc) {
    while (vc->parentViewController()) vc = vc->parentViewController();
    while (vc->presentedViewController()) vc = vc->presentedViewController().get();
    return vc;
}

}  // namespace view_controller_detail

ViewController::ViewController() = default;

// Children and the presented controller point back with raw pointers and may outlive this object,
// so those pointers are cleared.
ViewController::~ViewController() {
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

const ViewPtr& ViewController::view() {
    // The loading flag stops recursion: asking for the view from inside loadView returns the still
    // empty pointer instead of loading again.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) view_ = View::createWithFrame(Screen::mainScreen()->bounds());
        // The default loadView writes the field directly, so the link back to the controller is
        // made here.
        view_->setViewDelegate(weakSelf<Responder>());
        // Cleared before viewDidLoad, which may use the view freely as it is already set.
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    // The old view must stop naming this controller as its delegate before it is let go.
    if (view_) view_->setViewDelegate({});
    view_ = std::move(view);
    if (view_) view_->setViewDelegate(weakSelf<Responder>());
}

void ViewController::loadView() {
    auto v = View::createWithFrame(Screen::mainScreen()->bounds());
    v->setBackgroundColor(Color::whiteColor());
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    view_ = std::move(v);
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // Only items that exist are updated; ones made later take the title when they are created.
    if (navigationItem_) navigationItem_->setTitle(title_);
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::createWithTitle(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = TabBarItem::createWithTitle(title_, nullptr, 0);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins.
    for (auto* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (auto* p = parent_; p; p = p->parent_)
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    return nullptr;
}

void ViewController::addChildViewController(const ViewControllerPtr& child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    // Leaving the old parent first keeps the child in one list of children only.
    if (child->parent_) child->removeFromParentViewController();
    // Called before the link is made. As in UIKit, telling the child that it did move is left to
    // the container.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    auto* p = parent_;
    if (!p) return;
    // The parent's list may hold the last reference, and the object is still needed for the call
    // at the end.
    auto keep = self<ViewController>();
    std::erase(p->children_, keep);
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const ViewControllerPtr& from, const ViewControllerPtr& to,
                                                  double duration, ViewAnimationOptions options,
                                                  const std::function<void()>& animations,
                                                  const std::function<void(bool)>& completion) {
    // Both controllers must already be children of this one; otherwise nothing happens and the
    // completion isn't called.
    if (!from || !to || from->parent_ != this || to->parent_ != this) return;
    bool animated = duration > 0;
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    auto done = [from, to, completion](bool finished) {
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        if (completion) completion(finished);
    };
    // The new view takes the old one's place before the swap.
    to->view()->setFrame(from->view()->frame());
    View::transitionFromView(from->view(), to->view(), duration, options, done);
    // Runs in a block of its own, because the transition applies its changes without animating
    // them.
    if (animations) View::animateWithDuration(duration, animations);
}

std::vector<ViewControllerPtr> ViewController::childrenForAppearanceForwarding() const {
    // A copy with strong pointers, so an appearance method may add or remove children while the
    // caller loops. Children whose view isn't loaded or lies outside this view are left out.
    std::vector<ViewControllerPtr> out;
    if (!view_ || !shouldAutomaticallyForwardAppearanceMethods()) return out;
    for (auto& c : children_)
        if (c->view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c);
    return out;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        // A repeated begin does nothing. A begin in the other direction is accepted midway: from
        // Appearing it goes to Disappearing, and viewDidAppear is then not called for the
        // broken-off appearance.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        // Loads the view first, so viewDidLoad comes before viewWillAppear.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearanceForwarding()) c->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end without a begin is not passed on to the children either.
        return;
    }
    for (auto& c : childrenForAppearanceForwarding()) c->endAppearanceTransition();
}

ViewController* ViewController::presentingViewController() const {
    if (presenting_) return presenting_;
    for (auto* p = parent_; p; p = p->parent_)
        if (p->presenting_) return p->presenting_;
    return nullptr;
}

void ViewController::presentViewController(const ViewControllerPtr& controller, bool animated, Completion completion) {
    using namespace view_controller_detail;
    if (!controller || controller->presenting_) return;
    ViewController* host = presentationHost(this);
    // Reads the field rather than calling view(), so looking for a window does not load the host's
    // view.
    Window* window = host->view_ ? host->view_->window() : nullptr;
    WindowPtr keep;
    if (!window) {
        keep = Application::sharedApplication()->keyWindow();
        window = keep.get();
    }
    // Leaves before any link is set, so a failed presentation changes nothing.
    if (!window) return;
    auto hostPtr = host->self<ViewController>();
    host->presented_ = controller;
    // Linked before the view is first asked for, so viewDidLoad can already find its presenter.
    controller->presenting_ = host;
    host->presentationWindow_ = window;
    const bool over = keepsPresenter(controller->modalPresentationStyle_);
    const ViewPtr& v = controller->view();
    // Sheets take the whole screen on a phone, as full screen does.
    v->setFrame(window->bounds());
    v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    if (!over) host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // Holds both controllers strongly until the animation has ended.
    auto done = [hostPtr, controller, completion, over](bool) {
        // Under a full-screen presentation the presenter's view leaves the window.
        if (!over && hostPtr->presented_ == controller) hostPtr->stashPresenterView();
        if (!over) hostPtr->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
    };
    window->addSubview(v);
    if (!animated) {
        // Laid out first, since viewDidAppear follows at once in this branch.
        v->layoutIfNeeded();
        done(true);
        return;
    }
    animateTransition(controller->modalTransitionStyle_, true, host->view_, v, done);
}

void ViewController::stashPresenterView() {
    if (!view_ || !view_->superview()) return;
    View* super = view_->superview();
    const auto& subs = super->subviews();
    presenterSuper_ = super->self<View>();
    // Taken before the removal. For subviews A, view, B the index is 1, and restoring inserts the
    // view there again.
    presenterIndex_ = std::size_t(std::find(subs.begin(), subs.end(), view_) - subs.begin());
    view_->removeFromSuperview();
}

void ViewController::restorePresenterView() {
    auto super = presenterSuper_.lock();
    // Cleared at once, so one stash is restored at most once. A presenter that was never stashed
    // leaves this empty, and the call does nothing.
    presenterSuper_.reset();
    if (!super || !view_ || view_->superview()) return;
    super->insertSubviewAtIndex(view_, presenterIndex_);
    view_->layoutIfNeeded();
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    using namespace view_controller_detail;
    // What this controller presents goes before the controller itself. If A presents B and B
    // presents C, then a dismissal on B or on C removes C, and one on A removes both B and C.
    ViewController* host = presented_ ? this : presenting_;
    if (!host && parent_) {
        // A child speaks for its container: what the container presented
        // (a child's presentations go there) goes first, else the container
        // itself when it was presented.
        for (auto* p = parent_; p && !host; p = p->parent_) host = p->presented_ ? p : p->presenting_;
    }
    // With nothing to dismiss, the completion still runs, at once.
    if (!host || !host->presented_) {
        if (completion) completion();
        return;
    }
    auto hostPtr = host->self<ViewController>();
    ViewControllerPtr vc = host->presented_;
    // Whatever vc presents goes at once, top first.
    std::vector<ViewControllerPtr> above;
    for (auto p = vc->presented_; p; p = p->presented_) above.push_back(p);
    // Goes from the top down without animation. Each presenter's view is restored before the links
    // are cut, because the way to it is through presenting_. The vector keeps the controllers
    // alive meanwhile.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        auto& a = *it;
        a->beginAppearanceTransition(false, false);
        if (a->presenting_) a->presenting_->restorePresenterView();
        if (a->view_) a->view_->removeFromSuperview();
        a->endAppearanceTransition();
        if (a->presenting_) a->presenting_->presented_ = nullptr;
        a->presenting_ = nullptr;
    }
    const bool over = keepsPresenter(vc->modalPresentationStyle_);
    // Put back before the animation, so the presenter is visible behind the view that leaves.
    host->restorePresenterView();
    // The saved index can be out of date. If the window held X and the host and X has since gone,
    // index 1 would put the host above the leaving view and cover its animation.
    if (host->view_ && vc->view_ && host->view_->superview() == vc->view_->superview())
        host->view_->superview()->insertSubviewBelowSubview(host->view_, vc->view_.get());
    vc->beginAppearanceTransition(false, animated);
    if (!over) hostPtr->beginAppearanceTransition(true, animated);
    // The links last until the animation ends, so the host counts as presenting until then. They
    // are cut before the did methods run, which therefore see the final state.
    auto done = [hostPtr, vc, completion, over](bool) {
        if (vc->view_) vc->view_->removeFromSuperview();
        hostPtr->presented_ = nullptr;
        hostPtr->presentationWindow_ = nullptr;
        vc->presenting_ = nullptr;
        vc->endAppearanceTransition();
        if (!over) hostPtr->endAppearanceTransition();
        if (completion) completion();
    };
    // A view that isn't in a hierarchy can't be seen to move, so the dismissal is finished
    // directly.
    if (animated && vc->view_ && vc->view_->superview())
        animateTransition(vc->modalTransitionStyle_, false, host->view_, vc->view_, done);
    else
        done(true);
}

ResponderPtr ViewController::nextResponder() {
    // Events go on to the view around this controller's view; with no superview the chain ends
    // here.
    if (view_ && view_->superview()) return view_->superview()->self<Responder>();
    return nullptr;
}

void setRootViewController(Window& window, const ViewControllerPtr& controller) {
    auto old = rootViewController(window);
    if (old == controller) return;
    // The old controller is told before its view leaves the window, and both ends come after the
    // swap, so the did methods see the new root. The local pointer keeps the old controller alive
    // until then.
    if (old) old->beginAppearanceTransition(false, false);
    window.setRootController(controller);
    if (controller) {
        controller->beginAppearanceTransition(true, false);
        window.setRootView(controller->view(), controller);
        controller->view()->layoutIfNeeded();
    } else {
        window.setRootView(nullptr);
    }
    if (old) old->endAppearanceTransition();
    if (controller) controller->endAppearanceTransition();
}

ViewControllerPtr rootViewController(const Window& window) {
    // Null when the window has no root controller or one that is not a ViewController.
    return std::dynamic_pointer_cast<ViewController>(window.rootController());
}

}  // namespace ui
