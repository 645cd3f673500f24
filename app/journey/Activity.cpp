#include "app/journey/Activity.h"

ZEL_DEFINE_CLASS(Activity, [](auto& c) {
    c.field("ID", &Activity::ID);
    c.field("actType", &Activity::actType);
    c.field("flightDate", &Activity::flightDate);
    c.field("depTime", &Activity::depTime);
    c.field("arrTime", &Activity::arrTime);
    c.field("startTime", &Activity::startTime);
    c.field("endTime", &Activity::endTime);
    c.field("createTime", &Activity::createTime);
    c.field("modifyTime", &Activity::modifyTime);
    c.field("contData", &Activity::contData);
    c.field("unifyUUID", &Activity::unifyUUID);
    c.field("tktNum", &Activity::tktNum);
    c.field("status", &Activity::status);
    c.field("couponID", &Activity::couponID);
    c.field("infoType", &Activity::infoType);
    c.field("idType", &Activity::idType);
    c.field("flightNo", &Activity::flightNo);
    c.field("startPlace", &Activity::startPlace);
    c.field("endPlace", &Activity::endPlace);
    c.field("statInfo", &Activity::statInfo);
    c.field("location", &Activity::location);
    c.field("airline", &Activity::airline);
    c.field("calEvent", &Activity::calEvent);
})
