/*
 * Works out the rectangle left for a controller's content by starting from the screen's
 * application frame and adjusting for the bars in use. The other functions return one edge or
 * dimension of it as a float and compute it afresh on every call, so they follow changes in the
 * controller's containers.
 */
#include "app/uifoundation/UIViewController+ZelExtend.h"

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Device.h"
#include "ui/Screen.h"

namespace ZelExtend {

cg::Rect clientRect(const ui::ViewController& controller) {
    cg::Rect r = ui::Screen::mainScreen()->applicationFrame();
    double y = r.origin.y, h = r.size.height;
    if (ns::Device::current()->systemVersionFloat() >= 7 && (controller.edgesForExtendedLayout() & ui::RectEdgeTop)) {
        y += ZelUIViewController::kNavigationBarHeight;
        h -= ZelUIViewController::kNavigationBarHeight;
    } else {
        // In this branch the origin moves up by the status bar's height while the height stays as
        // it is.
        y -= ZelUIViewController::kStatusBarHeight;
    }
    if (controller.navigationController()) h -= ZelUIViewController::kNavigationBarHeight;
    // A controller that hides the bottom bar when pushed keeps that space.
    if (controller.tabBarController() && !controller.hidesBottomBarWhenPushed())
        h -= ZelUIViewController::kTabBarHeight;
    // The pointer form of the cast gives null for other controller classes, which then skip this
    // step.
    if (auto* screen = dynamic_cast<const ZelUIViewController*>(&controller); screen && screen->zelTabBarController())
        h -= ZelUIViewController::kTabBarHeight;
    return {r.origin.x, y, r.size.width, h};
}

float clietWidth(const ui::ViewController& controller) { return static_cast<float>(clientRect(controller).size.width); }

float clietHeight(const ui::ViewController& controller) {
    return static_cast<float>(clientRect(controller).size.height);
}

float clietTop(const ui::ViewController& controller) { return static_cast<float>(clientRect(controller).origin.y); }

float clietLeft(const ui::ViewController& controller) { return static_cast<float>(clientRect(controller).origin.x); }

// Takes both terms from a single rectangle and narrows to float after adding.
float clietBottom(const ui::ViewController& controller) {
    cg::Rect r = clientRect(controller);
    return static_cast<float>(r.origin.y + r.size.height);
}

float clietRight(const ui::ViewController& controller) {
    cg::Rect r = clientRect(controller);
    return static_cast<float>(r.origin.x + r.size.width);
}

}  // namespace ZelExtend
