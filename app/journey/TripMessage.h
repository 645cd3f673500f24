#pragma once
// A status message about one trip, as the trip message table keeps it.
// A new record holds 0 and no text; userName is not stored.

#include <optional>
#include <string>

#include "ns/Object.h"

class TripMessage : public ns::Object {
    ZEL_OBJECT(TripMessage, ns::Object)
public:
    long long messageId = 0;  // the server's message id
    long long tid = 0;        // the trip
    std::optional<std::string> title;
    std::optional<std::string> messageContent;
    long long createTime = 0;  // seconds since 1970
    long long messageType = 0;
    std::optional<std::string> summary;
    long long state = 0;  // 0 unread, 1 read
    long long subType = 0;
    long long finalStateFlag = 0;
    std::optional<std::string> userName;
};
