#include "app/shell/NewMessage.h"

ZEL_DEFINE_CLASS(NewMessage, [](auto& c) {
    c.field("summaryId", &NewMessage::summaryId);
    c.field("msgId", &NewMessage::msgId);
    c.field("msgType", &NewMessage::msgType);
    c.field("subType", &NewMessage::subType);
    c.field("msgTitle", &NewMessage::msgTitle);
    c.field("msgContent", &NewMessage::msgContent);
    c.field("msgTime", &NewMessage::msgTime);
    c.field("flightNo", &NewMessage::flightNo);
    c.field("flightDate", &NewMessage::flightDate);
    c.field("startCode", &NewMessage::startCode);
    c.field("endCode", &NewMessage::endCode);
    c.field("airline", &NewMessage::airline);
    c.field("ticketNo", &NewMessage::ticketNo);
    c.field("coupon", &NewMessage::coupon);
    c.field("tid", &NewMessage::tid);
    c.field("isPublic", &NewMessage::isPublic);
    c.field("isRead", &NewMessage::isRead);
    c.field("jumpType", &NewMessage::jumpType);
    c.field("jumpValue", &NewMessage::jumpValue);
    c.field("startCity", &NewMessage::startCity);
    c.field("clickStatus", &NewMessage::clickStatus);
    c.field("cabin", &NewMessage::cabin);
    c.field("passengerName", &NewMessage::passengerName);
    c.field("resource", &NewMessage::resource);
})
