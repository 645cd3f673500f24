#pragma once
// UIViewController: owns a view that it loads on first access, and hears
// about its appearance in UIKit's order: loadView, viewDidLoad (first access
// of view), then viewWillAppear / viewDidAppear before and after every
// showing and viewWillDisappear / viewDidDisappear around every hiding.
// Containers (navigation, tab bar, presentation, custom parents) drive the
// appearance through beginAppearanceTransition / endAppearanceTransition.
//
// Ownership: a parent holds its children strongly and a child's parent is a
// back-pointer; a presenter holds what it presents; the view holds its
// controller weakly (as its view delegate, so the controller comes next in
// the responder chain).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Responder.h"
#include "ui/View.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Window;
class ViewController;
using ViewControllerPtr = std::shared_ptr<ViewController>;

// UIRectEdge, UIKit's bits.
using RectEdge = unsigned;
inline constexpr RectEdge RectEdgeNone = 0;
inline constexpr RectEdge RectEdgeTop = 1u << 0;
inline constexpr RectEdge RectEdgeLeft = 1u << 1;
inline constexpr RectEdge RectEdgeBottom = 1u << 2;
inline constexpr RectEdge RectEdgeRight = 1u << 3;
inline constexpr RectEdge RectEdgeAll = 0xFu;

// UIInterfaceOrientationMask, UIKit's bits.
using InterfaceOrientationMask = unsigned;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskPortrait = 1u << 1;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskPortraitUpsideDown = 1u << 2;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscapeRight = 1u << 3;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscapeLeft = 1u << 4;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4);
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskAllButUpsideDown = 0x1Au;
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskAll = 0x1Eu;

// UIModalTransitionStyle and UIModalPresentationStyle, UIKit's values.
enum class ModalTransitionStyle : std::uint8_t { CoverVertical = 0, FlipHorizontal, CrossDissolve, PartialCurl };
enum class ModalPresentationStyle : std::uint8_t {
    FullScreen = 0,
    PageSheet,
    FormSheet,
    CurrentContext,
    Custom,
    OverFullScreen,
    OverCurrentContext
};

class ViewController : public Responder {
    ZEL_OBJECT(ViewController, Responder)
public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;

    // The view, loaded (loadView then viewDidLoad) on first access.
    const ViewPtr& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    ViewPtr viewIfLoaded() const { return view_; }
    // A view set directly counts as loaded (viewDidLoad does not run for it).
    void setView(ViewPtr view);

    // Makes the view: a plain view of the screen's size with a white background here.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Never called by this system (views are not unloaded); kept for overrides.
    virtual void viewDidUnload() {}
    virtual void didReceiveMemoryWarning() {}

    // True between viewDidAppear and viewWillDisappear.
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    // Appearing or appeared: what containers check before making appearance calls.
    bool isShowing() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }

    // The title; it is the navigation item's title too.
    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);

    // Made on first use, with the title.
    const std::shared_ptr<NavigationItem>& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);

    // The nearest navigation / tab bar controller among the ancestors (self excluded).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // iOS 7 layout.
    RectEdge edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(RectEdge edges) { edgesForExtendedLayout_ = edges; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsScrollViewInsets_ = on; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool on) { hidesBottomBarWhenPushed_ = on; }

    // Orientations.
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::Portrait;
    }

    // Children.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<ViewControllerPtr>& childViewControllers() const { return children_; }
    // Calls the child's willMoveToParentViewController(this); the caller adds
    // the child's view and calls didMoveToParentViewController.
    void addChildViewController(const ViewControllerPtr& child);
    // Calls didMoveToParentViewController(null); the caller calls
    // willMoveToParentViewController(null) first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // Both must be children: to's view replaces from's in from's superview
    // (appearance calls included), animations run with View::transitionFromView.
    void transitionFromViewController(const ViewControllerPtr& from, const ViewControllerPtr& to, double duration,
                                      ViewAnimationOptions options, const std::function<void()>& animations,
                                      const std::function<void(bool)>& completion);
    // Whether appearance calls reach the children on their own; containers say no.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // Presentation. The presented controller's view covers the presenter's
    // window; completion runs after viewDidAppear. Presenting from a
    // controller that already presents something presents from the top of
    // that chain. Full screen (and, as on a phone, the sheets and current
    // context) takes the presenter's view out of the window once shown and
    // makes it disappear; over full screen, over current context and custom
    // keep it under the presented view, with no appearance calls. Animated,
    // the transition style runs on the run loop's clock: cover vertical
    // slides up over 0.3 s, cross dissolve fades in over 0.3 s, flip
    // horizontal turns the presenter over to show the presented view on its
    // back over 0.6 s (partial curl covers vertically); dismissing reverses it.
    void presentViewController(const ViewControllerPtr& controller, bool animated, Completion completion = {});
    // Dismisses what this controller presents, or this controller when it
    // presents nothing and is presented.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    ViewController* presentingViewController() const;
    const ViewControllerPtr& presentedViewController() const { return presented_; }
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { modalTransitionStyle_ = s; }
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { modalPresentationStyle_ = s; }

    // The responder chain: the view's superview (the window for a root view).
    ResponderPtr nextResponder() override;

    // Appearance driving for containers: viewWillAppear / viewWillDisappear
    // now, viewDidAppear / viewDidDisappear at the end; repeated calls in the
    // same direction do nothing, so a controller never hears twice in a row.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // For containers: sets the parent back-pointer without the move calls.
    void setParent(ViewController* parent) { parent_ = parent; }
    // Held children in order; for containers that keep their own order.
    std::vector<ViewControllerPtr>& mutableChildren() { return children_; }

protected:
    // The children that should hear this controller's appearance calls:
    // those whose views are loaded and in this controller's view here.
    virtual std::vector<ViewControllerPtr> childrenForAppearanceForwarding() const;

private:
    enum class Appearance : std::uint8_t { Disappeared, Appearing, Appeared, Disappearing };

    // The presenter's view out of (and back into) its place.
    void stashPresenterView();
    void restorePresenterView();

    ViewPtr view_;
    bool loading_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    ViewController* parent_ = nullptr;
    std::vector<ViewControllerPtr> children_;
    ViewControllerPtr presented_;
    ViewController* presenting_ = nullptr;
    // The window the presented view was put in.
    Window* presentationWindow_ = nullptr;
    // Where this controller's view was before a full-screen presentation took it out.
    std::weak_ptr<View> presenterSuper_;
    std::size_t presenterIndex_ = 0;
    RectEdge edgesForExtendedLayout_ = RectEdgeAll;
    bool adjustsScrollViewInsets_ = true;
    bool hidesBottomBarWhenPushed_ = false;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
};

// window.rootViewController = controller: the window keeps the controller,
// its view fills the window, and it appears (viewWillAppear / viewDidAppear).
void setRootViewController(Window& window, const ViewControllerPtr& controller);
ViewControllerPtr rootViewController(const Window& window);

}  // namespace ui
