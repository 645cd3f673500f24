/*
 * Keeps the app's local data behind one object: the signed-in user, trips and their statistics,
 * city and airline data, small settings and the head image. Records go to the table helpers,
 * cached values to ZelCache and small values to the user defaults, while some are also copied to
 * ExtensionDataManager. A login reply is mapped to a UserInfo, written as the active row and then
 * cached; logout clears these stores in an order that matters. Functions that use the cache create
 * the shared instance first, because its init removes credentials left in the defaults.
 */
#include "app/storage/LocalDataManager.h"

#include <cstdio>

#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "app/sharing/ShareManager.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/CityHelper.h"
#include "app/storage/MessageHelper.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "app/storage/NewMessageHelper.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/storage/UserInfoHelper.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/storage/ZelCache.h"
#include "ns/Crypto.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Keychain.h"
#include "ns/KeyedArchiver.h"
#include "ns/NotificationCenter.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(LocalDataManager)

namespace local_data_detail {

// saveTripStat copies these from a reply. Each one is repeated in kLogoutKeys, so a key added here
// has to be added there as well, or the statistic would stay behind for the next account.
constexpr const char* kTripStatKeys[] = {"tripamount", "triptotaltime", "triptotalmileage", "tripopenamount"};
// Removed at logout, each when present.
constexpr const char* kLogoutKeys[] = {"tripamount", "triptotaltime", "triptotalmileage", "tripopenamount", "ruserkey",
                                       "ruserpwd", "friends", "historyflag", "FfpListData",
                                       // The homes' stored data hold the user's next trip.
                                       "HomepageInfoData", UserOperationRecorder::kHomepageDataKey,
                                       // The scheduled trips' identity lock: the next account starts unlocked.
                                       "needAuthentication",
                                       // The followed flights the car screen offers.
                                       "subscribeDataArray"};
// Where earlier releases kept the enciphered login name and password.
constexpr const char* kLegacyCredentialKeys[] = {"ruserkey", "ruserpwd", "Accounts", "Passwords"};
// The same text as one of the legacy defaults keys, but here it names a keychain account. The
// clean-up in init works on the defaults and does not touch it.
constexpr const char* kCredentialNameAccount = "ruserkey";
// Where earlier releases kept the password: only ever removed now.
constexpr const char* kCredentialPasswordAccount = "ruserpwd";

constexpr const char* kNewFunctionKey = "NewFunctionKeyDic";
constexpr const char* kAddressListKey = "AddressList";
constexpr const char* kTaxiCitiesKey = "SupportTaxiCityListInfo";
constexpr std::size_t kMaxAddresses = 3;

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

// Every facade operation that touches the cache comes through here, so the
// shared instance (and with it the legacy clean-up) exists first.
std::shared_ptr<ZelCache> cache() {
    LocalDataManager::sharedInstance();
    return ZelCache::sharedCache();
}

// A cached value of another type is reported as missing and is not converted to text.
std::optional<std::string> cachedString(std::string_view key) {
    ns::Value v = cache()->objectForKey(key);
    if (v.isString()) return v.asString();
    return std::nullopt;
}

ns::Value optionalText(const std::optional<std::string>& text) { return text ? ns::Value(*text) : ns::Value(); }

// A City text field from a reply value: text as it is, a number as its text.
std::optional<std::string> replyText(const ns::Value& v) {
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

std::vector<std::shared_ptr<UserTwitterInfo>> twittersFrom(const ns::Value& list) {
    std::vector<std::shared_ptr<UserTwitterInfo>> out;
    // Only a starting capacity; a longer list still goes in whole.
    out.reserve(5);
    for (const auto& entry : list.asArray()) out.push_back(UserTwitterInfo::createWithDict(entry));
    return out;
}

// Maps the user part of a login reply for saveUserInfo, and through it for both saveAllInfo and
// saveAllInfoNew. userFromNewerDictionary reads other key names and fills fewer fields, so a field
// added to one mapping does not appear in the other by itself.
std::shared_ptr<UserInfo> userFromOlderDictionary(const ns::Value& dict) {
    auto user = UserInfo::create();
    // A reply without "puuid" takes over the session id of the cached user, if there is one, so
    // saving such a reply does not end the session. The test is for the key: a "puuid" that is
    // present but empty replaces the old id.
    if (dict.contains("puuid")) {
        user->sid = dict["puuid"].stringValue();
    } else if (auto cached = ZelCache::sharedCache()->userInfo(); cached && cached->sid) {
        user->sid = cached->sid;
    }
    user->uid = dict["pid"].stringValue();
    user->loginTime = dict["ptimestamp"].longLongValue();
    const ns::Value& name = dict["pnickname"];
    // A missing name is kept as unset and not turned into text. headImagePath relies on the
    // difference, since it gives no path for a user without a name.
    user->userName = name.isNil() ? std::nullopt : std::optional<std::string>(name.stringValue());
    user->nickName = dict["pnickname2"].stringValue();
    user->mobile = dict["pmob"].stringValue();
    user->chnName = dict["prealname"].stringValue();
    user->city = dict["pcity"].stringValue();
    user->passWord = dict["ppassword"].stringValue();
    user->surName = dict["penname"].stringValue();
    user->isMsgOpen = dict["isMsgOpen"].longLongValue();
    user->noticeLevel = dict["noticeLevel"].longLongValue();
    user->givenName = "";
    const ns::Value& regType = dict["regType"];
    user->regTypeStr = regType.isNil() ? std::nullopt : std::optional<std::string>(regType.stringValue());
    // -1 marks a reply without the key, so that it can be told from a real type 0.
    user->regType = regType.isNil() ? -1 : regType.longLongValue();
    user->authenStatus = dict["authstatus"].longLongValue();
    if (dict.contains("ptwitterdata")) user->userTwitters = twittersFrom(dict["ptwitterdata"]);
    // The whole reply is archived beside the mapped fields. saveUserBindInfo later unpacks this
    // copy, replaces the "ptwitterdata" entry and packs it again.
    user->cont_Data = UserInfo::archiveContData(dict);
    user->isActive = true;
    return user;
}

// Unlike the older mapping, this one neither falls back to the cached session id, nor archives the
// reply, nor marks the user active. saveUserInfoNew puts the result in the cache without writing a
// row.
std::shared_ptr<UserInfo> userFromNewerDictionary(const ns::Value& dict) {
    auto user = UserInfo::create();
    user->sid = dict["uuid"].stringValue();
    user->uid = dict["pid"].stringValue();
    user->loginTime = dict["timeStamp"].longLongValue();
    user->userName = dict["userName"].stringValue();
    user->authenStatus = dict["authenStatus"].longLongValue();
    user->chnName = dict["chnName"].stringValue();
    user->city = dict["city"].stringValue();
    user->givenName = dict["givenName"].stringValue();
    user->mobile = dict["mobile"].stringValue();
    user->nickName = dict["nickName"].stringValue();
    user->surName = dict["surName"].stringValue();
    user->passWord = dict["passWord"].stringValue();
    user->regType = dict["regType"].longLongValue();
    user->isMsgOpen = dict["isMsgOpen"].longLongValue();
    user->noticeLevel = dict["noticeLevel"].longLongValue();
    if (dict.contains("ptwitterdata")) user->userTwitters = twittersFrom(dict["ptwitterdata"]);
    return user;
}

// Writes the user's row as the one active row (update when its name exists,
// else insert) and, on success, caches the record, which saves its file.
bool storeUser(const std::shared_ptr<UserInfo>& user) {
    user->isActive = true;
    // The row is written first. If that fails, the cache is left alone and does not show a user
    // whom the table does not hold.
    if (!UserInfoHelper().saveActiveUser(*user)) return false;
    ZelCache::sharedCache()->setValue(ns::Value(user), ZelCache::kUserInfo, false);
    return true;
}

// The short mapping, or with full also the flight, places, statistics
// flag, location and airline.
std::shared_ptr<Activity> activityFromTrip(const ns::Value& trip, bool full) {
    auto a = Activity::create();
    a->ID = trip["pid"].intValue();
    a->actType = trip["pacttype"].intValue();
    a->flightDate = trip["pflydate"].stringValue();
    a->depTime = trip["pflybegtime"].stringValue();
    a->arrTime = trip["pflyendtime"].stringValue();
    a->startTime = trip["pstarttime"].longLongValue();
    a->endTime = trip["pendtime"].longLongValue();
    a->createTime = trip["pcreatetime"].longLongValue();
    a->modifyTime = trip["pmodifytime"].longLongValue();
    // The complete trip is archived with the record, so keys that are not mapped here are kept as
    // well. A trip that cannot be archived leaves empty data and is still stored.
    a->contData = ns::KeyedArchiver::archivedDataWithRootObject(trip).value_or(ns::Data());
    a->unifyUUID = "";
    a->tktNum = trip["pflytknum"].stringValue();
    a->status = trip["ptkstatus"].stringValue();
    a->couponID = trip["pcoupon"].intValue();
    a->idType = 0;
    a->calEvent = 0;
    // Without full, these six fields stay as create left them, even when the trip has values for
    // them.
    if (full) {
        a->flightNo = trip["pflynum"].stringValue();
        a->startPlace = trip["pbegaddress"].stringValue();
        a->endPlace = trip["pendaddress"].stringValue();
        a->statInfo = trip["statInfo"].stringValue();
        a->location = trip["location"].intValue();
        a->airline = trip["pflyname"].stringValue();
    }
    return a;
}

// The ticket number and the coupon id together identify a trip: a stored pair is updated, a new
// pair is inserted.
void storeTrip(ActivityHelper& helper, const ns::Value& trip, bool full, long type) {
    auto activity = activityFromTrip(trip, full);
    if (helper.isActivityExist(activity->tktNum, activity->couponID)) {
        // The result is 0 only for a full mapping with type 0. saveTravelInfo passes true and 0
        // and gets 0, the one-argument addTravel passes false and gets 1, and addTravel with type
        // 2 gets 1. A newly inserted trip has 0 in every case.
        activity->infoType = (!full || type != 0) ? 1 : 0;
        helper.update(*activity);
    } else {
        activity->infoType = 0;
        helper.insert(*activity);
    }
}

// The five keys that the two kinds of airport list spell differently. Keys that are the same in
// both, such as "cnbabla" and "type", are written out in refreshAirports.
struct AirportKeys {
    const char* cityCode;
    const char* cityName;
    const char* isUse;
    const char* isCivil;
    const char* enName;
};
constexpr AirportKeys kOlderAirportKeys{"citycode", "cityname", "isuse", "iscivil", "enname"};
constexpr AirportKeys kNewerAirportKeys{"cityCode", "cityName", "isUse", "isCivil", "engName"};

// One transaction for the whole list: a commit per row kept the main thread
// for seconds with a few thousand.
void refreshAirports(const ns::Value& airports, const AirportKeys& keys) {
    // The reply is converted completely before the helper is called, so no time inside the
    // transaction is spent on reading it.
    CityHelper::CityList cities;
    for (const auto& entry : airports.asArray()) {
        auto code = replyText(entry[keys.cityCode]);
        auto city = City::create();
        city->cityCode = code;
        city->cNbabla = replyText(entry["cnbabla"]);
        city->cityName = replyText(entry[keys.cityName]);
        city->type = replyText(entry["type"]);
        city->isUse = entry[keys.isUse].intValue();
        city->summary = replyText(entry["summary"]);
        city->x = replyText(entry["x"]);
        city->y = replyText(entry["y"]);
        city->iscivil = entry[keys.isCivil].intValue();
        city->enname = replyText(entry[keys.enName]);
        cities.push_back(std::move(city));
    }
    CityHelper().writeAirports(cities);
}

bool isWebAddress(std::string_view url) {
    std::string lower = ns::lowercaseString(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool writePng(const ui::ImagePtr& image, const std::string& path) {
    auto png = ui::ImagePNGRepresentation(image);
    // An image that gives no PNG data is refused here, so an earlier file at the path is not
    // replaced by an empty one.
    if (!png || png->empty()) return false;
    auto fm = ns::FileManager::defaultManager();
    // The folder created is the caches folder, not the parent of path, so path has to lie directly
    // in it, as the paths from headImagePath do.
    std::string folder = ns::cachesDirectory();
    if (!fm->fileExistsAtPath(folder)) fm->createDirectoryAtPath(folder, true);
    return fm->writeData(*png, path, true);
}

}  // namespace local_data_detail

std::shared_ptr<LocalDataManager> LocalDataManager::sharedInstance() {
    return ns::sharedInstance<LocalDataManager>([] { return LocalDataManager::create(); });
}

void LocalDataManager::init() {
    auto defaults = local_data_detail::defaults();
    // The defaults are synchronized only when a key was really removed, so a start with nothing
    // left to clean writes nothing.
    bool removed = false;
    for (const char* key : local_data_detail::kLegacyCredentialKeys) {
        if (defaults->objectForKey(key).exists()) {
            defaults->removeObjectForKey(key);
            removed = true;
        }
    }
    if (removed) defaults->synchronize();
}

// A single character does not count as an identifier: "0" is refused and "10" is accepted. The
// test decides only about the copy for the extension; the cache is set in either case.
bool LocalDataManager::isIdentifierPresent(const std::optional<std::string>& identifier) {
    return identifier && identifier->size() > 1;
}

// ---- identifiers ----

std::optional<std::string> LocalDataManager::getClientID() {
    return local_data_detail::cachedString(ZelCache::kClientID);
}

// The cache takes the value as it comes, a missing one as nil, while the extension's earlier copy
// stays when the new id fails the test. The returned flag speaks for the cache alone.
bool LocalDataManager::saveClientID(const std::optional<std::string>& clientID) {
    auto cache = local_data_detail::cache();
    if (isIdentifierPresent(clientID)) ExtensionDataManager::saveClientID(*clientID);
    return cache->setValue(local_data_detail::optionalText(clientID), ZelCache::kClientID, true);
}

void LocalDataManager::removeClientID() {
    auto cache = local_data_detail::cache();
    ExtensionDataManager::removeClientID();
    cache->removeObjectForKey(ZelCache::kClientID, true);
}

std::optional<std::string> LocalDataManager::getCUUID() { return local_data_detail::cachedString(ZelCache::kCUUID); }

// Follows the same steps and rules as saveClientID, for the other identifier.
bool LocalDataManager::saveCUUID(const std::optional<std::string>& cuuid) {
    auto cache = local_data_detail::cache();
    if (isIdentifierPresent(cuuid)) ExtensionDataManager::saveCUUID(*cuuid);
    return cache->setValue(local_data_detail::optionalText(cuuid), ZelCache::kCUUID, true);
}

void LocalDataManager::removeCUUID() {
    auto cache = local_data_detail::cache();
    ExtensionDataManager::removeCUUID();
    cache->removeObjectForKey(ZelCache::kCUUID, true);
}

// No result can mean that nobody is signed in or that the signed-in user has no session id.
std::optional<std::string> LocalDataManager::getSID() {
    auto user = getActiveUser();
    if (!user) return std::nullopt;
    return user->sid;
}

std::shared_ptr<UserInfo> LocalDataManager::getActiveUser() { return local_data_detail::cache()->userInfo(); }

// ---- login saves ----

bool LocalDataManager::saveUserInfo(const ns::Value& userDict) {
    // Has to come before the mapping, which reads ZelCache directly when the reply lacks "puuid".
    local_data_detail::cache();
    auto user = local_data_detail::userFromOlderDictionary(userDict);
    // The extension gets only the session id, as empty text when there is none. It is handed over
    // before the row is written, so it is replaced even if storing the user then fails.
    ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", user->sid.value_or("")}}));
    const bool stored = local_data_detail::storeUser(user);
    // Every login reaches the watch's home, whichever screen asked for it.
    if (stored && !user->sid.value_or("").empty())
        ns::DarwinNotificationCenter::defaultCenter()->postNotification("LoginWatchNotification");
    return stored;
}

// Goes to the cache alone: unlike saveUserInfo it writes no row and tells neither the extension
// nor the watch. The returned true does not depend on the cache's answer.
bool LocalDataManager::saveUserInfoNew(const ns::Value& userDict) {
    auto cache = local_data_detail::cache();
    cache->setValue(ns::Value(local_data_detail::userFromNewerDictionary(userDict)), ZelCache::kUserInfo, false);
    return true;
}

// For callers that already hold a record. It stores the user as saveUserInfo does, but does not
// post the watch's login notification.
bool LocalDataManager::saveUserInfoWithModel(const std::shared_ptr<UserInfo>& user) {
    if (!user) return false;
    local_data_detail::cache();
    ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", user->sid.value_or("")}}));
    return local_data_detail::storeUser(user);
}

// Each part is saved only when the reply has it. The result speaks for the user part alone: trips
// and statistics are saved even if the user was not, and a reply without a user part gives true.
bool LocalDataManager::saveAllInfo(const ns::Value& data) {
    bool result = true;
    if (!data["puserinfo"].isNil()) result = saveUserInfo(data["puserinfo"]);
    if (!data["ptraveldata"].isNil()) saveTravelInfo(data["ptraveldata"]);
    if (!data["ptripstat"].isNil()) saveTripStat(data["ptripstat"]);
    return result;
}

// Differs from saveAllInfo only in the key of the user part. That part is read with the older key
// names here too, because it goes through saveUserInfo.
bool LocalDataManager::saveAllInfoNew(const ns::Value& data) {
    bool result = true;
    if (!data["s2cUserinfo"].isNil()) result = saveUserInfo(data["s2cUserinfo"]);
    if (!data["ptraveldata"].isNil()) saveTravelInfo(data["ptraveldata"]);
    if (!data["ptripstat"].isNil()) saveTripStat(data["ptripstat"]);
    return result;
}

bool LocalDataManager::saveUserBindInfo(const ns::Value& bindInfo) {
    auto user = getActiveUser();
    if (!user) return false;
    // The stored reply is unpacked so that only one entry changes and the rest survives. A user
    // whose archive does not hold a dictionary starts with an empty one.
    ns::Value dict = UserInfo::contDataDictionary(user->cont_Data);
    if (!dict.isDictionary()) dict = ns::Value::emptyDictionary();
    const ns::Value& twitters = bindInfo["ptwitterdata"];
    // Anything other than a list is stored as an empty list, so the entries from an earlier reply
    // do not stay.
    dict.set("ptwitterdata", twitters.isArray() ? twitters : ns::Value::emptyArray());
    user->cont_Data = UserInfo::archiveContData(dict);
    return UserInfoHelper().update(*user);
}

void LocalDataManager::removeCacheData() {
    auto cache = local_data_detail::cache();
    // The row and the cached record have to go together: getActiveUser reads the cache, so with
    // the row alone deleted it would still return the user.
    UserInfoHelper().deleteActiveUser();
    cache->removeObjectForKey(ZelCache::kUserInfo, false);
    ActivityHelper().clear();
    MyJourneyDBHelper().clear();
    MessageHelper().clear();
    NewMessageHelper().clearPrivateMsg();
}

void LocalDataManager::logout() {
    // The watch hears of it first, then the local data go.
    ns::DarwinNotificationCenter::defaultCenter()->postNotification(kLogoutWatchNotification);
    // The user's social-service tokens leave with the user.
    if (auto user = getActiveUser()) UserTwitterInfo::removeTokens(user->uid);
    // Has to follow the removal of the tokens, which are found by the active user's uid. After
    // this call there is no active user to ask.
    removeCacheData();

    auto defaults = local_data_detail::defaults();
    for (const char* key : local_data_detail::kLogoutKeys)
        if (defaults->objectForKey(key).exists()) defaults->removeObjectForKey(key);
    // The passenger's boarding passes (name, seat) leave with the user.
    const ns::Value all = defaults->dictionaryRepresentation();
    // The keys come from the dictionary fetched above, so the loop does not walk the defaults
    // while removing from them. rfind with position 0 can match only at the start, which makes it
    // a test for the prefix.
    for (const auto& key : all.asDictionary().keys())
        if (key.rfind(kBoardingPassKeyPrefix, 0) == 0) defaults->removeObjectForKey(key);
    // The login name that saveLoginName remembers is kept under this service, so it is forgotten
    // at logout too.
    ns::Keychain::removeAll(kCredentialService);
    defaults->synchronize();

    MyJourneyDBHelper().clear();
    ExtensionDataManager::clearWatchShareUserInfo();
    // The home data there hold the account's next trip; so does the summary
    // the messages extension was handed.
    ExtensionDataManager::removeHomePageInfo();
    // Every group has its own defaults suite, so the trip has to be removed and written out in
    // each of them separately.
    for (const char* group : ShareManager::kIMessageGroups) {
        auto suite = ns::UserDefaults::createWithSuiteName(group);
        suite->removeObjectForKey(ShareManager::kIMessageTripKey);
        suite->synchronize();
    }
    WeiboServiceManager::logoutMemeryWeibo();
    // Other people's names and numbers typed for subscriptions leave with the
    // user, the followed flights (and their copy for the widget and the watch) too.
    SubFlightStatusHelper().deleteAll();
    auto files = ns::FileManager::defaultManager();
    // So do the boarding passes' QR images (name, flight and seat in the code) and their index.
    auto qr = QRImageManager::create();
    // Loops over a copy of the names, because removing an image may change the index that the list
    // comes from.
    for (const std::string& name : std::vector<std::string>(qr->fileNameArray())) qr->removeImageNamed(name);
    // Takes away whatever the removals by name left in the folder, and the folder itself.
    if (files->fileExistsAtPath(qr->rootFolderName())) files->removeItemAtPath(qr->rootFolderName());
    if (const std::string path = FileUtil::documentPath("searchSubscribe.txt"); files->fileExistsAtPath(path))
        files->removeItemAtPath(path);
    defaults->setInteger(0, "NewChatSystermFlag");
    defaults->removeObjectForKey("HaveShownPresentHintFlag");
    defaults->synchronize();
    UserOperationRecorder::sharedInstance()->updateHomepageShouldUpdateStatus(true);
    // The request header values forget the session too.
    qorinReq::getQorinReq()->setRsid(std::string());
    // Posted last, so that an observer that reads the local data finds them already cleared.
    ns::NotificationCenter::defaultCenter()->postNotificationName(kLoggedOutNotification);
}

std::string LocalDataManager::stringFromDict(const ns::Value& dict, std::string_view key) {
    return ZelCache::stringFromDict(dict, key);
}

int LocalDataManager::intFromDict(const ns::Value& dict, std::string_view key) {
    return ZelCache::intFromDict(dict, key);
}

// ---- remembered credentials ----

bool LocalDataManager::saveLoginName(std::string_view loginName) {
    // Makes sure that the clean-up in init has run before the keychain is used.
    sharedInstance();
    using namespace local_data_detail;
    // An empty name means that nothing is to be remembered, so the stored one is removed.
    bool ok = loginName.empty() ? ns::Keychain::remove(kCredentialService, kCredentialNameAccount)
                                : ns::Keychain::set(kCredentialService, kCredentialNameAccount, loginName);
    // The removal stands to the left of && so that it runs even when saving the name failed. With
    // the operands swapped, a failure above would leave the old password in the keychain.
    ok = ns::Keychain::remove(kCredentialService, kCredentialPasswordAccount) && ok;
    return ok;
}

std::optional<std::string> LocalDataManager::loginName() {
    sharedInstance();
    return ns::Keychain::get(kCredentialService, local_data_detail::kCredentialNameAccount);
}

// ---- trips and statistics ----

void LocalDataManager::saveTravelInfo(const ns::Value& trips) {
    // One commit for the list: a commit per trip kept the main thread waiting
    // for the disk several times a trip.
    ActivityHelper helper;
    // The helper that opens the transaction is also the one passed to storeTrip, so the lookups
    // and writes for the trips are made through it.
    helper.inTransaction(
        DbHelper::kActivityDB,
        [&] {
            for (const auto& trip : trips.asArray()) local_data_detail::storeTrip(helper, trip, true, 0);
        },
        "saveTravelInfo: the trips were not stored");
}

// Uses the short mapping, so the flight number, places, statistics flag, location and airline of
// the trip are not read. If the trip is already stored, its infoType becomes 1.
void LocalDataManager::addTravel(const ns::Value& trip) {
    ActivityHelper helper;
    local_data_detail::storeTrip(helper, trip, false, 0);
}

// Uses the full mapping. The type matters only for a trip that is already stored: any non-zero
// value gives it infoType 1, and 0 gives it 0.
void LocalDataManager::addTravel(const ns::Value& trip, long type) {
    ActivityHelper helper;
    local_data_detail::storeTrip(helper, trip, true, type);
}

// Never inserts: a trip whose ticket number and coupon are not stored is ignored. The two keys are
// read straight from the trip, so the mapping and archiving are done only for a trip that will be
// written.
void LocalDataManager::updateTravel(const ns::Value& trip, long type) {
    ActivityHelper helper;
    if (!helper.isActivityExist(trip["pflytknum"].stringValue(), trip["pcoupon"].intValue())) return;
    auto activity = local_data_detail::activityFromTrip(trip, true);
    activity->infoType = type != 0 ? 1 : 0;
    helper.update(*activity);
}

// Besides the two tables, the extension's copy of the trip is removed, which removeCacheData does
// not do.
void LocalDataManager::deleteAllTravels() {
    ActivityHelper().clear();
    MyJourneyDBHelper().clear();
    ExtensionDataManager::removeTripInfo();
}

// Statistics that are missing from the reply keep their earlier values: a reply with only
// "tripamount" changes that one and leaves the other three.
void LocalDataManager::saveTripStat(const ns::Value& stat) {
    if (!stat.isDictionary()) return;
    auto defaults = local_data_detail::defaults();
    for (const char* key : local_data_detail::kTripStatKeys)
        if (stat.contains(key)) defaults->setObject(stat[key], key);
    defaults->synchronize();
}

// A nil value is ignored and does not delete what is stored. For the value to go at logout, its
// key has to begin with kBoardingPassKeyPrefix or be listed in kLogoutKeys.
void LocalDataManager::saveBoards(const ns::Value& value, std::string_view key) {
    if (value.isNil()) return;
    auto defaults = local_data_detail::defaults();
    defaults->setObject(value, key);
    defaults->synchronize();
}

// Meant for values saved as a dictionary; getBoardfByKey returns the stored object whatever its
// type.
ns::Value LocalDataManager::getBoardsfByKey(std::string_view key) {
    return local_data_detail::defaults()->dictionaryForKey(key);
}

ns::Value LocalDataManager::getBoardfByKey(std::string_view key) {
    return local_data_detail::defaults()->objectForKey(key);
}

// ---- reference data ----

std::shared_ptr<City> LocalDataManager::getCityByCode(std::string_view code) {
    return CityHelper().findCityByCode(code);
}

std::optional<std::string> LocalDataManager::getCityNameByCode(std::string_view code) {
    return CityHelper().findCityNameByCode(code);
}

std::optional<std::string> LocalDataManager::getAirportNameByCode(std::string_view code) {
    return CityHelper().findAirportNameByCode(code);
}

std::optional<std::string> LocalDataManager::getAirportCodeByName(std::string_view name) {
    return CityHelper().findAirportCodeByCityNameOrCNbabla(name);
}

std::shared_ptr<AirLine> LocalDataManager::getAirlineByCodeOrName(std::string_view codeOrName) {
    return AirLineHelper().queryByNameOrCode(codeOrName);
}

std::optional<std::string> LocalDataManager::flightIconUrlqueryByCode(const std::optional<std::string>& code) {
    return AirLineHelper().flightIconUrlqueryByCode(code);
}

void LocalDataManager::updateAirports(const ns::Value& airports) {
    local_data_detail::refreshAirports(airports, local_data_detail::kOlderAirportKeys);
}

void LocalDataManager::updateAirportsNew(const ns::Value& airports) {
    local_data_detail::refreshAirports(airports, local_data_detail::kNewerAirportKeys);
}

ns::Value LocalDataManager::getUpdateCityListTimeStamp() {
    return local_data_detail::defaults()->objectForKey("ratimestamp");
}

// Gives the device's own time at which setUpdateCityListTimeStamp last ran, not the stamp it was
// handed. Without a stored date there is no result.
std::optional<ns::Date> LocalDataManager::getLastUpdateCityListTime() {
    ns::Value v = local_data_detail::defaults()->objectForKey("lastratimestamp");
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

// The stamp and the time of the update are written together. A nil stamp changes neither, so a
// reply without one does not count as an update.
void LocalDataManager::setUpdateCityListTimeStamp(const ns::Value& stamp) {
    if (stamp.isNil()) return;
    auto defaults = local_data_detail::defaults();
    defaults->setObject(stamp, "ratimestamp");
    defaults->setObject(ns::Value(ns::Date::now()), "lastratimestamp");
    defaults->synchronize();
}

// ---- small settings ----

void LocalDataManager::setNewFunction() {
    // Both markers hidden: nothing in the program shows a new-feature marker.
    auto defaults = local_data_detail::defaults();
    defaults->setObject(ns::Value::dictionary({{"MyJourney", "0"}, {"FlightStatus", "0"}}),
                        local_data_detail::kNewFunctionKey);
    defaults->synchronize();
}

bool LocalDataManager::isNewFunction(std::string_view key) {
    const ns::Value& v = local_data_detail::defaults()->dictionaryForKey(local_data_detail::kNewFunctionKey)[key];
    return v.isString() && v.asString() == "1";
}

// The dictionary is read, changed in one entry and written back whole, so the other markers keep
// their values. If none is stored yet, a new one is begun.
void LocalDataManager::updateNewFunctionTag(std::string_view key) {
    auto defaults = local_data_detail::defaults();
    ns::Value markers = defaults->dictionaryForKey(local_data_detail::kNewFunctionKey);
    if (!markers.isDictionary()) markers = ns::Value::emptyDictionary();
    markers.set(key, "0");
    defaults->setObject(markers, local_data_detail::kNewFunctionKey);
    defaults->synchronize();
}

void LocalDataManager::addHistoryAddress(const ns::Value& address) {
    if (address.isNil()) return;
    auto defaults = local_data_detail::defaults();
    ns::Array list = defaults->arrayForKey(local_data_detail::kAddressListKey).asArray();
    // An address that is already listed moves to the front, and a new one pushes out the oldest.
    // With A, B, C stored, adding B gives B, A, C, while adding D gives D, A, B.
    std::optional<std::size_t> equal;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == address) equal = i;
    if (equal) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*equal));
        list.insert(list.begin(), address);
    } else {
        list.insert(list.begin(), address);
        // Only this branch makes the list longer, and by one entry, so dropping a single entry is
        // enough to keep the limit.
        if (list.size() > local_data_detail::kMaxAddresses) list.pop_back();
    }
    defaults->setObject(ns::Value(std::move(list)), local_data_detail::kAddressListKey);
    defaults->synchronize();
}

ns::Value LocalDataManager::getHistoryAddressList() {
    return local_data_detail::defaults()->arrayForKey(local_data_detail::kAddressListKey);
}

void LocalDataManager::addSupportTaxiCityList(const ns::Value& info) {
    if (!info.isDictionary()) return;
    auto defaults = local_data_detail::defaults();
    ns::Value stored = defaults->dictionaryForKey(local_data_detail::kTaxiCitiesKey);
    if (!stored.isDictionary()) stored = ns::Value::emptyDictionary();
    // These two are replaced when info has them; otherwise the stored values stay.
    for (const char* key : {"date", "TimeStamp"})
        if (!info[key].isNil()) stored.set(key, info[key]);
    ns::Array cities = stored["SupportTaxiCityList"].asArray();
    // Cities are added behind the stored ones and do not replace them: three stored and two in
    // info leave five.
    for (const auto& city : info["SupportTaxiCityList"].asArray()) cities.push_back(city);
    stored.set("SupportTaxiCityList", ns::Value(std::move(cities)));
    defaults->setObject(stored, local_data_detail::kTaxiCitiesKey);
    defaults->synchronize();
}

ns::Value LocalDataManager::getSupportTaxiCityList() {
    return local_data_detail::defaults()->dictionaryForKey(local_data_detail::kTaxiCitiesKey);
}

// Every number other than 0 and 1, negative ones included, gets the general name.
std::string LocalDataManager::getCertName(long certType) {
    switch (certType) {
        case 0:
            return "身份证";
        case 1:
            return "护照";
        default:
            return "其他证件";
    }
}

// ---- head image ----

std::optional<std::string> LocalDataManager::headImagePath(const std::optional<std::string>& userName) {
    // Without a name there is no path, so saveUserPhotoImage writes no file and getHeadImage does
    // not keep the picture it loads.
    if (!userName) return std::nullopt;
    // A digest, so that no user name can name a path outside the folder.
    return ns::pathByAppending(ns::cachesDirectory(), "head_" + ns::crypto::md5Hex(*userName) + ".png");
}

// Stores the picture but records no address. userPhotoImage will therefore show it only while the
// recorded address equals the user's headUrl.
void LocalDataManager::saveUserPhotoImage(const ui::ImagePtr& image) {
    auto user = getActiveUser();
    if (!user || !image) return;
    if (auto path = headImagePath(user->userName)) local_data_detail::writePng(image, *path);
}

ui::ImagePtr LocalDataManager::userPhotoImage() {
    auto user = getActiveUser();
    auto fetched = local_data_detail::defaults()->stringForKey(kHeadImageUrlKey);
    // The defaults hold the address of the last fetch, and the file is used only when that equals
    // the user's present headUrl. After a change of address the result is null for now, and a
    // fetch is started in the background.
    if (user && fetched && *fetched == user->headUrl) {
        ui::ImagePtr image;
        auto path = headImagePath(user->userName);
        if (path && ns::FileManager::defaultManager()->fileExistsAtPath(*path))
            image = ui::Image::imageWithContentsOfFile(*path);
        // The file can be missing although the address matches, for instance after the system has
        // emptied the caches folder. A new fetch is started and this call returns null.
        if (!image) updatePhotoImage();
        return image;
    }
    updatePhotoImage();
    return nullptr;
}

void LocalDataManager::updatePhotoImage() { sharedInstance()->getHeadImage(); }

void LocalDataManager::getHeadImage() {
    auto user = getActiveUser();
    if (!user || user->headUrl.empty()) return;
    // The address and the path are settled here and captured by value, so a login or logout during
    // the download cannot mix one user's picture with another's file.
    std::string url = user->headUrl;
    std::optional<std::string> path = headImagePath(user->userName);

    // The request below blocks its thread until the answer is there, so it must not run on the
    // caller's, which may be the main thread.
    ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::Default), [url, path] {
        if (local_data_detail::isWebAddress(url)) {
            ns::URLResponse response;
            ns::Error error;
            auto data = ns::URLConnection::sendSynchronousRequest(ns::URLRequest(url), &response, &error);
            // An error answer can carry a body as well, such as the page sent with a 404, so
            // having data is not enough: the status has to lie from 200 to 299.
            bool ok = data && !data->empty() && response.statusCode() >= 200 && response.statusCode() < 300;
            if (ok && path) {
                // Data that cannot be read as an image are dropped and the file stays as it was.
                // An image in another format is written as PNG, to match the file's ending.
                if (auto image = ui::Image::imageWithData(*data)) local_data_detail::writePng(image, *path);
            }
        }
        auto defaults = local_data_detail::defaults();
        defaults->setObject(ns::Value(url), kHeadImageUrlKey);
        defaults->synchronize();
        // Posted on the main queue, where observers can update views, and only after the address
        // is stored. Otherwise an observer that calls userPhotoImage could still find the old
        // address and start another fetch.
        ns::dispatchAsync(ns::mainQueue(), [] {
            ns::NotificationCenter::defaultCenter()->postNotificationName(kUserPhotoChangedNotification);
        });
    });
}
