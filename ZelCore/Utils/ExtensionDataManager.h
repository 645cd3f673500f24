#pragma once
// What the phone program shares with its widget and its watch extension: the
// app group's user-defaults suite, and the watch session's application
// context ({"ActionKey": word, "DataKey": payload}). No state in memory:
// every access opens the suite named by the standard default "GROUPSNAME"
// (setGroups) afresh and synchronises it after a write; without a name
// nothing is read or written.
//
// Gates: below system version 7.0 the app group is not touched (getters
// answer nil, getMaxModifyTime and getAuthenStatus -1); the watch context is
// sent only at 9.0 and above. Each deliverable names the suite first; the
// phone program does it at launch. Safe from any thread (the defaults are).

#include <cstddef>
#include <optional>
#include <string>

#include "ns/Data.h"
#include "ns/Value.h"

class ExtensionDataManager {
public:
    ExtensionDataManager() = delete;

    static void setGroups(const std::string& groupsName);

    // The widget and the watch extension turn this off at start: only the
    // phone program hands data to the watch session (whose phone side an
    // extension must never take). On unless turned off; reset between tests.
    static void setHandsOverToWatchSession(bool on);
    static bool handsOverToWatchSession();
    static std::optional<std::string> getGroupsName();

    // Home data: the "pdata" of the home-view update reply.
    // Sends the context "HomePageInfo" when the platform supports a watch
    // session (activating it first); no version test of its own.
    static void sendHomePageInfo(const ns::Value& homeInfo);
    static void saveHomePageInfo(const ns::Value& homeInfo);
    // The home data of a reply's "pdata", as the programs keep and share it:
    // every list in it cut to kMaxHomeListItems. The home shows one trip and
    // one airport; its one list ("flights") no screen shows, and 20,000 of
    // them took the phone half a minute to store and share.
    static constexpr std::size_t kMaxHomeListItems = 20;
    static ns::Value homeInfoOfReply(const ns::Value& pdata);
    static ns::Value getHomePageInfo();
    static void removeHomePageInfo();
    // The phone's last call for the home data failed, with this message ("" for
    // none): the watch says so instead of waiting. Stored home data clear it.
    static void saveHomeInfoFailure(const std::string& message);
    static std::optional<std::string> getHomeInfoFailure();

    // Followed flights (the first kMaxHomeListItems: the widget shows two);
    // nil removes them.
    static ns::Value getSubFlightArray();
    static void saveSubFlightArray(const ns::Value& array);

    // Trips: merges the "ptraveldata" of a trip-synchronisation reply's data
    // part into the stored "TripsInfo" (keeping only the trips still to fly,
    // ticket_status::isStillToFly, sorted by departure); "enforceflag" "1"
    // replaces what was stored.
    static void saveTripData(const ns::Value& data);
    static void sendTripData(const ns::Value& trips);
    static void setHistoryFlag(const ns::Value& flag);
    static ns::Value getTripData();
    // The stored flag, or "0".
    static ns::Value getTripHistoryFlag();
    // The largest "pmodifytime" of the stored trips, 0 when none.
    static long long getMaxModifyTime();
    static void removeTripInfo();

    // User data: {"sid": the phone's session identifier}.
    static ns::Value getUserInfo();
    static long getAuthenStatus();
    static std::optional<std::string> getIphoneSID();
    static void saveUserInfo(const ns::Value& userInfo);
    // Also tells the watch "ClearInfo".
    static void removeUserInfo();

    // The one shared boarding-pass QR image, stored under its own name.
    static std::optional<std::string> getQRImageName();
    // Removes the shared image first; stores the new one when both are given.
    static void saveQRImage(const std::optional<ns::Data>& jpegData, const std::optional<std::string>& name);
    static void removeQRImage(const std::string& name);
    static void removeQRImage();
    static std::optional<ns::Data> getQRImageData(const std::string& name);

    // The phone session the watch saw last, in the calling program's own
    // standard defaults. A new one drops the shared trips, home data and QR
    // image of the earlier session; nil clears all user data.
    static void setWatchSID(const std::optional<std::string>& sid);
    static std::optional<std::string> getWatchSID();

    static void clearWatchShareUserInfo();
    static void clearAllUserInfo();

    static void saveCUUID(const std::string& cuuid);
    static std::optional<std::string> getCUUID();
    static void removeCUUID();
    static void saveClientID(const std::string& clientID);
    static std::optional<std::string> getClientID();
    static void removeClientID();
};
