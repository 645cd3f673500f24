#pragma once
// The navigation controller the full-screen picture viewer presents itself
// in: every orientation, and presented in the device's orientation when it
// is one of the four interface ones, else as its top screen prefers.

#include <memory>

#include "ui/NavigationController.h"

class MyNavigationController : public ui::NavigationController {
    ZEL_OBJECT(MyNavigationController, ui::NavigationController)
public:
    static std::shared_ptr<MyNavigationController> createWithRootViewController(const ui::ViewControllerPtr& root);

    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMaskAll;
    }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // UIDeviceOrientation: 0 unknown, 1 portrait, 2 upside down, 3 landscape
    // left, 4 landscape right, 5 face up, 6 face down; read from the setting
    // "deviceOrientation" (portrait when unset).
    static long currentDeviceOrientation();
};

using MyNavigationControllerPtr = std::shared_ptr<MyNavigationController>;
