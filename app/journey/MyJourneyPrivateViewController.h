#pragma once
// The trip list as the template home opens it; nothing of its own.

#include "app/journey/MyJourneyViewController.h"

class MyJourneyPrivateViewController : public MyJourneyViewController {
    ZEL_OBJECT(MyJourneyPrivateViewController, MyJourneyViewController)
};
