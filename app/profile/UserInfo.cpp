/*
 * Keeps the user's record on disk and moves its secrets out of the files. Saving sends the
 * bindings' tokens to the keychain first, then serialises the remaining fields and replaces the
 * file in one step. Loading runs the other way and also cleans older files: a password or tokens
 * found there are taken into memory, and the file is rewritten without them. The CONT_DATA helpers
 * do the same cleaning inside the nested archive. The uid is part of the keychain key, so it must
 * be set before tokens are stored or loaded.
 */
#include "app/profile/UserInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/Sandbox.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(UserInfo, [](auto& c) {
    // passWord is left out on purpose: whatever archives a record by its
    // properties must not carry the password.
    c.field("sid", &UserInfo::sid);
    c.field("uid", &UserInfo::uid);
    c.field("userName", &UserInfo::userName);
    c.field("nickName", &UserInfo::nickName);
    c.field("mobile", &UserInfo::mobile);
    c.field("chnName", &UserInfo::chnName);
    c.field("city", &UserInfo::city);
    c.field("surName", &UserInfo::surName);
    c.field("givenName", &UserInfo::givenName);
    c.field("regTypeStr", &UserInfo::regTypeStr);
    c.field("headUrl", &UserInfo::headUrl);
    c.field("loginTime", &UserInfo::loginTime);
    c.field("regType", &UserInfo::regType);
    c.field("authenStatus", &UserInfo::authenStatus);
    c.field("isMsgOpen", &UserInfo::isMsgOpen);
    c.field("noticeLevel", &UserInfo::noticeLevel);
    c.field("isReceiveMessage", &UserInfo::isReceiveMessage);
    c.field("ifSendAtNight", &UserInfo::ifSendAtNight);
    c.field("isActive", &UserInfo::isActive);
    c.field("cont_Data", &UserInfo::cont_Data);
    c.field("userTwitters", &UserInfo::userTwitters);
})

namespace user_info_detail {

constexpr const char* kFileName = "userinfo.dat";
// Where releases before this one may have left the password.
constexpr const char* kLegacyPasswordKeys[] = {"ppassword", "passWord"};
constexpr const char* kContPasswordKey = "ppassword";
constexpr const char* kContTwittersKey = "ptwitterdata";
// Every type a binding can have, so that a released binding's item goes too.
constexpr long long kTwitterTypes[] = {0, 1, 2, 3};

bool systemHasExtensions() { return ns::Device::current()->isSystemVersionAtLeast("7.0"); }

// Temporary file readable by the owner only, flushed, then renamed over the
// target, so a reader sees the old or the new file and nobody else reads it.
bool writePrivateFile(const ns::Data& bytes, const std::string& path) {
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one file system. One left by an interrupted run is unlinked first, since O_EXCL
    // refuses an existing file; creating it anew also makes the 0600 mode apply.
    std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t written = 0;
    // One write call may take only part of the data: of 5000 bytes it may accept 4096, and the
    // next turn sends the remaining 904 from offset 4096. A call interrupted by a signal is
    // repeated, any other failure ends the loop and leaves written short.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The bytes are flushed before the rename, so the target name does not come to point at data
    // that has not reached the disk.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close stands left of && so the descriptor is released even when writing or flushing has
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Null entries are skipped, and UserTwitterInfo::dictionary gives no tokens, so the list can go
// into the file as it is.
ns::Value twittersValue(const std::vector<std::shared_ptr<UserTwitterInfo>>& twitters) {
    ns::Array out;
    out.reserve(twitters.size());
    for (const auto& t : twitters)
        if (t) out.push_back(t->dictionary());
    return ns::Value(std::move(out));
}

// The bindings of a CONT_DATA dictionary without their tokens; true when
// there was one to take out.
bool dropTwitterTokens(ns::Value& dictionary) {
    const ns::Value& list = dictionary[kContTwittersKey];
    if (!list.isArray()) return false;
    bool dropped = false;
    ns::Array cleaned;
    // Every entry goes into the new list, in its old order and with or without tokens, so no
    // binding is lost. The dictionary is changed only if at least one entry carried a token.
    for (const auto& entry : list.asArray()) {
        dropped = UserTwitterInfo::carriesTokens(entry) || dropped;
        cleaned.push_back(UserTwitterInfo::withoutTokens(entry));
    }
    if (dropped) dictionary.set(kContTwittersKey, ns::Value(std::move(cleaned)));
    return dropped;
}

}  // namespace user_info_detail

// The user id is the part of sid before the first "$$": "123$$abc" belongs to user 123. Without a
// "$$" find returns npos and substr takes the whole text. The comparison is textual, so
// "0123$$abc" does not match 123.
bool UserInfo::isUser(long long userId) const {
    if (!sid) return false;
    const std::size_t mark = sid->find("$$");
    return sid->substr(0, mark) == std::to_string(userId);
}

// Both become present but empty, which matters to writeFile: an empty text is written as a member,
// an absent one is left out.
void UserInfo::init() {
    sid = std::string();
    userName = std::string();
}

std::string UserInfo::filePath() { return ns::pathByAppending(ns::cachesDirectory(), user_info_detail::kFileName); }

bool UserInfo::storeTwitterTokens() const {
    bool ok = true;
    // First pass, for types without a binding: a fresh record of that type has no tokens, so
    // storeTokens removes the item. With bindings of types 0 and 3, the items of 1 and 2 are
    // removed here and those of 0 and 3 are stored by the second loop. A new type must join
    // kTwitterTypes for its item to be removed.
    for (long long type : user_info_detail::kTwitterTypes) {
        if (std::none_of(userTwitters.begin(), userTwitters.end(),
                         [type](const auto& t) { return t && t->twitterType == type; })) {
            auto released = UserTwitterInfo::create();
            released->twitterType = type;
            // The call stands left of && so that one failure does not keep the remaining types
            // from being handled; the result still ends up false.
            ok = released->storeTokens(uid) && ok;
        }
    }
    for (const auto& t : userTwitters)
        if (t) ok = t->storeTokens(uid) && ok;
    if (!ok) ns::logWarning("UserInfo: the social-service tokens were not stored\n");
    return ok;
}

bool UserInfo::writeFile() const {
    storeTwitterTokens();
    ns::Value plist = ns::Value::emptyDictionary();
    // A property list has no null, so an absent optional is expressed by leaving its key out.
    if (sid) plist.set("sid", *sid);
    plist.set("uid", uid);
    if (userName) plist.set("userName", *userName);
    plist.set("nickName", nickName);
    plist.set("mobile", mobile);
    plist.set("chnName", chnName);
    plist.set("city", city);
    plist.set("surName", surName);
    plist.set("givenName", givenName);
    if (regTypeStr) plist.set("regTypeStr", *regTypeStr);
    plist.set("headUrl", headUrl);
    plist.set("loginTime", loginTime);
    plist.set("regType", regType);
    plist.set("authenStatus", authenStatus);
    plist.set("isMsgOpen", isMsgOpen);
    plist.set("noticeLevel", noticeLevel);
    plist.set("isReceiveMessage", isReceiveMessage);
    plist.set("ifSendAtNight", ifSendAtNight);
    plist.set("isActive", isActive);
    if (cont_Data) plist.set("cont_Data", *cont_Data);
    plist.set("userTwitters", user_info_detail::twittersValue(userTwitters));

    ns::Error error;
    // Serialised in memory before the disk is touched, so a record that cannot be encoded leaves
    // the previous file as it was.
    auto bytes = ns::writePropertyList(plist, ns::PropertyListFormat::Binary, &error);
    if (!bytes) {
        ns::logWarning("UserInfo: the record is not a property list: %s\n", error.localizedDescription().c_str());
        return false;
    }
    auto fm = ns::FileManager::defaultManager();
    std::string folder = ns::cachesDirectory();
    if (!fm->fileExistsAtPath(folder)) fm->createDirectoryAtPath(folder, true);
    if (!user_info_detail::writePrivateFile(*bytes, filePath())) {
        ns::logWarning("UserInfo: writing the user file failed: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

void UserInfo::saveToFile() {
    writeFile();
    // Only a sid of two or more characters is handed on. With a shorter or absent one the
    // extension data is neither written nor removed here.
    if (user_info_detail::systemHasExtensions() && sid && sid->size() > 1)
        ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", *sid}}));
    ns::UserDefaults::standardUserDefaults()->setInteger(1, kDataVersionKey);
}

// Overwrites the fields in memory even when there is no readable file: plist then stays an empty
// value and the defaults come out of it. passWord is the exception, as it is touched only if an
// old file holds one.
void UserInfo::loadFromFile() {
    ns::Value plist;
    if (ns::FileManager::defaultManager()->fileExistsAtPath(filePath())) {
        if (auto read = ns::readPropertyListFromFile(filePath()); read && read->isDictionary()) plist = *read;
    }
    // stringValue returns a plain text, so sid, userName and regTypeStr are present after a load,
    // if perhaps empty. A sid that was absent when saved therefore comes back as "".
    sid = plist["sid"].stringValue();
    // Must be read before the bindings below, because loadTokens looks up the keychain by uid.
    uid = plist["uid"].stringValue();
    userName = plist["userName"].stringValue();
    nickName = plist["nickName"].stringValue();
    mobile = plist["mobile"].stringValue();
    chnName = plist["chnName"].stringValue();
    city = plist["city"].stringValue();
    surName = plist["surName"].stringValue();
    givenName = plist["givenName"].stringValue();
    regTypeStr = plist["regTypeStr"].stringValue();
    headUrl = plist["headUrl"].stringValue();
    loginTime = plist["loginTime"].longLongValue();
    regType = plist["regType"].longLongValue();
    authenStatus = plist["authenStatus"].longLongValue();
    isMsgOpen = plist["isMsgOpen"].longLongValue();
    noticeLevel = plist["noticeLevel"].longLongValue();
    // contains tells a stored 0 from a missing member: the 0 is kept, a missing member gives 1.
    // The same goes for the next field.
    isReceiveMessage = plist.contains("isReceiveMessage") ? plist["isReceiveMessage"].longLongValue() : 1;
    ifSendAtNight = plist.contains("ifSendAtNight") ? plist["ifSendAtNight"].longLongValue() : 1;
    isActive = plist["isActive"].boolValue();
    cont_Data = plist["cont_Data"].isData() ? std::optional<ns::Data>(plist["cont_Data"].asData()) : std::nullopt;
    userTwitters.clear();
    // An earlier release kept the tokens in the file: they move to the
    // keychain store when the file is written again below.
    bool tokensInFile = false;
    for (const auto& entry : plist["userTwitters"].asArray()) {
        if (!entry.isDictionary()) continue;
        auto account = UserTwitterInfo::createWithDict(entry);
        // Tokens in the entry were already taken over by createWithDict. Reading the keychain is
        // left to entries without them, so an older item cannot replace what the file held.
        if (UserTwitterInfo::carriesTokens(entry))
            tokensInFile = true;
        else
            account->loadTokens(uid);
        userTwitters.push_back(std::move(account));
    }

    // An earlier release's file may still carry the password, in its own
    // member or inside CONT_DATA: keep it for this run, write the file again
    // without it.
    bool mend = false;
    // The first non-empty value wins: one already in memory, then "ppassword", then "passWord".
    // Finding a key asks for a rewrite even if its value was not needed.
    for (const char* key : user_info_detail::kLegacyPasswordKeys) {
        if (plist.contains(key)) {
            if (passWord.empty()) passWord = plist[key].stringValue();
            mend = true;
        }
    }
    // None means there was nothing to take out, so cont_Data keeps its bytes and no rewrite is
    // asked for.
    if (auto cleaned = contDataWithoutSecrets(cont_Data)) {
        cont_Data = std::move(cleaned);
        mend = true;
    }
    // Should the keychain store not take the tokens, the file stays as it
    // is until a later run: nothing is lost.
    if (tokensInFile) mend = storeTwitterTokens();
    // writeFile stores the tokens once more, but storeTokens finds equal items and returns early.
    // Unlike saveToFile, it leaves the extensions and the data version alone.
    if (mend) writeFile();
}

long UserInfo::userInfoVersion() { return ns::UserDefaults::standardUserDefaults()->integerForKey(kDataVersionKey); }

// The bindings' keychain items are not part of the file; UserTwitterInfo::removeTokens is the call
// that clears them for a uid.
void UserInfo::deleteUserInfo() {
    auto fm = ns::FileManager::defaultManager();
    if (fm->fileExistsAtPath(filePath())) fm->removeItemAtPath(filePath());
    if (user_info_detail::systemHasExtensions()) ExtensionDataManager::removeUserInfo();
}

// Missing, empty and unreadable data, and an archive of something other than a dictionary, all
// give the same null value, which archiveContData turns into none.
ns::Value UserInfo::contDataDictionary(const std::optional<ns::Data>& data) {
    if (!data || data->empty()) return ns::Value();
    auto root = ns::KeyedUnarchiver::unarchiveObjectWithData(*data);
    if (!root || !root->isDictionary()) return ns::Value();
    return *root;
}

// Both removals come before archiving, so callers can pass a login answer's dictionary with its
// secrets still in it.
std::optional<ns::Data> UserInfo::archiveContData(ns::Value dictionary) {
    if (!dictionary.isDictionary()) return std::nullopt;
    dictionary.remove(user_info_detail::kContPasswordKey);
    user_info_detail::dropTwitterTokens(dictionary);
    return ns::KeyedArchiver::archivedDataWithRootObject(dictionary);
}

std::optional<ns::Data> UserInfo::contDataWithoutSecrets(const std::optional<ns::Data>& data) {
    ns::Value dictionary = contDataDictionary(data);
    const bool password = dictionary.contains(user_info_detail::kContPasswordKey);
    // Returns none only if neither secret was found. With a password but no tokens, the first half
    // is true and the second false, so the dictionary is archived again. dropTwitterTokens stands
    // first because it also does the removing.
    if (!user_info_detail::dropTwitterTokens(dictionary) && !password) return std::nullopt;
    return archiveContData(std::move(dictionary));
}
