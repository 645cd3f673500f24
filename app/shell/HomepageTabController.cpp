#include "app/shell/HomepageTabController.h"

#include "app/shell/ViewControllerManager.h"
#include "ns/Singleton.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(HomepageTabController, [](auto& c) {
    c.property("cannotBeBack", &HomepageTabController::cannotBeBack, &HomepageTabController::setCannotBeBack);
})

std::shared_ptr<HomepageTabController> HomepageTabController::sharedHomepage() {
    return ns::sharedInstance<HomepageTabController>([] { return create(); });
}

void HomepageTabController::doLogin() {
    if (auto* nav = navigationController()) ViewControllerManager::shareManager()->showLoginViewControllerFrom(*nav);
}
