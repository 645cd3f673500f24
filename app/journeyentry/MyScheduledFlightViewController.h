#pragma once
// The scheduled trips as the page table and the shell open them: the shell's
// open-trip action finds it on the root stack and syncs it.

#include "app/journeyentry/ScheduledBaseViewController.h"
#include "app/shell/AuthResultReceiver.h"

class MyScheduledFlightViewController : public ScheduledBaseViewController, public FlightSyncing {
    ZEL_OBJECT(MyScheduledFlightViewController, ScheduledBaseViewController)
public:
    void syncFlight() override { ScheduledBaseViewController::syncFlight(); }
};
