/*
 * Zooms between a screen with a pressed button and the screen that button opens. animateTransition
 * picks push or pop by the stored operation, and both work from the source screen's pushInitRect,
 * turned into container coordinates. They share one pattern: put both views under the bar, record
 * their resting geometry, set the starting transforms, animate, then clean up and complete the
 * context. Push leaves the button hidden and the rectangle stored, and pop needs that rectangle
 * before it clears it.
 */
#include "app/shell/ZelHomeButtonTransition.h"

#include "app/uifoundation/ZelUIViewController.h"

ZEL_DEFINE_CLASS(ZelHomeButtonTransition, [](auto& c) {
    c.property("operation", &ZelHomeButtonTransition::operation, &ZelHomeButtonTransition::setOperation);
})

namespace zel_home_button_transition_detail {

// The container is the navigation controller's own view: the screens go in
// under its bar, in the order they are put.
void putBelowBar(ui::View& container, const ui::ViewPtr& view, const ui::ViewController& member) {
    // The bar must be a direct child of this container, since a view can only be inserted below a
    // sibling. Each view goes directly under the bar, so the one put last lies in front.
    auto* nav = member.navigationController();
    if (nav && nav->navigationBar()->superview() == &container)
        container.insertSubviewBelowSubview(view, nav->navigationBar().get());
    else
        container.addSubview(view);
    view->setClipsToBounds(true);
}

cg::Point centreOf(const cg::Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

// Moves p away from c by factor, per axis.
cg::Point awayFrom(cg::Point p, cg::Point c, double fx, double fy) {
    // The distance from c grows to 1 + factor times: p.x 187.5, c.x 100 and fx 5 give 187.5 + 5 *
    // 87.5 = 625. A point level with c stays put on that axis.
    return {p.x + fx * (p.x - c.x), p.y + fy * (p.y - c.y)};
}

}  // namespace zel_home_button_transition_detail

double ZelHomeButtonTransition::transitionDuration(const std::shared_ptr<ui::ViewControllerContextTransitioning>&) {
    return kDuration;
}

void ZelHomeButtonTransition::animateTransition(
    const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) {
    if (!context) return;
    // The operation must be set beforehand: its initial 0 matches neither case and completes
    // without animation.
    if (operation_ == static_cast<long>(ui::NavigationControllerOperation::Push))
        push(context);
    else if (operation_ == static_cast<long>(ui::NavigationControllerOperation::Pop))
        pop(context);
    else
        context->completeTransition(true);
}

void ZelHomeButtonTransition::push(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) {
    using namespace zel_home_button_transition_detail;
    auto fromVC = context->fromViewController();
    auto toVC = context->toViewController();
    auto source = std::dynamic_pointer_cast<ZelUIViewController>(fromVC);
    auto container = context->containerView();
    auto fromView = context->fromView();
    auto toView = context->toView();
    // The early exits complete the context too, because the navigation controller stays in
    // transition until it is told.
    if (!source || !toVC || !container || !fromView || !toView) {
        context->completeTransition(true);
        return;
    }
    // A null view stands for window coordinates, so pushInitRect has to be stored in those.
    const cg::Rect r = container->convertRectFromView(source->pushInitRect(), nullptr);
    // Both sides are divisors further down, so a rectangle that was never set must stop here.
    if (r.size.width == 0 || r.size.height == 0) {
        context->completeTransition(true);
        return;
    }
    const cg::Point c = centreOf(r);

    // The incoming view goes second, so it grows in front of the screen it covers.
    putBelowBar(*container, fromView, *toVC);
    putBelowBar(*container, toView, *toVC);

    // The incoming screen's laid-out frame is the reference, so it ends exactly where the stack put it.
    const cg::Rect fromStart = fromView->frame();
    const cg::Size ref = toView->bounds().size;
    const cg::Point toEnd = toView->center();
    toView->setAlpha(0.5);
    // A 75 by 75 button and a 375 by 750 screen give scales of 0.2 and 0.1, so the screen starts
    // at the button's size.
    toView->setTransform(cg::AffineTransformMakeScale(r.size.width / ref.width, r.size.height / ref.height));
    toView->setCenter(c);
    if (auto button = source->pushView()) button->setHidden(true);

    // The inverse of the scales above, 5 and 10 in that example: the old screen grows by as much
    // as the new one was shrunk.
    const double sx = static_cast<float>(ref.width / r.size.width);
    const double sy = static_cast<float>(ref.height / r.size.height);
    const cg::Point fromEnd = awayFrom(fromView->center(), c, sx, sy);
    ui::View::animateWithDuration(
        kDuration, 0, 0,
        [toView, toEnd, fromView, fromEnd, sx, sy] {
            toView->setAlpha(1);
            toView->setTransform(cg::AffineTransformIdentity);
            toView->setCenter(toEnd);
            fromView->setTransform(cg::AffineTransformMakeScale(sx, sy));
            fromView->setCenter(fromEnd);
        },
        [context, fromView, fromStart](bool) {
            // The view leaves the container first, so its reset is not seen. The transform must be
            // identity before setFrame, since a frame is undefined under any other transform.
            fromView->removeFromSuperview();
            fromView->setTransform(cg::AffineTransformIdentity);
            fromView->setFrame(fromStart);
            context->completeTransition(true);
        });
}

void ZelHomeButtonTransition::pop(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) {
    using namespace zel_home_button_transition_detail;
    auto toVC = context->toViewController();
    // The source is now the screen being returned to: it holds the rectangle and the button that
    // the push used.
    auto source = std::dynamic_pointer_cast<ZelUIViewController>(toVC);
    auto container = context->containerView();
    auto fromView = context->fromView();
    auto toView = context->toView();
    if (!source || !container || !fromView || !toView) {
        context->completeTransition(true);
        return;
    }
    const cg::Rect r = container->convertRectFromView(source->pushInitRect(), nullptr);
    if (r.size.width == 0 || r.size.height == 0) {
        context->completeTransition(true);
        return;
    }
    const cg::Point c = centreOf(r);

    // Opposite order to push: the leaving view goes second and stays in front while it shrinks.
    putBelowBar(*container, toView, *toVC);
    putBelowBar(*container, fromView, *toVC);

    const cg::Rect f = fromView->frame();
    const cg::Point fromCentre = fromView->center();
    const cg::Point p = toView->center();
    const cg::Size in = toView->bounds().size;
    const double kx = static_cast<float>(in.width / r.size.width);
    const double ky = static_cast<float>(in.height / r.size.height);
    // The returning screen starts zoomed and moved away by the same formula that push ends with,
    // and the animation brings it back to p.
    toView->setTransform(cg::AffineTransformMakeScale(kx, ky));
    toView->setCenter(awayFrom(p, c, kx, ky));

    const double shrinkX = r.size.width / f.size.width;
    const double shrinkY = r.size.height / f.size.height;
    ui::View::animateWithDuration(
        kDuration, 0, 0,
        [fromView, toView, c, p, shrinkX, shrinkY] {
            fromView->setAlpha(0.5);
            fromView->setTransform(cg::AffineTransformMakeScale(shrinkX, shrinkY));
            fromView->setCenter(c);
            toView->setTransform(cg::AffineTransformIdentity);
            toView->setCenter(p);
        },
        [context, source, fromView, fromCentre](bool) {
            fromView->removeFromSuperview();
            fromView->setCenter(fromCentre);
            fromView->setTransform(cg::AffineTransformIdentity);
            fromView->setAlpha(1);
            if (auto button = source->pushView()) button->setHidden(false);
            source->setPushInitRect(cg::Rect{});
            context->completeTransition(true);
        });
}
