/*
 * Splits a social binding in two: type, id and period travel in plain dictionaries, while the two
 * tokens live in the keychain as one JSON item. initWithDict reads both halves, since older
 * dictionaries may still hold tokens, but dictionary writes only the plain one. An item is found
 * by a service built from the uid and an account built from the type, so both must be set before
 * storeTokens or loadTokens.
 */
#include "app/profile/UserTwitterInfo.h"

#include "ns/Json.h"
#include "ns/Keychain.h"

// The token values are left out of the property table on purpose: whatever
// archives a record by its properties must not carry them.
ZEL_DEFINE_CLASS(UserTwitterInfo, [](auto& c) {
    c.field("twitterType", &UserTwitterInfo::twitterType);
    c.field("twitterPeriod", &UserTwitterInfo::twitterPeriod);
    c.field("twitterID", &UserTwitterInfo::twitterID);
})

namespace user_twitter_detail {
constexpr const char* kTokenKeys[] = {"pkey", "ppwd"};

// These texts are the keys of items already stored; changing one would leave the old item
// unreachable. An unlisted type still gets its own account, for example 7 gives "type7".
std::string accountFor(long long type) {
    switch (type) {
    case 0: return "SinaWeibo";
    case 1: return "TencentWeibo";
    case 2: return "QQ";
    case 3: return "WeChat";
    default: return "type" + std::to_string(type);
    }
}
}  // namespace user_twitter_detail

void UserTwitterInfo::initWithDict(const ns::Value& dict) {
    twitterID = dict["ptwitterid"].stringValue();
    twitterType = dict["ptype"].longLongValue();
    twitterKey = dict["pkey"].stringValue();
    twitterPwd = dict["ppwd"].stringValue();
    twitterPeriod = dict["period"].stringValue();
}

ns::Value UserTwitterInfo::dictionary() const {
    // The keys must match those initWithDict reads, or a saved binding would not come back.
    return ns::Value::dictionary({{"ptwitterid", twitterID}, {"ptype", twitterType}, {"period", twitterPeriod}});
}

ns::Value UserTwitterInfo::withoutTokens(const ns::Value& dict) {
    ns::Value out = dict;
    if (out.isDictionary())
        for (const char* key : user_twitter_detail::kTokenKeys) out.remove(key);
    return out;
}

bool UserTwitterInfo::carriesTokens(const ns::Value& dict) {
    for (const char* key : user_twitter_detail::kTokenKeys)
        if (dict.isDictionary() && dict.contains(key)) return true;
    return false;
}

// The uid is part of the name, so the tokens of two users on one device stay apart.
std::string UserTwitterInfo::tokenService(const std::string& uid) { return "ZelvanePro.social." + uid; }

bool UserTwitterInfo::storeTokens(const std::string& uid) const {
    const std::string account = user_twitter_detail::accountFor(twitterType);
    // Storing a binding without tokens means deleting its item, which UserInfo relies on to clear
    // released bindings.
    if (!hasTokens()) return ns::Keychain::remove(tokenService(uid), account);
    // Both tokens share one item, so they are replaced together and cannot get out of step.
    const std::string item = ns::json::write(ns::Value::dictionary({{"pkey", twitterKey}, {"ppwd", twitterPwd}}));
    // Every save of the record comes here: an unchanged item is not written again.
    if (ns::Keychain::get(tokenService(uid), account) == item) return true;
    return ns::Keychain::set(tokenService(uid), account, item);
}

void UserTwitterInfo::loadTokens(const std::string& uid) {
    auto text = ns::Keychain::get(tokenService(uid), user_twitter_detail::accountFor(twitterType));
    // A missing or unreadable item leaves the tokens in memory as they were.
    if (!text) return;
    auto item = ns::json::parse(*text);
    if (!item || !item->isDictionary()) return;
    twitterKey = (*item)["pkey"].stringValue();
    twitterPwd = (*item)["ppwd"].stringValue();
}

// Works on the whole service, so it covers all types of this uid, including those outside the list
// in UserInfo.
bool UserTwitterInfo::removeTokens(const std::string& uid) { return ns::Keychain::removeAll(tokenService(uid)); }
