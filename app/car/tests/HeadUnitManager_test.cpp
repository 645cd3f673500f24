// The live head-unit manager against the simulated head unit: registration
// and the icon, the first FULL's steps, the flight screen, the pick lists,
// the levels and the phone lock, as the head unit records them.

#include "SdlTestSupport.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "sdl/AccessoryLink.h"
#include "app/shell/UsageStatistics.h"
#include "ns/UserDefaults.h"
#include "ui/AlertView.h"

namespace sdl_manager_test {

using namespace sdl_testing;

// Two connections of one head unit. The first uploads the icon because the ListFiles answer lacks
// it. The second finds it there and goes from ListFiles straight to SetAppIcon. names() gives the
// requests in the order they were sent, so the comparison checks the order as well as the set.
TEST_F(SdlTest, RegistrationThenTheIconOnlyWhenTheHeadUnitLacksIt) {
    plugIn();
    auto reg = sent("RegisterAppInterface");
    ASSERT_EQ(reg.size(), 1u);
    // Registration goes out under id 1, outside the manager's own numbering, which begins at 2
    // with ListFiles below. A change to either counter shows up in these two checks.
    EXPECT_EQ(reg[0].correlationID, 1);
    EXPECT_EQ(reg[0].parameters["appName"].stringValue(), "云翼行记");
    EXPECT_EQ(reg[0].parameters["ttsName"][0]["text"].stringValue(), "云翼行记");
    EXPECT_EQ(reg[0].parameters["vrSynonyms"], ns::Value::array({"Zel Trip"}));
    EXPECT_EQ(reg[0].parameters["ngnMediaScreenAppName"].stringValue(), "Zelvane");
    EXPECT_FALSE(reg[0].parameters["isMediaApplication"].boolValue());
    EXPECT_EQ(reg[0].parameters["syncMsgVersion"]["majorVersion"].intValue(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"RegisterAppInterface", "ListFiles", "PutFile", "SetAppIcon"}));
    EXPECT_EQ(sent("ListFiles")[0].correlationID, 2);  // the manager's first id
    // The persistent flag keeps the file on the head unit once the app disconnects. The second
    // half of the test depends on it: without it the icon would have to be uploaded on each
    // connection.
    EXPECT_TRUE(sent("PutFile")[0].parameters["persistentFile"].boolValue());
    EXPECT_GT(sent("PutFile")[0].bulkSize, 100u);
    EXPECT_EQ(unit->appIcon(), "zelpro_ford");

    // The icon stays on the head unit: the next connection only sets it.
    unplug();
    // Empties the list of recorded requests so that names() below shows the second connection
    // alone. The files the head unit holds are not touched by this, as the missing PutFile proves.
    unit->clearRecord();
    reconnect();
    EXPECT_EQ(names(), (std::vector<std::string>{"RegisterAppInterface", "ListFiles", "SetAppIcon"}));
}

TEST_F(SdlTest, IconUploadRefusedStillSetsTheIconAndNoGraphicsMeansNoFiles) {
    HeadUnitOptions refusing;
    // The head unit answers the icon's PutFile with REJECTED. SetAppIcon is expected all the same,
    // so the step after the upload hangs on an answer arriving and not on its result.
    refusing.putFileResult = "REJECTED";
    plugIn(refusing);
    EXPECT_EQ(names(), (std::vector<std::string>{"RegisterAppInterface", "ListFiles", "PutFile", "SetAppIcon"}));
    unplug();

    HeadUnitOptions plain;
    plain.graphicSupported = false;
    // The graphics option is fixed when the unit is created, so a new unit takes the place of the
    // refusing one before the reconnect. Its record starts empty, and names() needs no clearing
    // here.
    unit = HeadUnit::createWithOptions(plain);
    reconnect();
    // Without graphics the whole icon sequence is left out, ListFiles included, and registration
    // is the only request.
    EXPECT_EQ(names(), (std::vector<std::string>{"RegisterAppInterface"}));
    EXPECT_FALSE(manager->graphicsSupported());
}

// Four stored trips, one right choice. MU583 on 05-09 is already flown and OPEN on the same day
// names no flight, so both are passed over although they are earlier. Of the other two, CA1501 on
// 05-10 comes before HU7601 on 05-11. Storage order does not decide, since HU7601 goes in first.
TEST_F(SdlTest, TheFirstFullShowsTheEarliestTripWithItsPictureSentenceAndLock) {
    logIn();
    storeJourney(1, "HU7601", "2016-05-11", "14:20");
    storeJourney(2, "CA1501", "2016-05-10", "08:00");
    storeJourney(3, "OPEN", "2016-05-09", "07:00");
    storeJourney(4, "MU583", "2016-05-09", "07:00", "USED/FLOWN");
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    ASSERT_TRUE(lastCall(58));
    // The status call takes the trip's date without its dashes, 2016-05-10 becoming 20160510, and
    // the cities as codes. The names 北京 and 上海 appear only in the texts made from the reply.
    EXPECT_EQ(lastCall(58)->params, ns::Value::dictionary({{"rflycode", "CA1501"},
                                                           {"rdate", "20160510"},
                                                           {"rstartcity", "PEK"},
                                                           {"rendcity", "SHA"}}));
    ASSERT_TRUE(lastCall(177));
    EXPECT_EQ(lastCall(177)->params["isPaging"].stringValue(), "1");
    EXPECT_EQ(lastCall(177)->params["direction"].stringValue(), "1");
    EXPECT_EQ(lastCall(177)->loadingType, 0);
    ASSERT_TRUE(lastCall(70));
    EXPECT_EQ(lastCall(70)->loadingType, 2);
    EXPECT_TRUE(manager->isLocked());
    // Being locked is more than a flag: the lock controller has to be the one presented on the
    // phone's navigation stack.
    EXPECT_EQ(nav->presentedViewController(), manager->lockVC());

    answerLast(58, flightReply(flight()));
    flush();
    const auto all = names();
    const auto put = std::find(all.begin(), all.end(), "PutFile");
    const auto show = std::find(put, all.end(), "Show");
    ASSERT_NE(show, all.end());  // the Show follows the picture's upload
    // The last PutFile is the one to look at, because the icon's upload at registration is in the
    // same record. The file is named after the flight's status, ford_ and then 起飞.
    EXPECT_EQ(sent("PutFile").back().parameters["syncFileName"].stringValue(), "ford_起飞");
    const ns::Value s = lastSent("Show");
    EXPECT_EQ(s["mainField1"].stringValue(), "CA1501 北京T3-上海T2");
    EXPECT_EQ(s["mainField2"].stringValue(), "日期：05-10 计划 08:00--10:10 登机口 --");
    EXPECT_EQ(s["mainField3"].stringValue(), "预计起飞 08:05 , 预计到达 10:12");
    EXPECT_EQ(s["graphic"]["value"].stringValue(), "ford_起飞");
    EXPECT_EQ(texts(s["softButtons"]), (std::vector<std::string>{"前序航班", "刷新", "我的行程", "我的订阅"}));
    EXPECT_EQ(unit->screen().graphic, "ford_起飞");
    // The sentence is held back: right after the Show nothing has been spoken, and it goes out
    // only once the clock has moved on a second. A test that looks for speech, or for its absence,
    // has to advance the clock first.
    EXPECT_TRUE(sent("Speak").empty());
    ns::Clock::advanceBy(1.0);
    flush();
    EXPECT_EQ(unit->speech(), "您05月10日乘坐的从北京T3到上海T2的CA1501次航班，当前状态是起飞");

    // 前序航班 alerts the previous leg.
    ASSERT_TRUE(unit->pressSoftButton("前序航班"));
    flush();
    EXPECT_EQ(lastSent("Alert")["alertText1"].stringValue(), "前序航班CA1502已到达");
    // Alert durations are in milliseconds, so this one stays up for five seconds.
    EXPECT_EQ(lastSent("Alert")["duration"].intValue(), 5000);
}

// The trip is stored before anyone logs in, so the table is not empty and only the missing session
// can keep it off the car. The status call, the trip sync, the lock and the list of trips all
// depend on the session; the followed flights' call 70 does not.
TEST_F(SdlTest, ALoggedOutTravellerSeesTheLoginTextAndNoLock) {
    storeJourney(1, "CA1501", "2016-05-10", "08:00");
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    EXPECT_EQ(unit->screen().mainField1, "未登录，请先在手机端登录云翼行记");
    EXPECT_EQ(texts(unit->screen().softButtons), (std::vector<std::string>{"刷新", "我的行程", "我的订阅"}));
    EXPECT_FALSE(manager->isLocked());
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(lastCall(58));
    EXPECT_FALSE(lastCall(177));  // no session, no trips to sync
    EXPECT_TRUE(lastCall(70));  // still asked, and its set still made
    // Nor a list of trips: the stored ones are nobody's.
    const std::size_t sets = sent("CreateInteractionChoiceSet").size();
    ASSERT_TRUE(unit->pressSoftButton("我的行程"));
    flush();
    EXPECT_EQ(sent("CreateInteractionChoiceSet").size(), sets);
    EXPECT_TRUE(sent("PerformInteraction").empty());
    EXPECT_EQ(unit->screen().mainField1, "未登录，请先在手机端登录云翼行记");
}

// The trips the sync brings while the car says there are none show at once.
// Until the first sync has answered, a phone without stored trips may yet
// have some: the car says they are being fetched, and sends no empty list.
TEST_F(SdlTest, TripsTheSyncStoresReplaceTheFetchingText) {
    logIn();
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    // The table is empty and call 177 is still open, so the manager cannot yet know whether there
    // are trips. The final text, 您暂无未来行程, has to wait for an answered sync, as the pick list test
    // shows.
    EXPECT_EQ(unit->screen().mainField1, HSDLProxyManager::kFetchingTripsText);
    EXPECT_TRUE(sent("CreateInteractionChoiceSet").empty());
    ASSERT_TRUE(unit->pressSoftButton("我的行程"));
    flush();
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), HSDLProxyManager::kFetchingTripsText);
    // No trip means no flight to ask the status of, so any call 58 seen later must come from the
    // trip the sync brings.
    EXPECT_FALSE(lastCall(58));
    const ns::Value trip = ns::Value::dictionary({{"activityId", 7},
                                                  {"flightNo", "CA1501"},
                                                  {"deptFlightDate", "2016-05-10"},
                                                  {"std", "08:00"},
                                                  {"deptCityCode", "PEK"},
                                                  {"destCityCode", "SHA"},
                                                  {"tktStatus", "OPEN FOR USE"},
                                                  {"isVisible", 1}});
    answerLast(177, ns::Value::dictionary(
                        {{"presp", ns::Value::dictionary(
                                       {{"perrcode", 0},
                                        {"pdata", ns::Value::dictionary({{"activityList", ns::Value::array({ns::Value::dictionary(
                                                                             {{"activityInfo", trip}})})}})}})}}));
    flush();
    // Nobody presses a button between the sync's reply and this call. Storing the trip is enough
    // to make the manager choose it and ask for its status.
    ASSERT_TRUE(lastCall(58));
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "CA1501");
    answerLast(58, flightReply(flight()));
    flush();
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
}

// A journey reply (177) listing one trip.
ns::Value journeys(const ns::Value& info, const ns::Value& code = ns::Value(0), const std::string& message = "") {
    // The code is passed as a value and not as a number, so a test can put a string such as "abc"
    // where the server sends a number. With the defaults, code 0 and no message, the reply is an
    // accepted one.
    return ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", code},
                                          {"perrmsg", message},
                                          {"pdata", ns::Value::dictionary({{"activityList", ns::Value::array({ns::Value::dictionary(
                                                                               {{"activityInfo", info}})})}})}})}});
}
ns::Value emptyJourneys() { return reply(ns::Value::dictionary({{"activityList", ns::Value::emptyArray()}})); }
ns::Value journey(const std::string& flightNo) {
    // Id 9 is not used by any storeJourney call in this document, so a trip stored by mistake
    // would be an extra row and not an overwritten one. The row counts below can therefore catch
    // it.
    return ns::Value::dictionary({{"activityId", 9},
                                  {"flightNo", flightNo},
                                  {"deptFlightDate", "2016-05-12"},
                                  {"std", "09:00"},
                                  {"deptCityCode", "PEK"},
                                  {"destCityCode", "SHA"},
                                  {"tktStatus", "OPEN FOR USE"},
                                  {"isVisible", 1}});
}

// A sync the car cannot use, or one without a reply it can read, stores
// nothing and says why: on the screen where it has no trip to show, over the
// trip it shows otherwise.
TEST_F(SdlTest, ASyncThatFailsStoresNothingAndSaysWhy) {
    // Builds a reply with the right shape and nothing in it: each key of a valid trip is kept and
    // its value made null. The reply's code is still 0, so the refusal has to come from looking at
    // the trip itself.
    ns::Value nulls = journey("MU9999");
    for (const auto& key : nulls.asDictionary().keys()) nulls.set(key, ns::Value::null());
    const struct {
        const char* what;
        ns::Value reply;
        std::string message;
    } cases[] = {
        {"refused", journeys(journey("MU9999"), ns::Value(9999), "拒绝"), "拒绝"},
        {"no code", ns::Value::dictionary({{"code", 1}}), myspincar::kServerBusyText},
        {"no data", reply(ns::Value()), myspincar::kServerBusyText},
        {"null leaves", journeys(nulls), myspincar::kServerBusyText},
        {"a malformed code", journeys(journey("MU9999"), ns::Value("abc")), myspincar::kServerBusyText},
    };
    logIn();
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    ASSERT_EQ(unit->screen().mainField1, HSDLProxyManager::kFetchingTripsText);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is handed straight to the sync's success handler, with no call behind it. Even
        // a reply that arrived in good order has to be checked there before anything reaches the
        // table.
        manager->saveFlightSuccess(c.reply);
        flush();
        EXPECT_EQ(unit->screen().mainField1, "获取行程失败");
        EXPECT_EQ(unit->screen().mainField2, c.message);
        // Checked in each round, so that the case which stored a trip is the one named by the
        // trace. An empty table is also what sends the next failure to the screen and not to an
        // alert.
        EXPECT_TRUE(MyJourneyDBHelper().queryAll<ActivityInfo>()->empty());
    }
    for (const auto& e : car_testing::failedEndings()) {
        SCOPED_TRACE(e.what);
        // Asks again in each round, so that endLast, which ends the most recent call 177, has a
        // fresh one to end.
        manager->syncFlight();
        endLast(177, e);
        flush();
        EXPECT_EQ(unit->screen().mainField1, "获取行程失败");
        EXPECT_EQ(unit->screen().mainField2, e.said);
    }
    // With a trip on screen the trip stays, under the alert.
    storeJourney(2, "CA1501", "2016-05-10", "08:00");
    // An accepted sync with no trips still makes the manager read the table again. It finds the
    // CA1501 stored just above and asks for its status; without this line there would be no call
    // 58 for the next line to answer.
    manager->saveFlightSuccess(emptyJourneys());
    answerLast(58, flightReply(flight()));
    flush();
    ASSERT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
    manager->saveFlightSuccess(journeys(journey("MU9999"), ns::Value(9999), "拒绝"));
    flush();
    // The refusal must leave the flight's line alone. Its title and reason go into the two alert
    // lines instead, the same pair of texts that filled mainField1 and mainField2 while there was
    // no trip.
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
    EXPECT_EQ(lastSent("Alert")["alertText1"].stringValue(), "获取行程失败");
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), "拒绝");
    manager->syncFlight();
    // The first ending is one where no reply came and the server said nothing, which is why the
    // no-network text is expected below. Reordering the endings would change that expectation.
    endLast(177, car_testing::failedEndings().front());
    flush();
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), myspincar::kNoNetworkText);
    // One row, the trip stored by the test itself. Neither the refused MU9999 nor the lost call
    // added or removed anything.
    EXPECT_EQ(MyJourneyDBHelper().queryAll<ActivityInfo>()->size(), 1u);
}

// The replies to what the first FULL asked, arriving once the session has
// changed, bring nothing of the old account back: not its flight on the
// screen, its followed flights in the defaults nor its trips in the table.
TEST_F(SdlTest, RepliesAskedUnderAnEarlierSessionAreDropped) {
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a logout", [] { LocalDataManager::logout(); }},
        {"another account's login",
         [] { LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-20000"}, {"userName", "小王"}})); }},
    };
    // Each round logs in, lets the first FULL send its three calls, changes the session and only
    // then answers them. The replies are all valid ones that would be used under the old session,
    // so what keeps them out can only be the change.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        logIn();
        storeJourney(2, "CA1501", "2016-05-10", "08:00");
        // The fixture's head unit exists only after the first round's plugIn(). Later rounds
        // connect the same one again.
        if (unit) reconnect();
        else plugIn();
        unit->sendHMIStatus("FULL");
        flush();
        // All three calls have to be open before the session changes. If one had not been sent,
        // dropping its reply would prove nothing.
        ASSERT_TRUE(lastCall(58) && lastCall(177) && lastCall(70));
        c.change();
        ui::testing::advance(0.1);
        flush();
        // Taken after the session change has settled and before any old reply arrives. Comparing
        // with it later works for both changes, whatever text each leaves on the car.
        const std::string shown = unit->screen().mainField1;
        answerLast(58, flightReply(flight()));
        answerLast(177, journeys(journey("MU9999")));
        answerLast(70, reply(ns::Value::dictionary(
                           {{"result", 1},
                            {"subForSelfList", ns::Value::array({followed("CA1501"), followed("MU5101"), followed("HU7601")})}})));
        flush();
        // Speech follows a flight reply by a second, so the clock is moved past that point.
        // Otherwise a sentence still waiting to be spoken would go unnoticed by the check for
        // Speak.
        ns::Clock::advanceBy(1.0);
        flush();
        EXPECT_EQ(unit->screen().mainField1, shown);
        EXPECT_EQ(unit->screen().graphic, "");
        EXPECT_TRUE(sent("Speak").empty());
        EXPECT_FALSE(
            ns::UserDefaults::standardUserDefaults()->objectForKey(HSDLProxyManager::kSubscribeDataKey).exists());
        EXPECT_EQ(manager->subscribeDataArray().count(), 0u);
        const auto stored = MyJourneyDBHelper().queryAll<ActivityInfo>();
        ASSERT_TRUE(stored);
        // The table may still hold the CA1501 stored by the test, so it is searched for the
        // reply's own flight number and not expected to be empty.
        for (const auto& a : *stored) EXPECT_NE(a->flightNo().stringValue(), "MU9999");
        unplug();
        unit->clearRecord();
        // Without this, lastCall() in the next round could be satisfied by a call left over from
        // this one, and answerLast() would answer a request of the wrong session.
        calls.clear();
    }
}

TEST_F(SdlTest, FlightScreenTexts) {
    struct Case {
        ns::Value changes;
        std::string picture, line2, sentenceStart;
    } cases[] = {
        {ns::Value::dictionary({{"pstatus", "延误"}}), "ford_延误", "日期：05-10 计划 08:00--10:10 登机口 --", "您05月10日"},
        {ns::Value::dictionary({{"pstatus", ns::Value::null()}}), "ford_异常", "日期：05-10 计划 08:00--10:10 登机口 --", "您05月10日"},
        {ns::Value::dictionary({{"pstatus", "暂无"}}), "ford_异常", "日期：05-10 计划 08:00--10:10 登机口 --", "您05月10日"},
        {ns::Value::dictionary({{"ckiCounter", "null"}}), "ford_起飞", "日期：05-10 计划 08:00--10:10 登机口 --", "您05月10日"},
        {ns::Value::dictionary({{"ckiCounter", "T1 C区"}, {"pdate1", "2016-06-24"}}), "ford_起飞",
         "日期：06-24 计划 08:00--10:10 登机口 T1 C区", "您06月24日"},
        // The boarding gate where the reply has one, before the counter.
        {ns::Value::dictionary({{"pgate1", "B12"}, {"ckiCounter", "T1 C区"}}), "ford_起飞",
         "日期：05-10 计划 08:00--10:10 登机口 B12", "您05月10日"},
        {ns::Value::dictionary({{"pgate1", "null"}, {"ckiCounter", "T1 C区"}}), "ford_起飞",
         "日期：05-10 计划 08:00--10:10 登机口 T1 C区", "您05月10日"},
        // A date too short for the day is left out, not cut past its end.
        {ns::Value::dictionary({{"pdate1", "2016"}}), "ford_起飞", "日期： 计划 08:00--10:10 登机口 --", "您月日"},
    };
    // No head unit is connected in this test. The manager is prepared by hand, and the requests it
    // builds are read from imageShow() and speaker() before any sending.
    manager->initZel();
    for (const auto& c : cases) {
        // Each case changes a field or two of the usual flight. The picture is ford_ and the
        // status, with ford_异常 for a null status or 暂无. The gate is pgate1, else ckiCounter, else
        // two dashes, and the text "null" counts as no value: pgate1 "null" with counter T1 C区
        // gives 登机口 T1 C区. The day is cut from pdate1, so 2016-06-24 reads 06-24 on the line and
        // 06月24日 in the sentence.
        manager->searchByCodeSuccess(flightReply(flight(c.changes)));
        SCOPED_TRACE(c.picture + " " + c.line2);
        EXPECT_EQ(manager->statusString(), c.picture);
        ASSERT_TRUE(manager->imageShow());
        EXPECT_EQ((*manager->imageShow())["mainField2"].stringValue(), c.line2);
        ASSERT_TRUE(manager->speaker());
        // A search backwards from position 0 can match only at the very start, so a result of 0
        // means the sentence begins with the expected words.
        EXPECT_EQ((*manager->speaker())["ttsChunks"][0]["text"].stringValue().rfind(c.sentenceStart, 0), 0u);
    }
    // Without the previous leg's text the button goes; an empty list, another
    // ptype or an error change nothing.
    manager->searchByCodeSuccess(flightReply(flight(ns::Value::dictionary({{"preflightstatus", ""}}))));
    EXPECT_EQ(texts((*manager->imageShow())["softButtons"]), (std::vector<std::string>{"刷新", "我的行程", "我的订阅"}));
    const auto kept = *manager->imageShow();
    manager->searchByCodeSuccess(flightReply(ns::Value()));
    manager->searchByCodeSuccess(flightReply(flight(ns::Value::dictionary({{"pflycode", "X"}})), "2"));
    manager->searchByCodeSuccess(reply(ns::Value(), 1001));
    // The whole set of parameters is compared after all three replies, so a single field altered
    // by any of them fails the test.
    EXPECT_EQ(manager->imageShow()->parameters, kept.parameters);
}

// Line 2 holds the plan; line 3 the times that are actual, else estimated, and nothing without them.
TEST_F(SdlTest, TheThirdLineNamesActualElseEstimatedTimes) {
    const struct {
        ns::Value changes;
        const char* line3;
    } cases[] = {
        {ns::Value::dictionary({{"prealtime1", "08:07"}}), "实际起飞 08:07 , 预计到达 10:12"},
        {ns::Value::dictionary({{"pstatus", "到达"}, {"prealtime1", "08:07"}, {"prealtime2", "10:02"}}),
         "实际起飞 08:07 , 实际到达 10:02"},
        {ns::Value::dictionary({{"pta", ""}}), "预计起飞 08:05"},
        {ns::Value::dictionary({{"pstatus", "计划"}, {"ptd", ""}, {"pta", ""}}), ""},
    };
    manager->initZel();
    // Departure and arrival are decided separately. With prealtime1 at 08:07 and no prealtime2,
    // the line reads 实际起飞 08:07 and then 预计到达 10:12. A half with neither time disappears together
    // with the separator, so an empty pta leaves 预计起飞 08:05 alone, and with both halves gone the
    // line is an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line3);
        manager->searchByCodeSuccess(flightReply(flight(c.changes)));
        ASSERT_TRUE(manager->imageShow());
        // Sent even when empty: the head unit keeps a field a Show leaves out.
        ASSERT_TRUE((*manager->imageShow())["mainField3"].isString());
        EXPECT_EQ((*manager->imageShow())["mainField3"].stringValue(), c.line3);
    }
}

// A trip whose status is refused or lost still shows as the phone holds it:
// the car never says there is no trip while one is stored.
TEST_F(SdlTest, ATripWithoutItsStatusShowsItsOwnLines) {
    logIn();
    auto trip = ActivityInfo::createWithData(ns::Value::dictionary({{"activityId", 2},
                                                                    {"flightNo", "CA1501"},
                                                                    {"deptFlightDate", "2016-05-10"},
                                                                    {"std", "08:00"},
                                                                    {"sta", "10:10"},
                                                                    {"deptCityCode", "PEK"},
                                                                    {"destCityCode", "SHA"},
                                                                    {"deptCityName", "北京"},
                                                                    {"deptTerminal", "T3"},
                                                                    {"destTerminal", "T2"},
                                                                    {"tktStatus", "OPEN FOR USE"},
                                                                    {"isVisible", 1}}));
    ASSERT_TRUE(MyJourneyDBHelper().insert(*trip));
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    answerLast(58, flightReply(flight()));
    flush();
    // The picture must really be on the car at this point, or finding it gone after the refusal
    // below would mean nothing.
    ASSERT_EQ(unit->screen().graphic, "ford_起飞");

    ASSERT_TRUE(unit->pressSoftButton("刷新"));
    flush();
    answerLast(58, reply(ns::Value(), 1001));
    flush();
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");  // the city's name by its code where the row has none
    // Made from the stored row, the line stops after the times. The part 登机口 is written only from
    // a status reply, where it appears even without a gate, as two dashes.
    EXPECT_EQ(unit->screen().mainField2, "日期：05-10 计划 08:00--10:10");
    EXPECT_EQ(unit->screen().mainField3, "暂无");  // the refusal's message
    // Picture and 前序航班 button both came from the earlier status reply. Once a refresh fails they
    // have to go, or the car would show old status next to the reason why there is none.
    EXPECT_EQ(unit->screen().graphic, "");
    EXPECT_EQ(texts(unit->screen().softButtons), (std::vector<std::string>{"刷新", "我的行程", "我的订阅"}));

    // A gateway's error has no code and no message of the server's.
    ASSERT_TRUE(unit->pressSoftButton("刷新"));
    flush();
    answerLast(58, ns::Value::dictionary({{"code", 1}}));
    flush();
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
    EXPECT_EQ(unit->screen().mainField3, myspincar::kServerBusyText);

    // No reply it can read: the same lines, with why.
    for (const auto& e : car_testing::failedEndings()) {
        SCOPED_TRACE(e.what);
        // The press sends a new call 58 only because the previous round's call has ended. A failed
        // ending must therefore free the refresh just as a good reply does, or the second round
        // would find nothing new to end.
        ASSERT_TRUE(unit->pressSoftButton("刷新"));
        flush();
        endLast(58, e);
        flush();
        EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
        EXPECT_EQ(unit->screen().mainField3, e.said);
    }
}

// After the logout nothing of the account stays on the car: not the flight
// on screen, its picture or previous leg, nor the followed flights.
TEST_F(SdlTest, ALogoutPutsTheLoginTextOnTheCarAndForgetsTheFollowedFlights) {
    logIn();
    storeJourney(2, "CA1501", "2016-05-10", "08:00");
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    answerLast(58, flightReply(flight()));
    answerLast(70, reply(ns::Value::dictionary(
                       {{"result", 1}, {"subForSelfList", ns::Value::array({followed("CA1501"), followed("MU5101")})}})));
    flush();
    ASSERT_EQ(unit->screen().mainField3, "预计起飞 08:05 , 预计到达 10:12");
    // There must be a flight on the screen and a choice set on the head unit before the logout, so
    // that the empty values expected below show a removal.
    ASSERT_FALSE(unit->choiceSets().empty());

    LocalDataManager::logout();
    // The logout alone changes the car; no button is pressed and no level is sent. The flush only
    // lets the requests it sets off reach the head unit.
    flush();
    EXPECT_EQ(unit->screen().mainField1, "未登录，请先在手机端登录云翼行记");
    EXPECT_EQ(unit->screen().mainField2, "");
    EXPECT_EQ(unit->screen().mainField3, "");
    EXPECT_EQ(unit->screen().graphic, "");
    EXPECT_EQ(texts(unit->screen().softButtons), (std::vector<std::string>{"刷新", "我的行程", "我的订阅"}));
    // This asks the head unit and not the manager: the set has to be deleted over there as well,
    // since the driver could otherwise still be offered the old account's flights.
    EXPECT_TRUE(unit->choiceSets().empty());
    EXPECT_EQ(manager->subscribeDataArray().count(), 0u);
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(HSDLProxyManager::kSubscribeDataKey).exists());

    const std::size_t interactions = sent("PerformInteraction").size();
    ASSERT_TRUE(unit->pressSoftButton("我的订阅"));
    flush();
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), "您暂无订阅航班");
    EXPECT_EQ(sent("PerformInteraction").size(), interactions);
}

TEST_F(SdlTest, TripsAreSortedByDateThenTimeAndOnlyUsableOnes) {
    logIn();
    storeJourney(1, "CA1502", "2016-05-12", "07:00");
    storeJourney(2, "CA1521", "2016-05-11", "10:30");
    storeJourney(3, "CA1519", "2016-05-11", "09:05");
    storeJourney(4, "OPEN123", "2016-05-10", "09:05");
    storeJourney(5, "CA1858", "2016-05-10", "09:05", "REFUNDED");
    // Checked in is still to fly.
    storeJourney(6, "HU7601", "2016-05-11", "14:20", "CHECKED IN");
    // Called without a head unit, since filling the list and asking for the first trip need none.
    // OPEN123 and the refunded CA1858 drop out. On 05-11 the times order 09:05, 10:30, 14:20, and
    // CA1502 comes last although its 07:00 is the earliest hour, because the date is compared
    // first.
    manager->showTrip();
    std::vector<std::string> order;
    for (const auto& a : manager->myTripsDataArray()) order.push_back(a->flightNo().stringValue());
    EXPECT_EQ(order, (std::vector<std::string>{"CA1519", "CA1521", "HU7601", "CA1502"}));
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "CA1519");
}

TEST_F(SdlTest, PickListsAreMadeAfreshChosenCancelledAndRefreshed) {
    logIn();
    ns::Value list = ns::Value::emptyArray();
    for (int i = 0; i < 12; ++i) list.append(followed("MU51" + std::to_string(10 + i)));
    // The list is put in the defaults before the connection, so the set made at the first FULL
    // comes from what was stored earlier; call 70 is not answered in this test.
    ns::UserDefaults::standardUserDefaults()->setObject(list, HSDLProxyManager::kSubscribeDataKey);
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    // Until the sync has answered, the screen would still say that trips are being fetched. The
    // empty reply is what turns it into 您暂无未来行程.
    answerLast(177, emptyJourneys());
    flush();
    EXPECT_EQ(unit->screen().mainField1, "您暂无未来行程");
    const ns::Value set = lastSent("CreateInteractionChoiceSet");
    EXPECT_EQ(set["interactionChoiceSetID"].intValue(), 202);
    // Twelve flights are stored, MU5110 to MU5121, and the set takes the first ten. Choice ids
    // count up from 600, so MU5110 is 600 and MU5119 is 609.
    ASSERT_EQ(set["choiceSet"].count(), 10u);
    EXPECT_EQ(set["choiceSet"][0]["choiceID"].intValue(), 600);
    EXPECT_EQ(set["choiceSet"][9]["choiceID"].intValue(), 609);
    EXPECT_EQ(set["choiceSet"][0]["menuName"].stringValue(), "2016-05-10 MU5110 北京-上海");

    ASSERT_TRUE(unit->pressSoftButton("我的订阅"));
    flush();
    EXPECT_EQ(sent("DeleteInteractionChoiceSet").size(), 1u);
    // The press replaces set 202 under the same id, so the delete has to reach the head unit
    // before the new create. A create for an id still in use would be refused and would show here
    // as something other than SUCCESS.
    for (const auto& r : resultsOf("CreateInteractionChoiceSet")) EXPECT_EQ(r, "SUCCESS");
    ASSERT_TRUE(unit->interaction());
    EXPECT_EQ(unit->interaction()->initialText, "我的订阅");
    ASSERT_TRUE(unit->choose("MU5112"));
    flush();
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "MU5112");
    answerLast(58, flightReply(flight(ns::Value::dictionary({{"pflycode", "MU5112"}}))));
    // A followed flight is spoken of as 您订阅的, while the traveller's own trip in the first FULL
    // test has 乘坐的. The manager has to remember which list the flight was chosen from.
    EXPECT_EQ((*manager->speaker())["ttsChunks"][0]["text"].stringValue(),
              "您订阅的05月10日从北京T3到上海T2的MU5112次航班，当前状态是起飞");

    // No choice: the flight on screen stays, and 刷新 still asks for it.
    ASSERT_TRUE(unit->pressSoftButton("我的订阅"));
    flush();
    ASSERT_TRUE(unit->cancelInteraction());
    flush();
    EXPECT_EQ(manager->statusIndex(), 2);
    const auto before = count(58);
    ASSERT_TRUE(unit->pressSoftButton("刷新"));
    flush();
    EXPECT_EQ(count(58), before + 1);
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "MU5112");

    // No trip: the reminder, and no list to pick from.
    ASSERT_TRUE(unit->pressSoftButton("我的行程"));
    flush();
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), "您暂无未来行程");
    // The list of trips is set 201 and the followed flights are 202. Interactions with 202 were
    // opened earlier in this test, so each is checked for its id and the record is not expected to
    // be empty.
    for (const auto& p : sent("PerformInteraction"))
        EXPECT_NE(p.parameters["interactionChoiceSetIDList"][0].intValue(), 201);
}

TEST_F(SdlTest, PressesOfRefreshWhileTheFlightIsAskedForAddNoCall) {
    logIn();
    storeJourney(2, "CA1501", "2016-05-10", "08:00");
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    ASSERT_TRUE(lastCall(58));
    answerLast(58, flightReply(flight(ns::Value::dictionary({{"pflycode", "CA1501"}}))));
    flush();
    // The second round is the one that shows the guard being lifted: the reply at the end of the
    // first must allow the next press to ask again.
    for (int round = 1; round <= 2; ++round) {
        const auto before = count(58);
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(unit->pressSoftButton("刷新"));
        flush();
        EXPECT_EQ(count(58), before + 1);  // one call in flight, the other presses add none
        answerLast(58, flightReply(flight(ns::Value::dictionary({{"pflycode", "CA1501"}}))));
        flush();
    }
}

// A peer that takes the accessory and never says who it is is dropped, and
// the real head unit plugs in after it.
TEST_F(SdlTest, ASilentPeerLosesTheAccessoryAndTheHeadUnitComesIn) {
    logIn();
    manager->startProxy();
    ASSERT_TRUE(ns::Clock::runUntil([&] { return manager->proxy() && manager->proxy()->isListening(); }, 5));
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string name = sdl::accessorySocketName();
    // The name goes in from the second byte. The first stays zero from the initialisation, which
    // makes this an abstract socket address on Linux, with no file behind it. The length passed to
    // connect counts that zero byte and the name exactly; a longer length would be a different
    // address.
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&a),
                        socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    // Once the silent peer is accepted the proxy stops listening, so no other head unit could
    // connect during this time. The next wait sees it listening again.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return manager->proxy() && !manager->proxy()->isListening(); }, 5));
    // The deadline passes (on the program's clock): the slot is free again.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return manager->proxy() && manager->proxy()->isListening(); }, 10));
    char byte = 0;
    // A result of 0 means the other side closed the connection. The socket is a blocking one, so
    // this read is made only after the proxy is listening again; on a connection left open it
    // would wait without end.
    EXPECT_EQ(::recv(silent, &byte, 1, 0), 0);  // dropped
    ::close(silent);
    plugIn();
    EXPECT_FALSE(unit->requests("RegisterAppInterface").empty());
}

TEST_F(SdlTest, NoFollowedFlightRaisesTheReminder) {
    logIn();
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    ASSERT_TRUE(unit->pressSoftButton("我的订阅"));
    flush();
    EXPECT_EQ(lastSent("Alert")["alertText1"].stringValue(), "温馨提醒");
    EXPECT_EQ(lastSent("Alert")["alertText2"].stringValue(), "您暂无订阅航班");
    // The reminder takes the place of the pick list, so no interaction with an empty choice is
    // opened on the head unit.
    EXPECT_TRUE(sent("PerformInteraction").empty());
    EXPECT_EQ(manager->type(), 1);
}

TEST_F(SdlTest, FollowedFlightReplyIsStoredAndOffered) {
    plugIn();
    unit->sendHMIStatus("FULL");
    flush();
    answerLast(70, reply(ns::Value::dictionary(
                       {{"result", 1}, {"subForSelfList", ns::Value::array({followed("CA1501"), followed("MU5101")})}})));
    flush();
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey(HSDLProxyManager::kSubscribeDataKey).count(), 2u);
    EXPECT_EQ(lastSent("CreateInteractionChoiceSet")["choiceSet"].count(), 2u);
    // A refused list, or one without the server's code, changes nothing.
    const ns::Value three = ns::Value::array({followed("CA1501"), followed("MU5101"), followed("HU7601")});
    // The second reply says result 1 but lacks the server's code, and it carries three flights. If
    // it were accepted the count would go from 2 to 3, which a list of two could not reveal.
    for (const ns::Value& refused :
         {reply(ns::Value::dictionary({{"result", 0}})),
          ns::Value::dictionary({{"presp", ns::Value::dictionary({{"pdata", ns::Value::dictionary(
                                                                     {{"result", 1}, {"subForSelfList", three}})}})}}),
          ns::Value::dictionary({{"code", 1}})}) {
        answerLast(70, refused);
        EXPECT_EQ(manager->subscribeDataArray().count(), 2u) << refused.description();
    }
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey(HSDLProxyManager::kSubscribeDataKey).count(), 2u);
    // A list that could not be had leaves the stored one; the trip sync,
    // asked with it, tells the car why, so its alert is the only one.
    const auto alerts = sent("Alert").size();
    for (const auto& e : car_testing::failedEndings()) {
        SCOPED_TRACE(e.what);
        endLast(70, e);
        flush();
        EXPECT_EQ(manager->subscribeDataArray().count(), 2u);
    }
    EXPECT_EQ(sent("Alert").size(), alerts);
}

TEST_F(SdlTest, LevelsRunTheStepsOncePerConnectionAndDriveTheLock) {
    logIn();
    plugIn();
    // The three levels are sent without a flush between them, so the steps have to be marked as
    // done when the first FULL is handled. If they waited for a reply, the second FULL would start
    // them again and call 177 would be counted twice.
    for (const char* level : {"FULL", "LIMITED", "FULL"}) unit->sendHMIStatus(level);
    flush();
    EXPECT_EQ(count(177), 1);
    EXPECT_TRUE(manager->isLocked());
    unit->sendHMIStatus("NONE");
    flush();
    EXPECT_FALSE(manager->isLocked());
    EXPECT_FALSE(manager->lockVC());

    // A closed connection while locked: unlocked, a new proxy waits.
    unit->sendHMIStatus("FULL");
    flush();
    // Locks directly, so the phone is locked when the connection closes, whatever the second FULL
    // did.
    manager->lockUserInterface();
    EXPECT_TRUE(manager->isLocked());
    const auto oldProxy = manager->proxy();
    unplug();
    EXPECT_FALSE(manager->isLocked());
    EXPECT_NE(manager->proxy(), oldProxy);
    // The mark is set again with the new proxy, which lets the next connection run its first FULL
    // steps: the count of call 177 goes from 1 to 2 below.
    EXPECT_TRUE(manager->firstHmiFull());
    reconnect();
    unit->sendHMIStatus("FULL");
    flush();
    EXPECT_EQ(count(177), 2);
    ASSERT_TRUE(manager->isLocked());

    // The phone's unlock answers touch-down, not the release.
    auto button = manager->lockVC()->button();
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(manager->isLocked());
    button->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_FALSE(manager->isLocked());
    // One event for two touches: the release neither unlocked the phone nor was counted.
    EXPECT_EQ(UsageStatistics::eventCount("HomeViewcontroller_3"), 1u);
}

TEST_F(SdlTest, CommandsActOnlyWhenThisConnectionAddedThem) {
    plugIn();
    // The head unit sends command 1 before the app has added it on this connection, and nothing
    // may happen on the car or the phone. The same id works once hsdl_addCommands() has run.
    unit->sendCommand(1);
    flush();
    EXPECT_TRUE(sent("Show").empty());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    manager->hsdl_addCommands();
    flush();
    unit->sendCommand(1);
    flush();
    EXPECT_EQ(lastSent("Show")["mainField1"].stringValue(), "Test Command");
    EXPECT_EQ(lastSent("Speak")["ttsChunks"][0]["text"].stringValue(), "Test Command");
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"1"}));
}

TEST_F(SdlTest, TheLockScreenLayout) {
    struct Case {
        double w, h, buttonY, logoY;
    } cases[] = {{320, 568, 472, 231.6}, {375, 667, 571, 271.2}};
    for (const auto& c : cases) {
        // Both sizes are overridden before the controller is created and its view asked for, so
        // the layout is worked out for this case's screen and not for the previous one.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(c.w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(c.h));
        auto lock = LockViewController::createWithButton();
        lock->view();
        EXPECT_NEAR(lock->button()->frame().midX(), c.w / 2, 0.01);
        // The expected centres follow the screen's height. The button is 96 points above the
        // bottom edge, 568 - 96 = 472 and 667 - 96 = 571. The logo is at 0.4 of the height plus
        // 4.4, which gives 231.6 and 271.2.
        EXPECT_NEAR(lock->button()->frame().midY(), c.buttonY, 0.01);
        // The logo then the button, over the strip every screen has.
        const auto views = lock->view()->subviews();
        // Stops the test if there are fewer than two views; the index below subtracts 2 from an
        // unsigned size and would wrap to a huge number.
        ASSERT_GE(views.size(), 2u);
        const auto& logo = views[views.size() - 2];
        EXPECT_NEAR(logo->frame().midX(), c.w / 2, 0.01);
        EXPECT_NEAR(logo->frame().midY(), c.logoY, 0.01);
        EXPECT_EQ(views.back(), lock->button());
    }
}

}  // namespace sdl_manager_test
