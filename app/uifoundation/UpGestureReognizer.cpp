/*
 * Registers the upward swipe's class; its behaviour is inline in the header.
 */
#include "app/uifoundation/UpGestureReognizer.h"

ZEL_DEFINE_CLASS(UpGestureReognizer)
