/*
 * Keeps the data shared by phone, widget and watch in an app-group defaults suite and tells the
 * watch about changes. Writes pass through store, which strips nulls; reads pass through read and
 * readString, which give nil when the suite cannot be opened. Home data, trips, the history flag
 * and user data also go to the watch through sendContext from 9.0 on. setGroups must have run
 * first, as suite() looks up the name it left in the standard defaults. New trips are merged into
 * the stored ones, and a changed identifier in setWatchSID drops the earlier session's data.
 */
#include "ZelCore/Utils/ExtensionDataManager.h"

#include <algorithm>
#include <memory>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TicketStatus.h"
#include "ns/Device.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"
#include "wc/Session.h"

namespace extension_data_detail {

// Lives in the standard defaults, since the name is needed before the suite it names can be
// opened.
constexpr const char* kGroupsName = "GROUPSNAME";
// This key, TripsInfo, historyflag and USERINFO double as the ActionKey words sent to the watch,
// so a change to one alters both the stored key and the message.
constexpr const char* kHomePageInfo = "HomePageInfo";
constexpr const char* kHomeInfoFailure = "HomeInfoFailure";
constexpr const char* kSubFlightArray = "SubFlightArray";
constexpr const char* kTripsInfo = "TripsInfo";
constexpr const char* kHistoryFlag = "historyflag";
constexpr const char* kUserInfo = "USERINFO";
constexpr const char* kImageName = "ImageName";
constexpr const char* kCUUID = "CUUID";
constexpr const char* kClientID = "CLIENTID";
// Kept in the standard defaults, outside the suite, so isImageKey does not need to list it.
constexpr const char* kWatchSID = "WatchSID";

bool gate7() { return ns::Device::current()->isSystemVersionAtLeast("7.0"); }
bool gate9() { return ns::Device::current()->isSystemVersionAtLeast("9.0"); }

std::shared_ptr<ns::UserDefaults> standard() { return ns::UserDefaults::standardUserDefaults(); }

// The suite, opened afresh; nullptr below 7.0 or while no group is named.
std::shared_ptr<ns::UserDefaults> suite() {
    // On nullptr, store and removeKeys do nothing, and read and readString give nil; callers need
    // no test of their own.
    if (!gate7()) return nullptr;
    const auto name = standard()->stringForKey(kGroupsName);
    if (!name || name->empty()) return nullptr;
    return ns::UserDefaults::createWithSuiteName(*name);
}

// Replies come from JSON and may hold nulls, which no property list can:
// they are left out, as a missing member reads the same.
ns::Value plistSafe(const ns::Value& v) {
    // Works down through nested dictionaries and arrays: {"a": null, "b": [1, null, 2]} becomes
    // {"b": [1, 2]}, so array items after a null move up one place.
    if (v.isDictionary()) {
        ns::Value out = ns::Value::emptyDictionary();
        for (const auto& [key, item] : v.asDictionary())
            if (!item.isNil()) out.set(key, plistSafe(item));
        return out;
    }
    if (v.isArray()) {
        ns::Value out = ns::Value::emptyArray();
        for (const auto& item : v.asArray())
            if (!item.isNil()) out.append(plistSafe(item));
        return out;
    }
    return v;
}

// Only nested nulls are stripped on the way, so the methods that are handed a whole value test it
// for nil before they call this.
void store(const ns::Value& value, const char* key) {
    if (auto s = suite()) {
        s->setObject(plistSafe(value), key);
        s->synchronize();
    }
}

// Opens the suite once and synchronises once, however many keys go.
void removeKeys(std::initializer_list<std::string_view> keys) {
    auto s = suite();
    if (!s) return;
    for (auto key : keys) s->removeObjectForKey(key);
    s->synchronize();
}

ns::Value read(const char* key) {
    auto s = suite();
    return s ? s->objectForKey(key) : ns::Value();
}

std::optional<std::string> readString(const char* key) {
    auto s = suite();
    return s ? s->stringForKey(key) : std::nullopt;
}

// An image stored under one of the fixed keys would overwrite that key's data.
bool isImageKey(std::string_view name) {
    if (name.empty()) return false;
    for (const char* fixed :
         {kHomePageInfo, kHomeInfoFailure, kSubFlightArray, kTripsInfo, kHistoryFlag, kUserInfo, kImageName, kCUUID,
          kClientID})
        if (name == fixed) return false;
    return true;
}

struct HandOver {
    bool on = true;
};

// One shared object for the program, so a switch set at start holds for later sends.
std::shared_ptr<HandOver> handOver() {
    return ns::sharedInstance<HandOver>([] { return std::make_shared<HandOver>(); });
}

// The result of each update is ignored, as the platform's context is best effort.
void sendContext(const char* action, const ns::Value* data) {
    if (!handOver()->on) return;
    ns::Value context = ns::Value::dictionary({{"ActionKey", action}});
    if (data) context.set("DataKey", plistSafe(*data));
    wc::Session::defaultSession()->updateApplicationContext(context);
}

// Two trips are the same when pflytknum (as text) and pcoupon (as a number) both agree: coupons 1
// and 2 under one pflytknum stay two trips. A trip without pflytknum matches nothing, so a merge
// adds it as new.
bool sameTrip(const ns::Value& a, const ns::Value& b) {
    const ns::Value& ta = a["pflytknum"];
    const ns::Value& tb = b["pflytknum"];
    if (ta.isNil() || tb.isNil()) return false;
    return a["pcoupon"].intValue() == b["pcoupon"].intValue() && ta.stringValue() == tb.stringValue();
}

// The trips still to fly, earliest departure first.
ns::Array stillToFlyByStartTime(const ns::Array& trips) {
    ns::Array out;
    for (const auto& t : trips)
        if (t["ptkstatus"].isString() && ticket_status::isStillToFly(t["ptkstatus"].asString())) out.push_back(t);
    // Stable, so trips with an equal pstarttime keep their order in the list; the times are
    // compared as numbers, not as text.
    std::stable_sort(out.begin(), out.end(), [](const ns::Value& a, const ns::Value& b) {
        return a["pstarttime"].longLongValue() < b["pstarttime"].longLongValue();
    });
    return out;
}

}  // namespace extension_data_detail

namespace xdm = extension_data_detail;

void ExtensionDataManager::setGroups(const std::string& groupsName) {
    auto s = xdm::standard();
    s->setObject(groupsName, xdm::kGroupsName);
    s->synchronize();
}

void ExtensionDataManager::setHandsOverToWatchSession(bool on) { xdm::handOver()->on = on; }

bool ExtensionDataManager::handsOverToWatchSession() { return xdm::handOver()->on; }

std::optional<std::string> ExtensionDataManager::getGroupsName() {
    return xdm::standard()->stringForKey(xdm::kGroupsName);
}

// ---- home data ----

void ExtensionDataManager::sendHomePageInfo(const ns::Value& homeInfo) {
    // The switch is tested here too, although sendContext tests it, because activating the session
    // would already take hold of it.
    if (!handsOverToWatchSession() || !wc::Session::isSupported()) return;
    auto session = wc::Session::defaultSession();
    session->activateSession();
    xdm::sendContext(xdm::kHomePageInfo, &homeInfo);
}

void ExtensionDataManager::saveHomePageInfo(const ns::Value& homeInfo) {
    if (!xdm::gate7() || homeInfo.isNil()) return;
    if (xdm::gate9()) sendHomePageInfo(homeInfo);
    xdm::store(homeInfo, xdm::kHomePageInfo);
    // Comes after the store, so between the two steps the suite holds both entries rather than
    // neither.
    xdm::removeKeys({xdm::kHomeInfoFailure});
}

void ExtensionDataManager::saveHomeInfoFailure(const std::string& message) {
    xdm::store(message, xdm::kHomeInfoFailure);
}

std::optional<std::string> ExtensionDataManager::getHomeInfoFailure() {
    return xdm::readString(xdm::kHomeInfoFailure);
}

// Stores nothing itself. saveHomePageInfo keeps what it is given uncut, so a reply has to pass
// through here first.
ns::Value ExtensionDataManager::homeInfoOfReply(const ns::Value& pdata) {
    return reply_values::withListsCut(pdata, kMaxHomeListItems);
}

ns::Value ExtensionDataManager::getHomePageInfo() { return xdm::read(xdm::kHomePageInfo); }

void ExtensionDataManager::removeHomePageInfo() { xdm::removeKeys({xdm::kHomePageInfo, xdm::kHomeInfoFailure}); }

// ---- followed flights ----

ns::Value ExtensionDataManager::getSubFlightArray() {
    // Cut on reading as well as on saving, so a longer list already in the suite also comes back
    // short.
    return reply_values::firstItems(xdm::read(xdm::kSubFlightArray), kMaxHomeListItems);
}

void ExtensionDataManager::saveSubFlightArray(const ns::Value& array) {
    if (array.isNil())
        xdm::removeKeys({xdm::kSubFlightArray});
    else
        xdm::store(reply_values::firstItems(array, kMaxHomeListItems), xdm::kSubFlightArray);
}

// ---- trips ----

void ExtensionDataManager::saveTripData(const ns::Value& data) {
    if (!xdm::gate7()) return;
    const ns::Value& fresh = data["ptraveldata"];
    // A reply without trips ends here and changes nothing: neither the history flag nor an
    // enforceflag of "1" is looked at.
    if (!fresh.isArray() || fresh.asArray().empty()) return;

    const ns::Value& enforce = data["enforceflag"];
    setHistoryFlag(data["historyflag"]);
    // Has to precede the read below: with the old trips gone that read finds no dictionary, and
    // the reply is stored as a first list. Only the text "1" counts, not the number 1.
    if (enforce.isString() && enforce.asString() == "1") xdm::removeKeys({xdm::kTripsInfo});

    const ns::Value stored = xdm::read(xdm::kTripsInfo);
    if (stored.isDictionary()) {
        // Starts from the stored dictionary, so members other than ptraveldata keep their stored
        // values, not those of the new reply.
        ns::Value merged = stored;
        ns::Array list = stored["ptraveldata"].asArray();
        // With A and B stored, a reply of B and C overwrites B in place and puts C in front,
        // giving C, A, B before the sort. Trips added earlier in the loop are compared too, so of
        // two equal trips in one reply the later one wins.
        for (const ns::Value& n : fresh.asArray()) {
            bool matched = false;
            for (ns::Value& m : list)
                if (xdm::sameTrip(n, m)) {
                    m = n;
                    matched = true;
                }
            if (!matched) list.insert(list.begin(), n);
        }
        // Filtering after the merge lets an update remove a trip: once its new ptkstatus is no
        // longer one still to fly, the replaced entry drops out.
        merged.set("ptraveldata", xdm::stillToFlyByStartTime(list));
        xdm::store(merged, xdm::kTripsInfo);
        sendTripData(merged);
        return;
    }
    // Nothing stored yet: the whole reply data with its trips still to fly;
    // the watch is not sent this first list.
    ns::Value first = data;
    first.set("ptraveldata", xdm::stillToFlyByStartTime(fresh.asArray()));
    xdm::store(first, xdm::kTripsInfo);
}

void ExtensionDataManager::sendTripData(const ns::Value& trips) {
    if (trips.isNil() || !xdm::gate9()) return;
    xdm::sendContext(xdm::kTripsInfo, &trips);
}

void ExtensionDataManager::setHistoryFlag(const ns::Value& flag) {
    if (!xdm::gate7() || flag.isNil()) return;
    xdm::store(flag, xdm::kHistoryFlag);
    if (xdm::gate9()) xdm::sendContext(xdm::kHistoryFlag, &flag);
}

ns::Value ExtensionDataManager::getTripData() { return xdm::read(xdm::kTripsInfo); }

// Two different empty answers: nil below 7.0, the text "0" when the system is recent enough but no
// flag is stored.
ns::Value ExtensionDataManager::getTripHistoryFlag() {
    if (!xdm::gate7()) return {};
    ns::Value flag = xdm::read(xdm::kHistoryFlag);
    return flag.exists() ? flag : ns::Value("0");
}

long long ExtensionDataManager::getMaxModifyTime() {
    if (!xdm::gate7()) return -1;
    // Only trips still stored count, so the time of a trip that saveTripData has filtered out no
    // longer raises the result. Stored times of 5, 9 and 7 give 9.
    long long most = 0;
    const ns::Value stored = xdm::read(xdm::kTripsInfo);
    for (const auto& trip : stored["ptraveldata"].asArray()) most = std::max(most, trip["pmodifytime"].longLongValue());
    return most;
}

// Afterwards the history flag reads "0" again, and the next saveTripData takes its first-list
// path.
void ExtensionDataManager::removeTripInfo() { xdm::removeKeys({xdm::kTripsInfo, xdm::kHistoryFlag}); }

// ---- user data ----

ns::Value ExtensionDataManager::getUserInfo() { return xdm::read(xdm::kUserInfo); }

long ExtensionDataManager::getAuthenStatus() {
    if (!xdm::gate7()) return -1;
    return xdm::read(xdm::kUserInfo)["authenStatus"].integerValue();
}

std::optional<std::string> ExtensionDataManager::getIphoneSID() {
    const ns::Value sid = xdm::read(xdm::kUserInfo)["sid"];
    // The identifier may have been stored as text or as a number, so 123 and "123" both give
    // "123"; any other kind counts as none.
    if (!sid.isString() && !sid.isNumber()) return std::nullopt;
    return sid.stringValue();
}

void ExtensionDataManager::saveUserInfo(const ns::Value& userInfo) {
    if (!xdm::gate7() || userInfo.isNil()) return;
    xdm::store(userInfo, xdm::kUserInfo);
    if (xdm::gate9()) xdm::sendContext(xdm::kUserInfo, &userInfo);
}

void ExtensionDataManager::removeUserInfo() {
    if (!xdm::gate7()) return;
    xdm::removeKeys({xdm::kUserInfo});
    // Without data the context carries the ActionKey alone. It is sent whether or not user data
    // were stored.
    if (xdm::gate9()) xdm::sendContext("ClearInfo", nullptr);
}

// ---- the shared QR image ----

std::optional<std::string> ExtensionDataManager::getQRImageName() { return xdm::readString(xdm::kImageName); }

void ExtensionDataManager::saveQRImage(const std::optional<ns::Data>& jpegData,
                                       const std::optional<std::string>& name) {
    if (!xdm::gate7()) return;
    // Must run before ImageName is overwritten: that entry is the only pointer to the old image's
    // key, and without it the old bytes would stay in the suite. It also runs when no image or
    // name is given, so such a call just removes.
    removeQRImage();
    if (!jpegData || !name || !xdm::isImageKey(*name)) return;
    auto s = xdm::suite();
    if (!s) return;
    // Two entries make up the image: ImageName holds the name, and the name is itself the key of
    // the bytes.
    s->setObject(*name, xdm::kImageName);
    s->setObject(*jpegData, *name);
    s->synchronize();
}

// The ImageName entry goes in either case, but a fixed key is spared: the name "USERINFO" removes
// no user data.
void ExtensionDataManager::removeQRImage(const std::string& name) {
    if (xdm::isImageKey(name))
        xdm::removeKeys({name, xdm::kImageName});
    else
        xdm::removeKeys({xdm::kImageName});
}

void ExtensionDataManager::removeQRImage() {
    auto s = xdm::suite();
    if (!s) return;
    const auto current = s->stringForKey(xdm::kImageName);
    // The name comes out of the suite, so it is tested again before it is used as a key to delete.
    if (current && xdm::isImageKey(*current)) s->removeObjectForKey(*current);
    s->removeObjectForKey(xdm::kImageName);
    s->synchronize();
}

std::optional<ns::Data> ExtensionDataManager::getQRImageData(const std::string& name) {
    auto s = xdm::suite();
    // Refusing the fixed keys keeps a name such as "CUUID" from being read as image data.
    if (!s || !xdm::isImageKey(name)) return std::nullopt;
    return s->dataForKey(name);
}

// ---- the watch's own record of the phone session ----

void ExtensionDataManager::setWatchSID(const std::optional<std::string>& sid) {
    if (!sid) {
        clearAllUserInfo();
        return;
    }
    auto s = xdm::standard();
    const ns::Value stored = s->objectForKey(xdm::kWatchSID);
    // The same identifier again leaves the shared data as they are, so repeated calls do no harm
    // to them.
    if (stored.isString() && stored.asString() == *sid) return;
    // The old data go before the new identifier is recorded. If the program stops in between, the
    // old one is still on record and the next call repeats the removal.
    removeTripInfo();
    removeHomePageInfo();
    removeQRImage();
    s->setObject(*sid, xdm::kWatchSID);
    s->synchronize();
}

std::optional<std::string> ExtensionDataManager::getWatchSID() { return xdm::standard()->stringForKey(xdm::kWatchSID); }

// Leaves the recorded WatchSID in place, unlike clearAllUserInfo.
void ExtensionDataManager::clearWatchShareUserInfo() {
    removeTripInfo();
    removeQRImage();
    removeUserInfo();
}

// With WatchSID gone, the next identifier given to setWatchSID counts as new, even if it is the
// same one as before.
void ExtensionDataManager::clearAllUserInfo() {
    auto s = xdm::standard();
    s->removeObjectForKey(xdm::kWatchSID);
    s->synchronize();
    removeTripInfo();
    removeQRImage();
    removeUserInfo();
}

// ---- identifiers ----

void ExtensionDataManager::saveCUUID(const std::string& cuuid) { xdm::store(cuuid, xdm::kCUUID); }

std::optional<std::string> ExtensionDataManager::getCUUID() { return xdm::readString(xdm::kCUUID); }

// Neither of the clear methods above touches CUUID or CLIENTID; they stay until removed by their
// own methods.
void ExtensionDataManager::removeCUUID() { xdm::removeKeys({xdm::kCUUID}); }

void ExtensionDataManager::saveClientID(const std::string& clientID) { xdm::store(clientID, xdm::kClientID); }

std::optional<std::string> ExtensionDataManager::getClientID() { return xdm::readString(xdm::kClientID); }

void ExtensionDataManager::removeClientID() { xdm::removeKeys({xdm::kClientID}); }
