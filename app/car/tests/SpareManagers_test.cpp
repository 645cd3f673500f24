// The proxy wrapper and the two spare managers on it, against the simulated
// head unit: ids, states, the file tables, the maker, the accessory filter,
// and the managers' differences.

#include "SdlTestSupport.h"

#include "app/car/DOUSDLManager.h"
#include "app/car/FordSDLManager.h"
#include "app/car/ZFProxyManager.h"
#include "ea/AccessoryManager.h"
#include "ns/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Application.h"

namespace sdl_spare_test {

using namespace sdl_testing;

// For wrappers that a test makes itself. plugIn and flush of the base go through the manager's
// proxy, so this class has its own pair that takes the wrapper. Helpers that read just the unit,
// such as names and sent, work unchanged.
class WrapperTest : public SdlTest {
protected:
    // Without graphics no icon is set and none is uploaded at registration, so a test that counts
    // PutFile requests starts from zero.
    std::shared_ptr<ZFProxyManager> wrapper(bool graphics = true) {
        auto app = ZFAppearance::create();
        app->setName(std::string("云翼行记"));
        app->setLang(std::string("ZH-CN"));
        if (graphics) app->setIcon(ui::Image::imageNamed("zel_ford"));
        return ZFProxyManager::createWithAPP(app);
    }
    void plugInto(const std::shared_ptr<ZFProxyManager>& w, HeadUnitOptions o = {}) {
        // The proxy has to be started before the unit connects to it.
        w->startProxy();
        unit = HeadUnit::createWithOptions(o);
        std::string error;
        ASSERT_TRUE(unit->connect(&error)) << error;
        ASSERT_TRUE(ns::Clock::runUntil([&] { return unit->isRegistered(); }, 5));
        settle(w);
    }
    void settle(const std::shared_ptr<ZFProxyManager>& w) {
        ASSERT_TRUE(w->proxy());
        ASSERT_TRUE(sdl::testing::settleLink(*w->proxy(), *unit));
    }
};

// The counter is shared by the wrappers: a takes 1000, b takes 1001, and a goes on with 1002. The
// exact numbers hold because nothing earlier in the test takes an id.
TEST_F(WrapperTest, IdsStartAt1000AcrossWrappersAndEveryStateIsPosted) {
    auto a = wrapper(), b = wrapper();
    EXPECT_EQ(a->autoIncCorrIDNum().intValue(), 1000);
    EXPECT_EQ(b->autoIncCorrIDNum().intValue(), 1001);
    EXPECT_EQ(a->autoIncCorrIDNum().intValue(), 1002);

    // Observing starts before the connection so that the first change is counted. The null sender
    // means that posts from either wrapper would count.
    int posts = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ZFProxyManager::kStateChangedNotification, nullptr, [&](const ns::Notification&) { ++posts; });
    EXPECT_EQ(a->state(), 0u);
    plugInto(a);
    EXPECT_EQ(a->state(), 2u);
    EXPECT_EQ(posts, 2);  // 1 built, 2 opened
    // The last two requests come from the icon: its bytes are uploaded first, then the stored file
    // is named as the app's icon.
    EXPECT_EQ(names(), (std::vector<std::string>{"RegisterAppInterface", "SetDisplayLayout", "PutFile", "SetAppIcon"}));
    EXPECT_EQ(unit->registration()["languageDesired"].stringValue(), "ZH-CN");
    // wrapper() sets no spoken name, and the registration leaves the key out rather than sending
    // it empty.
    EXPECT_FALSE(unit->registration()["ttsName"].exists());
    EXPECT_EQ(unit->appIcon(), "icon");
    EXPECT_EQ(a->resolutionSize().width, 800);
    EXPECT_EQ(a->manufacturer(), 1u);
    a->stopProxy();
    EXPECT_EQ(a->state(), 0u);
    EXPECT_EQ(posts, 3);
    a->setState(0);
    EXPECT_EQ(posts, 4);  // also when unchanged
    // The block holds posts by reference, so it has to be removed before the test returns.
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

// Follows one correlation id from upload to acceptance, then a refused and an accepted image. The
// wrapper has no icon, so the PutFile counts below belong to this test's own uploads.
TEST_F(WrapperTest, PutFileTables) {
    auto w = wrapper(false);
    plugInto(w);
    const ns::Data bytes{0x89, 'P', 'N', 'G'};
    std::vector<std::string> calledWith;
    // Makes a completion block that logs its tag, the outcome and the result code, with a dash
    // where no response was passed, as in "refused failed -". The tag is captured by value because
    // the block runs after this lambda has returned.
    const auto block = [&](const char* tag) {
        return [&calledWith, tag](bool ok, const std::optional<sdl::RPCMessage>& r) {
            calledWith.push_back(std::string(tag) + (ok ? " ok " : " failed ") + (r ? r->resultCode() : "-"));
        };
    };
    // A second upload with the id of one in flight sends nothing; only its block is called.
    w->putFileWithFileName("a", bytes, ns::Value("GRAPHIC_PNG"), ns::Value(false), ns::Value(5001), block("first"));
    w->putFileWithFileName("a", bytes, ns::Value("GRAPHIC_PNG"), ns::Value(false), ns::Value(5001), block("second"));
    settle(w);
    EXPECT_EQ(sent("PutFile").size(), 1u);
    // One request and one response, yet two blocks: the later block took the earlier one's place
    // under id 5001.
    EXPECT_EQ(calledWith, (std::vector<std::string>{"second ok SUCCESS"}));
    EXPECT_TRUE(w->hasCachedForCorrelationID(ns::Value(5001)));
    // An accepted id answers on the spot.
    w->putFileWithFileName("a", bytes, ns::Value(), ns::Value(false), ns::Value(5001), block("again"));
    // Checked before settling, since the block has to have run inside the call itself. The settle
    // after it gives a stray second upload time to show up.
    EXPECT_EQ(calledWith.back(), "again ok SUCCESS");
    settle(w);
    EXPECT_EQ(sent("PutFile").size(), 1u);
    // A refused upload: false without a response, not remembered.
    unit->mutableOptions().putFileResult = "REJECTED";
    w->putImage(ui::Image::imageNamed("ZF_Like"), "ZF_Like", ns::Value(5002), block("refused"));
    settle(w);
    EXPECT_EQ(calledWith.back(), "refused failed -");
    // A refused name and one that was not uploaded at all look the same to the caller.
    EXPECT_FALSE(w->SDLImageNamed("ZF_Like"));
    EXPECT_FALSE(w->SDLImageNamed("never"));
    unit->mutableOptions().putFileResult = "SUCCESS";
    w->putImage(ui::Image::imageNamed("ZF_Collect"), "ZF_Collect", ns::Value(5003), block("image"));
    settle(w);
    EXPECT_EQ(w->SDLImageNamed("ZF_Collect")["value"].stringValue(), "ZF_Collect");
    // putImage sends its picture as a JPEG, whereas the type function on the next line goes by the
    // bytes it is given.
    EXPECT_EQ(sent("PutFile").back().parameters["fileType"].stringValue(), "GRAPHIC_JPEG");
    EXPECT_EQ(ZFProxyManager::_typeForImageData(bytes).stringValue(), "GRAPHIC_PNG");
    EXPECT_FALSE(ZFProxyManager::_typeForImageData(ns::Data{'G'}));
    // stopProxy drops the tables.
    w->stopProxy();
    EXPECT_FALSE(w->hasCachedForCorrelationID(ns::Value(5001)));
}

// No head unit is needed here: a hand-made registration response is passed straight to the
// wrapper.
TEST_F(WrapperTest, MakerCodesAndTheMediaClock) {
    auto w = wrapper();
    // The match is by exact case: "Ford" gives 1, but "ford" falls to 4 along with other unknown
    // makes. 0 is kept for a response that names no make.
    const std::pair<ns::Value, unsigned long> makes[] = {
        {ns::Value(), 0}, {ns::Value("Ford"), 1}, {ns::Value("Pateo"), 2}, {ns::Value("HAVAL"), 3},
        {ns::Value("ford"), 4}, {ns::Value("Geely"), 4}};
    for (const auto& [make, code] : makes) {
        sdl::RPCMessage r;
        // For the empty entry vehicleType is left out altogether, not sent with an empty make.
        if (make.exists()) r.set("vehicleType", ns::Value::dictionary({{"make", make}}));
        w->resetSDLManufacturer(r);
        EXPECT_EQ(w->manufacturer(), code) << make.description();
    }
    // 3725.9 seconds are 3600 + 120 + 5.9, so 1 hour, 2 minutes and 5 seconds; the fraction is cut
    // off, not rounded.
    EXPECT_EQ(ZFProxyManager::_timeIntervalToStartTime(3725.9),
              ns::Value::dictionary({{"hours", 1}, {"minutes", 2}, {"seconds", 5}}));
}

// Two rules in one test: messages of a foreign session are ignored, and with this accessory
// plugged in a start from the background is refused.
TEST_F(WrapperTest, TheDelphiAccessoryInTheBackgroundStartsNothingAndOtherSessionsAreDropped) {
    auto w = wrapper(false);
    HeadUnitOptions delphi;
    // The accessory is recognised by this manufacturer name, so the spelling matters.
    delphi.manufacturer = "Delphi E&S";
    plugInto(w, delphi);
    EXPECT_TRUE(ZFProxyManager::isHavalValidAccessoryConnected());
    EXPECT_EQ(w->proxy()->sessionID(), 1);  // taken from the first message
    int fulls = 0;
    w->setSDLConnectedSuccessHandler([&] { ++fulls; });
    unit->sendHMIStatus("FULL");
    // The last argument is the session, 7 here, while the wrapper's own is 1. Three FULLs are sent
    // and two may count.
    unit->sendNotification("OnHMIStatus", ns::Value::dictionary({{"hmiLevel", "FULL"}}), 7);
    unit->sendHMIStatus("FULL");
    settle(w);
    EXPECT_EQ(fulls, 2);  // every FULL of its own session, none of another

    auto other = wrapper(false);
    // The first wrapper's unit stays plugged in; the check on the other wrapper depends on that
    // accessory being present.
    ui::Application::sharedApplication()->enterBackground();
    other->startProxy();
    EXPECT_EQ(other->state(), 0u);
    EXPECT_FALSE(other->proxy());
}

// Registers one handler of each kind, sets each off from the head unit, and mixes in ids that
// belong to nobody. The final list proves both that the right handlers ran and that no other did.
TEST_F(WrapperTest, HandlersRunForTheirIdsOnly) {
    auto w = wrapper(false);
    plugInto(w);
    std::vector<std::string> ran;
    auto button = w->zf_buildSDLSoftButtonText(std::string("刷新"), ns::Value(), w->autoIncCorrIDNum(),
                                               [&] { ran.push_back("button"); });
    EXPECT_EQ(button["type"].stringValue(), "TEXT");
    w->addCommandWithMenuName("Skip", ns::Value::array({"Skip"}), ns::Value(3001), [&] { ran.push_back("command"); });
    w->addSubscribeButtonWithName("OK", w->autoIncCorrIDNum(), [&] { ran.push_back("OK"); });
    // The handler is given the position in this array, not the choice's id: 4002 is the second
    // entry, so it is told 1.
    const ns::Value choices = ns::Value::array({w->choiceWithName("甲", ns::Value(4001)), w->choiceWithName("乙", ns::Value(4002))});
    w->addChoiceSetsWithID(ns::Value(100), choices, w->autoIncCorrIDNum(),
                           [&](const ns::Value& i) { ran.push_back("choice " + i.stringValue()); });
    w->showPerformInteractionWithInitialPrompt("", "我的订阅", ns::Value(100));
    settle(w);
    unit->pressSoftButtonID(button["softButtonID"].longLongValue());
    // Button ids here come from the counter that starts at 1000, so 99 belongs to no button.
    unit->pressSoftButtonID(99);
    unit->sendCommand(3001);
    unit->pressButton("OK");
    unit->chooseID(4002);
    settle(w);
    // Shown a second time so that the unknown choice answers an interaction of its own.
    w->showPerformInteractionWithInitialPrompt("", "我的订阅", ns::Value(100));
    settle(w);
    unit->chooseID(9999);  // in no table
    settle(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"button", "command", "OK", "choice 1"}));
}

// A Show and a Speak are handed over first and held back; sendImage is what lets them go, the Show
// when the upload has been answered and the speech three seconds after.
TEST_F(WrapperTest, TheStatusPictureReleasesTheKeptShowAndTheSpeechThreeSecondsLater) {
    auto w = wrapper(false);
    plugInto(w);
    w->setMessageWithField1("一", "二", "三", ns::Value(), ns::Value(), ns::Value::emptyArray());
    w->setSpeaker(sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks("话")}}), w->nextId()));
    // The refusal makes the point: the text has to reach the screen even if its picture does not.
    unit->mutableOptions().putFileResult = "REJECTED";
    w->sendImage("ford_延误");
    settle(w);
    EXPECT_EQ(unit->screen().mainField3, "三");  // also after a refused upload
    // Nothing has been spoken while the clock stands still; the three seconds pass only through
    // advanceBy.
    EXPECT_TRUE(sent("Speak").empty());
    ns::Clock::advanceBy(3.0);
    settle(w);
    EXPECT_EQ(unit->speech(), "话");
}

// For the whole managers, which own a wrapper and reach it through proxyManager. connect is a
// template because the two manager classes are used through the same few methods.
class FordTest : public WrapperTest {
protected:
    template <class M>
    void connect(const std::shared_ptr<M>& m) {
        m->startProxy();
        // Each connect makes a fresh unit, so names, sent and screen then tell of the new
        // connection only.
        unit = HeadUnit::createWithOptions({});
        std::string error;
        ASSERT_TRUE(unit->connect(&error)) << error;
        ASSERT_TRUE(ns::Clock::runUntil([&] { return unit->isRegistered(); }, 5));
        settle(m->proxyManager());
    }
};

TEST_F(FordTest, EveryFullLocksOnceUnlockedAndTheFollowedSetsCountUp) {
    // The login comes before the first sharedManager call, because making the manager sends the
    // trip sync at once.
    logIn();
    auto m = FordSDLManager::sharedManager();
    EXPECT_EQ(count(176), 1);  // made: the trip sync at once
    EXPECT_EQ(lastCall(176)->params["hisTravelNeedFlag"].stringValue(), "0");
    connect(m);
    unit->sendHMIStatus("FULL");
    settle(m->proxyManager());
    EXPECT_TRUE(m->isLocked());
    EXPECT_EQ(lastSent("CreateInteractionChoiceSet")["interactionChoiceSetID"].intValue(), 100);
    // Touching the lock screen's button is the driver's unlock. It takes the proxy down too, which
    // is why the unit has to be connected anew below.
    m->lockVC()->button()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_FALSE(m->isLocked());
    // The unlock drops and restarts the proxy: the head unit comes again.
    unit->disconnect();
    connect(m);
    unit->sendHMIStatus("FULL");
    settle(m->proxyManager());
    EXPECT_TRUE(m->isLocked());

    // The teardown told nobody of the disconnection: the once-steps are not
    // run again and this head unit was shown nothing, but the buttons answer.
    const long long followed = m->attentionButton()["softButtonID"].longLongValue();
    // The button id was handed out before the restart and still finds its handler on the new
    // connection.
    unit->pressSoftButtonID(followed);
    settle(m->proxyManager());
    EXPECT_EQ(lastSent("PerformInteraction")["interactionChoiceSetIDList"][0].intValue(), 100);
    // Closes the open list so that the second press can show its own, now with choice set 101 in
    // place of 100.
    unit->cancelInteraction();
    unit->pressSoftButtonID(followed);
    settle(m->proxyManager());
    EXPECT_EQ(lastSent("PerformInteraction")["interactionChoiceSetIDList"][0].intValue(), 101);
    // No heartbeat: the registration handler is kept, never run.
    EXPECT_FALSE(m->poHeartBeatTimer());
    EXPECT_TRUE(m->proxyManager()->SDLRegisterAppInterfaceHandler());
}

// Stops and reconnects before the first FULL, so the once-steps run on the second connection.
TEST_F(FordTest, ButtonsStillWorkOnANewWrapper) {
    logIn();
    store(1, car_testing::trip("CA1501"));
    auto m = FordSDLManager::sharedManager();
    connect(m);
    // The order counts: the manager stops first, then the old unit goes, and connect starts the
    // proxy again.
    m->stopProxy();
    unit->disconnect();
    connect(m);
    unit->sendHMIStatus("FULL");
    settle(m->proxyManager());
    // Taken after the trip's own request has gone out, so the difference below is the button press
    // alone.
    const auto before = count(58);
    // The trip's Show waits for its reply; the kept button answers at once.
    unit->pressSoftButtonID(m->collectChannelButton()["softButtonID"].longLongValue());
    settle(m->proxyManager());
    EXPECT_EQ(count(58), before + 1);
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "CA1501");
    EXPECT_EQ(lastCall(58)->params["rdate"].stringValue(), "20261218");
    answerLast(58, flightReply(flight()));
    settle(m->proxyManager());
    // The line is put together from the reply: flight number, then city and terminal of each end.
    // The date spoken below is the reply's 05-10 too, not the stored trip's December day.
    EXPECT_EQ(unit->screen().mainField1, "CA1501 北京T3-上海T2");
    ns::Clock::advanceBy(3.0);
    settle(m->proxyManager());
    EXPECT_EQ(unit->speech(), "您05月10日乘坐的从北京T3到上海T2的CA1501次航班，当前状态是起飞");
}

// A checked-in trip is still the traveller's next flight; a sync answered
// after the logout brings none of the old account's trips back.
TEST_F(FordTest, ACheckedInTripIsOfferedAndALateSyncStoresNothing) {
    // Two trips are stored: the checked-in one is asked for, the flown one is passed over.
    logIn();
    store(1, car_testing::trip("HU7601"), "CHECKED IN");
    store(2, car_testing::trip("CA1501"), "USED/FLOWN");
    auto m = FordSDLManager::sharedManager();
    connect(m);
    unit->sendHMIStatus("FULL");
    settle(m->proxyManager());
    ASSERT_TRUE(lastCall(58));
    EXPECT_EQ(lastCall(58)->params["rflycode"].stringValue(), "HU7601");

    // The sync sent when the manager was made is still open here. Its answer, with a trip that
    // would otherwise be stored, arrives after the account is gone.
    LocalDataManager::logout();
    answerLast(176, envelope(ns::Value::dictionary(
                        {{"enforceflag", "1"},
                         {"ptraveldata", ns::Value::array({car_testing::trip(
                                             "MU5101", ns::Value::dictionary({{"ptkstatus", "OPEN FOR USE"}}))})}})));
    settle(m->proxyManager());
    // Empty covers both: the logout cleared the two stored rows and the late reply added none.
    EXPECT_TRUE(ActivityHelper().queryAll()->empty());
}

// Where the Ford manager lets the speech follow the Show by three seconds, this one speaks first,
// and it words the sentence differently.
TEST_F(FordTest, TheThirdManagerSpeaksAtOnceAlertsThreeSecondsAndComesBackAfterUnlock) {
    logIn();
    store(1, car_testing::trip("CA1501"));
    auto m = DOUSDLManager::sharedManager();
    connect(m);
    unit->sendHMIStatus("FULL");
    settle(m->proxyManager());
    answerLast(58, flightReply(flight()));
    settle(m->proxyManager());
    const auto all = names();
    const auto speak = std::find(all.begin(), all.end(), "Speak");
    ASSERT_NE(speak, all.end());
    // The search for Show starts at the first Speak, so a Show has to come after it in the order
    // sent.
    EXPECT_NE(std::find(speak, all.end(), "Show"), all.end());  // spoken before the Show is up
    EXPECT_EQ(unit->speech(), "您乘坐的05月10日从北京T3到上海T2的CA1501次航班，当前状态是起飞");
    // The spoken sentence is raised once as an alert with the very same text.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{unit->speech()}));

    ASSERT_TRUE(unit->pressSoftButton("我的订阅"));
    settle(m->proxyManager());
    answerLast(58, flightReply(flight()));  // nothing followed: no new call, the same trip again
    settle(m->proxyManager());
    // The dictionary has the shape of an Apple push payload, with the text under aps and alert.
    m->sendNotification(ns::Value::dictionary({{"aps", ns::Value::dictionary({{"alert", "CA1501 已起飞"}})}}));
    settle(m->proxyManager());
    // The duration is in milliseconds.
    EXPECT_EQ(lastSent("Alert")["duration"].intValue(), 3000);
    EXPECT_EQ(m->type(), 1);
    // substr counts bytes: three Chinese characters of three UTF-8 bytes each make 9.
    EXPECT_EQ((*m->speaker())["ttsChunks"][0]["text"].stringValue().substr(0, 9), "您订阅");
    takeAlerts();

    ASSERT_TRUE(m->isLocked());
    m->lockVC()->button()->sendActionsForControlEvents(ui::ControlEventTouchDown);
    // The unlock drops the proxy and puts the state back to 0; it is the connect below that brings
    // it to 2 again.
    EXPECT_FALSE(m->proxyManager()->proxy());
    EXPECT_EQ(m->state(), 0u);
    unit->disconnect();
    connect(m);  // startProxy brings the head unit back
    EXPECT_EQ(m->state(), 2u);
}

}  // namespace sdl_spare_test
