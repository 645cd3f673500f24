#pragma once
// The delegate of the root stack that picks the grow-from-rect transition:
// for a push from, or a pop back to, a base screen that has recorded the
// rectangle of the button it was left by (pushInitRect with a non-zero width
// and height). Every other transition is the platform's slide.

#include <memory>

#include "ns/Object.h"
#include "ui/NavigationController.h"

class NavControllerDelegate : public ns::Object, public ui::NavigationControllerDelegate {
    ZEL_OBJECT(NavControllerDelegate, ns::Object)
public:
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> navigationControllerAnimationControllerForOperation(
        ui::NavigationController& nav, ui::NavigationControllerOperation operation, const ui::ViewControllerPtr& from,
        const ui::ViewControllerPtr& to) override;
};

using NavControllerDelegatePtr = std::shared_ptr<NavControllerDelegate>;
