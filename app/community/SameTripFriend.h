#pragma once
// A fellow traveller on the same flight, from one entry of the same-trip
// reply list ("s2cGetSameTripMsgStub").

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class SameTripFriend : public ns::Object {
    ZEL_OBJECT(SameTripFriend, ns::Object)
public:
    // "nickName" and "nickName2" only when present; "userId", "age", "sex".
    static std::shared_ptr<SameTripFriend> createWithDictionary(const ns::Value& entry);

    std::string nickname;
    std::string nickName2;
    std::string userId;
    std::string age;
    std::string sex;
};
