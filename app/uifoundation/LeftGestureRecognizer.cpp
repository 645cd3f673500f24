#include "app/uifoundation/LeftGestureRecognizer.h"

ZEL_DEFINE_CLASS(LeftGestureRecognizer)

std::shared_ptr<LeftGestureRecognizer> LeftGestureRecognizer::createWithTarget(Action action) {
    auto g = create();
    if (action) g->addTarget(std::move(action));
    return g;
}

void LeftGestureRecognizer::init() {
    SwipeGestureRecognizer::init();
    // Taps and scrolling beneath keep working while the swipe is watched.
    setCancelsTouchesInView(false);
    setDirection(ui::SwipeGestureRecognizerDirectionLeft);
}

bool LeftGestureRecognizer::canBePreventedByGestureRecognizer(const ui::GestureRecognizer&) const { return false; }

bool LeftGestureRecognizer::canPreventGestureRecognizer(const ui::GestureRecognizer&) const { return true; }
