/*
 * Holds only the class definition; the header's init sets the leftward direction.
 */
#include "app/uifoundation/LeftGestureRecognizer.h"

ZEL_DEFINE_CLASS(LeftGestureRecognizer)
