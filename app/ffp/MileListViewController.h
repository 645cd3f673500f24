#pragma once
// "里程记录": the card's credited segments (API 279) with their count.

#include "app/ffp/MileTableScreen.h"

class MileListViewController : public MileTableScreen {
    ZEL_OBJECT(MileListViewController, MileTableScreen)
public:
    void viewDidLoad() override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callFailed(long api) override;
};
