#include "app/shell/NewMessage.h"

#include "ns/Json.h"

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

namespace new_message_detail {

// A text member unchanged; nothing when it is missing or not text.
std::optional<std::string> text(const ns::Value& v) {
    if (v.isNil()) return std::nullopt;
    return v.stringValue();
}

}  // namespace new_message_detail

std::shared_ptr<NewMessage> NewMessage::messageWithListItem(const ns::Value& item) {
    using new_message_detail::text;
    ns::Value params = ns::Value::dictionary({});
    const ns::Value& raw = item["jumpParams"];
    if (raw.isString()) {
        if (auto parsed = ns::json::parse(raw.stringValue()); parsed && parsed->isDictionary()) params = *parsed;
    } else if (raw.isDictionary()) {
        params = raw;
    }
    auto m = NewMessage::create();
    m->msgId = item["msgId"].longLongValue();
    m->msgContent = item["msgContent"].stringValue();
    m->msgTitle = item["msgTitle"].stringValue();
    m->msgType = item["msgType"].longLongValue();
    m->clickStatus = item["clickStatus"].intValue();
    m->msgTime = item["createTime"].stringValue();
    m->jumpType = item["jumpType"].intValue();
    m->jumpValue = text(item["jumpValue"]);
    m->tid = params["activityId"].intValue();
    m->cabin = text(params["cabin"]);
    m->flightNo = text(params["flightNo"]);
    m->passengerName = text(params["passengerName"]);
    m->flightDate = text(params["flightDate"]);
    m->startCode = text(params["deptCode"]);
    m->endCode = text(params["destCode"]);
    m->coupon = params["coupon"].intValue();
    m->ticketNo = text(params["tktNo"]);
    m->resource = params["resource"].intValue();
    return m;
}
