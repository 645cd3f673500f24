#pragma once
// The navigation controller the tab pages and presented screens live in;
// it only settles rotation: every orientation.

#include <memory>

#include "ui/NavigationController.h"

class CustomUINavigationController : public ui::NavigationController {
    ZEL_OBJECT(CustomUINavigationController, ui::NavigationController)
public:
    static std::shared_ptr<CustomUINavigationController> createWithRootViewController(
        const ui::ViewControllerPtr& root);

    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMaskAll;
    }
};

using CustomUINavigationControllerPtr = std::shared_ptr<CustomUINavigationController>;
