#include "app/uifoundation/MyNavigationController.h"

#include "ns/Settings.h"

ZEL_DEFINE_CLASS(MyNavigationController)

std::shared_ptr<MyNavigationController> MyNavigationController::createWithRootViewController(
    const ui::ViewControllerPtr& root) {
    auto nav = create();
    if (root) nav->setViewControllers({root});
    return nav;
}

long MyNavigationController::currentDeviceOrientation() {
    return ns::Settings::shared()->integer("deviceOrientation", 1);
}

ui::InterfaceOrientation MyNavigationController::preferredInterfaceOrientationForPresentation() const {
    long device = currentDeviceOrientation();
    // The four interface orientations share the device's values (so device
    // landscape left is interface orientation 3); face up or down does not say.
    if (device >= 1 && device <= 4) return static_cast<ui::InterfaceOrientation>(device);
    if (auto top = topViewController()) return top->preferredInterfaceOrientationForPresentation();
    return ui::NavigationController::preferredInterfaceOrientationForPresentation();
}
