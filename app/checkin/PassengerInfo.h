#pragma once
// The passenger record of one ticket coupon that the trip pages hand to the
// check-in, boarding-pass, certificate and "more" screens.

#include <memory>
#include <string>

#include "ns/Object.h"

class PassengerInfo : public ns::Object {
    ZEL_OBJECT(PassengerInfo, ns::Object)
public:
    std::string tktNum, coupon, flightNum, flightDate, deptCode, destCode, passengerName, tktStatus;
    std::string paSeatNum, boardingNumber, DI, makeUpFlag;
};

using PassengerInfoPtr = std::shared_ptr<PassengerInfo>;
