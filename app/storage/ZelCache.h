#pragma once
// The one in-memory cache of the client identifier ("CLIENTID"), the device
// identifier ("CUUID") and the logged-in user's record ("USERINFO"). At
// creation it loads every "ZEL_CONFIG" pair, then the user record: from the
// user-info file once the record lives there (data version 1), else from the
// active row of "ZEL_USERINFO". Main thread only; it takes no lock.

#include <memory>
#include <string>
#include <string_view>

#include "app/profile/UserInfo.h"
#include "ns/Object.h"
#include "ns/Value.h"

class ZelCache : public ns::Object {
    ZEL_OBJECT(ZelCache, ns::Object)
public:
    static constexpr const char* kClientID = "CLIENTID";
    static constexpr const char* kCUUID = "CUUID";
    static constexpr const char* kUserInfo = "USERINFO";

    static std::shared_ptr<ZelCache> sharedCache();

    // initConfig, then initUserInfo.
    void init() override;
    void initConfig();
    void initUserInfo();

    // Memory only.
    bool _setUserInfo(std::shared_ptr<UserInfo> user);
    // Stores the value (a nil value removes the key); "USERINFO" also saves
    // the record to its file. With sync, strings and numbers go to
    // "ZEL_CONFIG" as text (nil as NULL) and the table write is the result.
    bool setValue(const ns::Value& value, std::string_view key, bool sync);
    ns::Value objectForKey(std::string_view key) const;
    // "USERINFO" also deletes the record's file and the extensions' user
    // data; with sync, the key's row goes too.
    void removeObjectForKey(std::string_view key, bool sync);

    // The cached user record, or null.
    std::shared_ptr<UserInfo> userInfo() const;

    // The dictionary's value as text, or "" when there is none.
    static std::string stringFromDict(const ns::Value& dict, std::string_view key);
    // Its integer value, or 0.
    static int intFromDict(const ns::Value& dict, std::string_view key);

private:
    ns::Dictionary cacheDic_;
};
