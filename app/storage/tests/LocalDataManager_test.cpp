/*
 * Tests the facade through which the program saves a login answer, trips, identifiers, the head
 * image and small settings, and clears them at logout. One answer fans out to several stores: the
 * cache, the user row, the user file, the app group, the defaults, the keychain and the activity
 * database. The tests therefore look into each store directly and use relaunchCache() to separate
 * memory from disk. A probe service records the state halfway through a logout, a loopback server
 * supplies head images, and the fixture counts the photo notifications. Order matters in the
 * logout and download tests, where each step builds on the one before.
 */
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FacadeTestSupport.h"
#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/sharing/ShareManager.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatus.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/storage/UserInfoHelper.h"
#include "app/storage/UserOperationRecorder.h"
#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Dispatch.h"
#include "ns/Keychain.h"
#include "ns/KeyedArchiver.h"
#include "ns/NotificationCenter.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"

namespace local_data_test {

// Only the id, ticket and coupon vary, so two calls with the same arguments give equal values. One
// test relies on this when it compares the unarchived row with a newly built trip.
ns::Value trip(long long id, const char* ticket, long coupon) {
    return ns::Value::dictionary({{"pid", id},
                                  {"pacttype", 1},
                                  {"pflydate", "2016-05-10"},
                                  {"pflytknum", ticket},
                                  {"pcoupon", coupon},
                                  {"ptkstatus", "OPEN FOR USE"},
                                  {"pflynum", "CA1234"},
                                  {"pmodifytime", 1462867200}});
}

// A whole login answer: the user, one trip and two statistics. The password is a distinctive text
// so that a search through raw file bytes can find it, and the account entry carries no token.
ns::Value loginAnswer() {
    ns::Value user = ns::Value::dictionary(
        {{"puuid", "SID-1234"},
         {"pid", 42},
         {"ptimestamp", 1700000000},
         {"pnickname", "O'Neil"},
         {"pnickname2", "Nick"},
         {"ppassword", "hunter2-secret"},
         {"regType", "1"},
         {"authstatus", 1},
         {"ptwitterdata", ns::Value::array({ns::Value::dictionary({{"ptwitterid", "t1"}, {"ptype", 0}})})}});
    return ns::Value::dictionary({{"puserinfo", user},
                                  {"ptraveldata", ns::Value::array({trip(7, "781-1", 1)})},
                                  {"ptripstat", ns::Value::dictionary({{"tripamount", 3}, {"triptotaltime", "12"}})}});
}

// The statement must name its result column n. A database that does not open or a result without a
// row gives -1, so a failed read cannot pass for a count of 0.
long long count(const char* sql, int database = DbHelper::kCacheDB) {
    DbHelper helper;
    if (!helper.openDataBase(database)) return -1;
    StorageResultSet rs = helper.db()->executeQuery(sql);
    return rs.next() ? rs.longLongIntForColumn("n") : -1;
}

// Signs out by taking a snapshot of what the logout has done so far.
class ProbeClient : public WeiboService {
    ZEL_OBJECT(ProbeClient, WeiboService)
public:
    // Members named with Still or NotYet concern steps the logout is to take after the sign-out,
    // the others steps it must have finished before. The false defaults make an unfilled member
    // fail the test.
    struct Snapshot {
        bool userGone = false;
        bool statsGone = false;
        bool sharedTripsGone = false;
        bool chatFlagStillSet = false;
        bool hintStillSet = false;
        bool homepageNotYetForced = false;
        bool sessionHeaderStillSet = false;
    };
    // LocalDataManager::logout() reaches this through the service manager, so the stores are read
    // while that logout is still under way. Results are only recorded here and asserted once the
    // logout has returned.
    void logout() override {
        auto d = ns::UserDefaults::standardUserDefaults();
        Snapshot s;
        // Both the cached record and the active row must have gone; either one left would bring
        // the user back.
        s.userGone = !LocalDataManager::getActiveUser() &&
                     count("SELECT COUNT(*) AS n FROM ZEL_USERINFO WHERE ISACTIVE = 1") == 0;
        s.statsGone = !d->objectForKey("tripamount").exists();
        s.sharedTripsGone = ExtensionDataManager::getTripHistoryFlag() == ns::Value("0");
        s.chatFlagStillSet = d->integerForKey("NewChatSystermFlag") == 1;
        s.hintStillSet = d->objectForKey("HaveShownPresentHintFlag").exists();
        s.homepageNotYetForced = !UserOperationRecorder::sharedInstance()->homepageForceUpdate();
        // Still the old session at this point, so that a service signing out could use it. The
        // logout empties it afterwards.
        s.sessionHeaderStillSet = qorinReq::getQorinReq()->rsid() == std::optional<std::string>("SID-1234");
        snapshots.push_back(s);
    }
    // One entry for each call, so the size also shows how often a service was signed out.
    std::vector<Snapshot> snapshots;
};

// A loopback server for the head image.
class ImageServer {
public:
    // The image is held in memory, so no test depends on an image file. The static buffer is
    // shared by the handlers and by the test that saves a photo.
    static const ns::Data& png() {
        static const ns::Data bytes = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                       0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                                       0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44,
                                       0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x60,
                                       0x0c, 0x00, 0x47, 0xca, 0x07, 0xf9, 0x67, 0x59, 0x6e, 0xb7, 0x00, 0x00, 0x00,
                                       0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        return bytes;
    }

    // Routes are set before the listening thread starts, and the constructor returns only when the
    // server is running. A test can therefore use url() at once.
    ImageServer() {
        server_.Get("/head.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(png().begin(), png().end()), "image/png");
        });
        server_.Get("/other.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(png().begin(), png().end()), "image/png");
        });
        server_.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // One request a connection: a connection kept open would hold stop() for
        // the whole keep-alive time (five seconds) at every test's end.
        server_.set_keep_alive_max_count(1);
        // Taking a free port avoids clashes between test runs. Binding happens here and not in the
        // thread, so port_ is set before anything reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() must come first, because the thread returns from listen_after_bind() only then and
    // join() would wait forever. Leaving out join() would end the program when the thread object
    // is destroyed.
    ~ImageServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Raised on the server's threads and read by the test, hence atomic. Failed requests count as
    // well.
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace local_data_test

ZEL_DEFINE_CLASS_NAMED(local_data_test::ProbeClient, "LocalDataProbeClient")

class LocalDataManagerTest : public FacadeTest {
protected:
    // Waits for the head-image download's notification on the main thread.
    int waitForPhotoNotifications(int expected) {
        // Ends as soon as the expected number is reached or the limit of 10 has passed. Returning
        // the count and not a yes or no lets the assertion show how many came. A surplus that
        // arrives later is not seen here.
        ns::Clock::runUntil([&] { return photoNotifications_ >= expected; }, 10);
        return photoNotifications_;
    }

    void SetUp() override {
        FacadeTest::SetUp();
        token_ = ns::NotificationCenter::defaultCenter()->addObserverForName(
            LocalDataManager::kUserPhotoChangedNotification, nullptr, [this](const ns::Notification& n) {
                // Counts a notification only if it comes on the main thread and without object or
                // user info. One posted in another way is ignored, and the waiting test fails at
                // its limit.
                if (ns::isMainThread() && !n.object && n.userInfo.isAbsent()) ++photoNotifications_;
            });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it has to go before the fixture does; a
        // later notification would otherwise call into a destroyed object.
        ns::NotificationCenter::defaultCenter()->removeObserver(token_);
        FacadeTest::TearDown();
    }

    // Stored with false, so the record lives in the cache's memory and not in the table. The
    // returned pointer is the object the cache holds: tests change its address through
    // setHeadUrl() and the manager sees the new one.
    static std::shared_ptr<UserInfo> cachedUserWithHead(const std::string& url) {
        auto user = UserInfo::create();
        user->userName = "O'Neil";
        user->headUrl = url;
        ZelCache::sharedCache()->setValue(ns::Value(user), ZelCache::kUserInfo, false);
        return user;
    }

    // Changed and read on the main thread only, as the observer tests for that thread first, so a
    // plain int will do.
    int photoNotifications_ = 0;
    ns::NotificationCenter::ObserverToken token_;
};

TEST_F(LocalDataManagerTest, IdentifiersReachTheExtensionsOnlyWhenLongerThanOneCharacter) {
    struct Case {
        std::optional<std::string> id;
        bool shared;
    };
    // Two characters are the shortest identifier that is shared. "x" and the empty text are still
    // saved and read back locally, but the app group does not get them.
    const Case cases[] = {{"client-1", true}, {"ab", true}, {"x", false}, {"", false}};
    for (const auto& c : cases) {
        // Cleared in each round, since a value shared in the round before could otherwise pass for
        // one shared now.
        ExtensionDataManager::removeClientID();
        ExtensionDataManager::removeCUUID();
        EXPECT_TRUE(LocalDataManager::saveClientID(c.id));
        EXPECT_TRUE(LocalDataManager::saveCUUID(c.id));
        EXPECT_EQ(LocalDataManager::getClientID(), c.id);
        EXPECT_EQ(ExtensionDataManager::getClientID().has_value(), c.shared) << *c.id;
        EXPECT_EQ(ExtensionDataManager::getCUUID().has_value(), c.shared) << *c.id;
        EXPECT_EQ(LocalDataManager::isIdentifierPresent(c.id), c.shared);
    }

    // None clears memory and the table's value but leaves the app group alone.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("client-9")));
    EXPECT_TRUE(LocalDataManager::saveClientID(std::nullopt));
    EXPECT_EQ(LocalDataManager::getClientID(), std::nullopt);
    EXPECT_EQ(ExtensionDataManager::getClientID(), "client-9");
    relaunchCache();
    EXPECT_EQ(LocalDataManager::getClientID(), std::nullopt);

    // Unlike saving none, removal clears the app group as well.
    LocalDataManager::removeCUUID();
    EXPECT_EQ(ExtensionDataManager::getCUUID(), std::nullopt);
    relaunchCache();
    EXPECT_EQ(LocalDataManager::getCUUID(), std::nullopt);
}

TEST_F(LocalDataManagerTest, LoginSaveThenLogoutStateTable) {
    using local_data_test::count;
    // Two values saved outside the login answer, to see what a logout spares: the client id stays,
    // the login name goes.
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("client-1")));
    ASSERT_TRUE(LocalDataManager::saveLoginName("O'Neil"));
    ASSERT_TRUE(LocalDataManager::saveAllInfo(local_data_test::loginAnswer()));
    // Logged in twice as the same user: one row.
    ASSERT_TRUE(LocalDataManager::saveAllInfo(local_data_test::loginAnswer()));

    auto user = LocalDataManager::getActiveUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(LocalDataManager::getSID(), "SID-1234");
    EXPECT_EQ(user->userName, "O'Neil");
    EXPECT_EQ(user->regType, 1);
    EXPECT_EQ(user->passWord, "hunter2-secret");  // memory only
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO WHERE ISACTIVE = 1 AND USERNAME = 'O''Neil'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO"), 1);
    ns::Value contData = rowContData("ISACTIVE = 1");
    EXPECT_EQ(contData["pnickname"].asString(), "O'Neil");
    // The password reaches neither the archive in the row nor the user file. It is held in memory
    // alone, which is why passWord still had it above.
    EXPECT_FALSE(contData.contains("ppassword"));
    EXPECT_TRUE(exists(UserInfo::filePath()));
    EXPECT_EQ(fileBytes(UserInfo::filePath()).find("hunter2-secret"), std::string::npos);
    EXPECT_EQ(UserInfo::userInfoVersion(), 1);
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), "SID-1234");
    EXPECT_EQ(defaults()->integerForKey("tripamount"), 3);
    ASSERT_TRUE(ActivityHelper().queryAll());
    EXPECT_EQ(ActivityHelper().queryAll()->size(), 1u);
    // The next launch reads the user from its file.
    relaunchCache();
    EXPECT_EQ(LocalDataManager::getSID(), "SID-1234");
    // Read back from the file, which has no password, so the field is now empty although the
    // session is still there.
    EXPECT_EQ(LocalDataManager::getActiveUser()->passWord, "");

    // From here on the test fills further stores that the logout must clear: the session header,
    // the app group, the defaults and the message database.
    qorinReq::getQorinReq()->setRsid(std::string("SID-1234"));
    ExtensionDataManager::setHistoryFlag(ns::Value("1"));
    defaults()->setInteger(1, "NewChatSystermFlag");
    defaults()->setBool(true, "HaveShownPresentHintFlag");
    for (const char* key : {"ruserkey", "friends", "historyflag", "FfpListData"}) defaults()->setObject("v", key);
    auto probe = local_data_test::ProbeClient::create();
    auto second = local_data_test::ProbeClient::create();
    // Two services are replaced, so the check below covers a sign-out that goes through them both
    // and does not stop after the first.
    WeiboServiceManager::setServiceForTesting(0, probe);
    WeiboServiceManager::setServiceForTesting(1, second);
    // A flight followed for a friend: a name and a mobile number, also in the app group.
    auto followed = SubFlightStatus::create();
    followed->subId = 41;
    followed->flightNo = "CA1501";
    followed->flightDate = "2026-12-17";
    followed->name = "小李";
    followed->mobile = "13800000001";
    followed->subType = "0";
    // The insert also puts the flight into the app group. The count of 1 fixes the starting state;
    // without it the 0 after the logout would prove nothing.
    ASSERT_TRUE(SubFlightStatusHelper().insert(*followed));
    ASSERT_EQ(ExtensionDataManager::getSubFlightArray().count(), 1u);
    // The account's next trip as the homes, the extensions and the messages extension keep it.
    const ns::Value trip = ns::Value::dictionary({{"ptraveldata", ns::Value::dictionary({{"pflynum", "HU7601"}})}});
    for (const char* key : {"HomepageInfoData", "newHomepageData"}) defaults()->setObject(trip, key);
    ExtensionDataManager::saveHomePageInfo(trip);
    auto messages = ns::UserDefaults::createWithSuiteName(ShareManager::kIMessageGroups[0]);
    messages->setObject(ns::Value("{\"pflycode\":\"HU7601\"}"), "travelInfo");
    messages->synchronize();

    int watchHeard = 0;
    // Registered before the logout, since a notification posted without a listener would be lost
    // to the test. The observer is removed again below because its callback refers to the local
    // watchHeard.
    auto watch = ns::DarwinNotificationCenter::defaultCenter()->addObserver(LocalDataManager::kLogoutWatchNotification,
                                                                            [&](const std::string&) { ++watchHeard; });

    LocalDataManager::logout();

    ns::RunLoop::main().runUntil([&] { return watchHeard == 1; }, 5);
    EXPECT_EQ(watchHeard, 1);
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(watch);
    EXPECT_FALSE(ExtensionDataManager::getHomePageInfo().exists());
    EXPECT_FALSE(
        ns::UserDefaults::createWithSuiteName(ShareManager::kIMessageGroups[0])->objectForKey("travelInfo").exists());

    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_SUBFLIGHTSTATUS", DbHelper::kNewMessageDB), 0);
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), 0u);

    EXPECT_EQ(LocalDataManager::getSID(), std::nullopt);
    EXPECT_FALSE(LocalDataManager::getActiveUser());
    EXPECT_EQ(LocalDataManager::getClientID(), "client-1");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO WHERE ISACTIVE = 1"), 0);
    EXPECT_FALSE(exists(UserInfo::filePath()));
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), std::nullopt);
    for (const char* key :
         {"tripamount", "triptotaltime", "triptotalmileage", "tripopenamount", "ruserkey", "ruserpwd", "friends",
          "historyflag", "FfpListData", "HaveShownPresentHintFlag", "HomepageInfoData", "newHomepageData"})
        EXPECT_FALSE(defaults()->objectForKey(key).exists()) << key;
    // Set to 0, not removed like the keys above.
    EXPECT_EQ(defaults()->objectForKey("NewChatSystermFlag"), ns::Value(0));
    EXPECT_TRUE(UserOperationRecorder::sharedInstance()->homepageForceUpdate());
    // The header ends as an empty text, not as an absent one, whereas getSID() above gives
    // nullopt.
    EXPECT_EQ(qorinReq::getQorinReq()->rsid(), std::optional<std::string>(""));
    EXPECT_EQ(LocalDataManager::loginName(), std::nullopt);
    EXPECT_EQ(ActivityHelper().queryAll()->size(), 0u);

    // The social-service sign-out comes after the user data, the defaults and
    // the shared data have gone, and before the flags, the home-page refresh
    // and the session header.
    ASSERT_EQ(probe->snapshots.size(), 1u);
    // Exactly one snapshot in each probe: both services were signed out, and neither of them
    // twice.
    ASSERT_EQ(second->snapshots.size(), 1u);
    const auto& s = probe->snapshots[0];
    EXPECT_TRUE(s.userGone);
    EXPECT_TRUE(s.statsGone);
    EXPECT_TRUE(s.sharedTripsGone);
    EXPECT_TRUE(s.chatFlagStillSet);
    EXPECT_TRUE(s.hintStillSet);
    EXPECT_TRUE(s.homepageNotYetForced);
    EXPECT_TRUE(s.sessionHeaderStillSet);
}

TEST_F(LocalDataManagerTest, LoginAnswerVariants) {
    // Without "puuid" the session of the record cached before stays.
    ASSERT_TRUE(LocalDataManager::saveAllInfo(local_data_test::loginAnswer()));
    ns::Value older = ns::Value::dictionary({{"pnickname", "O'Neil"}});
    // This answer also lacks "regType", which the older form maps to -1; the newer dictionary
    // below gives 0 in the same case.
    ASSERT_TRUE(LocalDataManager::saveUserInfo(older));
    EXPECT_EQ(LocalDataManager::getSID(), "SID-1234");
    EXPECT_EQ(LocalDataManager::getActiveUser()->regType, -1);

    // Without a user part the trips and statistics still go in.
    ASSERT_TRUE(LocalDataManager::saveAllInfoNew(
        ns::Value::dictionary({{"ptraveldata", ns::Value::array({local_data_test::trip(8, "781-2", 1)})},
                               {"ptripstat", ns::Value::dictionary({{"tripopenamount", 2}})}})));
    EXPECT_EQ(ActivityHelper().queryAll()->size(), 2u);
    // Still the 3 from the first answer. The statistics are stored key by key, so an answer that
    // names only tripopenamount leaves the others alone.
    EXPECT_EQ(defaults()->integerForKey("tripamount"), 3);
    EXPECT_EQ(defaults()->integerForKey("tripopenamount"), 2);

    // The newer dictionary writes no row.
    ASSERT_TRUE(LocalDataManager::saveUserInfoNew(
        ns::Value::dictionary({{"uuid", "SID-new"}, {"userName", "Zhang"}, {"passWord", "pw-2"}})));
    EXPECT_EQ(LocalDataManager::getSID(), "SID-new");
    EXPECT_EQ(LocalDataManager::getActiveUser()->regType, 0);
    EXPECT_FALSE(UserInfoHelper().isUserExist(std::string("Zhang")));

    // A failed row write keeps the cached record.
    exec(DbHelper::kCacheDB,
         "CREATE TRIGGER refuse BEFORE UPDATE ON ZEL_USERINFO BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // O'Neil already has a row, so the save is an update and meets the trigger. The cached record
    // must not run ahead of the row: the session stays SID-new instead of changing to SID-1234.
    EXPECT_FALSE(LocalDataManager::saveUserInfo(local_data_test::loginAnswer()["puserinfo"]));
    EXPECT_EQ(LocalDataManager::getSID(), "SID-new");
}

TEST_F(LocalDataManagerTest, AStoredLoginIsToldToTheWatch) {
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    int told = 0;
    // The address of told serves as the observer's identity, by which removeEveryObserver() finds
    // it. The removal must happen before told goes out of scope, because the callback writes to
    // it.
    center->addObserver(
        "LoginWatchNotification", [&told](const std::string&) { ++told; }, &told);
    ASSERT_TRUE(LocalDataManager::saveAllInfo(local_data_test::loginAnswer()));
    EXPECT_TRUE(ns::Clock::runUntil([&told] { return told == 1; }, 10));
    center->removeEveryObserver(&told);
}

TEST_F(LocalDataManagerTest, NeverMoreThanOneActiveRow) {
    using local_data_test::count;
    // A login answer without a user name, saved twice, is one row.
    ns::Value nameless = ns::Value::dictionary({{"puuid", "SID-0001"}, {"pid", 7}});
    ASSERT_TRUE(LocalDataManager::saveUserInfo(nameless));
    // With no name to look for, the second save still has to find the first row, or there would be
    // two.
    ASSERT_TRUE(LocalDataManager::saveUserInfo(nameless));
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO"), 1);
    EXPECT_EQ(UserInfoHelper().queryActiveUser()->uid, "7");

    // Another user saved without a logout between: only the new row is active.
    ASSERT_TRUE(LocalDataManager::saveUserInfo(ns::Value::dictionary({{"pnickname", "Zhou"}, {"pid", 10086}})));
    // Goes through the save that takes a finished record, so the rule of one active row is checked
    // for that path as well as for dictionaries.
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel([] {
        auto user = UserInfo::create();
        user->userName = "Li";
        user->uid = "10087";
        return user;
    }()));
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO WHERE ISACTIVE = 1"), 1);
    // Three rows for three users: the nameless one, Zhou and Li. Earlier users lose the active
    // mark but keep their rows.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM ZEL_USERINFO"), 3);
    EXPECT_EQ(UserInfoHelper().queryActiveUser()->uid, "10087");
}

TEST_F(LocalDataManagerTest, BindInfoReplacesTheAccountsInTheRow) {
    // Makes sure no user is cached, so that the next call has nothing to bind to and must return
    // false.
    LocalDataManager::logout();
    EXPECT_FALSE(LocalDataManager::saveUserBindInfo(ns::Value::emptyDictionary()));  // no user cached
    ASSERT_TRUE(LocalDataManager::saveAllInfo(local_data_test::loginAnswer()));
    ns::Value accounts = ns::Value::array({ns::Value::dictionary({{"ptwitterid", "wx"}, {"ptype", 3}})});
    ASSERT_TRUE(LocalDataManager::saveUserBindInfo(ns::Value::dictionary({{"ptwitterdata", accounts}})));
    ns::Value stored = rowContData("ISACTIVE = 1");
    // The archive in the row gets the new accounts and keeps its other entries, such as the
    // nickname. The record in memory is not rebuilt and still shows t1.
    EXPECT_EQ(stored["ptwitterdata"], accounts);
    EXPECT_EQ(stored["pnickname"].asString(), "O'Neil");
    EXPECT_EQ(LocalDataManager::getActiveUser()->userTwitters.size(), 1u);
    EXPECT_EQ(LocalDataManager::getActiveUser()->userTwitters[0]->twitterID, "t1");  // not rebuilt
}

TEST_F(LocalDataManagerTest, LoginTokensGoToTheKeychainAndLeaveAtLogout) {
    ns::Value answer = local_data_test::loginAnswer();
    ns::Value user = answer["puserinfo"];
    // Replaces the account list with one that carries a token. An exact comparison with the stored
    // archive below shows that neither pkey nor ppwd is left in it.
    user.set("ptwitterdata",
             ns::Value::array({ns::Value::dictionary(
                 {{"ptwitterid", "t1"}, {"ptype", 0}, {"pkey", "SINA-TOKEN-42"}, {"ppwd", "UID-42"}})}));
    answer.set("puserinfo", user);
    // A token under another user's service, stored beforehand. The logout of user 42 must not
    // touch it.
    ASSERT_TRUE(ns::Keychain::set(UserTwitterInfo::tokenService("77"), "SinaWeibo", "someone else's"));
    ASSERT_TRUE(LocalDataManager::saveAllInfo(answer));

    EXPECT_EQ(rowContData("ISACTIVE = 1")["ptwitterdata"],
              ns::Value::array({ns::Value::dictionary({{"ptwitterid", "t1"}, {"ptype", 0}})}));
    EXPECT_EQ(fileBytes(UserInfo::filePath()).find("SINA-TOKEN-42"), std::string::npos);
    relaunchCache();
    ASSERT_EQ(LocalDataManager::getActiveUser()->userTwitters.size(), 1u);
    // Neither the row nor the user file holds the token, so after the relaunch it must have been
    // read from the keychain.
    EXPECT_EQ(LocalDataManager::getActiveUser()->userTwitters[0]->twitterKey, "SINA-TOKEN-42");

    LocalDataManager::logout();
    EXPECT_EQ(ns::Keychain::get(UserTwitterInfo::tokenService("42"), "SinaWeibo"), std::nullopt);
    // Looks at the bytes of the store too, since a failed get alone would not show that the text
    // has gone from the disk.
    EXPECT_EQ(fileBytes(ns::Keychain::filePath()).find("SINA-TOKEN-42"), std::string::npos);
    EXPECT_EQ(ns::Keychain::get(UserTwitterInfo::tokenService("77"), "SinaWeibo"), "someone else's");
}

TEST_F(LocalDataManagerTest, OnlyTheLoginNameIsRememberedAndAnOldPasswordGoes) {
    // What an earlier release left, enciphered, in the defaults.
    for (const char* key : {"ruserkey", "ruserpwd", "Accounts", "Passwords"}) defaults()->setObject("b64==", key);
    // Asking for the login name is enough to drop the four old entries, and none of them is taken
    // for the name.
    EXPECT_EQ(LocalDataManager::loginName(), std::nullopt);
    for (const char* key : {"ruserkey", "ruserpwd", "Accounts", "Passwords"})
        EXPECT_FALSE(defaults()->objectForKey(key).exists()) << key;

    // And a password that one kept in the keychain store.
    ASSERT_TRUE(ns::Keychain::set(LocalDataManager::kCredentialService, "ruserpwd", "hunter2-secret"));
    // Saving the login name removes the old password entry in the keychain as a side effect, which
    // the two checks after the next line rely on.
    ASSERT_TRUE(LocalDataManager::saveLoginName("O'Neil"));
    EXPECT_EQ(LocalDataManager::loginName(), std::optional<std::string>("O'Neil"));
    EXPECT_EQ(ns::Keychain::get(LocalDataManager::kCredentialService, "ruserpwd"), std::nullopt);
    EXPECT_EQ(fileBytes(ns::Keychain::filePath()).find("hunter2-secret"), std::string::npos);
}

TEST_F(LocalDataManagerTest, HeadImageFileNameStaysInsideTheCachesFolder) {
    // Names that would climb out of the folder, split into a path, replace it or leave no file
    // name if they were simply joined to it, and one with a quote.
    for (const char* name : {"../../x", "a/b", "/etc/passwd", "..", "O'Neil", ""}) {
        auto path = LocalDataManager::headImagePath(std::string(name));
        ASSERT_TRUE(path);
        std::string folder = ns::cachesDirectory() + "/";
        // rfind at position 0 is a test for a prefix. What follows the folder must be a single
        // file name: without a slash and not starting with two dots.
        ASSERT_EQ(path->rfind(folder, 0), 0u) << name;
        std::string file = path->substr(folder.size());
        EXPECT_EQ(file.find('/'), std::string::npos) << name;
        EXPECT_NE(file.rfind("..", 0), 0u) << name;
    }
    // Different names must not share a file, or one user would see another's picture. An absent
    // name has no path at all, while the empty one in the list above still gets one.
    EXPECT_NE(LocalDataManager::headImagePath(std::string("a")), LocalDataManager::headImagePath(std::string("b")));
    EXPECT_EQ(LocalDataManager::headImagePath(std::nullopt), std::nullopt);

    auto user = UserInfo::create();
    user->userName = "../../x";
    ZelCache::sharedCache()->setValue(ns::Value(user), ZelCache::kUserInfo, false);
    // The same rule with a real write. Joined as it stands, "../../x" would lead from the caches
    // folder up to the home folder, so both spellings are looked for there.
    LocalDataManager::saveUserPhotoImage(ui::Image::imageWithData(local_data_test::ImageServer::png()));
    EXPECT_TRUE(exists(*LocalDataManager::headImagePath(user->userName)));
    EXPECT_FALSE(exists(ns::pathByAppending(ns::homeDirectory(), "x.png")));
    EXPECT_FALSE(exists(ns::pathByAppending(ns::homeDirectory(), "x")));
}

TEST_F(LocalDataManagerTest, HeadImageDownloadWritesTheFileAndPostsOnTheMainQueue) {
    local_data_test::ImageServer server;
    auto user = cachedUserWithHead(server.url("/head.png"));
    std::string path = *LocalDataManager::headImagePath(user->userName);

    EXPECT_FALSE(LocalDataManager::userPhotoImage());  // no address fetched yet: starts the download
    ASSERT_EQ(waitForPhotoNotifications(1), 1);
    EXPECT_EQ(server.hits, 1);
    EXPECT_EQ(defaults()->stringForKey(LocalDataManager::kHeadImageUrlKey), server.url("/head.png"));
    ASSERT_TRUE(exists(path));
    auto image = LocalDataManager::userPhotoImage();  // from the file, no download
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize().width, 2);
    // The condition is never true, so the full 0.05 passes. A second download started by mistake
    // would have time to reach the server and raise hits.
    ns::Clock::runUntil([] { return false; }, 0.05);
    EXPECT_EQ(server.hits, 1);

    // A new address: none now, one download.
    user->setHeadUrl(server.url("/other.png"));
    // The file on disk still holds the picture of the former address, so it must not be returned;
    // the call gives none and starts the download.
    EXPECT_FALSE(LocalDataManager::userPhotoImage());
    ASSERT_EQ(waitForPhotoNotifications(2), 2);
    EXPECT_EQ(server.hits, 2);

    // A failed fetch keeps the file, still records the address and still posts.
    ns::Data before = *ns::FileManager::defaultManager()->readData(path);
    user->setHeadUrl(server.url("/missing.png"));
    LocalDataManager::updatePhotoImage();
    // The failed fetch is reported like a good one, so the notification means that an attempt has
    // ended and not that there is a new picture.
    ASSERT_EQ(waitForPhotoNotifications(3), 3);
    EXPECT_EQ(*ns::FileManager::defaultManager()->readData(path), before);
    EXPECT_EQ(defaults()->stringForKey(LocalDataManager::kHeadImageUrlKey), server.url("/missing.png"));
}

TEST_F(LocalDataManagerTest, HeadImageOnlyFetchesWebAddresses) {
    local_data_test::ImageServer server;
    auto user = cachedUserWithHead("file://" + ns::homeDirectory() + "/secret.png");
    LocalDataManager::updatePhotoImage();
    // An address that is not a web address ends with a notification too, but no file is written
    // for the user.
    ASSERT_EQ(waitForPhotoNotifications(1), 1);
    EXPECT_FALSE(exists(*LocalDataManager::headImagePath(user->userName)));

    user->setHeadUrl("");
    LocalDataManager::updatePhotoImage();  // without an address nothing starts
    ns::Clock::runUntil([] { return false; }, 0.05);
    // The count stays at 1, so an empty address posts no notification either, in contrast to the
    // file address before it.
    EXPECT_EQ(photoNotifications_, 1);
    EXPECT_EQ(server.hits, 0);
}

namespace local_data_test {
// SQLite's file change counter: bytes 24..27 of the header, one more for
// every committed write transaction.
std::uint32_t commitsOf(const std::string& path) {
    const auto data = ns::FileManager::defaultManager()->readData(path);
    // 28 bytes are needed to read index 27. A missing or shorter file counts as 0 commits. In WAL
    // mode SQLite need not raise this counter for each transaction, so the figure is meant for a
    // database with a rollback journal.
    if (!data || data->size() < 28) return 0;
    const auto& b = *data;
    // The number is stored with its highest byte first: bytes 0, 0, 1, 2 give 256 + 2 = 258. Each
    // byte is widened before the shift, since a plain int could not hold a value of 128 or more
    // moved up by 24 bits.
    return std::uint32_t(b[24]) << 24 | std::uint32_t(b[25]) << 16 | std::uint32_t(b[26]) << 8 | b[27];
}
}  // namespace local_data_test

TEST_F(LocalDataManagerTest, ASyncedListOfTripsIsStoredInOneCommit) {
    using local_data_test::commitsOf;
    using local_data_test::trip;
    const std::string path = ActivityHelper().pathToDatabase(DbHelper::databaseInfo(DbHelper::kActivityDB)->fileName);
    // Stores trip 1 first, so the counter is read from a file in use and the list below contains a
    // trip that is already there.
    LocalDataManager::saveTravelInfo(ns::Value::array({trip(1, "781-1", 1)}));
    const std::uint32_t before = commitsOf(path);
    ns::Value trips = ns::Value::emptyArray();
    // Adds the five trips 2 to 6, which together with trip 1 make the six rows expected at the
    // end.
    for (int i = 2; i <= 6; ++i) trips.append(trip(i, ("781-" + std::to_string(i)).c_str(), 1));
    trips.append(trip(1, "781-1", 1));  // one already stored: updated in the same commit
    LocalDataManager::saveTravelInfo(trips);
    // Exactly one more. A commit for each of the six trips would give before + 6.
    EXPECT_EQ(commitsOf(path), before + 1);
    EXPECT_EQ(ActivityHelper().queryAll()->size(), 6u);
}

TEST_F(LocalDataManagerTest, TripsAreInsertedOnceAndUpdatedByTicketAndCoupon) {
    using local_data_test::trip;
    // The same trip twice in one list: the second must find the first, which was stored within the
    // same call, and update it.
    LocalDataManager::saveTravelInfo(ns::Value::array({trip(7, "781-1", 1), trip(7, "781-1", 1)}));
    auto rows = *ActivityHelper().queryAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->infoType, 0);
    EXPECT_EQ(rows[0]->flightNo, "CA1234");
    // The row keeps the whole dictionary as an archive beside its own columns, so nothing of the
    // answer is lost.
    EXPECT_EQ(ns::KeyedUnarchiver::unarchiveObjectWithData(rows[0]->contData), trip(7, "781-1", 1));

    LocalDataManager::updateTravel(trip(7, "781-1", 1), 2);
    // updateTravel() changes stored trips only. Trip 9 is unknown and is not added, so one row
    // remains, while the call before it turned the infoType of trip 7 from 0 to 1.
    LocalDataManager::updateTravel(trip(9, "781-9", 1), 2);
    rows = *ActivityHelper().queryAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->infoType, 1);

    LocalDataManager::addTravel(trip(7, "781-1", 1));  // short mapping: an existing trip is marked
    EXPECT_EQ((*ActivityHelper().queryAll())[0]->infoType, 1);

    LocalDataManager::deleteAllTravels();
    EXPECT_TRUE(ActivityHelper().queryAll()->empty());
}

TEST_F(LocalDataManagerTest, ReferenceLookupsAndAirportRefresh) {
    // The flag may arrive as a number or as text, and both must be read as 1. In the second round
    // the airport already exists, so the refresh also runs over a stored row.
    for (const ns::Value& isUse : {ns::Value(1), ns::Value("1")}) {
        LocalDataManager::updateAirports(ns::Value::array({ns::Value::dictionary({{"citycode", "ZZQ"},
                                                                                  {"cityname", "测试"},
                                                                                  {"cnbabla", "测试机场"},
                                                                                  {"isuse", isUse},
                                                                                  {"iscivil", "1"}})}));
        auto city = LocalDataManager::getCityByCode("ZZQ");
        ASSERT_TRUE(city);
        EXPECT_EQ(city->isUse, 1);
        EXPECT_EQ(city->iscivil, 1);
    }
    // The newer answer spells its keys differently, cityCode for citycode. The rename is then
    // checked in both directions, from code to name and from name to code.
    LocalDataManager::updateAirportsNew(
        ns::Value::array({ns::Value::dictionary({{"cityCode", "ZZQ"}, {"cityName", "新名"}, {"isUse", 1}})}));
    EXPECT_EQ(LocalDataManager::getCityNameByCode("ZZQ"), "新名");
    EXPECT_EQ(LocalDataManager::getAirportCodeByName("新名"), "ZZQ");
    EXPECT_EQ(LocalDataManager::getCityNameByCode("O'X"), std::nullopt);
}

TEST_F(LocalDataManagerTest, SmallSettings) {
    EXPECT_EQ(LocalDataManager::getCertName(0), "身份证");
    EXPECT_EQ(LocalDataManager::getCertName(1), "护照");
    EXPECT_EQ(LocalDataManager::getCertName(2), "其他证件");

    auto address = [](const char* name) { return ns::Value::dictionary({{"name", name}}); };
    // The newest address comes first and three are kept, so adding d drops a, the oldest.
    for (const char* name : {"a", "b", "c", "d"}) LocalDataManager::addHistoryAddress(address(name));
    EXPECT_EQ(LocalDataManager::getHistoryAddressList(), ns::Value::array({address("d"), address("c"), address("b")}));
    // An address that is already listed moves to the front and is not entered twice: d, c, b
    // becomes b, d, c, and nothing drops out.
    LocalDataManager::addHistoryAddress(address("b"));
    EXPECT_EQ(LocalDataManager::getHistoryAddressList(), ns::Value::array({address("b"), address("d"), address("c")}));

    LocalDataManager::addSupportTaxiCityList(ns::Value::dictionary(
        {{"date", "d1"}, {"TimeStamp", "1"}, {"SupportTaxiCityList", ns::Value::array({"PEK"})}}));
    // This answer has no date, so the stored d1 stays while the time stamp is replaced. The city
    // lists are joined without removing doubles, hence PEK twice.
    LocalDataManager::addSupportTaxiCityList(
        ns::Value::dictionary({{"TimeStamp", "2"}, {"SupportTaxiCityList", ns::Value::array({"PEK"})}}));
    ns::Value taxi = LocalDataManager::getSupportTaxiCityList();
    EXPECT_EQ(taxi["date"].asString(), "d1");
    EXPECT_EQ(taxi["TimeStamp"].asString(), "2");
    EXPECT_EQ(taxi["SupportTaxiCityList"], ns::Value::array({"PEK", "PEK"}));

    // None leaves no time stamp behind, and the last update time is then absent as well. Both
    // appear once a number is set.
    LocalDataManager::setUpdateCityListTimeStamp(ns::Value());
    EXPECT_FALSE(LocalDataManager::getUpdateCityListTimeStamp().exists());
    EXPECT_FALSE(LocalDataManager::getLastUpdateCityListTime());
    LocalDataManager::setUpdateCityListTimeStamp(ns::Value(1462867200));
    EXPECT_EQ(LocalDataManager::getUpdateCityListTimeStamp(), ns::Value(1462867200));
    EXPECT_TRUE(LocalDataManager::getLastUpdateCityListTime());

    LocalDataManager::setNewFunction();
    EXPECT_FALSE(LocalDataManager::isNewFunction("MyJourney"));
    // After setNewFunction() MyJourney does not count as new, so the marks are written by hand to
    // have something to clear.
    defaults()->setObject(ns::Value::dictionary({{"MyJourney", "1"}, {"FlightStatus", "1"}}), "NewFunctionKeyDic");
    EXPECT_TRUE(LocalDataManager::isNewFunction("MyJourney"));
    // Takes the mark from the named function alone; FlightStatus stays new.
    LocalDataManager::updateNewFunctionTag("MyJourney");
    EXPECT_FALSE(LocalDataManager::isNewFunction("MyJourney"));
    EXPECT_TRUE(LocalDataManager::isNewFunction("FlightStatus"));
}
