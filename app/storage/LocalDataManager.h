#pragma once
// The one door through which the phone program reads and writes what it keeps
// on the device: the client and device identifiers, the logged-in user and
// the login saves, logout, trips and their statistics, reference look-ups,
// small settings and the user's head image. It sits over the standard user
// defaults, ZelCache, the table classes and the keychain, and hands the
// identifiers and login state on to the extensions. Class operations on the
// main thread; the shared instance runs the head-image download.
//
// The remembered login name and password live in the keychain store, never
// in the user defaults; values earlier releases left in the defaults are
// removed the first time the facade is used in a run.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/profile/UserInfo.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/Image.h"

class LocalDataManager : public ns::Object {
    ZEL_OBJECT(LocalDataManager, ns::Object)
public:
    static constexpr const char* kUserPhotoChangedNotification = "UserPhotoChangedNotification";
    // Posted at the end of logout, when the account's data are gone.
    static constexpr const char* kLoggedOutNotification = "UserLoggedOutNotification";
    // The cross-process notice to the watch, at the start of logout.
    static constexpr const char* kLogoutWatchNotification = "LogoutWatchNotification";
    static constexpr const char* kHeadImageUrlKey = "User_HeaderImageUrl";
    static constexpr const char* kCredentialService = "ZelvanePro.login";

    static std::shared_ptr<LocalDataManager> sharedInstance();
    // Removes the credentials earlier releases kept in the user defaults.
    void init() override;

    // An identifier counts as present only when it is longer than one character.
    static bool isIdentifierPresent(const std::optional<std::string>& identifier);

    // ---- identifiers ----
    static std::optional<std::string> getClientID();
    // A present identifier also goes to the extensions; none removes it from
    // memory. The result is that of the "ZEL_CONFIG" write.
    static bool saveClientID(const std::optional<std::string>& clientID);
    static void removeClientID();
    static std::optional<std::string> getCUUID();
    static bool saveCUUID(const std::optional<std::string>& cuuid);
    static void removeCUUID();
    // The cached user's session identifier; none without a cached user.
    static std::optional<std::string> getSID();
    static std::shared_ptr<UserInfo> getActiveUser();

    // ---- login saves ----
    // The data part of a password or phone-code login answer ("puserinfo"),
    // or of a registration, binding or social-service login ("s2cUserinfo"):
    // the user, then "ptraveldata" and "ptripstat"; the user save's result.
    static bool saveAllInfo(const ns::Value& data);
    static bool saveAllInfoNew(const ns::Value& data);
    // The older user dictionary: the user row and the cached record; NO (and
    // the previous record kept) when the row cannot be written.
    static bool saveUserInfo(const ns::Value& userDict);
    // The newer user dictionary: the cached record only.
    static bool saveUserInfoNew(const ns::Value& userDict);
    static bool saveUserInfoWithModel(const std::shared_ptr<UserInfo>& user);
    // Replaces "ptwitterdata" in the cached user's CONT_DATA and its row.
    static bool saveUserBindInfo(const ns::Value& bindInfo);
    // The user row, the cached record and its file, trips, journeys,
    // messages and private message summaries.
    static void removeCacheData();
    // The one whole local logout (no server call), whoever learnt that the
    // session ended: the account, its session, trips, messages, followed
    // flights, boarding passes and their code pictures, and what the widget
    // and the watch were handed of it; keeps the identifiers.
    static void logout();

    static std::string stringFromDict(const ns::Value& dict, std::string_view key);
    static int intFromDict(const ns::Value& dict, std::string_view key);

    // ---- the remembered login name (keychain) ----
    // The password is kept nowhere: nothing reads it back, and a login asks
    // for it again. Saving also drops a password an earlier release stored.
    // An empty name removes its item. False when the store cannot be written.
    static bool saveLoginName(std::string_view loginName);
    // None unless a login name is stored.
    static std::optional<std::string> loginName();

    // ---- trips and statistics ----
    static void saveTravelInfo(const ns::Value& trips);
    static void addTravel(const ns::Value& trip);
    static void addTravel(const ns::Value& trip, long type);
    // Only a trip that exists is updated.
    static void updateTravel(const ns::Value& trip, long type);
    static void deleteAllTravels();
    // "tripamount", "triptotaltime", "triptotalmileage", "tripopenamount".
    static void saveTripStat(const ns::Value& stat);
    static void saveBoards(const ns::Value& value, std::string_view key);
    // The boarding-pass records are kept under this prefix and leave at logout.
    static constexpr const char* kBoardingPassKeyPrefix = "BoardingPass_";
    static ns::Value getBoardsfByKey(std::string_view key);
    static ns::Value getBoardfByKey(std::string_view key);

    // ---- reference data (a new table instance per call) ----
    static std::shared_ptr<City> getCityByCode(std::string_view code);
    static std::optional<std::string> getCityNameByCode(std::string_view code);
    static std::optional<std::string> getAirportNameByCode(std::string_view code);
    static std::optional<std::string> getAirportCodeByName(std::string_view name);
    static std::shared_ptr<AirLine> getAirlineByCodeOrName(std::string_view codeOrName);
    static std::optional<std::string> flightIconUrlqueryByCode(const std::optional<std::string>& code);
    // Airport dictionaries of the start-up reply (older keys) and of the
    // upgrade reply (newer keys): each updated or inserted by its code.
    static void updateAirports(const ns::Value& airports);
    static void updateAirportsNew(const ns::Value& airports);
    static ns::Value getUpdateCityListTimeStamp();
    static std::optional<ns::Date> getLastUpdateCityListTime();
    // Without a stamp, nothing changes.
    static void setUpdateCityListTimeStamp(const ns::Value& stamp);

    // ---- small settings ----
    static void setNewFunction();
    static bool isNewFunction(std::string_view key);
    static void updateNewFunctionTag(std::string_view key);
    // Newest first, at most three, no two equal.
    static void addHistoryAddress(const ns::Value& address);
    static ns::Value getHistoryAddressList();
    static void addSupportTaxiCityList(const ns::Value& info);
    static ns::Value getSupportTaxiCityList();
    static std::string getCertName(long certType);

    // ---- head image ----
    // The user's head-image file in Library/Caches, named by a digest of the
    // user name; none without a name.
    static std::optional<std::string> headImagePath(const std::optional<std::string>& userName);
    static void saveUserPhotoImage(const ui::ImagePtr& image);
    // The cached file while its address is the user's; otherwise (or when
    // it does not read) starts the download.
    static ui::ImagePtr userPhotoImage();
    static void updatePhotoImage();
    // Takes the user and address here (main thread), fetches on a background
    // queue (http and https only), writes the PNG, records the address and
    // posts UserPhotoChangedNotification on the main queue.
    void getHeadImage();
};
