// The data shared with the extensions, read back from the app group's suite
// file itself: the trip merge, the watch's session record, the QR image, the
// system-version gates and the watch context that goes with each write.

#include <gtest/gtest.h>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "wc/Session.h"

namespace extension_data_test {

constexpr const char* kGroup = "group.ZelvanePro";
// The status of a coupon still to be flown. "CHECKED IN" also keeps a trip in the stored list,
// while "USED/FLOWN" and "REFUNDED" take it out.
constexpr const char* kUnused = "OPEN FOR USE";

// Builds one coupon of a trip reply. Ticket and coupon identify it when replies are merged, the
// start time sets its place in the list, and a null ticket leaves the member out altogether.
ns::Value trip(const char* ticket, const char* coupon, const char* status, long long start, long long modify = 0) {
    ns::Value t = ns::Value::dictionary({{"pcoupon", coupon},
                                         {"ptkstatus", status},
                                         {"pstarttime", start},
                                         {"pmodifytime", modify},
                                         {"pflydate", "2016-05-12"},
                                         {"pflynum", "CA1501"}});
    if (ticket) t.set("pflytknum", ticket);
    return t;
}

// The extra members sit beside the trip list at the top level of the reply, where flags such as
// "historyflag" and "enforceflag" are read. The list is set last, so it wins over a "ptraveldata"
// in extra.
ns::Value reply(ns::Array trips, ns::Value extra = ns::Value::emptyDictionary()) {
    ns::Value d = extra;
    d.set("ptraveldata", ns::Value(std::move(trips)));
    return d;
}

// The tickets of the stored trip list, in order ("<ticket>/<coupon>").
std::vector<std::string> storedTickets() {
    // An entry without a ticket shows up as "/1", with nothing before the slash.
    std::vector<std::string> out;
    const ns::Value trips = ExtensionDataManager::getTripData();
    for (const auto& t : trips["ptraveldata"].asArray())
        out.push_back(t["pflytknum"].stringValue() + "/" + t["pcoupon"].stringValue());
    return out;
}

class ExtensionDataTest : public ::testing::Test {
protected:
    // The group name must be set before anything is saved, because without one the manager neither
    // reads nor writes.
    void SetUp() override {
        ExtensionDataManager::setGroups(kGroup);
        wc::Session::defaultSession()->activateSession();
    }
    // The suite as another program would read it from disk.
    static ns::Value suiteFile() {
        const auto path = ns::UserDefaults::createWithSuiteName(kGroup)->path();
        // A file that is missing or unreadable counts as empty, so checks for absent keys still
        // work before the first write.
        return ns::readPropertyListFromFile(path).value_or(ns::Value::emptyDictionary());
    }
    static ns::Value sentContext() { return wc::Session::defaultSession()->applicationContext(); }
};

// Of the start times 300, 200 and 100 the flown one is dropped and the other two are stored in
// rising order, 999-3 before 999-1. The "tripamount" of 3 is kept as the reply gave it and is not
// counted again from the two stored trips.
TEST_F(ExtensionDataTest, FirstTripSaveStoresTheTripsStillToFlySortedAndSendsNoTrips) {
    EXPECT_EQ(ExtensionDataManager::getTripHistoryFlag(), ns::Value("0"));
    ExtensionDataManager::saveTripData(reply(
        {trip("999-1", "1", kUnused, 300), trip("999-2", "1", "USED/FLOWN", 200), trip("999-3", "2", kUnused, 100)},
        ns::Value::dictionary({{"historyflag", "1"}, {"ptripstat", ns::Value::dictionary({{"tripamount", 3}})}})));
    const ns::Value file = suiteFile();
    EXPECT_EQ(file["TripsInfo"]["ptripstat"]["tripamount"].intValue(), 3);
    EXPECT_EQ(file["TripsInfo"]["ptraveldata"].count(), 2u);
    EXPECT_EQ(storedTickets(), (std::vector<std::string>{"999-3/2", "999-1/1"}));
    EXPECT_EQ(file["historyflag"], ns::Value("1"));
    // Only the history flag went to the watch, not the trips.
    EXPECT_EQ(sentContext()["ActionKey"], ns::Value("historyflag"));
    EXPECT_EQ(ExtensionDataManager::getMaxModifyTime(), 0);
}

// The steps build on one another, so their order matters: each one merges into the list that the
// steps before it left.
TEST_F(ExtensionDataTest, LaterSavesMergeByTicketAndCouponAndSendTheStoredTrips) {
    // The coupon is written "02" here on purpose: the second step sends "2" for the same ticket
    // and must replace this entry instead of adding another.
    ExtensionDataManager::saveTripData(reply({trip("999-1", "1", kUnused, 300, 10), trip("999-3", "02", kUnused, 100)},
                                             ns::Value::dictionary({{"ptripstat", "first"}})));
    struct Step {
        const char* what;
        ns::Value data;
        std::vector<std::string> expected;
    };
    // The list is sorted again after each merge. In the first step 999-4 with start 200 lands
    // between 100 and 300; in the last, the entry without ticket starts at 50 and comes first.
    const Step steps[] = {
        {"a new coupon and a changed stored one",
         reply({trip("999-4", "1", kUnused, 200, 40), trip("999-1", "1", kUnused, 300, 25)},
               ns::Value::dictionary({{"ptripstat", "second"}})),
         {"999-3/02", "999-4/1", "999-1/1"}},
        {"a coupon written with a leading zero is the same coupon",
         reply({trip("999-3", "2", kUnused, 150)}),
         {"999-3/2", "999-4/1", "999-1/1"}},
        {"a checked-in coupon stays",
         reply({trip("999-1", "1", "CHECKED IN", 300, 25)}),
         {"999-3/2", "999-4/1", "999-1/1"}},
        {"a flown coupon leaves the list", reply({trip("999-4", "1", "USED/FLOWN", 200)}), {"999-3/2", "999-1/1"}},
        {"an entry without ticket never matches",
         reply({trip(nullptr, "1", kUnused, 50)}),
         {"/1", "999-3/2", "999-1/1"}},
    };
    for (const auto& s : steps) {
        ExtensionDataManager::saveTripData(s.data);
        EXPECT_EQ(storedTickets(), s.expected) << s.what;
        // Only the trip list changes; the first reply's other keys stay.
        EXPECT_EQ(suiteFile()["TripsInfo"]["ptripstat"], ns::Value("first")) << s.what;
        // The watch gets the whole stored record after the merge, not just the trips of the latest
        // reply.
        const ns::Value context = sentContext();
        EXPECT_EQ(context["ActionKey"], ns::Value("TripsInfo")) << s.what;
        EXPECT_EQ(context["DataKey"], suiteFile()["TripsInfo"]) << s.what;
    }
    // The largest time is taken over the trips still stored. 999-4 brought 40, but it left the
    // list when it was flown, so the 25 of 999-1 remains.
    EXPECT_EQ(ExtensionDataManager::getMaxModifyTime(), 25);
}

// The flag replaces the stored record instead of merging, but only when the reply brings trips.
// Otherwise an empty reply would wipe the list.
TEST_F(ExtensionDataTest, EnforceFlagReplacesAndAnEmptyListChangesNothing) {
    ExtensionDataManager::saveTripData(
        reply({trip("999-1", "1", kUnused, 300)}, ns::Value::dictionary({{"historyflag", 0}})));
    const ns::Value before = suiteFile();
    // Two kinds of empty reply, one with an empty list and one with no list at all. Neither may
    // touch anything, so even the "historyflag" of "1" is ignored and the stored number 0 stays.
    ExtensionDataManager::saveTripData(reply({}, ns::Value::dictionary({{"enforceflag", "1"}, {"historyflag", "1"}})));
    ExtensionDataManager::saveTripData(ns::Value::dictionary({{"enforceflag", "1"}}));
    EXPECT_EQ(suiteFile(), before);
    EXPECT_EQ(ExtensionDataManager::getTripHistoryFlag(), ns::Value(0));

    // The old 999-1 is gone and "ptripstat" is the new one, which a merge would have kept from the
    // first reply. The status filter still applies when replacing: the refunded 999-8 is not
    // stored.
    ExtensionDataManager::saveTripData(reply({trip("999-7", "1", kUnused, 500), trip("999-8", "1", "REFUNDED", 400)},
                                             ns::Value::dictionary({{"enforceflag", "1"}, {"ptripstat", "new"}})));
    EXPECT_EQ(storedTickets(), (std::vector<std::string>{"999-7/1"}));
    EXPECT_EQ(suiteFile()["TripsInfo"]["ptripstat"], ns::Value("new"));
    EXPECT_EQ(suiteFile()["TripsInfo"]["enforceflag"], ns::Value("1"));
}

// The three cases are a new identifier, the same one again, and none. Each clears a different part
// of the shared data, so fill() puts everything back before each case.
TEST_F(ExtensionDataTest, WatchSessionRecordInItsThreeCases) {
    auto standard = ns::UserDefaults::standardUserDefaults();
    auto fill = [] {
        ExtensionDataManager::saveTripData(reply({trip("999-1", "1", kUnused, 300)}));
        ExtensionDataManager::saveHomePageInfo(ns::Value::dictionary({{"ptripstat", "x"}}));
        ExtensionDataManager::saveQRImage(ns::Data{1, 2, 3}, std::string("a_b_c_1.jpg"));
        ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", "SID-1"}}));
    };
    fill();
    ExtensionDataManager::setWatchSID(std::string("SID-1"));
    EXPECT_EQ(standard->stringForKey("WatchSID"), "SID-1");
    EXPECT_FALSE(suiteFile().contains("TripsInfo"));  // a first identifier is a new one
    EXPECT_FALSE(suiteFile().contains("HomePageInfo"));

    fill();
    const ns::Value before = suiteFile();
    // Setting the same identifier again must leave the suite file exactly as it was; otherwise
    // each repeat would throw away the trips.
    ExtensionDataManager::setWatchSID(std::string("SID-1"));
    EXPECT_EQ(suiteFile(), before);

    // A changed identifier drops the trips, the home page data and the QR image with its name, but
    // keeps the user record.
    ExtensionDataManager::setWatchSID(std::string("SID-2"));
    ns::Value file = suiteFile();
    EXPECT_EQ(standard->stringForKey("WatchSID"), "SID-2");
    for (const char* gone : {"TripsInfo", "historyflag", "HomePageInfo", "ImageName", "a_b_c_1.jpg"})
        EXPECT_FALSE(file.contains(gone)) << gone;
    EXPECT_TRUE(file.contains("USERINFO"));

    fill();
    // Without an identifier the choice is different: the user record goes too, but the home page
    // data stays. The watch is told with a context that holds nothing but "ClearInfo".
    ExtensionDataManager::setWatchSID(std::nullopt);
    file = suiteFile();
    EXPECT_FALSE(standard->objectForKey("WatchSID").exists());
    for (const char* gone : {"TripsInfo", "ImageName", "a_b_c_1.jpg", "USERINFO"})
        EXPECT_FALSE(file.contains(gone)) << gone;
    EXPECT_TRUE(file.contains("HomePageInfo"));
    EXPECT_EQ(sentContext(), ns::Value::dictionary({{"ActionKey", "ClearInfo"}}));
    // The watch's record lives in its own defaults, never in the group.
    EXPECT_FALSE(suiteFile().contains("WatchSID"));
}

// There are two gates: the group is used from 7.0 on, and the watch context is sent from 9.0 on.
// "10.3.1" guards against comparing versions as text, where it would sort before "7.0" and close
// both.
TEST_F(ExtensionDataTest, SystemVersionGatesTheGroupAndTheContext) {
    struct Case {
        const char* version;
        bool stored;
        bool sent;
    };
    const Case cases[] = {{"6.1.3", false, false}, {"7.0", true, false},  {"8.4", true, false},
                          {"9.0", true, true},     {"9.3.2", true, true}, {"10.3.1", true, true}};
    for (const auto& c : cases) {
        // Both resets bypass the manager, so its gates cannot block them. The "none" marker makes
        // an unsent context visible, since the previous case's context would otherwise look like a
        // new one.
        ns::UserDefaults::createWithSuiteName(kGroup)->removeObjectForKey("USERINFO");
        wc::Session::defaultSession()->updateApplicationContext(ns::Value::dictionary({{"ActionKey", "none"}}));
        ns::Settings::shared()->setOverride("systemVersion", c.version);

        ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", "SID-9"}, {"authenStatus", 2}}));
        EXPECT_EQ(suiteFile().contains("USERINFO"), c.stored) << c.version;
        EXPECT_EQ(sentContext()["ActionKey"], ns::Value(c.sent ? "USERINFO" : "none")) << c.version;
        // Below the first gate the getters answer as if nothing were stored: no identifier, and -1
        // for the numbers. A largest modify time of 0 means something else: the group is open but
        // holds no trips.
        EXPECT_EQ(ExtensionDataManager::getIphoneSID(), c.stored ? std::optional<std::string>("SID-9") : std::nullopt);
        EXPECT_EQ(ExtensionDataManager::getAuthenStatus(), c.stored ? 2 : -1) << c.version;
        EXPECT_EQ(ExtensionDataManager::getMaxModifyTime(), c.stored ? 0 : -1) << c.version;
        // Names and the watch's own record have no gate.
        ExtensionDataManager::setGroups(kGroup);
        EXPECT_EQ(ExtensionDataManager::getGroupsName(), kGroup);
    }
}

TEST_F(ExtensionDataTest, EveryAccessOpensTheSuiteNamedNow) {
    ExtensionDataManager::saveClientID("10086001");
    ExtensionDataManager::saveCUUID("ZV7F3A9C2E4B6D8F");
    // Another program's write is seen at the next access.
    ns::UserDefaults::createWithSuiteName(kGroup)->setObject(ns::Value::dictionary({{"sid", "FROM-PHONE"}}),
                                                             "USERINFO");
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), "FROM-PHONE");

    // Switching the name leads to a separate store. The "42" written there does not disturb
    // "10086001", which is found again after switching back.
    ExtensionDataManager::setGroups("group.Other");
    EXPECT_FALSE(ExtensionDataManager::getClientID());
    ExtensionDataManager::saveClientID("42");
    ExtensionDataManager::setGroups(kGroup);
    EXPECT_EQ(ExtensionDataManager::getClientID(), "10086001");
    EXPECT_EQ(ExtensionDataManager::getCUUID(), "ZV7F3A9C2E4B6D8F");
    ExtensionDataManager::removeClientID();
    EXPECT_FALSE(suiteFile().contains("CLIENTID"));

    // Without a group name nothing is read or written.
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("GROUPSNAME");
    ExtensionDataManager::saveClientID("7");
    EXPECT_FALSE(ExtensionDataManager::getCUUID());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("CLIENTID").exists());
}

// The image is stored under its own file name as the key, and "ImageName" says which key that is.
// Saving a new image has to remove the old key first, or earlier images would pile up in the
// suite.
TEST_F(ExtensionDataTest, OneSharedQrImageFollowedFlightsAndHomeData) {
    ExtensionDataManager::saveQRImage(ns::Data{1, 2}, std::string("first.jpg"));
    ExtensionDataManager::saveQRImage(ns::Data{3, 4}, std::string("second.jpg"));
    ns::Value file = suiteFile();
    EXPECT_FALSE(file.contains("first.jpg"));
    EXPECT_EQ(file["ImageName"], ns::Value("second.jpg"));
    EXPECT_EQ(ExtensionDataManager::getQRImageData("second.jpg"), (ns::Data{3, 4}));
    // Without a name the previous image still goes.
    ExtensionDataManager::saveQRImage(ns::Data{5}, std::nullopt);
    EXPECT_FALSE(suiteFile().contains("second.jpg"));
    EXPECT_FALSE(ExtensionDataManager::getQRImageName());
    // An image may not take the place of the shared data.
    ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", "S"}}));
    // As an image name is used as a key, "USERINFO" would overwrite or delete the user record.
    // Both saving and removing under that name must leave it alone.
    ExtensionDataManager::saveQRImage(ns::Data{6}, std::string("USERINFO"));
    ExtensionDataManager::removeQRImage("USERINFO");
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), "S");

    ExtensionDataManager::saveSubFlightArray(ns::Value::array({ns::Value::dictionary({{"FLIGHTNO", "CA1501"}})}));
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray()[0]["FLIGHTNO"], ns::Value("CA1501"));
    // Saving an empty value removes the key instead of storing a null.
    ExtensionDataManager::saveSubFlightArray(ns::Value());
    EXPECT_FALSE(suiteFile().contains("SubFlightArray"));

    // Replies may hold nulls, which a property list cannot: they are left out.
    ExtensionDataManager::saveHomePageInfo(ns::Value::dictionary(
        {{"pflystatus", ns::Value::null()}, {"ptripstat", ns::Value::dictionary({{"tripamount", 2}})}}));
    EXPECT_EQ(ExtensionDataManager::getHomePageInfo(),
              ns::Value::dictionary({{"ptripstat", ns::Value::dictionary({{"tripamount", 2}})}}));
    EXPECT_EQ(sentContext()["ActionKey"], ns::Value("HomePageInfo"));
    ExtensionDataManager::removeHomePageInfo();
    EXPECT_FALSE(suiteFile().contains("HomePageInfo"));
}

}  // namespace extension_data_test
