#pragma once
// A status message about one followed flight, as the flight message table
// keeps it. A new record has zero in every number and no text.

#include <optional>
#include <string>

#include "ns/Object.h"

class FlightMessage : public ns::Object {
    ZEL_OBJECT(FlightMessage, ns::Object)
public:
    long long messageId = 0;  // the server's message id
    std::optional<std::string> title;
    std::optional<std::string> messageContent;
    long long createTime = 0;  // seconds since 1970
    long long messageType = 0;
    std::optional<std::string> summary;
    long long state = 0;  // 0 unread, 1 read
    std::optional<std::string> flightNo;
    std::optional<std::string> flightDate;
    std::optional<std::string> dep;  // airport codes
    std::optional<std::string> arr;
    long long subType = 0;
    long long finalStateFlag = 0;  // non-zero once no further messages will come
};
