#include "app/uifoundation/UpGestureReognizer.h"

ZEL_DEFINE_CLASS(UpGestureReognizer)

std::shared_ptr<UpGestureReognizer> UpGestureReognizer::createWithTarget(Action action) {
    auto g = create();
    if (action) g->addTarget(std::move(action));
    return g;
}

void UpGestureReognizer::init() {
    SwipeGestureRecognizer::init();
    // Taps and scrolling beneath keep working while the swipe is watched.
    setCancelsTouchesInView(false);
    setDirection(ui::SwipeGestureRecognizerDirectionUp);
}

bool UpGestureReognizer::canBePreventedByGestureRecognizer(const ui::GestureRecognizer&) const { return false; }

bool UpGestureReognizer::canPreventGestureRecognizer(const ui::GestureRecognizer&) const { return true; }
