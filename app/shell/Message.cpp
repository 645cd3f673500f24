#include "app/shell/Message.h"

ZEL_DEFINE_CLASS(Message, [](auto& c) {
    c.field("ID", &Message::ID);
    c.field("createTime", &Message::createTime);
    c.field("isRead", &Message::isRead);
    c.field("message", &Message::message);
    c.field("remoteMsgID", &Message::remoteMsgID);
    c.field("type", &Message::type);
    c.field("title", &Message::title);
    c.field("summary", &Message::summary);
    c.field("property", &Message::property);
    c.field("activityID", &Message::activityID);
})
