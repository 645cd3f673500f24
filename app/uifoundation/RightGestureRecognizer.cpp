#include "app/uifoundation/RightGestureRecognizer.h"

ZEL_DEFINE_CLASS(RightGestureRecognizer)

std::shared_ptr<RightGestureRecognizer> RightGestureRecognizer::createWithTarget(Action action) {
    auto g = create();
    if (action) g->addTarget(std::move(action));
    return g;
}

void RightGestureRecognizer::init() {
    SwipeGestureRecognizer::init();
    // Taps and scrolling beneath keep working while the swipe is watched.
    setCancelsTouchesInView(false);
    setDirection(ui::SwipeGestureRecognizerDirectionRight);
}

bool RightGestureRecognizer::canBePreventedByGestureRecognizer(const ui::GestureRecognizer&) const { return false; }

bool RightGestureRecognizer::canPreventGestureRecognizer(const ui::GestureRecognizer&) const { return true; }
