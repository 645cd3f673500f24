#pragma once
// UINavigationController: a stack of screens under a navigation bar. The
// top screen's view fills the controller's view (below the bar unless the
// bar is translucent and the screen extends under the top edge). Animated
// pushes and pops slide over 0.35 s on the run loop's clock, or run the
// delegate's animation controller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/NavigationBar.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationController;

// UINavigationControllerOperation, UIKit's values.
enum class NavigationControllerOperation : std::uint8_t { None = 0, Push = 1, Pop = 2 };

// UIViewControllerContextTransitioning: what an animation controller works with.
class ViewControllerContextTransitioning {
public:
    virtual ~ViewControllerContextTransitioning() = default;
    // The view the transition happens in; the from view is in it, the to
    // view is added by the animation controller.
    virtual ViewPtr containerView() const = 0;
    virtual ViewControllerPtr fromViewController() const = 0;
    virtual ViewControllerPtr toViewController() const = 0;
    virtual ViewPtr fromView() const = 0;
    virtual ViewPtr toView() const = 0;
    virtual cg::Rect initialFrameForViewController(const ViewController& vc) const = 0;
    virtual cg::Rect finalFrameForViewController(const ViewController& vc) const = 0;
    virtual bool isAnimated() const = 0;
    // Ends the transition: true keeps the to controller, false goes back.
    virtual void completeTransition(bool didComplete) = 0;
};

// UIViewControllerAnimatedTransitioning.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const std::shared_ptr<ViewControllerContextTransitioning>& context) = 0;
    virtual void animateTransition(const std::shared_ptr<ViewControllerContextTransitioning>& context) = 0;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController& nav, const ViewControllerPtr& vc,
                                                            bool animated) {
        (void)nav, (void)vc, (void)animated;
    }
    virtual void navigationControllerDidShowViewController(NavigationController& nav, const ViewControllerPtr& vc,
                                                           bool animated) {
        (void)nav, (void)vc, (void)animated;
    }
    // null: the standard slide.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> navigationControllerAnimationControllerForOperation(
        NavigationController& nav, NavigationControllerOperation operation, const ViewControllerPtr& from,
        const ViewControllerPtr& to) {
        (void)nav, (void)operation, (void)from, (void)to;
        return nullptr;
    }
};

class NavigationController : public ViewController {
    ZEL_OBJECT(NavigationController, ViewController)
public:
    static constexpr double kSlideDuration = 0.35;

    static std::shared_ptr<NavigationController> createWithRootViewController(const ViewControllerPtr& root);

    void loadView() override;
    void viewDidLoad() override;

    // The stack, bottom first.
    const std::vector<ViewControllerPtr>& viewControllers() const { return mutableChildrenConst(); }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated = false);
    ViewControllerPtr topViewController() const;
    // The presented controller of the top one when there is one, else the top.
    ViewControllerPtr visibleViewController() const;

    // A controller already on the stack is not pushed again.
    virtual void pushViewController(const ViewControllerPtr& vc, bool animated);
    // Nothing (null) with only the root left.
    virtual ViewControllerPtr popViewControllerAnimated(bool animated);
    // The controllers popped, top last.
    virtual std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // vc not on the stack: nothing.
    virtual std::vector<ViewControllerPtr> popToViewController(const ViewControllerPtr& vc, bool animated);

    const NavigationBarPtr& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    // The interactive pop: a pan from the left screen edge drags the top
    // screen off; past half the width or flicked it pops (the slide ends on
    // the run loop's clock), otherwise it springs back and the top screen
    // hears viewWillAppear / viewDidAppear again. It begins only with two or
    // more screens, no transition running, and the recogniser's delegate
    // letting it (gestureRecognizerShouldBegin).
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer();
    bool isInteractivePopGestureEnabled() const;
    void setInteractivePopGestureEnabled(bool on);
    std::shared_ptr<GestureRecognizerDelegate> interactivePopGestureDelegate() const;
    void setInteractivePopGestureDelegate(std::weak_ptr<GestureRecognizerDelegate> d);
    // A flick this fast (points per second) to the right pops whatever the distance.
    static constexpr double kPopFlickVelocity = 500;

    // True while an animated push or pop runs.
    bool isTransitioning() const { return transitioning_; }

    void viewWillAppear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

    // The frame a controller's view takes in this controller's view.
    cg::Rect contentFrameFor(const ViewController& vc) const;

protected:
    std::vector<ViewControllerPtr> childrenForAppearanceForwarding() const override;

private:
    const std::vector<ViewControllerPtr>& mutableChildrenConst() const { return childViewControllers(); }
    void adopt(const ViewControllerPtr& vc);
    void release(const ViewControllerPtr& vc);
    void syncBarItems(bool animated);
    // Replaces the shown top from -> to (either may be null), with the
    // appearance calls, the delegate and an optional animation.
    void show(const ViewControllerPtr& from, const ViewControllerPtr& to, NavigationControllerOperation op,
              bool animated, std::vector<ViewControllerPtr> released);
    void layoutBar();
    bool canBeginInteractivePop() const;
    void interactivePopMoved(PanGestureRecognizer& pan);

    NavigationBarPtr bar_;
    bool barHidden_ = false;
    bool transitioning_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    // The screens of an interactive pop while the finger drags.
    ViewControllerPtr popFrom_, popTo_;
};

using NavigationControllerPtr = std::shared_ptr<NavigationController>;

}  // namespace ui
