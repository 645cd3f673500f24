#include "app/uifoundation/HideKeyboardGestureRecognizer.h"

ZEL_DEFINE_CLASS(HideKeyboardGestureRecognizer)

std::shared_ptr<HideKeyboardGestureRecognizer> HideKeyboardGestureRecognizer::createWithTarget(Action action) {
    auto g = create();
    if (action) g->addTarget(std::move(action));
    return g;
}

void HideKeyboardGestureRecognizer::init() {
    SwipeGestureRecognizer::init();
    // Taps and scrolling beneath keep working while the swipe is watched.
    setCancelsTouchesInView(false);
    setDirection(ui::SwipeGestureRecognizerDirectionDown);
}

bool HideKeyboardGestureRecognizer::canBePreventedByGestureRecognizer(const ui::GestureRecognizer&) const {
    return false;
}

bool HideKeyboardGestureRecognizer::canPreventGestureRecognizer(const ui::GestureRecognizer&) const { return true; }
