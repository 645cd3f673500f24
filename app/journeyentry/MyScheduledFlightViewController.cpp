/*
 * Holds just the class definition; the behaviour comes from ScheduledBaseViewController.
 */
#include "app/journeyentry/MyScheduledFlightViewController.h"

ZEL_DEFINE_CLASS(MyScheduledFlightViewController)
