/*
 * Registers the right-swipe recognizer class; its direction is set in the header.
 */
#include "app/uifoundation/RightGestureRecognizer.h"

ZEL_DEFINE_CLASS(RightGestureRecognizer)
