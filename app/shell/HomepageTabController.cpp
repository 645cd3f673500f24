#include "app/shell/HomepageTabController.h"

#include "app/shell/NavControllerDelegate.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Singleton.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS(HomepageTabController, [](auto& c) {
    c.property("cannotBeBack", &HomepageTabController::cannotBeBack, &HomepageTabController::setCannotBeBack);
})

std::shared_ptr<HomepageTabController> HomepageTabController::sharedHomepage() {
    return ns::sharedInstance<HomepageTabController>([] { return create(); });
}

std::shared_ptr<NavControllerDelegate> HomepageTabController::sharedNavigationDelegate() {
    return ns::sharedInstance<NavControllerDelegate>([] { return NavControllerDelegate::create(); });
}

void HomepageTabController::init() {
    ui::TabBarController::init();
    view()->setBackgroundColor(ui::Color::clearColor());
    // The tabs' screens lay themselves out from below the bar; the container
    // starts there too, whether or not the bar is translucent yet.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setTitle(kTitle);

    std::vector<ui::ViewControllerPtr> screens;
    for (const Tab& tab : kTabs) {
        const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass(tab.pageId);
        auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
        if (!screen) {
            // Keeps the positions: a missing screen would move the later tabs up.
            screen = TabPlaceholderViewController::createWithTitle(tab.title);
            screen->tabBarItem()->setTitle(tab.title);
            screen->tabBarItem()->setImage(ui::Image::imageNamed(tab.image));
            screen->tabBarItem()->setSelectedImage(ui::Image::imageNamed(tab.selectedImage));
        }
        screens.push_back(std::move(screen));
    }
    setViewControllers(std::move(screens));
    setSelectedIndex(0);
    setDelegate(std::dynamic_pointer_cast<ui::TabBarControllerDelegate>(self<HomepageTabController>()));

    const auto& bar = tabBar();
    bar->setBackgroundColor(qorinColor::hexColor("f9f9f9"));
    bar->setTintColor(qorinColor::hexColor("53ab3a"));
    auto line = ui::View::createWithFrame({0, 0, ui::Screen::mainScreen()->bounds().size.width, 1});
    line->setBackgroundColor(qorinColor::hexColor("d1d1d1"));
    bar->insertSubviewAtIndex(line, 0);
    bar->setClipsToBounds(true);
    bar->setOpaque(true);
}

void HomepageTabController::doLogin() {
    if (auto* nav = navigationController()) ViewControllerManager::shareManager()->showLoginViewControllerFrom(*nav);
}

ui::ViewControllerPtr HomepageTabController::getControllerAtIndex(std::size_t index) const {
    const auto& tabs = viewControllers();
    return index < tabs.size() ? tabs[index] : nullptr;
}

std::optional<bool> HomepageTabController::tabBarControllerShouldSelectViewController(ui::TabBarController&,
                                                                                    const ui::ViewControllerPtr& vc) {
    if (!vc || vc == selectedViewController()) return std::nullopt;
    // The screen's own items are set when its view loads.
    vc->view();
    const auto& own = vc->navigationItem();
    navigationItem()->setLeftBarButtonItems(own->leftBarButtonItems());
    navigationItem()->setRightBarButtonItems(own->rightBarButtonItems());
    return std::nullopt;
}

void HomepageTabController::tabBarControllerDidSelectViewController(ui::TabBarController&,
                                                                    const ui::ViewControllerPtr& vc) {
    if (vc) navigationItem()->setTitle(vc->navigationItem()->title());
}
