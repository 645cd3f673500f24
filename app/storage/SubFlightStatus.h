#pragma once
// A followed flight: one row of the followed-flight table. A new record has
// subId 0 and "" in every text; a text whose column a listing does not
// select is none.

#include <optional>
#include <string>

#include "ns/Object.h"

class SubFlightStatus : public ns::Object {
    ZEL_OBJECT(SubFlightStatus, ns::Object)
public:
    void init() override;

    long long subId = 0;  // the server's subscription id
    std::optional<std::string> airline;
    std::optional<std::string> flightNo;
    std::optional<std::string> flightDate;
    std::optional<std::string> depTime;
    std::optional<std::string> arrTime;
    std::optional<std::string> depCity;  // airport codes
    std::optional<std::string> arrCity;
    std::optional<std::string> depTerm;
    std::optional<std::string> arrTerm;
    std::optional<std::string> mobile;  // the person followed for (subscriptions for others)
    std::optional<std::string> name;
    std::optional<std::string> subType;  // "1" for oneself, "0" for another person
    std::optional<std::string> entrance;
    std::optional<std::string> recvrole;
    std::optional<std::string> createTime;
    std::optional<std::string> flightStatus;
};
