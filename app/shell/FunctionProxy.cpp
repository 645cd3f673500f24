#include "app/shell/FunctionProxy.h"

#include "app/shell/HomepageTabController.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "ns/Dispatch.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

void FunctionProxy::backToHome(bool login) {
    auto home = HomepageTabController::sharedHomepage();
    ui::NavigationController* nav = home->navigationController();
    if (!nav) {
        openHomepage();
        return;
    }
    nav->popToRootViewControllerAnimated(true);
    home->setSelectedIndex(0);
    if (nav->visibleViewController() != home) {
        // Something is presented over the home: pop once more.
        nav->popToRootViewControllerAnimated(true);
        if (!login) return;
    } else if (!login) {
        // Lets the home refresh.
        home->viewWillAppear(true);
        return;
    }
    std::weak_ptr<HomepageTabController> weak = home;
    ns::dispatchAfter(kLoginDelay, ns::mainQueue(), [weak] {
        if (auto h = weak.lock()) h->doLogin();
    });
}

void FunctionProxy::openHomepage() {
    if (auto window = ui::Application::sharedApplication()->keyWindow()) openHomepageInWindow(*window);
}

void FunctionProxy::openHomepageInWindow(ui::Window& window) {
    auto home = HomepageTabController::sharedHomepage();
    home->setSelectedIndex(0);
    auto nav = UIUtils::createNavigationControllerWithViewController(home, std::string(), nullptr,
                                                                     static_cast<std::int32_t>(kRootStackTag));
    ui::setRootViewController(window, nav);
}
