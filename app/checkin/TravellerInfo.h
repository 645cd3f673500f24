#pragma once
// One frequent check-in passenger kept on the server: name, document type
// code ("0" identity card, "2" passport), document number, mobile and the
// server's id (absent for one not yet stored).

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class TravellerInfo : public ns::Object {
    ZEL_OBJECT(TravellerInfo, ns::Object)
public:
    static std::shared_ptr<TravellerInfo> createWithDict(const ns::Value& record);

    std::optional<std::string> userName, certType, certNo, userMobile, travellerID;

    // "身份证" for code 0 or none, "护照" for 2, "" otherwise.
    static std::string typeName(const std::optional<std::string>& certType);
    // The record's fields under the server's keys, absent ones left out.
    ns::Value params() const;
};

using TravellerInfoPtr = std::shared_ptr<TravellerInfo>;
