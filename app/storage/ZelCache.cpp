#include "app/storage/ZelCache.h"

#include "app/storage/DbHelper.h"
#include "app/storage/UserInfoHelper.h"
#include "app/storage/ZelConfigHelper.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ZelCache)

namespace zel_cache_detail {

// What "ZEL_CONFIG" can keep of a value: text.
std::optional<std::string> configText(const ns::Value& value) {
    if (value.isString() || value.isNumber()) return value.stringValue();
    return std::nullopt;
}

// The user record of a row that predates the user-info file, from the row
// and the user dictionary archived in its CONT_DATA.
std::shared_ptr<UserInfo> legacyUser() {
    UserInfoHelper helper;
    auto user = helper.queryActiveUser();
    // The row as read: its name is what the rewrite below finds it by.
    auto row = UserInfo::create();
    row->userName = user->userName;
    row->uid = user->uid;
    row->sid = user->sid;
    row->loginTime = user->loginTime;
    row->isActive = user->isActive;

    const ns::Value dict = UserInfo::contDataDictionary(user->cont_Data);
    if (!dict["puuid"].isNil()) user->sid = dict["puuid"].stringValue();
    user->uid = dict["pid"].stringValue();
    user->loginTime = dict["ptimestamp"].longLongValue();
    user->userName = dict["pnickname"].stringValue();
    user->nickName = dict["pnickname2"].stringValue();
    user->mobile = dict["pmob"].stringValue();
    user->chnName = dict["prealname"].stringValue();
    user->city = dict["pcity"].stringValue();
    user->passWord = dict["ppassword"].stringValue();
    user->surName = dict["penname"].stringValue();
    user->givenName = "";
    user->regTypeStr =
        dict["regType"].isNil() ? std::nullopt : std::optional<std::string>(dict["regType"].stringValue());
    user->regType = 0;
    user->authenStatus = dict["authstatus"].longLongValue();
    bool tokensInRow = false;
    if (dict.contains("ptwitterdata")) {
        user->userTwitters.clear();
        user->userTwitters.reserve(5);
        for (const auto& entry : dict["ptwitterdata"].asArray()) {
            auto account = UserTwitterInfo::createWithDict(entry);
            if (UserTwitterInfo::carriesTokens(entry))
                tokensInRow = true;
            else
                account->loadTokens(user->uid);
            user->userTwitters.push_back(std::move(account));
        }
    }

    // Earlier releases archived the password and the bindings' tokens with
    // the dictionary: keep the row, but write its CONT_DATA again without
    // them, once the tokens are in the keychain store.
    auto cleaned = UserInfo::contDataWithoutSecrets(user->cont_Data);
    if (cleaned && (!tokensInRow || user->storeTwitterTokens())) {
        row->cont_Data = cleaned;
        UserInfoHelper().update(*row);
        user->cont_Data = std::move(cleaned);
    }
    return user;
}

}  // namespace zel_cache_detail

std::shared_ptr<ZelCache> ZelCache::sharedCache() {
    return ns::sharedInstance<ZelCache>([] { return ZelCache::create(); });
}

void ZelCache::init() {
    // Made before the launch installs the cache database (the crash handler
    // asks for the device id first), there is nothing to read yet: a first
    // launch has neither configuration nor user.
    if (DbHelper::isInstalled(DbHelper::kCacheDB)) initConfig();
    initUserInfo();
}

void ZelCache::initConfig() { cacheDic_ = ZelConfigHelper().queryAll(); }

void ZelCache::initUserInfo() {
    if (UserInfo::userInfoVersion() >= 1) {
        auto user = UserInfo::create();
        user->loadFromFile();
        _setUserInfo(std::move(user));
        return;
    }
    // Nothing is written here: the version stays below 1 until the record is
    // next saved.
    if (DbHelper::isInstalled(DbHelper::kCacheDB)) _setUserInfo(zel_cache_detail::legacyUser());
}

bool ZelCache::_setUserInfo(std::shared_ptr<UserInfo> user) {
    if (user)
        cacheDic_.set(kUserInfo, ns::Value(std::move(user)));
    else
        cacheDic_.remove(kUserInfo);
    return true;
}

bool ZelCache::setValue(const ns::Value& value, std::string_view key, bool sync) {
    if (value.isNil())
        cacheDic_.remove(key);
    else
        cacheDic_.set(key, value);
    if (key == kUserInfo) {
        if (auto user = value.objectAs<UserInfo>()) user->saveToFile();
    }
    if (sync) return ZelConfigHelper().put(key, zel_cache_detail::configText(value));
    return true;
}

ns::Value ZelCache::objectForKey(std::string_view key) const {
    const ns::Value* v = cacheDic_.find(key);
    return v ? *v : ns::Value();
}

void ZelCache::removeObjectForKey(std::string_view key, bool sync) {
    cacheDic_.remove(key);
    if (key == kUserInfo) UserInfo::deleteUserInfo();
    if (sync) ZelConfigHelper().deleteKey(key);
}

std::shared_ptr<UserInfo> ZelCache::userInfo() const { return objectForKey(kUserInfo).objectAs<UserInfo>(); }

std::string ZelCache::stringFromDict(const ns::Value& dict, std::string_view key) {
    const ns::Value& v = dict[key];
    return v.isNil() ? std::string() : v.stringValue();
}

int ZelCache::intFromDict(const ns::Value& dict, std::string_view key) { return dict[key].intValue(); }
