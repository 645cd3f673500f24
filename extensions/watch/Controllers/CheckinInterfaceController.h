#pragma once
// The check-in screen: names the next trip (date and flight) and, while in
// view, offers the phone the "CheckIn" hand-off; the phone opens its
// check-in page for that trip. The flight page's check-in group leads here.

#include <memory>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

class CheckinInterfaceController : public ZelBaseInterfaceController {
    ZEL_OBJECT(CheckinInterfaceController, ZelBaseInterfaceController)
public:
    void init() override;
    void willActivate() override;
    void didDeactivate() override;
    void notifyParentApp() override;

    const ns::Value& tripData() const { return tripDataDic_; }

    std::shared_ptr<watchkit::InterfaceLabel> flightInfoLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightNumLabel;

private:
    ns::Value tripDataDic_;
};
