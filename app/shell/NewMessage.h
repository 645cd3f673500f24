#pragma once
// An entry of the message centre. A new record holds 0 and no text; the
// fields after jumpValue are not kept in the summary table.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class NewMessage : public ns::Object {
    ZEL_OBJECT(NewMessage, ns::Object)
public:
    long long summaryId = 0;
    long long msgId = 0;  // the entry's latest message
    long long msgType = 0;
    std::optional<std::string> subType;
    std::optional<std::string> msgTitle;
    std::optional<std::string> msgContent;
    std::optional<std::string> msgTime;
    std::optional<std::string> flightNo;
    std::optional<std::string> flightDate;
    std::optional<std::string> startCode;
    std::optional<std::string> endCode;
    std::optional<std::string> airline;
    std::optional<std::string> ticketNo;
    int coupon = 0;
    int tid = 0;
    int isPublic = 0;  // 1 public, 0 private (the logged-in user's)
    long long isRead = 0;
    int jumpType = 0;
    std::optional<std::string> jumpValue;

    std::optional<std::string> startCity;
    int clickStatus = 0;  // 1 not yet opened (the cell's dot), 3 once reported opened
    std::optional<std::string> cabin;
    std::optional<std::string> passengerName;
    int resource = 0;  // the trip's source code, handed on to check-in

    // One item of the server's "msgList", with its "jumpParams" JSON text.
    static std::shared_ptr<NewMessage> messageWithListItem(const ns::Value& item);
};
