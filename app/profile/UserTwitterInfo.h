#pragma once
// One social-service account bound to the user: type 0 Sina Weibo,
// 1 Tencent Weibo, 2 QQ, 3 WeChat, with its token, second token value,
// expiry and account id. The two token values live in the keychain store,
// one item per user and service; whatever is written to a file or table
// keeps type, id and expiry only.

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
    // The dictionary to write down: "ptwitterid", "ptype", "period", no token.
    ns::Value dictionary() const;
    // A server or stored dictionary without its token members.
    static ns::Value withoutTokens(const ns::Value& dict);
    static bool carriesTokens(const ns::Value& dict);

    bool hasTokens() const { return !twitterKey.empty() || !twitterPwd.empty(); }
    // The keychain item of this account for the user uid: written when the
    // account holds a token, removed when it holds none. False when the store
    // cannot be written.
    bool storeTokens(const std::string& uid) const;
    // Fills the token values from the user's item (an absent item leaves them).
    void loadTokens(const std::string& uid);
    // Every social-service token of the user.
    static bool removeTokens(const std::string& uid);
    // The keychain service that holds the user's tokens.
    static std::string tokenService(const std::string& uid);

    long long twitterType = 0;
    std::string twitterKey;
    std::string twitterPwd;
    std::string twitterPeriod;
    std::string twitterID;
};
