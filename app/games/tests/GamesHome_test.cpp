/*
 * Drives the games home page, its recommendation rows and the list of trips through whole user
 * journeys against replies to their requests. Opening the page sends an entrance request whose
 * reply fills the flight header, the guess panel and the predict panel; a bet, another batch or a
 * chosen trip then sends further requests. The tests compare the request log with what the views
 * show. Some feed replies straight into the page or the list to reach states the journeys do not.
 * Two timers matter throughout, one raising the bean count and one asking for the entrance again,
 * and both have to stop when another screen covers the page.
 */
#include "GamesTestSupport.h"

#include "app/games/AirInfoCell.h"
#include "ui/Font.h"
#include "app/games/GamesViews.h"
#include "ui/StringDrawing.h"
#include "app/games/DelayGuessHomeController.h"
#include "app/games/GuessListViewController.h"
#include "app/games/PredictedStatusShow.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/DateFormatter.h"
#include "ns/Json.h"

#include <climits>

namespace {

using games_testing::GamesTest;

class GamesHome : public GamesTest {
protected:
    // The pid is set before the push, because opening the page sends the entrance request that
    // carries it.
    std::shared_ptr<DelayGuessHomeController> openHome(std::optional<std::string> pid = std::nullopt) {
        auto home = DelayGuessHomeController::create();
        if (pid) home->setPid(pid);
        push(home);
        return home;
    }
    static ns::Value json(const char* text) { return *ns::json::parse(text); }
};

TEST_F(GamesHome, OpensOnTheCardTripAndBetsAfterTheQuestion) {
    logIn();
    auto home = openHome("5203002");
    ASSERT_EQ(count(DelayGuessHomeController::kEntranceApi), 1u);
    EXPECT_EQ(sent(DelayGuessHomeController::kEntranceApi)[0]["activityId"].stringValue(), "5203002");
    ASSERT_TRUE(home->flightModel());
    EXPECT_EQ(home->flightModel()->flightNo, "HU7601");
    EXPECT_EQ(home->guessModel()->guessFlag, 3);
    EXPECT_EQ(home->stake(), 25);
    EXPECT_FALSE(home->flightHeader()->tipView()->isHidden());  // activityFlag 1
    EXPECT_EQ(home->airArray().size(), 5u);
    ASSERT_TRUE(home->tableView());
    // Five rows of 89 points make 445; the row height is not scaled with the screen, unlike the
    // panels above.
    EXPECT_DOUBLE_EQ(home->tableView()->frame().size.height, 5 * 89);
    EXPECT_TRUE(shows("恭喜旅客小周，CZ3101延误猜一猜赢得45旅豆"));
    shot("games-home");

    tap(home->guessView()->submmitButton());
    EXPECT_EQ(alertText(), "是否确认投注25旅豆");
    answerAlert("取消");
    // Cancelling the question must send nothing; the bet leaves only after the confirming answer.
    EXPECT_EQ(count(DelayGuessHomeController::kBetApi), 0u);

    tap(home->guessView()->submmitButton());
    answerAlert("确定");
    ASSERT_EQ(count(DelayGuessHomeController::kBetApi), 1u);
    const ns::Value bet = sent(DelayGuessHomeController::kBetApi)[0];
    EXPECT_EQ(bet["activityId"].stringValue(), "5203002");
    // The stake has to go out as a number, while the activity is compared by its string value.
    EXPECT_EQ(bet["betPeas"], ns::Value(25));
    EXPECT_EQ(alertText(), "投注成功");
    dismissAlerts();
    // Refreshed without the overlay: the bet is placed.
    EXPECT_EQ(count(DelayGuessHomeController::kEntranceApi), 2u);
    EXPECT_EQ(home->guessModel()->guessFlag, 4);
    // The button does nothing outside state 3.
    tap(home->guessView()->submmitButton());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(GamesHome, WithoutPidAsksForMinusOneAndBetsTheFlightsActivity) {
    logIn();
    auto home = openHome();
    EXPECT_EQ(sent(DelayGuessHomeController::kEntranceApi)[0]["activityId"].stringValue(), "-1");
    // Calls the bet directly, without the question that the button puts first.
    home->guessBet();
    settle();
    // With no pid to use, the bet takes the activity of the flight that the entrance reply
    // brought, not the -1 that was asked for.
    EXPECT_EQ(sent(DelayGuessHomeController::kBetApi)[0]["activityId"].stringValue(), "5203002");
    dismissAlerts();
}

TEST_F(GamesHome, AnotherBatchReplacesTheRowsInOrder) {
    logIn();
    auto home = openHome("5203002");
    // Kept for comparison: a new batch changes the rows but must leave the panel's tip as it was.
    const std::string predictTip = home->predictView()->tipLabel()->text();
    tap(home->predictView()->submmitButton());  // 换一批
    ASSERT_EQ(count(DelayGuessHomeController::kExchangeApi), 1u);
    // The three new rows replace the five old ones instead of being added to them.
    ASSERT_EQ(home->airArray().size(), 3u);
    EXPECT_EQ(home->airArray()[0]->flightNo, "CA1858");
    EXPECT_EQ(home->airArray()[2]->flightNo, "HU7605");
    EXPECT_EQ(home->predictModel()->recommends.size(), 3u);
    EXPECT_EQ(home->predictView()->tipLabel()->text(), predictTip);
    auto cell = std::dynamic_pointer_cast<AirInfoCell>(home->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->attendButton()->isHidden());
    // The line ends before the badge and its flight number shows whole.
    cell->layoutIfNeeded();
    const ui::Label& airline = *cell->airlineLabel();
    EXPECT_TRUE(airline.text().ends_with(" MU2157")) << airline.text();
    // Measures the text in the label's own font, so a line that would be cut off when drawn fails
    // even though the string itself is complete.
    EXPECT_LE(ui::sizeWithFont(airline.text(), *airline.font()).width, airline.frame().size.width);
    EXPECT_LE(airline.frame().maxX(), cell->attendButton()->frame().minX());
    EXPECT_EQ(cell->priceLabel()->text(), "累计旅豆数 1200");
}

// Checks how a name is shortened to fit a width. At full width both parts stay; one point less
// cuts the end of the name and puts an ellipsis before the number. Halfway between the two widths
// at least one character of the name is left, and with room for little more than the number the
// name goes altogether.
TEST(GameRows, TheFlightNumberStaysWholeAsTheNameGivesWay) {
    const auto font = ui::Font::systemFontOfSize(13);
    const double number = ui::sizeWithFont("MU5101", *font).width;
    const double whole = ui::sizeWithFont("中国东方航空 MU5101", *font).width;
    struct Case {
        double width;
        const char* starts;  // the text begins so
    } cases[] = {{whole, "中国东方航空 MU5101"}, {whole - 1, "中国东"}, {(whole + number) / 2, "中"}, {number + 1, "MU5101"}, {0, "MU5101"}};
    for (const auto& c : cases) {
        const std::string t = gamesViews::nameThenNumber("中国东方航空", "MU5101", *font, c.width);
        EXPECT_TRUE(t.starts_with(c.starts) && t.ends_with("MU5101")) << c.width << " " << t;
        // Narrower than the number alone, nothing can fit: the number is still returned whole, so
        // the width is not checked.
        if (c.width >= number) {
            EXPECT_LE(ui::sizeWithFont(t, *font).width, c.width) << t;
        }
    }
    EXPECT_NE(gamesViews::nameThenNumber("中国东方航空", "MU5101", *font, whole - 1).find("… MU5101"), std::string::npos);
    // An empty name leaves no space in front of the number.
    EXPECT_EQ(gamesViews::nameThenNumber("", "MU5101", *font, 0), "MU5101");
}

TEST_F(GamesHome, RunningBetCountsAndRefreshesWhileShown) {
    logIn();
    auto home = openHome("5203001");
    EXPECT_EQ(home->guessModel()->guessFlag, 5);
    EXPECT_EQ(home->refreshTime(), 30);
    // CA1501 left 8 minutes late: 480 s of delay at 10 a minute, 80, and the first step at once.
    EXPECT_EQ(home->guessView()->beanNum(), 81);
    EXPECT_FALSE(home->guessView()->beanLabel()->isHidden());
    EXPECT_EQ(home->flightHeader()->depTimeLabel()->text(), "实际起飞时间");
    EXPECT_FALSE(home->tableView());  // predictFlag 4: no list
    ASSERT_TRUE(home->predictView()->waitView());
    EXPECT_EQ(home->predictView()->waitView()->rightValue()->text(), "待开奖");
    ASSERT_TRUE(home->pressingTimer());
    // Ten beans a minute is one every 60 / 10 = 6 seconds.
    wait(6);
    EXPECT_EQ(home->guessView()->beanNum(), 82);  // a bean each 6 s
    // Six seconds have passed by now, so the next 30 take in the refresh due at 30 s but not the
    // one at 60 s.
    const std::size_t before = count(DelayGuessHomeController::kEntranceApi);
    wait(30);
    EXPECT_EQ(count(DelayGuessHomeController::kEntranceApi), before + 1);
    shot("games-ca1501-running");

    // Another screen on top: both timers stop, nothing more is asked.
    push(ui::ViewController::create());
    EXPECT_FALSE(home->pressingTimer());
    const std::size_t left = count(DelayGuessHomeController::kEntranceApi);
    // Three refresh periods, long enough for a timer left running to show up in the log.
    wait(90);
    EXPECT_EQ(count(DelayGuessHomeController::kEntranceApi), left);
}

TEST_F(GamesHome, UpdateOfThePageFromReplies) {
    logIn();
    auto home = openHome("5203002");
    // A later reply without a flight keeps the known one; 0 hides the strip.
    home->updateView(json(R"({"activityFlag": 0, "delayGuess": {"guessFlag": 1, "noGuessAdvice": "暂无可猜航班"},
                              "delayPredict": {"predictFlag": 2, "noPredictReason": "已截止"}, "resultBar": ""})"));
    EXPECT_EQ(home->flightModel()->flightNo, "HU7601");
    EXPECT_TRUE(home->flightHeader()->tipView()->isHidden());
    // The factor from the 375 point wide design to this screen; the panel heights below are design
    // values times it.
    const double s = ZelScreenMetrics::length375(1);
    EXPECT_NEAR(home->headerView()->frame().size.height, 89 * s, 0.01);
    EXPECT_NEAR(home->guessView()->frame().size.height, 116 * s, 0.01);
    EXPECT_FALSE(home->tableView());
    EXPECT_FALSE(home->tipView());  // an empty banner text removes it at once

    // Two recommendations: three rows of room.
    home->updateView(json(R"({"activityFlag": 1, "delayGuess": {"guessFlag": 5, "numPerMin": 10, "limitedNum": 300,
                              "refreshTime": 0}, "flightInfo": {"flightNo": "CA1501", "delayTime": 125999},
                              "delayPredict": {"predictFlag": 1, "recommends": [{"flightNo": "MU5101"}, {"flightNo": "CA1831"}]},
                              "resultBar": "第一条"})"));
    // The part of a second is dropped first: 125999 ms is 125 s, and 125 * 10 / 60 = 20.8 is cut
    // to 20 before the first step adds one.
    EXPECT_EQ(home->guessView()->beanNum(), 21);  // 125 s: 20, then a step at once
    EXPECT_FALSE(home->pressingTimer());        // refreshTime 0
    ASSERT_TRUE(home->tableView());
    // Two rows would need 178 points, but the table is given 267.
    EXPECT_DOUBLE_EQ(home->tableView()->frame().size.height, 3 * 89);
    ASSERT_TRUE(home->tipView());
    // The second text comes 2 s after the first, and the check 1.1 s later. The removal set up for
    // the first text has run by then, so a new text does not win the banner more time.
    ui::testing::advance(2);
    home->updateView(json(R"({"activityFlag": 1, "delayGuess": {"guessFlag": 3}, "resultBar": "第二条"})"));
    ui::testing::advance(1.1);
    EXPECT_FALSE(home->tipView()) << "the first removal takes the second text after 1 s";
    // Not late any more: the counter stops.
    EXPECT_FALSE(home->guessView()->increaseBeanTimer());

    // Taken off without delay: the count hides.
    home->updateView(json(R"({"activityFlag": 1, "delayGuess": {"guessFlag": 5, "numPerMin": 10, "limitedNum": 300},
                              "flightInfo": {"flightNo": "CA1501", "delayTime": 0, "takeOffTime": "08:10"}})"));
    EXPECT_TRUE(home->guessView()->beanLabel()->isHidden());
    // The delay is zero again, but an empty departure time means the flight has not left, so the
    // count comes back.
    home->updateView(json(R"({"activityFlag": 1, "delayGuess": {"guessFlag": 5, "numPerMin": 10, "limitedNum": 300},
                              "flightInfo": {"flightNo": "CA1501", "delayTime": 0, "takeOffTime": ""}})"));
    EXPECT_FALSE(home->guessView()->beanLabel()->isHidden());
}

// Keeps a reply of any length from filling the page without limit: the rows are cut at the
// controller's own constant.
TEST_F(GamesHome, TwentyThousandRecommendationsAreCutToWhatThePageTakes) {
    logIn();
    auto home = openHome("5203002");
    ns::Value pdata = json(R"({"activityFlag": 1, "delayGuess": {"guessFlag": 1, "noGuessAdvice": "暂无可猜航班"},
                               "delayPredict": {"predictFlag": 1}})");
    ns::Value predict = pdata["delayPredict"];
    // The long array goes into the predict dictionary, which is then put back under its key in the
    // reply.
    predict.set("recommends", ns::Value(ns::Array(20000, json(R"({"flightNo": "CA1501", "activityId": 1})"))));
    pdata.set("delayPredict", predict);
    // Goes in by the handler for raw replies, so the data needs its envelope with a zero result
    // code; updateView, used elsewhere, takes the inner data alone.
    home->apiResponseSuccessWithData(
        ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", pdata}})}}));
    EXPECT_EQ(home->airArray().size(), DelayGuessHomeController::kMostListedItems);
}

TEST_F(GamesHome, SecondsTimesRateSaturates) {
    logIn();
    auto home = openHome("5203002");
    // 2000000000000 ms is 2000000000 s, and that times the largest 64-bit rate does not fit in 64
    // bits. The count must stop at the largest int, and the step added at once must not wrap it
    // round to a negative number.
    home->updateView(json(R"({"delayGuess": {"guessFlag": 5, "numPerMin": "9223372036854775807",
                              "limitedNum": "9223372036854775807"},
                              "flightInfo": {"flightNo": "CA1501", "delayTime": 2000000000000}})"));
    EXPECT_EQ(home->guessView()->beanNum(), INT_MAX);
}

TEST_F(GamesHome, RefusalsShowTheServersText) {
    // Nobody signed in: the entrance is refused.
    auto home = openHome("5203002");
    EXPECT_EQ(alertText(), "请先登录，再参与旅豆竞猜");
    dismissAlerts();
    // A refused entrance builds no guess panel, so there is nothing to bet with on the page.
    EXPECT_FALSE(home->guessView());
    // A closed bet.
    logIn();
    home->setPid(std::string("5203001"));
    // Works although the page was never filled, because the pid set just before names the
    // activity.
    home->guessBet();
    settle();
    EXPECT_EQ(alertText(), "该航班已截止投注");
    dismissAlerts();
    // The one request is the refused one from opening the page.
    EXPECT_EQ(count(DelayGuessHomeController::kEntranceApi), 1u);  // no refresh after a refusal
}

TEST_F(GamesHome, OtherTripFromTheList) {
    logIn();
    auto home = openHome("5203002");
    tap(home->flightHeader()->submmitButton());  // 投注其他行程
    auto list = std::dynamic_pointer_cast<GuessListViewController>(top());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->airArray().size(), 3u);
    // Row 1 is CA1501, already departed, and row 2 is HU7605, still to come, so the two cells show
    // both forms of the day box.
    auto today = std::dynamic_pointer_cast<JourneyInfoCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    auto later = std::dynamic_pointer_cast<JourneyInfoCell>(list->tableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(today && later);
    // CA1501 is in the air: it left today, or yesterday in the hours after midnight.
    const bool leftToday = list->airArray()[1]->deptFlightDate == ns::formatDate(ns::Date::now(), "yyyy-MM-dd");
    EXPECT_EQ(today->submmitButton()->titleForState(ui::ControlStateNormal).value_or(""),
              leftToday ? "今日起飞" : "已起飞");
    EXPECT_EQ(today->beanLabel()->text(), "");
    // HU7605, the day after tomorrow.
    EXPECT_EQ(later->infoLabel()->text(), "距离起飞");
    EXPECT_EQ(later->beanLabel()->text(), "2天");
    // A reference to the list's own record: the longer city is written into it, and the cell is
    // then filled again by hand.
    const FlightInfoModelPtr& farAway = list->airArray()[2];
    farAway->destCity = "乌鲁木齐地窝堡";
    later->updateCellWithModel(farAway);
    EXPECT_GT(later->endPlaceLabel()->frame().size.width, today->endPlaceLabel()->frame().size.width)
        << "a long city name runs as a ticker";
    shot("games-trips");
    // Calls the table's delegate method directly in place of a tap. Choosing the row gives its
    // activity to the home page below and closes the list, and the page then asks for that
    // activity.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 1});
    // Half a second lets the closing transition end before the top screen is checked; the new
    // entrance reply is settled after it.
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(home->pid().value_or(""), "5203001");
    EXPECT_EQ(sent(DelayGuessHomeController::kEntranceApi).back()["activityId"].stringValue(), "5203001");
    EXPECT_EQ(home->flightModel()->flightNo, "CA1501");
    home->createTimer(false);
}

// The day box by the flight's calendar day: a flight of yesterday has left,
// whatever the hour, and never counts down below zero days.
TEST_F(GamesHome, TripsListDayBoxNeverCountsBelowZero) {
    struct Case {
        double daysFromNow;
        const char* box;
        const char* caption;
        const char* days;
    };
    // Made on its own, without a table, since the day box depends on the model alone.
    auto cell = JourneyInfoCell::createWithStyle<JourneyInfoCell>(ui::TableViewCellStyle::Default,
                                                                  JourneyInfoCell::kIdentifier);
    // Days in the past and today put their text in the box and leave caption and count empty; a
    // day ahead does the reverse.
    for (const Case c : {Case{-1, "已起飞", "", ""}, Case{-30, "已起飞", "", ""}, Case{0, "今日起飞", "", ""},
                         Case{1, "", "距离起飞", "1天"}}) {
        SCOPED_TRACE(c.daysFromNow);
        auto model = FlightInfoModel::create();
        model->flightNo = "CA1501";
        // Adding whole days of 86400 s keeps the hour of the test run, so the result falls on the
        // intended date at whatever time the test runs. No departure timestamp is set, so the box
        // has to work from the date.
        model->deptFlightDate =
            ns::formatDate(ns::Date::now().dateByAddingTimeInterval(c.daysFromNow * 86400), "yyyy-MM-dd");
        cell->updateCellWithModel(model);
        EXPECT_EQ(cell->submmitButton()->titleForState(ui::ControlStateNormal).value_or(""), c.box);
        EXPECT_EQ(cell->infoLabel()->text(), c.caption);
        EXPECT_EQ(cell->beanLabel()->text(), c.days);
    }
}

TEST_F(GamesHome, TripsListKeepsItsRowsOnARefusalAndClosesWithoutAnOpener) {
    logIn();
    // Puts a plain screen directly under the list, so there is no games page to hand the chosen
    // trip to.
    nav->pushViewController(ui::ViewController::create(), false);
    auto list = GuessListViewController::create();
    push(list);
    ASSERT_EQ(list->airArray().size(), 3u);
    // A result code other than zero shows the server's text and must leave the three rows alone,
    // where a zero code swaps them for the new ones.
    list->replyArrived(json(R"({"presp": {"perrcode": 3, "pdata": {"desc": "活动已结束"}}})"));
    EXPECT_EQ(alertText(), "活动已结束");
    dismissAlerts();
    EXPECT_EQ(list->airArray().size(), 3u);
    list->replyArrived(json(R"({"presp": {"perrcode": 0, "pdata": {"availableActivitys": [{"flightNo": "HU7601"}]}}})"));
    EXPECT_EQ(list->airArray().size(), 1u) << "a reply replaces the list";
    // With no opener to receive the choice, the list still has to leave the top of the stack.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
    ui::testing::advance(0.5);
    EXPECT_NE(top(), list);
}

}  // namespace
