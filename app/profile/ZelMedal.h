#pragma once
// A medal (identity) of a community user, from one "roleList" entry of the
// social card.

#include <cstdint>
#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class ZelMedal : public ns::Object {
    ZEL_OBJECT(ZelMedal, ns::Object)
public:
    // "roleName", "roleID", "isGet", "url" and "roleIcon".
    static std::shared_ptr<ZelMedal> createWithDict(const ns::Value& dict);

    std::string roleName;
    std::int64_t roleID = 0;
    std::int64_t isGet = 0;
    std::string detailUrl;
    std::string roleIconUrl;
};
