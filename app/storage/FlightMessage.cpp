/*
 * Pairs every field of the flight message record with a name string for the class registration. A
 * field added to the class needs a line of its own here to be registered with the others.
 */
#include "app/storage/FlightMessage.h"

ZEL_DEFINE_CLASS(FlightMessage, [](auto& c) {
    c.field("messageId", &FlightMessage::messageId);
    c.field("title", &FlightMessage::title);
    c.field("messageContent", &FlightMessage::messageContent);
    c.field("createTime", &FlightMessage::createTime);
    c.field("messageType", &FlightMessage::messageType);
    c.field("summary", &FlightMessage::summary);
    c.field("state", &FlightMessage::state);
    c.field("flightNo", &FlightMessage::flightNo);
    c.field("flightDate", &FlightMessage::flightDate);
    c.field("dep", &FlightMessage::dep);
    c.field("arr", &FlightMessage::arr);
    c.field("subType", &FlightMessage::subType);
    c.field("finalStateFlag", &FlightMessage::finalStateFlag);
})
