/*
 * Registers every member of TripMessage under its own name, including userName, which is not
 * stored; a member added to the class needs its own line here to be known by name.
 */
#include "app/journey/TripMessage.h"

ZEL_DEFINE_CLASS(TripMessage, [](auto& c) {
    c.field("messageId", &TripMessage::messageId);
    c.field("tid", &TripMessage::tid);
    c.field("title", &TripMessage::title);
    c.field("messageContent", &TripMessage::messageContent);
    c.field("createTime", &TripMessage::createTime);
    c.field("messageType", &TripMessage::messageType);
    c.field("summary", &TripMessage::summary);
    c.field("state", &TripMessage::state);
    c.field("subType", &TripMessage::subType);
    c.field("finalStateFlag", &TripMessage::finalStateFlag);
    c.field("userName", &TripMessage::userName);
})
