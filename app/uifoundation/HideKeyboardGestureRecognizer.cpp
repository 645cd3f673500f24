/*
 * Holds only the class definition; the header's init sets the downward direction.
 */
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"

ZEL_DEFINE_CLASS(HideKeyboardGestureRecognizer)
