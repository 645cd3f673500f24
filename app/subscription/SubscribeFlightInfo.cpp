/*
 * Holds only the class definition macro; fields and comparison are in the header.
 */
#include "app/subscription/SubscribeFlightInfo.h"

ZEL_DEFINE_CLASS(SubscribeFlightInfo)
