// The airport status and trend screen: its two requests, the real-time rows
// with the traffic ring, and the trend rows with their charts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/airport/AirportDetailInfoViewController.h"
#include "app/airport/AirportRealTimeInfoView.h"
#include "app/airport/AirportTrafficTableViewCell.h"
#include "app/airport/AirportTrendInfoView.h"
#include "app/airport/AirportWeatherInfoTableViewCell.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "ns/Settings.h"
#include "ui/Image.h"

namespace airport_trend_test {

using airport_testing::AirportPagesTest;
using Detail = AirportDetailInfoViewController;

// Builds the status and trend views, and the screen that holds both, from hand-made records, then
// checks their texts, charts, sizes and requests. days() feeds trend(), whose passenger lists end
// in different values, so a row reading the wrong list shows a wrong number. The view tests hand a
// record straight to a view and mostly ask it for cells as the table would. The screen tests open
// the detail screen and play the back end with answer() and fail(), which must come after the
// request they reply to.
ns::Value list(std::initializer_list<ns::Value> values) { return ns::Value::array(values); }

// Dates count up from 2026-12-18, so three days end on 2026-12-20; more than fourteen would run
// past the 31st. Only the first day has thunder, which sets it apart from the rest.
ns::Value days(std::size_t n) {
    ns::Value out = ns::Value::emptyArray();
    for (std::size_t i = 0; i < n; ++i)
        out.append(ns::Value::dictionary({{"date", "2026-12-" + std::to_string(18 + i)},
                                          {"lowTemp", "-2"},
                                          {"highTemp", "6"},
                                          {"type", i == 0 ? "雷阵雨" : "多云"}}));
    return out;
}

// The forecast length and the temperature list vary between tests, the rest is fixed. The keys
// must match what the views read letter for letter, including "tempThrend" and the capital S of
// "S2cAirportLiveTemp". Passenger figures are numbers and traffic figures strings, so the rows
// meet both forms.
ns::Value trend(std::size_t forecastDays, const ns::Value& temps) {
    return ns::Value::dictionary(
        {{"S2cAirportLiveTemp", ns::Value::dictionary({{"liveTemp", "3℃"},
                                                       {"tempThrend", ns::Value::dictionary({{"tempList", temps}})},
                                                       {"futureWeathers", days(forecastDays)}})},
         {"s2cAirportLivePassenger", ns::Value::dictionary({{"planDeptPassenger", list({10, 20, 30})},
                                                            {"actualDeptPassenger", list({9, 19, 28})},
                                                            {"planArrPassenger", list({40, 50})},
                                                            {"actualArrPassenger", list({41, 45})}})},
         {"s2cAirportLiveTraffic", ns::Value::dictionary({{"poffTraffic", list({"5", "6"})},
                                                          {"aoffTraffic", list({"4", "6"})},
                                                          {"ponTraffic", list({"7", "8"})},
                                                          {"aonTraffic", list({"7", "3"})}})},
         {"s2cAirportLiveVisi", ns::Value::dictionary({{"visis", list({3000, 5000, 8000})}})}});
}

class TrendTest : public AirportPagesTest {
protected:
    // The table has one row in each section, so the section alone picks it: 1 temperature, 2
    // passengers, 3 traffic, 4 visibility. A cell of another class comes back as null.
    static std::shared_ptr<AirportTrendInfoTableViewCell> row(AirportTrendInfoView& view, long section) {
        return std::dynamic_pointer_cast<AirportTrendInfoTableViewCell>(view.tableViewCellForRowAtIndexPath(
            *view.infoTableView(), ui::IndexPath::indexPathForRowInSection(0, section)));
    }
    // The input goes in before the screen is shown, because showing it is what sends the first
    // request.
    std::shared_ptr<Detail> open(const ns::Value& input) {
        auto screen = Detail::create();
        screen->setInputData(input);
        show(screen);
        return screen;
    }
};

TEST_F(TrendTest, ForecastRowNeedsExactlyThreeDays) {
    // Two and four days stand on either side of the one count that is accepted.
    for (std::size_t n : {2u, 3u, 4u}) {
        auto view = AirportTrendInfoView::createWithFrame({0, 0, 320, 400}, trend(n, list({1})));
        auto cell =
            view->tableViewCellForRowAtIndexPath(*view->infoTableView(), ui::IndexPath::indexPathForRowInSection(0, 0));
        // One subview for each day, or an empty row; a forecast of the wrong length is not shown
        // in part.
        EXPECT_EQ(cell->contentView()->subviews().size(), n == 3 ? 3u : 0u) << n;
        if (n == 3) {
            // The label takes month and day from the date: 2026-12-18 becomes 12-18, and the third
            // day, two later, 12-20.
            EXPECT_TRUE(ui::testing::findViewWithText("今天（12-18）", cell.get()));
            EXPECT_TRUE(ui::testing::findViewWithText("后天（12-20）", cell.get()));
            // Low and high are joined by a hyphen, so in "-2°-6°" the first hyphen is a minus sign
            // and the second the separator.
            EXPECT_TRUE(ui::testing::findViewWithText("-2°-6°", cell.get()));
        }
    }
}

TEST_F(TrendTest, WeatherPicturesByTheFirstMatchingMark) {
    struct Case {
        const char* weather;
        // Several texts hold more than one mark, so the order of the tests decides: "雷阵雨" has rain
        // in it but counts as thunder, "雨夹雪" as snow, and "阴转多云" as overcast, not cloud. A text
        // without a known mark, or an empty one, gives the sun.
        const char* kind;
    } cases[] = {{"雷阵雨", "thurder"}, {"雨夹雪", "snow"}, {"阴转多云", "overcast"},
                 {"多云", "cloud"},     {"扬沙", "wind"},   {"霾", "haze"},
                 {"", "sun"},           {"晴", "sun"}};
    for (const auto& c : cases) {
        // The expected names are spelled just as the picture files are, "newaiport" and "thurder"
        // included; the lookups below fail if either side changes alone.
        EXPECT_EQ(AirportRealTimeInfoView::getWeatherBigImage(c.weather),
                  std::string("newaiport_weather_") + c.kind + "_big");
        EXPECT_EQ(AirportTrendInfoView::getWeatherSmallImage(c.weather),
                  std::string("newaiport_weather_") + c.kind + "_small");
        // A name can be built correctly and still have no picture behind it, so each one is loaded
        // as well.
        EXPECT_TRUE(ui::Image::imageNamed(AirportTrendInfoView::getWeatherSmallImage(c.weather))) << c.weather;
        EXPECT_TRUE(ui::Image::imageNamed(AirportTrendInfoView::getWeatherBigImage(c.weather))) << c.weather;
    }
}

TEST_F(TrendTest, RowsShowTheirValuesChartsAndScroll) {
    auto data = trend(3, list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ns::Value temp0 = data["S2cAirportLiveTemp"];
    // The nested record is changed in a copy and set back, which leaves the row with its list of
    // ten values but no current one.
    temp0.remove("liveTemp");
    data.set("S2cAirportLiveTemp", temp0);
    auto view = AirportTrendInfoView::createWithFrame({0, 0, 320, 400}, data);
    auto temp = row(*view, 1);
    EXPECT_EQ(temp->topValueLabel()->text(), "--");
    EXPECT_TRUE(temp->topUnitLabel()->isHidden());
    // Temperature has a single figure, so the second value stays hidden, unlike the passenger row
    // with its planned and actual figures.
    EXPECT_TRUE(temp->bottomValueLabel()->isHidden());
    EXPECT_EQ(temp->lineChartView()->type(), 101);
    EXPECT_DOUBLE_EQ(temp->lineChartView()->frame().size.height, 69);
    // Ten values move the chart on by seven steps and the three of the visibility row by none,
    // which fits a count less three: the newest values are in sight from the start.
    EXPECT_DOUBLE_EQ(temp->lineChartView()->contentView()->contentOffset().x, 7 * LineChartView::step());

    auto visibility = row(*view, 4);
    // There is no separate current value for visibility; the row shows the last of 3000, 5000 and
    // 8000.
    EXPECT_EQ(visibility->topValueLabel()->text(), "8000");
    EXPECT_EQ(visibility->topUnitLabel()->text(), "米");
    EXPECT_EQ(visibility->lineChartView()->type(), 102);
    EXPECT_DOUBLE_EQ(visibility->lineChartView()->contentView()->contentOffset().x, 0);  // three values

    auto passengers = row(*view, 2);
    EXPECT_EQ(passengers->topTitleLabel()->text(), "当前计划出港");
    // Departures are shown first. The planned figure is the last of 10, 20, 30 and the actual one
    // below is the last of 9, 19, 28.
    EXPECT_EQ(passengers->topValueLabel()->text(), "30");
    EXPECT_EQ(passengers->bottomTitleLabel()->text(), "当前实际出港");
    EXPECT_EQ(passengers->bottomValueLabel()->text(), "28");
    EXPECT_EQ(passengers->topUnitLabel()->text(), "人");
    EXPECT_DOUBLE_EQ(passengers->lineChartView()->frame().size.height, 126);
    EXPECT_EQ(passengers->lineChartView()->blueLabel()->text(), "实际出港");
    EXPECT_DOUBLE_EQ(passengers->topTitleLabel()->frame().minY(), 19);
    EXPECT_DOUBLE_EQ(row(*view, 3)->lineChartView()->frame().size.height, 128);
    EXPECT_EQ(row(*view, 3)->topUnitLabel()->text(), "架");
}

TEST_F(TrendTest, ArrivalsSwitchChangesOnlyItsOwnRow) {
    auto view = AirportTrendInfoView::createWithFrame({0, 0, 320, 400}, trend(3, list({1})));
    auto header = view->tableViewViewForHeaderInSection(*view->infoTableView(), 2);
    // Using at(0) makes a header without a switch throw and fail the test, where plain indexing
    // would read past the end.
    auto toggle = std::dynamic_pointer_cast<ZelSwitch>(ui::testing::findViewsOfClass("ZelSwitch", header.get()).at(0));
    EXPECT_EQ(view->passengerSeletedIndex(), 0);
    // Setting the position from code reports to the view just as a tap would, and the next check
    // relies on that.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(view->passengerSeletedIndex(), 1);
    // Passengers and traffic keep separate positions; a shared one would turn both rows.
    EXPECT_EQ(view->trafficSeletedIndex(), 0);
    // The row is asked for after the switch has moved, because a cell takes its lists from the
    // position stored when it is built.
    auto passengers = row(*view, 2);
    EXPECT_EQ(passengers->topTitleLabel()->text(), "当前计划进港");
    EXPECT_EQ(passengers->topValueLabel()->text(), "50");
    EXPECT_EQ(passengers->bottomValueLabel()->text(), "45");
    EXPECT_EQ(passengers->lineChartView()->blueLabel()->text(), "实际进港");
    // The chart's own points are the actual arrivals, so the curve has changed together with the
    // texts.
    EXPECT_EQ(passengers->lineChartView()->pointArray(), list({41, 45}));
    EXPECT_EQ(row(*view, 3)->topTitleLabel()->text(), "当前计划出港");
    // A header built again takes the stored position without reporting it.
    auto again = view->tableViewViewForHeaderInSection(*view->infoTableView(), 2);
    // Headers may be built anew at any time, so the position lives in the view. One starting at 0
    // again would offer departures above a row of arrivals.
    EXPECT_EQ(std::dynamic_pointer_cast<ZelSwitch>(ui::testing::findViewsOfClass("ZelSwitch", again.get()).at(0))
                  ->selectedIndex(),
              1);
}

TEST_F(TrendTest, RealTimeRowsWithoutAnyKey) {
    auto view = AirportRealTimeInfoView::createWithFrame({0, 0, 320, 400}, ns::Value::dictionary({}));
    auto& table = *view->infoTableView();
    auto weather = std::dynamic_pointer_cast<AirportWeatherInfoTableViewCell>(
        view->tableViewCellForRowAtIndexPath(table, ui::IndexPath::indexPathForRowInSection(0, 0)));
    EXPECT_EQ(weather->temperatureLabel()->text(), "暂无数据");
    EXPECT_EQ(weather->windLabel()->text(), "风力：--");
    EXPECT_EQ(weather->visibilityLabel()->text(), "能见度：--");
    EXPECT_EQ(weather->weatherLabel()->text(), "");
    // An absent weather text takes the same path as an unknown one and ends at the sun.
    EXPECT_EQ(weather->weatherImageView()->image(), ui::Image::imageNamed("newaiport_weather_sun_big"));
    // Both rows use one cell class. Row 1 is for passengers and has a single figure, so its lower
    // label is hidden; row 2 is for flights and shows both.
    for (long r : {1, 2}) {
        auto traffic = std::dynamic_pointer_cast<AirportTrafficTableViewCell>(
            view->tableViewCellForRowAtIndexPath(table, ui::IndexPath::indexPathForRowInSection(r, 0)));
        EXPECT_EQ(traffic->statusLabel()->text(), "暂无数据");
        EXPECT_EQ(traffic->rateLabel()->centerView()->currentRate(), 0);
        EXPECT_EQ(traffic->valueUpLabel()->text(), r == 1 ? "进港人数：--" : "正在排队：--");
        EXPECT_EQ(traffic->valueDownLabel()->isHidden(), r == 1);
    }
    // An empty string marks the end to leave out. The missing end shows as nothing beside the "~",
    // while a record with neither end gives the text checked above.
    for (const auto& [low, high, shown] : {std::tuple{"", "6", "~6"}, std::tuple{"-2", "", "-2~"}}) {
        ns::Value d = ns::Value::dictionary({});
        // Tests the first character, so for "" the key is not set at all, which differs from
        // setting it to an empty text.
        if (*low) d.set("lowTemp", low);
        if (*high) d.set("highTemp", high);
        // The same view gets a new record, so the cell is asked for again; the one fetched earlier
        // was built from the old data.
        view->reloadData(d);
        auto cell = std::dynamic_pointer_cast<AirportWeatherInfoTableViewCell>(
            view->tableViewCellForRowAtIndexPath(table, ui::IndexPath::indexPathForRowInSection(0, 0)));
        EXPECT_EQ(cell->temperatureLabel()->text(), shown);
    }
}

TEST_F(TrendTest, TrafficRingLevelsAndColours) {
    const auto green = qorinColor::hexColor("#4ca920"), red = qorinColor::hexColor("#dd5951");
    struct Case {
        const char* status;
        const char* word;
        double level;
        ui::Color colour;
    } cases[] = {{"流量正常", "正常", 0.4, green},
                 {"小面积延误", "小面积\n延误", 0.6, green},
                 {"大面积延误", "大面积\n延误", 0.8, red},
                 {"其他", "", 0, green}};
    for (const auto& c : cases) {
        auto view =
            AirportRealTimeInfoView::createWithFrame({0, 0, 320, 400}, ns::Value::dictionary({{"traffic", c.status}}));
        // The table hands out only cells that are on show, so the view has to be in the window and
        // laid out before the cell is fetched.
        window->addSubview(view);
        view->infoTableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<AirportTrafficTableViewCell>(
            view->infoTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(2, 0)));
        ASSERT_TRUE(cell) << c.status;
        EXPECT_EQ(cell->statusLabel()->text(), std::string("航班") + c.status);
        EXPECT_EQ(cell->rateLabel()->textLabel()->text(), c.word);
        bool turnedRed = false;
        // The wave rises 0.005 a redraw, a redraw every 0.02 s.
        for (int i = 0; i < 200; ++i) {
            // Two hundred redraws could raise the wave by 1.0. The highest level, 0.8, needs 160,
            // so the remaining ones show that it stops there.
            ui::testing::advance(0.02);
            if (cell->rateLabel()->centerView()->backgroundColor() == red) {
                turnedRed = true;
                // Red may not appear while the wave is still low: the ring starts green and turns
                // on the way up.
                EXPECT_GE(cell->rateLabel()->centerView()->currentRate(), 0.6) << c.status;
            }
        }
        // The level is a sum of many steps of 0.005, which floating point does not add up exactly.
        EXPECT_NEAR(cell->rateLabel()->centerView()->currentRate(), c.level, 1e-9) << c.status;
        EXPECT_EQ(cell->rateLabel()->centerView()->backgroundColor(), c.colour) << c.status;
        EXPECT_EQ(cell->rateLabel()->layer()->borderColor(), c.colour) << c.status;
        // The bound is strict, so the small delay, which stops at 0.6, must stay green throughout
        // and not only at the end.
        EXPECT_EQ(turnedRed, c.level > 0.6) << c.status;
        // Taken out of the window so that this ring does not go on running beneath the next case.
        view->removeFromSuperview();
    }
}

// The weather text shows whole beside the temperature, on the narrow and the
// wider screen, in two lines when one is not enough.
TEST_F(TrendTest, TheWeatherTextShowsWhole) {
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}})
        for (const char* weather : {"晴", "雷阵雨转多云", "小雨转中到大雨伴有雷电"}) {
            SCOPED_TRACE(std::to_string(int(w)) + " " + weather);
            // The screen size comes first because the view and its cells work out their frames
            // from it when they are built.
            useScreen(w, h);
            auto view = AirportRealTimeInfoView::createWithFrame(
                {0, 0, w, 400}, ns::Value::dictionary({{"type", weather}, {"lowTemp", "-12℃"}, {"highTemp", "-2℃"}}));
            auto cell = std::dynamic_pointer_cast<AirportWeatherInfoTableViewCell>(view->tableViewCellForRowAtIndexPath(
                *view->infoTableView(), ui::IndexPath::indexPathForRowInSection(0, 0)));
            const auto& label = *cell->weatherLabel();
            const cg::Rect f = label.frame();
            // A line limit of 0 means no limit, so this is the height the whole text needs at the
            // label's width. If it exceeds the label's own height, the text is cut off.
            EXPECT_LE(label.textRectForBounds({0, 0, f.size.width, 10000}, 0).size.height, f.size.height + 1e-6);
            EXPECT_LE(f.maxX(), w);
            const auto& t = *cell->temperatureLabel();
            // The temperature label may be wider than its text, so the weather has to clear the
            // measured text and not the frame.
            EXPECT_GE(f.minX(), t.frame().minX() + t.sizeThatFits({10000, t.frame().size.height}).width);
        }
}

TEST_F(TrendTest, SizesFollowTheScreen) {
    struct Case {
        double w, h;
        cg::Rect gauge;
        double weatherRow, trafficRow;
    } cases[] = {{320, 480, {30, 25, 70, 70}, 125, 140},
                 {375, 667, {35.15625, 46.875, 82.03125, 82.03125}, 146.484375, 164.0625}};
    for (const auto& c : cases) {
        // Set before the cell and the view are created, as the gauge's frame is fixed at creation.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(c.w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(c.h));
        auto cell = AirportTrafficTableViewCell::createWithStyle<AirportTrafficTableViewCell>(
            ui::TableViewCellStyle::Default, "TrafficCellIdentifier");
        // Compared exactly: the factor is 75/64, so these products have no rounding error.
        EXPECT_EQ(cell->rateLabel()->frame(), c.gauge) << c.w;
        auto view = AirportRealTimeInfoView::createWithFrame({0, 0, c.w, 400}, ns::Value::dictionary({}));
        EXPECT_DOUBLE_EQ(*view->tableViewHeightForRowAtIndexPath(*view->infoTableView(),
                                                                 ui::IndexPath::indexPathForRowInSection(0, 0)),
                         c.weatherRow);
        EXPECT_DOUBLE_EQ(*view->tableViewHeightForRowAtIndexPath(*view->infoTableView(),
                                                                 ui::IndexPath::indexPathForRowInSection(1, 0)),
                         c.trafficRow);
    }
}

TEST_F(TrendTest, GivenStatusRecordIsShownWithoutRequest) {
    // Two airports are given on purpose. The one inside the record wins, since the figures shown
    // are that airport's.
    auto screen = open(ns::Value::dictionary(
        {{"airportCode", "SHA"},
         {"realTimeInfoData", ns::Value::dictionary({{"airport", "PEK"}, {"traffic", "流量正常"}})}}));
    EXPECT_EQ(count(110), 0);
    EXPECT_EQ(screen->airportCode(), "PEK");
    EXPECT_EQ(screen->title(), airport::airportName("PEK"));
    // Without this, a missing name would leave both sides of the comparison above empty and equal.
    EXPECT_FALSE(screen->title().empty());
    ASSERT_TRUE(screen->realTimeInfoView());
    EXPECT_TRUE(screen->realTimeInfoView()->superview());
    EXPECT_TRUE(ui::testing::findViewWithText("旅客流量正常", screen->view().get()));
}

TEST_F(TrendTest, WithoutAirportNothingIsRequested) {
    auto screen = open(ns::Value::dictionary({}));
    screen->segment()->setSelectedSegmentIndex(1);
    // Choosing a segment from code is not relied on to run its action, so the action is called by
    // hand after each change.
    screen->segmentAction(*screen->segment());
    screen->segment()->setSelectedSegmentIndex(0);
    screen->segmentAction(*screen->segment());
    // Both segments must check for the airport before asking; no request of either kind may go
    // out.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(screen->realTimeInfoView());
    EXPECT_FALSE(screen->trendInfoView());
}

TEST_F(TrendTest, EachRecordIsFetchedOnceAndRepliesAreChecked) {
    auto screen = open(ns::Value::dictionary({{"airportCode", "PEK"}}));
    // Opening the screen shows the status segment, which asks for 110 at once. The trend, 116, is
    // asked for only when its segment is first shown.
    ASSERT_EQ(count(110), 1);
    EXPECT_EQ(calls[0].params, ns::Value::dictionary({{"airPort", "PEK"}}));
    EXPECT_EQ(calls[0].loadingType, 2);
    // A status reply without a result code is not taken.
    answer(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"pdata", ns::Value::dictionary({})}})}}));
    EXPECT_FALSE(screen->realTimeInfoView());
    // Neither the rejected reply nor this failure counts as having the record, which is why the
    // status is asked for again further down.
    fail();

    screen->segment()->setSelectedSegmentIndex(1);
    screen->segmentAction(*screen->segment());
    ASSERT_EQ(count(116), 1);
    EXPECT_EQ(calls.back().params["airPort"], ns::Value("PEK"));
    // Ten characters is the length of a date such as 2026-12-18.
    EXPECT_EQ(calls.back().params["date"].stringValue().size(), 10u);
    // A trend reply without a result code is not taken either; the next showing asks again.
    answer(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"pdata", trend(3, list({1, 2}))}})}}));
    EXPECT_FALSE(screen->trendInfoView());
    // The action runs again on the segment already chosen, which counts as showing it once more
    // and sends the second request.
    screen->segmentAction(*screen->segment());
    ASSERT_EQ(count(116), 2);
    // A good one is taken, in the real-time view's rectangle.
    answer(envelope(trend(3, list({1, 2}))));
    ASSERT_TRUE(screen->trendInfoView());
    // The view starts below the segment control and takes the rest of the client area: with the
    // origin at 77 its height is the client height less 77.
    EXPECT_EQ(screen->trendInfoView()->frame(),
              (cg::Rect{0, screen->originY(), 320, ZelExtend::clientRect(*screen).size.height - screen->originY()}));
    EXPECT_DOUBLE_EQ(screen->originY(), 26 + 30 + 21);

    // Shows the status twice and the trend twice. The trend is already held and adds no request;
    // the status adds one each time, taking its count from one to three.
    for (long i : {0, 1, 0, 1}) {
        screen->segment()->setSelectedSegmentIndex(i);
        screen->segmentAction(*screen->segment());
    }
    EXPECT_EQ(count(116), 2);
    EXPECT_EQ(count(110), 3);  // the failed status is asked again each time its segment shows
    // A status reply puts its view on the screen (the overlay keeps the segment from changing meanwhile).
    answer(envelope(ns::Value::dictionary({{"traffic", "大面积延误"}})), 3);
    // The trend segment was the last one chosen, yet the status view goes on the screen as soon as
    // its reply is taken.
    EXPECT_TRUE(screen->realTimeInfoView()->superview());
    screen->segment()->setSelectedSegmentIndex(0);
    screen->segmentAction(*screen->segment());
    EXPECT_EQ(count(110), 3);
    EXPECT_TRUE(screen->realTimeInfoView()->superview());
    // The trend view leaves the screen but is not asked for again; its record stays with the
    // screen.
    EXPECT_FALSE(screen->trendInfoView()->superview());
}

}  // namespace airport_trend_test

namespace airport_trend_test {

TEST_F(TrendTest, FiveRowsOfADayBuildQuickly) {
    ns::Value hours = ns::Value::emptyArray();
    // Gives 100, 137, 174, 121 and so on, all from 100 to 189. The jumps make the curves rise and
    // fall instead of running flat.
    for (int i = 0; i < 24; ++i) hours.append(ns::Value(std::to_string(100 + (i * 37) % 90)));
    // Exactly three forecast days, because any other number would leave the first row empty and
    // the measurement too kind.
    ns::Value data = trend(3, hours);
    for (const char* part : {"s2cAirportLivePassenger", "s2cAirportLiveTraffic"}) {
        ns::Value lists = data[part];
        // Walks the lists of data while changing the copy, so the dictionary being walked does not
        // change underneath the loop.
        for (const auto& [key, value] : data[part].asDictionary()) lists.set(key, hours);
        data.set(part, lists);
    }
    ns::Value visibility = data["s2cAirportLiveVisi"];
    visibility.set("visis", hours);
    data.set("s2cAirportLiveVisi", visibility);
    // The quickest of five builds, the machine being shared.
    double ms = 1e9;
    for (int run = 0; run < 5; ++run) {
        // The time covers creating the view and building one cell for each of the five sections,
        // without putting anything on the screen.
        const auto start = std::chrono::steady_clock::now();
        auto view = AirportTrendInfoView::createWithFrame({0, 0, 320, 568}, data);
        for (long section = 0; section < 5; ++section)
            ASSERT_TRUE(view->tableViewCellForRowAtIndexPath(*view->infoTableView(),
                                                             ui::IndexPath::indexPathForRowInSection(0, section)));
        ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Puts the figure into the test report, so that it can be followed even while the generous
    // bound below passes.
    RecordProperty("build_ms", std::to_string(ms));
    std::printf("five trend rows of 24 hours built in %.2f ms\n", ms);
    EXPECT_LT(ms, 200.0);  // the goal is 20 ms; the bound leaves room for a loaded or instrumented run
}

}  // namespace airport_trend_test
