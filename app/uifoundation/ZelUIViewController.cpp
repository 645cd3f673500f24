/*
 * Carries a screen through its shared life cycle. init takes a router, viewDidLoad builds the bar,
 * the back button and an optional tab bar, and viewWillAppear renews the layering and the
 * swipe-back gesture. The button is chosen from the stack as it stands when the view loads, so the
 * screen must be pushed or presented, and given its tab container, before that. Input is written
 * through the class's property table, and request callbacks all go to one shared LoadingView.
 */
#include "app/uifoundation/ZelUIViewController.h"

#include <mutex>

#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/Device.h"
#include "ns/Singleton.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// These names are what key-value access sees; the back rule reads "cannotBeBack" this way from any
// screen on the stack. None is marked as input, so setInputData does not fill them.
ZEL_DEFINE_CLASS(ZelUIViewController, [](auto& c) {
    c.property("cannotBeBack", &ZelUIViewController::cannotBeBack, &ZelUIViewController::setCannotBeBack);
    c.property("needLogin", &ZelUIViewController::needLogin, &ZelUIViewController::setNeedLogin);
    c.property("data", &ZelUIViewController::data, &ZelUIViewController::setData);
    c.property("zelTabBarController", &ZelUIViewController::zelTabBarController,
               &ZelUIViewController::setZelTabBarController);
    c.property("pushView", &ZelUIViewController::pushView, &ZelUIViewController::setPushView);
    c.property("controllerManager", &ZelUIViewController::controllerManager,
               &ZelUIViewController::setControllerManager);
    c.property("tabbar", &ZelUIViewController::tabbar, &ZelUIViewController::setTabbar);
    // pushInitRect is a plain accessor pair: no key-value path sets a rectangle.
})

namespace zel_ui_view_controller_detail {

double systemVersion() { return ns::Device::current()->systemVersionFloat(); }

// Controllers without the property (a plain screen) count as NO.
bool answersCannotBeBack(const ui::ViewController& vc) { return vc.valueForKey("cannotBeBack").boolValue(); }

}  // namespace zel_ui_view_controller_detail

std::shared_ptr<cm::MotionManager> ZelUIViewController::sharedMotionManager() {
    return ns::sharedInstance<cm::MotionManager>([] { return cm::MotionManager::create(); });
}

void ZelUIViewController::init() {
    ui::ViewController::init();
    setAutomaticallyAdjustsScrollViewInsets(false);
    controllerManager_ = ViewControllerManager::shareManager();
}

void ZelUIViewController::viewDidLoad() {
    using namespace zel_ui_view_controller_detail;
    ui::ViewController::viewDidLoad();
    auto* nav = navigationController();
    if (nav) nav->setNavigationBarHidden(false);
    if (nav && systemVersion() >= 6)
        nav->navigationBar()->setTitleTextAttributes(
            ns::Value::dictionary({{"NSForegroundColorAttributeName", "#FFFFFF"}}));
    if (systemVersion() >= 7) {
        // With no extended edges the view starts below the bar, so y -64 (20 of status bar plus 44
        // of navigation bar) puts the strip right behind both.
        setEdgesForExtendedLayout(ui::RectEdgeNone);
        // Keeps the strip under the bar from showing through on the older bars.
        auto placeholder = ui::View::createWithFrame({0, -64, 320, 64});
        // The tag lets viewWillAppear find the strip without a field for it.
        placeholder->setTag(kBarPlaceholderTag);
        view()->addSubview(placeholder);
    }
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());

    auto me = self<ZelUIViewController>();
    // Two or more screens mean there is one below to pop to. A root screen gets a dismiss button
    // only if it or its navigation controller was presented; otherwise no button is set here.
    if (nav && nav->viewControllers().size() >= 2) {
        navigationItem()->setLeftBarButtonItem(
            qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ZelUIViewController::navBackButtonClicked)));
    } else if ((nav && nav->presentingViewController()) || presentingViewController()) {
        navigationItem()->setLeftBarButtonItem(
            qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ZelUIViewController::navDismissClicked)));
    }

    if (zelTabBarController_) {
        cg::Rect client = ZelExtend::clientRect(*this);
        ui::ViewPtr bar = zelTabBarController_->tabBarForController(me);
        // The bar starts where the client rectangle ends: with a client height of 455 it spans 455
        // to 504.
        bar->setFrame({0, client.size.height, client.size.width, kTabBarHeight});
        view()->addSubview(bar);
        tabbar_ = std::move(bar);
    }
}

void ZelUIViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Views added since loading may lie over the tab bar or under the strip, so the order is set
    // again at each appearance.
    if (auto placeholder = view()->viewWithTag(kBarPlaceholderTag)) view()->sendSubviewToBack(placeholder.get());
    if (tabbar_) view()->bringSubviewToFront(tabbar_.get());
    auto* nav = navigationController();
    if (!nav) return;
    nav->navigationBar()->setTranslucent(false);
    if (zel_ui_view_controller_detail::systemVersion() >= 7) {
        // Passed as a weak pointer, so being the gesture's delegate does not keep the screen
        // alive. Each screen of this base takes the role over when it appears.
        nav->setInteractivePopGestureDelegate(
            std::weak_ptr<ui::GestureRecognizerDelegate>(self<ZelUIViewController>()));
        nav->setInteractivePopGestureEnabled(true);
    }
}

void ZelUIViewController::viewWillDisappear(bool animated) { ui::ViewController::viewWillDisappear(animated); }

void ZelUIViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ui::ViewController::didMoveToParentViewController(parent);
    // A null parent means the screen has left its container, so the tab container is told that one
    // member is gone.
    if (!parent && zelTabBarController_) zelTabBarController_->memberDidLeaveStack();
}

void ZelUIViewController::navBackButtonClicked() {
    using zel_ui_view_controller_detail::answersCannotBeBack;
    auto* nav = navigationController();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    // With fewer than two screens there is nothing earlier to search, and an empty stack would
    // make size() - 1 below wrap around.
    if (stack.size() < 2) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // The index is lowered before the body runs, so the search starts just below the top and stops
    // after 0 without wrapping. With four screens where index 2 refuses, it tries 2, then 1, and
    // pops to 1.
    for (std::size_t i = stack.size() - 1; i-- > 0;) {
        if (!answersCannotBeBack(*stack[i])) {
            nav->popToViewController(stack[i], true);
            return;
        }
    }
    // Every earlier screen refuses: the one below shows all the same.
    nav->popViewControllerAnimated(true);
}

void ZelUIViewController::navDismissClicked() {
    if (auto* nav = navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

ui::ViewControllerPtr ZelUIViewController::controllerWithClass(std::string_view className) const {
    const ns::Class* cls = ns::Class::named(className);
    auto* nav = navigationController();
    if (!cls || !nav) return nullptr;
    for (const auto& vc : nav->viewControllers())
        if (vc->isKindOfClass(*cls)) return vc;
    return nullptr;
}

void ZelUIViewController::popToController(std::string_view className, bool animated) {
    auto* nav = navigationController();
    if (!nav) return;
    // A name of no known class also finds nothing, so a misspelt name goes back one level. The
    // search includes the screen on top.
    if (auto target = controllerWithClass(className))
        nav->popToViewController(target, animated);
    else
        nav->popViewControllerAnimated(animated);
}

void ZelUIViewController::setInputData(const ns::Value& input) {
    // Anything but a dictionary leaves every property as it was.
    if (!input.isDictionary()) return;
    // A copy of its own, so later changes by the opener do not reach the screen.
    const ns::Value copy = input;
    const ns::Dictionary& values = copy.asDictionary();
    // Walks the declared properties, not the dictionary, so unknown keys have no effect. Inputs
    // declared by a parent class are not in this list; a subclass that needs them must declare
    // them itself.
    for (const ns::Property& p : getClass().ownProperties()) {
        if (!p.isInput || p.readOnly()) continue;
        const ns::Value* value = values.find(p.name);
        if (!value) continue;
        // An empty result means the value does not fit the declared type, and the property keeps
        // its former value.
        if (auto coerced = ns::coerceForProperty(p, *value)) p.set(*this, *coerced);
    }
}

std::vector<std::string> ZelUIViewController::getAllProperties() const {
    std::vector<std::string> names;
    // No filter here, so read-only and non-input properties are listed too, unlike those
    // setInputData fills.
    for (const ns::Property& p : getClass().ownProperties()) names.push_back(p.name);
    return names;
}

void ZelUIViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // Style 0 loads without the overlay.
    if (service && service->loadingStyle() != 0) LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelUIViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The style is not tested at the end: hiddenLoading is called even for a service that showed
    // no overlay.
    LoadingView::getInstance()->hiddenLoading(service);
}

// The error is not reported here. A screen that overrides an end callback should still call the
// base one, which takes the overlay down.
void ZelUIViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void ZelUIViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}
