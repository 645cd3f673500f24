/*
 * Fixes a swipe recogniser's direction and touch handling on top of the base init, and gives
 * constant answers to both prevention questions, whichever recogniser is asking.
 */
#include "app/uifoundation/ZelSwipeGestureRecognizer.h"

ZEL_DEFINE_CLASS(ZelSwipeGestureRecognizer)

void ZelSwipeGestureRecognizer::initWithDirection(ui::SwipeGestureRecognizerDirection direction) {
    SwipeGestureRecognizer::init();
    setCancelsTouchesInView(false);
    setDirection(direction);
}

bool ZelSwipeGestureRecognizer::canBePreventedByGestureRecognizer(const ui::GestureRecognizer&) const {
    return false;
}

bool ZelSwipeGestureRecognizer::canPreventGestureRecognizer(const ui::GestureRecognizer&) const { return true; }
