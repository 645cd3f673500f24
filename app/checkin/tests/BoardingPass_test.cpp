// The boarding pass: the pass request on every appearance, the QR code and
// its cache, the stored record, the brightness, the Wallet pass.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/WalletPassOffer.h"
#include "app/storage/LocalDataManager.h"
#include "app/widgets/ScrollImageView.h"
#include "av/CodeReader.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/UserDefaults.h"
#include "pk/AddPassesViewController.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace checkin_boarding_pass_test {

class BoardingPassTest : public checkin_testing::CheckinTest {
protected:
    // Reads the user defaults directly, so the tests check what was really stored and not what a
    // screen reports.
    static ns::Value stored(const std::string& key) { return ns::UserDefaults::standardUserDefaults()->objectForKey(key); }
};

// Follows one pass through its request, labels, code image and cache, then shows the screen a
// second time to prove that the request is tied to appearing and not to loading.
TEST_F(BoardingPassTest, EachAppearanceFetchesThePassAndShowsItsCode) {
    logIn();
    auto pass = openPass("999-2153456789");
    ASSERT_EQ(count(81), 1u);
    EXPECT_EQ(sent(81)[0], ns::Value::dictionary({{"tktNo", "999-2153456789"}, {"coupon", "1"}, {"source", 2}}));
    EXPECT_EQ(pass->title(), "登机牌");
    EXPECT_EQ(pass->airlineLabel()->text(), "中国国航");
    EXPECT_EQ(pass->flightNoLabel()->text(), "(CA1501)");
    EXPECT_EQ(pass->valueLabel(0)->text(), "旅客小周");
    EXPECT_EQ(pass->valueLabel(2)->text(), "12A");
    EXPECT_EQ(pass->valueLabel(5)->text(), "--");
    EXPECT_EQ(pass->deptLabel()->text(), "北京 T3");
    EXPECT_FALSE(pass->promptLabel()->isHidden());
    // The code the gate reads is the sample's own text.
    EXPECT_EQ(decoded(pass->qrImageView()->image()), "M1ZHOU/XIAO ECA1501 PEKSHACA 1501 012A0001 100");
    EXPECT_TRUE(pass->enlargeButton()->isEnabled());
    const std::string name = BoardCardViewController::qrImageName(pass->journeyData());
    // The image name ends up in stored files, so the session ID must not be part of it. If there
    // is no session ID, "?" is searched for instead.
    EXPECT_EQ(name.find(LocalDataManager::getSID().value_or("?")), std::string::npos);
    EXPECT_TRUE(QRImageManager::create()->getQRImage(name));
    shot("boarding-pass");

    // Covering the screen and popping back makes the same controller appear again; the count of
    // API 81 calls must go from 1 to 2.
    push(ZelUIViewController::create());
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(count(81), 2u);

    tap(pass->enlargeButton());
    EXPECT_TRUE(std::dynamic_pointer_cast<ScrollImageViewController>(nav->presentedViewController()));
    nav->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);
}

// Checks which flight numbers yield a storage key, then that a stored record carries the prefix
// and no null fields, and that logging out removes both the record and the QR folder.
TEST_F(BoardingPassTest, TheRecordIsStoredUnderAPrefixedKeyWithoutNullsAndLeavesAtLogout) {
    struct Case {
        ns::Value flightNo;
        std::optional<std::string> key;
    } cases[] = {{ns::Value("CA1501"), "BoardingPass_CA1501"},
                 {ns::Value("UserDeviceBrightNessSetting"), std::nullopt},
                 {ns::Value("ca1501"), std::nullopt},
                 {ns::Value("C"), std::nullopt},
                 {ns::Value(), std::nullopt}};
    // Only "CA1501" of the five values gives a key. The name of the brightness setting, a
    // lower-case number, a single letter and an absent value give none, so a reply cannot choose
    // an arbitrary defaults key.
    for (const auto& c : cases)
        EXPECT_EQ(BoardCardViewController::recordKey(ns::Value::dictionary({{"flightNo", c.flightNo}})), c.key);

    logIn();
    openPass("781-2153400033");
    const ns::Value record = stored("BoardingPass_MU5183");
    ASSERT_TRUE(record.isDictionary());
    EXPECT_EQ(record["seatNo"].stringValue(), "41K");
    // The key itself has to be missing, not merely hold null: user defaults accept property-list
    // values, and null is not one.
    EXPECT_FALSE(record.contains("bdGate"));
    // Nothing may be stored under the bare flight number, because logout is checked below for the
    // prefixed key.
    EXPECT_FALSE(stored("MU5183").exists());
    // The QR image holds the passenger's name, flight and seat: it leaves with the record.
    openPass("999-2153456789");
    // Shows that a code was cached before logout; without this the later check for a missing
    // folder could pass with nothing ever saved.
    ASSERT_FALSE(QRImageManager::create()->fileNameArray().empty());
    LocalDataManager::logout();
    EXPECT_FALSE(stored("BoardingPass_MU5183").exists());
    const std::string folder = ns::pathByAppending(ns::documentsDirectory(), "QRFolder");
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(folder));
}

// Covers replies with gaps: the departure label falls back to the airport's name, empty values
// become dashes, and a reply without a flight number leaves the airline name, logo and enlarge
// button without content.
TEST_F(BoardingPassTest, MissingValuesShowDashesAndAnEmptyCityTheAirport) {
    logIn();
    auto pass = openPass("781-2153400033");
    EXPECT_EQ(pass->deptLabel()->text(), "虹桥国际机场 T2");
    EXPECT_EQ(pass->valueLabel(3)->text(), "--");
    EXPECT_EQ(pass->valueLabel(4)->text(), "--");
    // No prompt in the reply: the label hides.
    EXPECT_TRUE(pass->promptLabel()->isHidden());
    // A reply without a flight number names no airline.
    nav->popViewControllerAnimated(false);
    auto unknown = openPass("880-2153400000");
    EXPECT_EQ(unknown->airlineLabel()->text(), "——");
    EXPECT_FALSE(unknown->airlineLogo()->image());
    EXPECT_FALSE(unknown->enlargeButton()->isEnabled());
}

TEST_F(BoardingPassTest, BytesKeepTheirLowEightBitsAndAnEmptyBufferKeepsTheCachedCode) {
    // Each number is cut to its low byte: -1 becomes 0xff, 256 becomes 0x00 and 65 stays 0x41. A
    // value that is not an array gives an empty buffer, as the next check shows.
    EXPECT_EQ(checkinCalls::bytes(ns::Value::array({-1, 255, 256, 65})), (ns::Data{0xff, 0xff, 0x00, 0x41}));
    EXPECT_TRUE(checkinCalls::bytes(ns::Value("abc")).empty());
    logIn();
    // The same pass as an earlier visit, now without QR bytes.
    auto record = samplePdata("API_TICKET_GETBOARDINGPASS", ns::Value::dictionary({{"rparams.tktNo", "880-2153400088"}}));
    // The picture is made from another ticket's sample bytes, because the reply for the ticket
    // under test brings none. Its text is what the last check reads back.
    auto image = checkinCalls::imageFromBytes(
        samplePdata("API_TICKET_GETBOARDINGPASS", ns::Value::dictionary({{"rparams.tktNo", "880-2153400021"}}))["bdPassCode"]["buf"]);
    ASSERT_TRUE(image);
    auto pass = openPass("880-2153400088");
    // The first visit has neither bytes nor a cached picture, so the button is disabled. This
    // gives the contrast for the second visit, where the cache is the one thing that changed.
    EXPECT_FALSE(pass->enlargeButton()->isEnabled());
    // Saving under the name computed from the screen's own journey data is what lets the next
    // visit find the picture; a name built in another way would miss it.
    QRImageManager::create()->saveQRImage(image, BoardCardViewController::qrImageName(pass->journeyData()));
    nav->popViewControllerAnimated(false);
    auto again = openPass("880-2153400088");
    EXPECT_TRUE(again->enlargeButton()->isEnabled());
    EXPECT_EQ(decoded(again->qrImageView()->image()), "M1ZHOU/XIAO EHU7601 PEKHGHHU 7601 033C0001 100");
    (void)record;
}

// An error reply leaves its trace in two places, the alert's title and the prompt label, and
// without a code there is nothing to enlarge. Answering the alert takes the screen off the stack.
TEST_F(BoardingPassTest, AnErrorReplyExplainsAndItsButtonLeaves) {
    logIn();
    auto pass = openPass("880-2153400099");
    EXPECT_EQ(alertTitle(), "该航班暂不支持电子登机牌");
    EXPECT_EQ(pass->promptLabel()->text(), "可在机场值机柜台打印纸质登机牌");
    EXPECT_FALSE(pass->enlargeButton()->isEnabled());
    answerAlert("好的");
    EXPECT_NE(top(), pass);
}

TEST_F(BoardingPassTest, TheScreenIsBrightWhileShownAndGivesTheUsersBrightnessBack) {
    logIn();
    auto screen = ui::Screen::mainScreen();
    // Two rounds, with and without a stored brightness. The stored 0.45 differs from the 0.3 found
    // on the screen, so the result tells which of the two was given back.
    for (bool storedSetting : {true, false}) {
        screen->setBrightness(0.3);
        auto defaults = ns::UserDefaults::standardUserDefaults();
        if (storedSetting)
            defaults->setObject(ns::Value(0.45), BoardCardViewController::kBrightnessDefault);
        else
            defaults->removeObjectForKey(BoardCardViewController::kBrightnessDefault);
        auto pass = openPass("999-2153456789");
        EXPECT_DOUBLE_EQ(screen->brightness(), 0.8);
        // Pushing another screen makes the pass disappear without destroying it, which is the
        // moment the brightness has to go back.
        push(ZelUIViewController::create());
        // Without the user's stored value, the one found when the pass showed.
        EXPECT_DOUBLE_EQ(screen->brightness(), storedSetting ? 0.45 : 0.3);
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.5);
        settle();
        // Coming back must raise the brightness again, so the change belongs to each appearance
        // and not to the first one.
        EXPECT_DOUBLE_EQ(screen->brightness(), 0.8);
        // Leaves the stack at its root, so the next round opens a new pass with its own starting
        // brightness.
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
}

// Walks the Wallet button through a grant and a refusal. The grant must present a sheet, switch
// the status bar and end with the pass in the library; the refusal must leave nothing presented.
TEST_F(BoardingPassTest, WalletOffersOnlyAValidPass) {
    logIn();
    auto pass = openPass("880-2153400021");
    // The card number shows whole, shrunk to its column.
    const auto& ffp = pass->valueLabel(5);
    EXPECT_EQ(ffp->text(), "HU 6688001234");
    // A second label with the font actually used for drawing measures the text's natural width. If
    // that fits the column, the number is shrunk and not truncated.
    auto drawn = ui::Label::createWithFrame({});
    drawn->setFont(ffp->fontForDrawing());
    drawn->setText(ffp->text());
    EXPECT_LE(drawn->intrinsicContentSize().width, ffp->bounds().size.width);
    // The buttons sit at the foot: a person scrolls up to reach them.
    ui::testing::drag({160, 400}, {160, 200});
    ui::testing::advance(1);
    // The program's light status-bar text, as its launch sets it.
    auto app = ui::Application::sharedApplication();
    // Sets the starting style explicitly, so the later change to Default and back to LightContent
    // is seen as two real changes.
    app->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    tap(pass->walletButton());
    ASSERT_EQ(count(83), 1u);
    EXPECT_EQ(sent(83)[0], ns::Value::dictionary({{"tktNo", "880-2153400021"}, {"coupon", "1"}}));
    auto sheet = std::dynamic_pointer_cast<pk::AddPassesViewController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    // Dark status-bar text on the light sheet, the light text again after it.
    EXPECT_EQ(app->statusBarStyle(), ui::StatusBarStyle::Default);
    shot("boarding-pass-wallet");
    // Adding the pass also finishes the sheet; the delegate is then expected to close it, which
    // the restored light style and the missing presented controller confirm.
    EXPECT_TRUE(sheet->add());
    ui::testing::advance(1);
    EXPECT_EQ(app->statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_TRUE(pk::AddPassesViewController::containsPass(*sheet->pass()));
    EXPECT_FALSE(nav->presentedViewController());

    // A refusal ("code" 1) opens no sheet and says so.
    nav->popViewControllerAnimated(false);
    auto refused = openPass("880-2153400088");
    ui::testing::drag({160, 400}, {160, 200});
    ui::testing::advance(1);
    tap(refused->walletButton());
    // The count shows that the refusal came from the server's answer to a second request, not from
    // the screen declining to ask.
    EXPECT_EQ(count(83), 2u);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(takeAlert(), "无法添加登机牌");
}

// A pass is offered only on a reply that grants it, and only the pass of the boarding pass shown.
TEST_F(BoardingPassTest, TheWalletPassNeedsAGrantingReplyAndTheTicketAndFlightShown) {
    // CZ3101's pass, serial number 784-2153400777-1.
    const ns::Value bytes = samplePdata("API_TICKET_PASS", ns::Value::dictionary({{"rparams.ticketNo", "784-2153400777"}}))["pkPassData"];
    // Guards the table below: if the sample had no pass bytes, the refused cases would pass for
    // the wrong reason.
    ASSERT_TRUE(bytes.isArray());
    // Builds a reply with perrcode inside presp and code at the top level, the two places where a
    // reply can refuse. An absent argument leaves its key out, which is a different case from an
    // explicit null.
    auto reply = [&](ns::Value perrcode, ns::Value code, ns::Value data) {
        ns::Value presp = ns::Value::dictionary({{"perrmsg", ""}, {"pdata", ns::Value::dictionary({{"pkPassData", data}})}});
        if (!perrcode.isAbsent()) presp.set("perrcode", perrcode);
        ns::Value r = ns::Value::dictionary({{"presp", presp}});
        if (!code.isAbsent()) r.set("code", code);
        return r;
    };
    // A default-made value counts as absent, so reply drops the key. The table shows the
    // difference it makes: a missing code is accepted, a missing perrcode is not.
    const ns::Value none;
    struct Case {
        const char* what;
        ns::Value reply;
        std::string ticket, flight;
        bool offered;
    } cases[] = {
        {"granted", reply(0, 0, bytes), "784-2153400777", "CZ3101", true},
        {"no code", reply(0, none, bytes), "784-2153400777", "CZ3101", true},
        {"no flight to compare", reply(0, 0, bytes), "7842153400777", "", true},
        {"perrcode 9999", reply(9999, 0, bytes), "784-2153400777", "CZ3101", false},
        {"perrcode abc", reply("abc", 0, bytes), "784-2153400777", "CZ3101", false},
        {"perrcode null", reply(ns::Value::null(), 0, bytes), "784-2153400777", "CZ3101", false},
        {"no perrcode", reply(none, 0, bytes), "784-2153400777", "CZ3101", false},
        {"code 1", reply(0, 1, bytes), "784-2153400777", "CZ3101", false},
        {"code abc", reply(0, "abc", bytes), "784-2153400777", "CZ3101", false},
        {"code null", reply(0, ns::Value::null(), bytes), "784-2153400777", "CZ3101", false},
        {"another ticket", reply(0, 0, bytes), "880-2153400021", "CZ3101", false},
        {"a longer ticket", reply(0, 0, bytes), "784-215340077", "CZ3101", false},
        {"another flight", reply(0, 0, bytes), "784-2153400777", "CA1501", false},
        {"no pass", reply(0, 0, ns::Value::array({80, 75, 3})), "784-2153400777", "CZ3101", false},
    };
    // The table starts from one granted reply and spoils one thing at a time, so a failure, named
    // by its what text, points at the check that let it through.
    for (const auto& c : cases)
        EXPECT_EQ(walletPassOffer::passOf(c.reply, c.ticket, c.flight) != nullptr, c.offered) << c.what;

    // The refusal says the server's words when it has some.
    ns::Value refused = reply(9999, 0, bytes);
    refused.mutableDictionary()["presp"].set("perrmsg", "拒绝");
    // The null screen is harmless here because offer returns after the alert, before it looks at
    // over.
    EXPECT_FALSE(walletPassOffer::offer(refused, "784-2153400777", "CZ3101", nullptr, {}));
    EXPECT_EQ(takeAlert(), "拒绝");
    // The bytes and codes are good and the empty flight is not compared, so the differing ticket
    // alone causes this refusal.
    EXPECT_FALSE(walletPassOffer::offer(reply(0, 0, bytes), "880-2153400021", "", nullptr, {}));
    EXPECT_EQ(takeAlert(), "无法添加登机牌");
}

}  // namespace checkin_boarding_pass_test
