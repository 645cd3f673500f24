/*
 * Wraps a root controller in a new navigation controller; a null root leaves the stack as create()
 * made it.
 */
#include "app/uifoundation/CustomUINavigationController.h"

ZEL_DEFINE_CLASS(CustomUINavigationController)

std::shared_ptr<CustomUINavigationController> CustomUINavigationController::createWithRootViewController(
    const ui::ViewControllerPtr& root) {
    auto nav = create();
    if (root) nav->setViewControllers({root});
    return nav;
}
