/*
 * Registers MotionManager under the class name CMMotionManager; the methods are inline in the
 * header.
 */
#include "app/uifoundation/MotionManager.h"

ZEL_DEFINE_CLASS_NAMED(cm::MotionManager, "CMMotionManager")
