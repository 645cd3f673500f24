#include "app/shell/NavControllerDelegate.h"

#include "app/shell/ZelHomeButtonTransition.h"
#include "app/uifoundation/ZelUIViewController.h"

ZEL_DEFINE_CLASS(NavControllerDelegate)

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
NavControllerDelegate::navigationControllerAnimationControllerForOperation(ui::NavigationController&,
                                                                           ui::NavigationControllerOperation operation,
                                                                           const ui::ViewControllerPtr& from,
                                                                           const ui::ViewControllerPtr& to) {
    auto* fromScreen = dynamic_cast<ZelUIViewController*>(from.get());
    auto* toScreen = dynamic_cast<ZelUIViewController*>(to.get());
    if (!fromScreen && !toScreen) return nullptr;
    // The screen whose button the transition grows from, or shrinks back into.
    ZelUIViewController* source = nullptr;
    if (operation == ui::NavigationControllerOperation::Push)
        source = fromScreen;
    else if (operation == ui::NavigationControllerOperation::Pop)
        source = toScreen;
    if (!source) return nullptr;
    const cg::Rect& r = source->pushInitRect();
    if (r.size.width == 0 || r.size.height == 0) return nullptr;
    auto transition = ZelHomeButtonTransition::create();
    transition->setOperation(static_cast<long>(operation));
    return transition;
}
