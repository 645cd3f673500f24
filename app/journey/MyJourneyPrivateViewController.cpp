/*
 * Registers a screen class whose whole behaviour comes from its parent.
 */
#include "app/journey/MyJourneyPrivateViewController.h"

ZEL_DEFINE_CLASS(MyJourneyPrivateViewController)
