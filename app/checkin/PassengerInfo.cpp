#include "app/checkin/PassengerInfo.h"

ZEL_DEFINE_CLASS(PassengerInfo, [](auto& c) {
    using P = PassengerInfo;
    c.field("tktNum", &P::tktNum);
    c.field("coupon", &P::coupon);
    c.field("flightNum", &P::flightNum);
    c.field("flightDate", &P::flightDate);
    c.field("deptCode", &P::deptCode);
    c.field("destCode", &P::destCode);
    c.field("passengerName", &P::passengerName);
    c.field("tktStatus", &P::tktStatus);
    c.field("paSeatNum", &P::paSeatNum);
    c.field("boardingNumber", &P::boardingNumber);
    c.field("DI", &P::DI);
    c.field("makeUpFlag", &P::makeUpFlag);
})
