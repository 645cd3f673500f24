// The aircraft's flights of the day: the list call, the scan for the
// looked-up flight and the last arrival, the timeline rows, the busy header
// and the look-up of a tapped flight.

#include "app/flightstatus/PreFlightInfoViewController.h"
#include "app/flightstatus/ProFlightInfoTableViewCell.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/GradientLineView.h"

namespace flightstatus_day_test {

using namespace flightstatus_testing;
using Day = PreFlightInfoViewController;

// One flight of the list. The actual departure is filled and the actual arrival is empty, so a row
// can show a real time at one end and an estimate at the other. Number, route, status and planned
// departure are what the scan cases vary.
ns::Value row(const char* no, const char* dep, const char* dest, const char* status, const char* std = "08:00") {
    return ns::Value::dictionary({{"flightNo", no},
                                  {"deptAirportCode", dep},
                                  {"destAirportCode", dest},
                                  {"std", std},
                                  {"sta", "10:00"},
                                  {"atd", "08:05"},
                                  {"etd", "08:01"},
                                  {"ata", ""},
                                  {"eta", "10:02"},
                                  {"deptCity", "北京"},
                                  {"flightStatusDesc", status},
                                  {"flightStatusCode", 1}});
}
// The thresholds are fractions of the bar's width and may be given outside 0 to 1 on purpose. The
// 4 flights and 480 minutes come back as the header texts the cases look for.
ns::Value busy(double idle, double busyAt) {
    return ns::Value::dictionary({{"idleThreshold", idle},
                                  {"busyThreshold", busyAt},
                                  {"busyRatio", 0.5},
                                  {"scheduleFlyTime", 4},
                                  {"scheduleFlyHour", 480}});
}

// Opens the page, answers its list request and asks its table methods for cells and heights
// directly, without waiting for the table to display them.
class AircraftDayTest : public FlightStatusTest {
protected:
    // The search fields are set before show, since opening the page already sends the list request
    // built from them. The flight looked for is CA1501 from PEK to SHA.
    std::shared_ptr<Day> openDay() {
        auto day = Day::create();
        day->currentFlightNo = "CA1501";
        day->deptAirportCode = "PEK";
        day->destAirportCode = "SHA";
        day->deptPlaneTime = "08:00";
        day->regNo = "B-5497";
        day->deptFlightDate = "2026-12-17";
        show(day);
        return day;
    }
    // Sends the rows together with fixed thresholds of 0.3 and 0.7, which the bar's section widths
    // are worked out from.
    void reply(const ns::Array& rows) {
        answer(envelope(ns::Value::dictionary({{"flightInfo", ns::Value(rows)}, {"flightBusyInfo", busy(0.3, 0.7)}})));
    }
    // The cell is not on screen here, so it gets a frame and a layout pass by hand; the frames
    // compared in the cases exist after that.
    static std::shared_ptr<ProFlightInfoTableViewCell> cell(Day& day, long k) {
        auto c = std::dynamic_pointer_cast<ProFlightInfoTableViewCell>(
            day.tableViewCellForRowAtIndexPath(*day.preFlightInfoTableView, ui::IndexPath::indexPathForRowInSection(k, 0)));
        c->setFrame({0, 0, 320, 200});
        c->layoutSubviews();
        return c;
    }
    // Dereferences the optional directly, so the page has to give a height for the row asked for.
    static double height(Day& day, long k) {
        return *day.tableViewHeightForRowAtIndexPath(*day.preFlightInfoTableView, ui::IndexPath::indexPathForRowInSection(k, 0));
    }
};

// Rows 2, 3 and 4 cover the three forms of a cell: before, at and after the looked-up flight.
TEST_F(AircraftDayTest, ScanFindsTheLookedUpFlightAndTheLastArrival) {
    auto day = openDay();
    // Opening the page alone must have sent exactly one request.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 60);
    EXPECT_EQ(calls[0].loadingType, 2);
    EXPECT_EQ(calls[0].params["regNo"].stringValue(), "B-5497");
    EXPECT_EQ(calls[0].params["std"].stringValue(), "08:00");
    // Two matches: the later wins; two arrivals: the later sets the marker.
    reply({row("CA1858", "SHA", "PEK", "到达"), row("CA1502", "PEK", "SHA", "到达"),
           row("CA1501", "PEK", "XMN", "起飞"), row("CA1501", "PEK", "SHA", "计划", "09:00"),
           row("CA1516", "SHA", "PEK", "到达")});
    // Row 3 has the number and both airports. Row 2 has the same number but goes to XMN, and row 1
    // has the route under another number.
    EXPECT_EQ(day->currentFlightIndex, 3);
    // Rows 0, 1 and 4 have arrived; the highest index is kept.
    EXPECT_EQ(day->arrowIndex, 4);
    EXPECT_EQ(day->flyFrequencyLabel->text(), "4次");
    EXPECT_EQ(day->flyTimeLabel->text(), "480分钟");

    auto looked = cell(*day, 3), before = cell(*day, 2), after = cell(*day, 4);
    EXPECT_EQ(looked->myFlightLabel->text(), "您所查询的航班\n计划");
    EXPECT_EQ(looked->infoView->backgroundColor(), qorinColor::hexColor("#76bc55"));
    EXPECT_EQ(looked->deptCityLabel->backgroundColor(), qorinColor::hexColor("#76bc55"));
    EXPECT_EQ(looked->startAirportLabel->textColor(), qorinColor::hexColor("#d4ffbf"));
    EXPECT_EQ(before->myFlightLabel->text(), "前序航班\n起飞");
    // The title follows the time that is there: "atd" is filled, so it reads as actual, while the
    // empty "ata" makes the arrival an estimate taken from "eta".
    EXPECT_EQ(before->realStartTimeTitleLabel->text(), "实际起飞");
    EXPECT_EQ(before->realEndTimeTitleLabel->text(), "预计到达");
    EXPECT_EQ(before->realEndTimeLabel->text(), "10:02");
    // After the looked-up flight: compact, no real times, heights 157 / 135.
    EXPECT_TRUE(after->flightNumberLabel->isHidden());
    EXPECT_TRUE(after->realStartTimeLabel->isHidden());
    EXPECT_DOUBLE_EQ(after->infoView->frame().size.height, 102);
    // The line's lower end equals the row's height, so it meets the next row's line without a gap.
    EXPECT_DOUBLE_EQ(after->downLineView->frame().origin.y + after->downLineView->frame().size.height, 157);
    EXPECT_DOUBLE_EQ(height(*day, 4), 157);
    // The full row without a time zone; the next case adds 12 to this height.
    EXPECT_DOUBLE_EQ(height(*day, 3), 186);
    // The timeline: all green up to the last arrival (the last row here), marker nowhere before it.
    EXPECT_TRUE(after->arrowImageView->isHidden());
    EXPECT_EQ(before->downLineView->backgroundColor(), qorinColor::hexColor("#76bc55"));
    EXPECT_TRUE(before->arrowImageView->isHidden());
}

// Covers both defaults of the scan: no row has the number CA1501, and no row has arrived.
TEST_F(AircraftDayTest, NoArrivalMarksTheFirstRowAndNoMatchKeepsTheFirst) {
    auto day = openDay();
    auto zoned = row("MU5101", "SHA", "PEK", "计划");
    // Set on one end of one row, so that the other end and the second row show the form without a
    // zone.
    zoned.set("destTimeZone", "+0900");
    reply({zoned, row("MU5102", "PEK", "SHA", "计划")});
    // Row 1 has the right route and time but another number, which is not enough to move the index
    // from 0.
    EXPECT_EQ(day->currentFlightIndex, 0);
    // -1 means no arrival. The marker is still shown, on the first row.
    EXPECT_EQ(day->arrowIndex, -1);
    auto first = cell(*day, 0), second = cell(*day, 1);
    EXPECT_EQ(first->myFlightLabel->text(), "您所查询的航班\n计划");
    EXPECT_FALSE(first->arrowImageView->isHidden());
    EXPECT_EQ(first->middleLineView->backgroundColor(), qorinColor::hexColor("#76bc55"));
    // The colour changes inside the first row: green at its middle, grey from there down and on
    // into the second row.
    EXPECT_EQ(first->downLineView->backgroundColor(), qorinColor::hexColor("#b4b7bb"));
    EXPECT_EQ(second->upLineView->backgroundColor(), qorinColor::hexColor("#b4b7bb"));
    // One time zone grows the full row by 12; it reads in brackets, the missing one empty.
    EXPECT_EQ(first->destTimeZoneLabel->text(), "(+0900)");
    EXPECT_EQ(first->deptTimeZoneLabel->text(), "");
    // 186 for the full row plus 12 for the zone.
    EXPECT_DOUBLE_EQ(height(*day, 0), 198);
    EXPECT_DOUBLE_EQ(first->infoView->frame().size.height, 137);
    // This compact row is 22 lower than the 157 of the case before, and its info view shrinks by
    // the same 22, from 102 to 80.
    EXPECT_DOUBLE_EQ(height(*day, 1), 135);
    EXPECT_DOUBLE_EQ(second->infoView->frame().size.height, 80);
}

// Three replies that must not be taken, answered one after the other to the same request, then one
// that must be.
TEST_F(AircraftDayTest, RefusedRepliesKeepTheHeaderAndTheList) {
    auto day = openDay();
    // A refusal by code shows the server's own message.
    answer(envelope(ns::Value(), 5, "服务繁忙"));
    // An "error" text inside the data also refuses the reply, even though rows come with it.
    answer(envelope(ns::Value::dictionary({{"error", "暂无数据"}, {"flightInfo", ns::Value::array({row("A", "B", "C", "")})}})));
    // A "perrcode" text that is not a number is no success either.
    answer(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", "x"}, {"pdata", ns::Value::dictionary({{"flightInfo", ns::Value::array({row("A", "B", "C", "")})}})}})}}));
    // One alert per reply, in order; the last reply has no message, so the page's own text stands
    // in.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"服务繁忙", "暂无数据", "前序航班获取失败"}));
    EXPECT_EQ(day->tableViewNumberOfRowsInSection(*day->preFlightInfoTableView, 0), 0);
    // Still the text from before the first accepted reply.
    EXPECT_EQ(day->flyTimeLabel->text(), "10小时");
    // Without "flightInfo" the header still fills.
    answer(envelope(ns::Value::dictionary({{"flightBusyInfo", busy(0.3, 0.7)}})));
    EXPECT_EQ(day->flyTimeLabel->text(), "480分钟");
    EXPECT_EQ(day->tableViewNumberOfRowsInSection(*day->preFlightInfoTableView, 0), 0);
}

// Follows the two thresholds into widths, arrow positions and colours, first with values inside
// the bar and then with values beyond both ends.
TEST_F(AircraftDayTest, BusyBarSectionsAndColoursInsideThePicture) {
    auto day = openDay();
    reply({});
    const double Bw = day->frequencyLineView->frame().size.width;
    ASSERT_DOUBLE_EQ(Bw, 238);
    // 0.3 of 238 is 71.4, the middle section takes 0.4 or 95.2, and the rest is 71.4 again.
    EXPECT_NEAR(day->freeLabel->frame().size.width, 71.4, 1e-9);
    EXPECT_NEAR(day->normalLabel->frame().size.width, 95.2, 1e-9);
    EXPECT_NEAR(day->busyLabel->frame().size.width, 71.4, 1e-9);
    // Turns the arrow's place back into a distance along the bar: 33 comes off for the offset and
    // 1 is added, so its origin is at 103.4.
    EXPECT_NEAR(day->freeArrowView->frame().origin.x + 1 - 33, 71.4, 1e-9);
    EXPECT_EQ(day->frequencyLineView->sections(), (std::vector<double>{0.3, 0.7}));
    // Left end green, right end red.
    auto left = Day::getPixelColorAtLocation({0, 0}), right = Day::getPixelColorAtLocation({238, 0});
    // Both colours are optionals and are dereferenced below, so a missing one has to stop the case
    // here.
    ASSERT_TRUE(left && right);
    EXPECT_GT(left->green(), left->red());
    EXPECT_GT(right->red(), right->green());
    // Thresholds beyond the bar read the nearest pixel, never outside the picture.
    EXPECT_EQ(Day::getPixelColorAtLocation({5000, 0}), right);
    EXPECT_EQ(Day::getPixelColorAtLocation({-40, -3}), left);
    // -0.5 and 1.8 would lie at -119 and 428.4 on the bar; the arrows then take the colours of its
    // two ends.
    answer(envelope(ns::Value::dictionary({{"flightBusyInfo", busy(-0.5, 1.8)}})));
    EXPECT_EQ(day->busyArrowView->backgroundColor(), right);
    EXPECT_EQ(day->freeArrowView->backgroundColor(), left);
}

// A tap sends a second request, and the status page opens after a reply that really holds a
// flight.
TEST_F(AircraftDayTest, TappedFlightIsLookedUp) {
    auto day = openDay();
    reply({row("CA1502", "PEK", "SHA", "到达"), row("CA1501", "PEK", "SHA", "起飞")});
    // Index 1 is the second row, so the request must carry CA1501 and not the number of the row
    // above.
    day->tableViewDidSelectRowAtIndexPath(*day->preFlightInfoTableView, ui::IndexPath::indexPathForRowInSection(1, 0));
    ASSERT_EQ(calls.back().api, 59);
    // The date is empty because the rows have none; the page's own date is not put in its place.
    EXPECT_EQ(calls.back().params, ns::Value::dictionary({{"flightNo", "CA1501"},
                                                          {"deptFlightDate", ""},
                                                          {"deptAirportCode", "PEK"},
                                                          {"destAirportCode", "SHA"}}));
    // A reply that must leave the page where it is, with the alerts it has to raise.
    struct Case {
        ns::Value reply;
        std::vector<std::string> alerts;
    };
    // The first reply has "isSuccess" true beside code 3: the code decides, and the server's
    // message is shown.
    const std::vector<Case> refused{
        {envelope(ns::Value::dictionary({{"isSuccess", true}}), 3, "忙"), {"忙"}},
        // A success without data is not found; its message is no refusal's.
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", "无数据"}})}}),
         {"未查询到该航班"}},
        {envelope(ns::Value::dictionary({{"isSuccess", false}})), {"未查询到该航班"}},
        // Found, but no flight in the list: the same notice, no empty status page.
        {envelope(ns::Value::dictionary({{"isSuccess", true}, {"flightStatusList", ns::Value::emptyArray()}})),
         {"未查询到该航班"}},
    };
    for (const auto& c : refused) {
        answer(c.reply);
        EXPECT_EQ(takeAlerts(), c.alerts);
        // No status page may have been pushed by a refused reply.
        EXPECT_EQ(top(), day);
    }
    // The same look-up is answered once more, now with a flight, which shows that the refusals
    // before it did no lasting harm.
    answer(envelope(ns::Value::dictionary({{"isSuccess", true}, {"flightStatusList", ns::Value::array({flight()})}})));
    auto page = std::dynamic_pointer_cast<FlightStatusInfoViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->flightStatusData()->flightNo().stringValue(), "CA1501");
}

}  // namespace flightstatus_day_test
