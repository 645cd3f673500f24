#pragma once
// The grow-from-rect animation of the root stack. On a push the new screen
// grows out of the button rectangle of the screen it leaves (pushInitRect)
// while that screen zooms into the button; on the pop back the screen
// shrinks into the button again, and the button's view (pushView), hidden
// meanwhile, shows again. The pop clears pushInitRect, so later
// transitions of that screen slide as usual until a button sets it again.

#include <memory>

#include "ns/Object.h"
#include "ui/NavigationController.h"

class ZelHomeButtonTransition : public ns::Object, public ui::ViewControllerAnimatedTransitioning {
    ZEL_OBJECT(ZelHomeButtonTransition, ns::Object)
public:
    static constexpr double kDuration = 0.4;

    double transitionDuration(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) override;

    // 1 push, 2 pop (the platform's navigation operations).
    long operation() const { return operation_; }
    void setOperation(long operation) { operation_ = operation; }

private:
    void push(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context);
    void pop(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context);

    long operation_ = 0;
};

using ZelHomeButtonTransitionPtr = std::shared_ptr<ZelHomeButtonTransition>;
