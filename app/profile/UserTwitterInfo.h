#pragma once
// One social-service account bound to the user: type 0 Sina Weibo,
// 1 Tencent Weibo, 2 QQ, 3 WeChat, with its token, second token value,
// expiry and account id.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class UserTwitterInfo : public ns::Object {
    ZEL_OBJECT(UserTwitterInfo, ns::Object)
public:
    // From a server dictionary: "ptwitterid", "ptype", "pkey", "ppwd", "period".
    static std::shared_ptr<UserTwitterInfo> createWithDict(const ns::Value& dict) {
        auto t = create();
        t->initWithDict(dict);
        return t;
    }
    virtual void initWithDict(const ns::Value& dict);
    // The same dictionary back, so that the record can be written and read again.
    ns::Value dictionary() const;

    long long twitterType = 0;
    std::string twitterKey;
    std::string twitterPwd;
    std::string twitterPeriod;
    std::string twitterID;
};
