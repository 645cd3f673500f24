// The table of the status page and what its rows show.

#include <cmath>

#include "app/flightsearch/FlightListCell.h"
#include "app/flightstatus/FlightStatusAirportLinks.h"
#include "app/flightstatus/FlightStatusInfoTableViewCell.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/flightstatus/FlightStatusNoticeTableViewCell.h"
#include "app/flightstatus/FlightStatusSummaryTableViewCell.h"
#include "app/flightstatus/FlightStopInfoTableViewCell.h"
#include "app/flightstatus/FlightStopTitleTableViewCell.h"
#include "app/flightstatus/PreFlightStatusInfoTableViewCell.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Animation.h"
#include "ns/UserDefaults.h"
#include "ui/StringDrawing.h"

namespace flightstatus_rows_test {

using namespace flightstatus_testing;
using Page = FlightStatusInfoViewController;
using ui::IndexPath;

// Checks the flight status table on two routes. In one, record() turns a few changed fields into a
// flight, open() shows a page for it, and the test asks the table methods for row kinds, heights
// and cells. In the other, a cell is created, prepared with initWithStyle and then filled
// directly. The same cell is often filled several times, as a table does when it reuses cells, so
// anything left from the previous flight shows up as a failure. Small helpers for weather images
// and terminal maps are called on their own.
class RowsTest : public FlightStatusTest {};

// Lists the kind numbers of a section in row order. The row count comes from the page as well, so
// one comparison covers both how many rows there are and what they are.
std::vector<int> sectionKinds(Page& page, long section) {
    std::vector<int> kinds;
    const long rows = page.tableViewNumberOfRowsInSection(*page.flightStatusInfoTableView, section);
    for (long r = 0; r < rows; ++r) kinds.push_back(page.getCellTypeWith(IndexPath(section, r)));
    return kinds;
}

TEST_F(RowsTest, RowKindsFollowPredictionNoticeAndStopKinds) {
    // The first section has seven rows in every case here, which keeps the departure row at index
    // 6. Prediction turns row 4 from 10 into 11, a message turns row 3 from 10 into 5, and
    // prediction without a message also makes row 2 a 9.
    struct Case {
        bool canPredict;
        const char* msg;
        std::vector<int> section0;
    };
    const Case cases[] = {
        {false, "", {1, 10, 10, 10, 10, 9, 0}},
        {true, "", {1, 10, 9, 10, 11, 9, 0}},
        {true, "航班延误通知", {1, 10, 10, 5, 11, 9, 0}},
        {false, "航班延误通知", {1, 10, 10, 5, 10, 9, 0}},
    };
    for (const auto& c : cases) {
        auto page = open(record(ns::Value::dictionary({{"canPredict", c.canPredict}, {"msgContent", c.msg}})));
        EXPECT_EQ(sectionKinds(*page, 0), c.section0) << c.canPredict << " " << c.msg;
        EXPECT_EQ(*page->numberOfSectionsInTableView(*page->flightStatusInfoTableView), 2);
        // The last section is the arrival. With no stops it directly follows the first, and
        // neither prediction nor a message changes it.
        EXPECT_EQ(sectionKinds(*page, 1), (std::vector<int>{0, 2}));
    }
    // The codeshare note takes row 1.
    auto shared = open(record(ns::Value::dictionary({{"hostFlightDesc", "实际承运 东方航空MU5183"}})));
    EXPECT_EQ(shared->getCellTypeWith(IndexPath(0, 1)), Page::kCodeshare);

    // Stop sections: a stop-over opens and closes, returns and diversions keep two rows,
    // an unknown word is drawn like a return.
    auto stops = ns::Value::array({stop("经停", "CSX"), stop("经停", "CSX", true), stop("返航", "PEK", true),
                                   stop("备降", "CGO"), stop("其他", "TSN", true)});
    auto page = open(record(ns::Value::dictionary({{"flightStopInfoList", stops}})));
    // Five stops lie between the departure section and the arrival section, so stop n of the list
    // is section n + 1 when n counts from 0.
    EXPECT_EQ(*page->numberOfSectionsInTableView(*page->flightStatusInfoTableView), 7);
    EXPECT_EQ(sectionKinds(*page, 1), (std::vector<int>{7}));
    EXPECT_EQ(sectionKinds(*page, 2), (std::vector<int>{7, 3, 3}));
    // This return was made with the same open flag as the stop-over before it, yet it keeps its
    // two rows.
    EXPECT_EQ(sectionKinds(*page, 3), (std::vector<int>{8, 4}));
    EXPECT_EQ(sectionKinds(*page, 4), (std::vector<int>{8, 4}));
    // The unknown word gets the return's kinds 8 and 4, but its open flag does add a third row.
    EXPECT_EQ(sectionKinds(*page, 5), (std::vector<int>{8, 4, 4}));
    EXPECT_EQ(sectionKinds(*page, 6), (std::vector<int>{0, 2}));

    // The cover button of the collapsed stop-over opens it.
    auto title = std::dynamic_pointer_cast<FlightStopTitleTableViewCell>(
        page->flightStatusInfoTableView->cellForRowAtIndexPath(IndexPath(1, 0)));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->stopTitleLabel->text(), "经停");
    EXPECT_EQ(title->airportLabel->text(), "长沙黄花 T2");
    EXPECT_EQ(title->weatherImageView->image(), ui::Image::imageNamed("new_flightstatus_weather_thurder"));
    // The tap goes through the button's own action, so this also checks that the title cell is
    // connected to the page. The section must then have the same three rows as the stop-over that
    // started open.
    title->coverBtn->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(sectionKinds(*page, 1), (std::vector<int>{7, 3, 3}));
}

TEST_F(RowsTest, HeightsOfTheDepartureRowAndTheEmptyRows) {
    // The row is 158 high when its hint is shown and 137 when it isn't. An actual time removes the
    // hint. Without one, an empty estimate and "08:05" both keep it while "--" removes it, so "--"
    // and an empty string are not the same here.
    struct Case {
        const char* atd;
        const char* etd;
        double height;
    };
    for (const Case& c :
         {Case{"08:08", "08:05", 137}, Case{"", "08:05", 158}, Case{"", "--", 137}, Case{"", "", 158}}) {
        auto page = open(record(ns::Value::dictionary({{"atd", c.atd}, {"etd", c.etd}})));
        auto& table = *page->flightStatusInfoTableView;
        EXPECT_EQ(*page->tableViewHeightForRowAtIndexPath(table, IndexPath(0, 6)), c.height) << c.atd << c.etd;
        EXPECT_EQ(*page->tableViewHeightForRowAtIndexPath(table, IndexPath(1, 0)), 137);
        // Row 2 is one of the empty rows; it keeps its place in the numbering but takes no height.
        EXPECT_EQ(*page->tableViewHeightForRowAtIndexPath(table, IndexPath(0, 2)), 0);
        auto cell =
            std::dynamic_pointer_cast<FlightStatusInfoTableViewCell>(table.cellForRowAtIndexPath(IndexPath(0, 6)));
        ASSERT_TRUE(cell);
        // Ties the label to the height, so the taller row and the visible hint can't come apart.
        EXPECT_EQ(cell->hintLabel->isHidden(), c.height == 137);
    }
}

TEST_F(RowsTest, DepartureAndArrivalRows) {
    auto cell = FlightStatusInfoTableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusInfoTableViewCell::kReuseIdentifier);
    auto f = record(ns::Value::dictionary({{"landPos", true}, {"ckiCounter", "F01-F20,G01-G20,H01-H10"}}));
    // Type 0 fills the row as the departure and type 1 as the arrival, from the same flight.
    cell->setFlightStatusForType(f, 0);
    EXPECT_EQ(cell->airPortLabel->text(), "北京首都T3");
    EXPECT_EQ(cell->estimateOrRealTimeTitleLabel->text(), "实际起飞");
    EXPECT_EQ(cell->gateLabel->text(), "C19");
    EXPECT_TRUE(cell->gateButton->isEnabled());  // PEK T3 has a terminal map
    EXPECT_FALSE(cell->gateMapView->isHidden());
    EXPECT_FALSE(cell->shuttleBusLabel->isHidden());
    // The three counter ranges are wider than the column of ws(75), so the label has to grow
    // beyond it. The arrival below must bring it back to the column's size.
    EXPECT_GT(cell->checkOrBaggageLabel->frame().size.width, flightstatus::ws(75));  // long counters scroll

    // The same row as the arrival: nothing of the departure stays.
    cell->setFlightStatusForType(f, 1);
    EXPECT_EQ(cell->airPortLabel->text(), "上海虹桥T2");
    EXPECT_EQ(cell->estimateOrRealTimeTitleLabel->text(), "预计到达");
    EXPECT_EQ(cell->estimateOrRealTimeLabel->text(), "10:12");
    EXPECT_EQ(cell->checkOrBaggageTitleLabel->text(), "行李转盘");
    EXPECT_EQ(cell->checkOrBaggageLabel->frame(), (cg::Rect{0, 0, flightstatus::ws(75), flightstatus::ts(22)}));
    // The terminal map belongs to the departure gate, so the arrival must switch off the button
    // that the departure switched on.
    EXPECT_FALSE(cell->gateButton->isEnabled());
    EXPECT_TRUE(cell->shuttleBusLabel->isHidden());
    EXPECT_EQ(cell->weatherImageView->image(), ui::Image::imageNamed("new_flightstatus_weather_rainy"));

    // Gates not yet fixed make no map test; an empty terminal is looked up as T1.
    for (const char* gate : {"待定", "--", ""}) {
        cell->setFlightStatusForType(record(ns::Value::dictionary({{"deptGate", gate}})), 0);
        EXPECT_FALSE(cell->gateButton->isEnabled()) << gate;
    }
    // With no terminal the map lookup uses T1, which KMG has. The displayed name must not show
    // that substitute, so it ends without a terminal.
    cell->setFlightStatusForType(record(ns::Value::dictionary({{"deptTerminal", ""}, {"deptCityCode", "KMG"}})), 0);
    EXPECT_TRUE(cell->gateButton->isEnabled());
    EXPECT_EQ(cell->airPortLabel->text(), "北京首都");
}

// The planned date reads with its zone, which a bare "+0800" after it does not.
TEST_F(RowsTest, PlannedDatesCarryTheirZoneInBrackets) {
    auto cell = FlightStatusInfoTableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusInfoTableViewCell::kReuseIdentifier);
    auto leg = FlightStopInfoTableViewCell::create();
    leg->initWithStyle(ui::TableViewCellStyle::Default, FlightStopInfoTableViewCell::kReuseIdentifier);
    // The two zones differ on purpose: with equal ones a row using the wrong end's zone would
    // pass. In the second case both are empty and the brackets must go as well.
    const struct {
        const char* dept;
        const char* dest;
        const char* departure;
        const char* arrival;
    } cases[] = {
        {"+0800", "-0700", "2026-12-17 (+0800)", "2026-12-18 (-0700)"},
        {"", "", "2026-12-17", "2026-12-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.departure);
        // The stop carries its own dates and zones under the same keys as the flight, so both
        // levels are filled before the record is made.
        ns::Value stopOver = stop("经停", "CSX");
        for (auto [k, v] : {std::pair{"deptFlightDate", "2026-12-17"}, std::pair{"destFlightDate", "2026-12-18"},
                            std::pair{"deptTimeZone", c.dept}, std::pair{"destTimeZone", c.dest}})
            stopOver.set(k, v);
        auto f = record(ns::Value::dictionary({{"destFlightDate", "2026-12-18"},
                                               {"deptTimeZone", c.dept},
                                               {"destTimeZone", c.dest},
                                               {"flightStopInfoList", ns::Value::array({stopOver})}}));
        cell->setFlightStatusForType(f, 0);
        EXPECT_EQ(cell->flightDateLabel->text(), c.departure);
        cell->setFlightStatusForType(f, 1);
        EXPECT_EQ(cell->flightDateLabel->text(), c.arrival);
        // Both legs of a stop take the stop's departure zone.
        leg->setFlightStatusForType(f->flightStopInfoList()->front(), 0);
        EXPECT_EQ(leg->planDateLabel->text(), c.departure);
        leg->setFlightStatusForType(f->flightStopInfoList()->front(), 1);
        // The arrival leg shows its own date but the departure zone: 2026-12-18 with (+0800), not
        // (-0700). *c.dept reads the first character, which is zero for an empty zone, so no
        // brackets are expected then.
        EXPECT_EQ(leg->planDateLabel->text(), std::string("2026-12-18") + (*c.dept ? " (+0800)" : ""));
    }
}

// The gate shows whole, shrunk where it must, left of the map icon; without
// the icon it takes the column again.
TEST_F(RowsTest, TheGateStaysClearOfTheMapIcon) {
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}}) {
        // The screen is set before the cell is created so that its layout and the scaled widths in
        // the checks use the same size.
        useScreen(w, h);
        auto cell = FlightStatusInfoTableViewCell::create();
        cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusInfoTableViewCell::kReuseIdentifier);
        for (const char* gate : {"A108", "C19", "B2033"}) {
            SCOPED_TRACE(std::string(gate) + " at " + std::to_string(int(w)));
            cell->setFlightStatusForType(record(ns::Value::dictionary({{"deptGate", gate}})), 0);
            ASSERT_FALSE(cell->gateMapView->isHidden());
            const auto& label = *cell->gateLabel;
            // The right edge of the label may touch the icon's left edge but not pass it.
            EXPECT_LE(label.frame().maxX(), cell->gateMapView->frame().minX());
            // Measures the text in the font actually used for drawing, which may be smaller than
            // the label's set font. If the text still came out wider than the label, the gate
            // would be cut off.
            EXPECT_LE(ui::sizeWithAttributes(gate, {label.fontForDrawing()}).width, label.frame().size.width);
        }
        cell->setFlightStatusForType(record(ns::Value::dictionary({{"deptGate", "待定"}})), 0);
        // The cell has just shown gates next to an icon, so this also proves that the narrower
        // label is widened again on reuse.
        EXPECT_EQ(cell->gateLabel->frame().size.width, flightstatus::ws(42));
    }
}

TEST_F(RowsTest, StopLegRowsAndTheReturnLeg) {
    auto leg = FlightStopInfoTableViewCell::create();
    leg->initWithStyle(ui::TableViewCellStyle::Default, FlightStopInfoTableViewCell::kReuseIdentifier);
    // The record is a temporary, but auto copies the pointer to the entry, so the entry outlives
    // it and can be changed further down.
    auto entry = record(ns::Value::dictionary({{"flightStopInfoList", ns::Value::array({stop("经停", "CSX")})}}))
                     ->flightStopInfoList()
                     ->front();
    // For a stop, type 1 is the arriving leg, which has no gate; type 0 is the leaving one, which
    // shows it.
    leg->setFlightStatusForType(entry, 1);
    EXPECT_EQ(leg->estimateOrRealTimeTitleLabel->text(), "实际到达");
    EXPECT_TRUE(leg->gateLabel->isHidden());
    leg->setFlightStatusForType(entry, 0);
    EXPECT_EQ(leg->planTimeTitleLabel->text(), "计划起飞");
    EXPECT_EQ(leg->estimateOrRealTimeTitleLabel->text(), "实际起飞");  // "--" is the record's, shown as it is
    EXPECT_FALSE(leg->gateLabel->isHidden());
    EXPECT_EQ(leg->gateLabel->text(), "12");
    EXPECT_FALSE(leg->gateBtn->isHidden());
    // The text "NULL" counts as no gate: the label says it is undecided and the map button goes.
    // The cell doesn't follow the entry by itself, so it has to be filled again after the change.
    entry->setDeptGate(ns::Value("NULL"));
    leg->setFlightStatusForType(entry, 0);
    EXPECT_EQ(leg->gateLabel->text(), "待定");
    EXPECT_TRUE(leg->gateBtn->isHidden());

    // A return leg whose take-off is "--": the estimated time.
    auto page = open(record(ns::Value::dictionary({{"flightStopInfoList", ns::Value::array({stop("返航", "PEK")})}})));
    // Section 1 is the return, with its title in row 0 and the leg in row 1.
    auto ret = std::dynamic_pointer_cast<FlightReturnTableViewCell>(
        page->flightStatusInfoTableView->cellForRowAtIndexPath(IndexPath(1, 1)));
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->realArriveLabel->text(), "09:28");
    // Unlike the stop-over leg above, which shows "--" as an actual time, the return leg treats it
    // as not yet departed and changes both the title and the time.
    EXPECT_EQ(ret->realLaunchTitleLabel->text(), "预计起飞");
    EXPECT_EQ(ret->realLaunchLabel->text(), "10:20");
}

// One flight status with its hints and the look expected of it. A case with queue set takes the
// two-column layout and needs two titles and two contents; the other layouts read at most the
// first content.
struct BadgeCase {
    const char* status;
    const char* sub;
    std::vector<std::string> titles, contents;
    const char* badge;
    bool arrow;
    bool reasonShown;  // title over content, or large text when false with queue false
    bool queue;
    // Null in the queue cases, where the expected colour follows from the status and this field
    // isn't read.
    const char* contentColour;
};

TEST_F(RowsTest, SummaryBadgeAndMessageLayouts) {
    // The arrived case has a title "x" and still expects large text without a title, so for that
    // status a given title must be ignored. The queue cases are followed by others, which checks
    // that the queue labels are hidden again.
    const BadgeCase cases[] = {
        {"计划", "正在登机", {}, {}, "#51a508", true, false, false, "#484848"},
        {"计划", "", {"温馨提示"}, {"请提前值机"}, "#51a508", true, true, false, "#fb8804"},
        {"计划", "", {"前方排队", "出港速度"}, {"3架", "2架/分钟"}, "#51a508", true, false, true, nullptr},
        {"延误", "", {"延误原因"}, {"天气"}, "#d01a25", true, true, false, "#f71826"},
        {"延误", "", {"排队", "速度"}, {"12架", "1架/分钟"}, "#d01a25", true, false, true, nullptr},
        {"预警", "", {"预警"}, {"可能延误"}, "#fb8804", true, true, false, "#fb8804"},
        {"到达", "", {"x"}, {"已到达"}, "#51a508", false, false, false, "#484848"},
        {"取消", "", {}, {}, "#d01a25", false, false, false, "#484848"},
        {"", "", {}, {}, "#51a508", true, false, false, "#484848"},
    };
    // One cell serves all cases, so the order of the table matters: each case starts from the look
    // the previous one left.
    auto cell = FlightStatusSummaryTableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusSummaryTableViewCell::kReuseIdentifier);
    for (const auto& c : cases) {
        ns::Array titles, contents;
        for (const auto& t : c.titles) titles.push_back(ns::Value(t));
        for (const auto& t : c.contents) contents.push_back(ns::Value(t));
        cell->setFlightStatus(record(ns::Value::dictionary({{"flightStatus", c.status},
                                                            {"flightSubStatus", c.sub},
                                                            {"hintTitle", ns::Value(titles)},
                                                            {"hintContent", ns::Value(contents)}})));
        SCOPED_TRACE(std::string(c.status) + "/" + std::to_string(c.titles.size()));
        EXPECT_EQ(cell->flightStatusLabel->backgroundColor(), qorinColor::hexColor(c.badge));
        EXPECT_EQ(cell->arrowImageView->isHidden(), !c.arrow);
        EXPECT_EQ(cell->flightStatusSubLabel->isHidden(), std::string(c.sub).empty());
        // The badge takes the full 55 when there is no second status line and shrinks to 34 to
        // make room for one.
        EXPECT_EQ(cell->flightStatusLabel->frame().size.height, std::string(c.sub).empty() ? 55 : 34);
        if (c.queue) {
            EXPECT_TRUE(cell->reasonLabel->isHidden());
            EXPECT_FALSE(cell->flightQueueInfoLabel->isHidden());
            EXPECT_EQ(cell->flightQueueInfoLabel->text(), c.contents[0]);
            EXPECT_EQ(cell->departureRateTitleLabel->text(), c.titles[1]);
            EXPECT_EQ(cell->flightQueueInfoLabel->textColor(),
                      qorinColor::hexColor(std::string(c.status) == "计划" ? "#61a508" : "#f71826"));
        } else {
            EXPECT_EQ(cell->reasonLabel->isHidden(), !c.reasonShown);
            EXPECT_EQ(cell->reasonSubLabel->textColor(), qorinColor::hexColor(c.contentColour));
            // With no content at all the row shows a fixed text for missing information instead of
            // staying blank.
            EXPECT_EQ(cell->reasonSubLabel->text(), c.contents.empty() ? "暂无信息" : c.contents[0]);
            // The queue labels may not exist before the first case that needs them, so the pointer
            // is tested first. Once created they have to be hidden in the other layouts.
            if (cell->flightQueueTitleLabel) {
                EXPECT_TRUE(cell->flightQueueTitleLabel->isHidden());
            }
        }
    }
    // Large text of an unknown or empty status is 17 points, of "计划" 15.
    EXPECT_EQ(cell->reasonSubLabel->font()->pointSize(), 17);
}

TEST_F(RowsTest, ProgressTrackHoldsTheFlownShareToTheTrack) {
    auto cell = FlightStatusSummaryTableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusSummaryTableViewCell::kReuseIdentifier);
    const double track = flightstatus::ws(159);
    // Shares outside 0 to 1 are held to the track: 1.5 ends at its full length and -0.3 at its
    // start.
    for (const auto& [ratio, share] : {std::pair{0.0, 0.0}, {0.5, 0.5}, {1.5, 1.0}, {-0.3, 0.0}}) {
        cell->setFlightStatus(record(ns::Value::dictionary({{"flyRatio", ratio}})));
        ASSERT_TRUE(cell->progressLayer && cell->planeImageView);
        EXPECT_FALSE(cell->progressLayer->isHidden());
        // The path's current point is the end of the last segment drawn, so its x is the length of
        // the flown line.
        EXPECT_NEAR(cell->progressLayer->path().currentPoint().x, track * share, 1e-3) << ratio;
        // The line is drawn by animating strokeEnd over one second, and the animation is found
        // under the name it was added with.
        auto line = std::dynamic_pointer_cast<ca::BasicAnimation>(cell->progressLayer->animationForKey("key"));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->keyPath(), "strokeEnd");
        EXPECT_EQ(line->duration(), 1);
        // After the second the plane stays at the head of the line.
        ui::testing::advance(1.2);
        const auto p = cell->planeImageView->frame();
        // The frame gives the start of the track. How far the plane has moved is read from the
        // presentation layer, which holds the values on screen while an animation applies.
        auto presented = cell->planeImageView->layer()->presentationLayer();
        EXPECT_NEAR(presented->position().x, p.origin.x + track * share, 0.5) << ratio;
    }
    // One track and one plane at a time.
    long planes = 0;
    for (const auto& v : cell->contentView()->subviews()) planes += v == cell->planeImageView;
    EXPECT_EQ(planes, 1);
    // A landed flight hides them.
    cell->setFlightStatus(record(ns::Value::dictionary({{"flightStatus", "到达"}})));
    EXPECT_TRUE(cell->progressLayer->isHidden());
    EXPECT_TRUE(cell->planeImageView->isHidden());
}

TEST_F(RowsTest, NoticeAndPreviousLegRows) {
    auto notice = FlightStatusNoticeTableViewCell::create();
    notice->initWithStyle(ui::TableViewCellStyle::Default, FlightStatusNoticeTableViewCell::kNoticeIdentifier);
    notice->configureAsNotice();
    // An empty message gets a fixed text, which is short enough to stand still at 0.
    notice->fillNotice("");
    EXPECT_EQ(notice->flightMessageSubLabel->text(), "暂无消息");
    EXPECT_EQ(notice->flightMessageSubLabel->frame().origin.x, 0);
    // Forty letters in front make the message wider than its row, whatever the font size, so that
    // it has to scroll.
    const std::string longText(40, 'x');
    notice->fillNotice(longText + "前方机场天气原因，航班可能延误，请留意广播");
    EXPECT_GT(notice->flightMessageSubLabel->frame().origin.x, 0);  // moved to run in from the right
    const double x = notice->flightMessageSubLabel->frame().origin.x;
    // The same text is set a second time because a start worked out from the label's present
    // position would move further right with each fill.
    notice->fillNotice(longText + "前方机场天气原因，航班可能延误，请留意广播");
    EXPECT_EQ(notice->flightMessageSubLabel->frame().origin.x, x);  // from the same start, not further right

    auto pre = PreFlightStatusInfoTableViewCell::create();
    pre->initWithStyle(ui::TableViewCellStyle::Default, PreFlightStatusInfoTableViewCell::kReuseIdentifier);
    pre->setFlightStatusData(record());
    EXPECT_EQ(pre->preFlightNoLabel->text(), "前序航班:CA1502");
    EXPECT_EQ(pre->preFlightCityLabel->text(), "虹桥国际机场－首都国际机场");
    EXPECT_FALSE(pre->arrowImageView->isHidden());
    // With the previous flight gone, the city label carries the message that there is none. The
    // other labels must be emptied and the arrow hidden, since the cell still held CA1502.
    pre->setFlightStatusData(record(ns::Value::dictionary({{"preFlightNo", ""}, {"preFlightStatusDesc", ""}})));
    EXPECT_EQ(pre->preFlightCityLabel->text(), "暂无前序航班");
    EXPECT_EQ(pre->preFlightNoLabel->text(), "");
    EXPECT_EQ(pre->preFlightStatusDescLabel->text(), "");
    EXPECT_TRUE(pre->arrowImageView->isHidden());
    // The description label must also be reachable by its tag, and that tag has to lead to the
    // same view as the field.
    EXPECT_EQ(pre->contentView()->viewWithTag(1004), pre->preFlightStatusDescLabel);
}

TEST_F(RowsTest, WeatherIconsAndTerminalMaps) {
    // Mixed texts fix the order of the tests: snow wins over the rain in the first, thunder over
    // rain in the second, and overcast over the cloud in the third. An empty text gives the sun.
    const std::pair<const char*, const char*> weather[] = {
        {"小雨转雪", "snow"}, {"雷阵雨", "thurder"}, {"阴转多云", "overcast"},
        {"多云", "cloud"},    {"雾霾", "haze"},      {"扬沙", "wind"},
        {"晴", "sun"},        {"", "sun"},
    };
    for (const auto& [text, image] : weather)
        EXPECT_EQ(flightstatus::weatherImageName(text), std::string("new_flightstatus_weather_") + image) << text;
    EXPECT_TRUE(flightstatus::checkHaveAirportMap("PEK", "T3"));
    // A map depends on airport and terminal together: PEK has one for T3 but none for T4.
    EXPECT_FALSE(flightstatus::checkHaveAirportMap("PEK", "T4"));
    EXPECT_FALSE(flightstatus::checkHaveAirportMap("LXA", "T1"));
    // An empty terminal becomes T1. The map code is then airport and terminal, and the feature
    // code adds "_C%" and the gate, here "PEK T1" and "PEK T1_C%12".
    const auto keys = flightstatus::terminalMapKeys("PEK", "", "12");
    EXPECT_EQ(keys.mapCode, "PEK T1");
    EXPECT_EQ(keys.featureCode, "PEK T1_C%12");
}

TEST_F(RowsTest, AirportLinksRememberTheAirport) {
    // The sections that follow from this list are 1 for the open stop-over, 2 for the diversion
    // and 3 for the arrival.
    auto stops = ns::Value::array({stop("经停", "CSX", true), stop("备降", "CGO")});
    auto page = open(record(ns::Value::dictionary({{"flightStopInfoList", stops}})));
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto& table = *page->flightStatusInfoTableView;
    // Cells are asked from the page itself, not from the table, so a row that is scrolled out of
    // sight can be tapped too.
    auto cellAt = [&](long s, long r) { return page->tableViewCellForRowAtIndexPath(table, IndexPath(s, r)); };
    const auto tapUp = ui::ControlEventTouchUpInside;
    auto arrival = std::dynamic_pointer_cast<FlightStatusInfoTableViewCell>(cellAt(3, 0));
    ASSERT_TRUE(arrival);
    arrival->airportButton->sendActionsForControlEvents(tapUp);
    EXPECT_EQ(defaults->objectForKey("historyAirport").stringValue(), "SHA");
    // Going back to the root after each tap lets the next step start from the status page and
    // keeps the stack counts below exact.
    nav->popToRootViewControllerAnimated(false);
    // The diversion title opens the departure airport.
    auto diversion = std::dynamic_pointer_cast<FlightStopTitleTableViewCell>(cellAt(2, 0));
    ASSERT_TRUE(diversion);
    diversion->coverBtn->sendActionsForControlEvents(tapUp);
    // The stop itself is at CGO, so PEK shows that the departure airport was taken. It also
    // replaces the SHA remembered before.
    EXPECT_EQ(defaults->objectForKey("historyAirport").stringValue(), "PEK");
    nav->popToRootViewControllerAnimated(false);
    // The stop-over's gate opens the map of the stop airport.
    page->pushToAirportMapFeatureCode("x", "y");
    // The status page and the map above it make two.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->popToRootViewControllerAnimated(false);
    // Row 2 of the open stop-over is the leaving leg, the one with a gate.
    auto leaving = std::dynamic_pointer_cast<FlightStopInfoTableViewCell>(cellAt(1, 2));
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->gateBtn->tag(), 1);
    leaving->gateBtn->sendActionsForControlEvents(tapUp);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(RowsTest, PicturesOfThePage) {
    // Each page shows another shape of the table: a prediction with a message, an opened
    // stop-over, and a diversion whose hint has content but no title.
    const std::pair<const char*, ns::Value> pages[] = {
        {"flightstatus-in-air",
         ns::Value::dictionary(
             {{"msgContent", "航班已起飞，预计提前到达，请接机旅客合理安排时间"}, {"canPredict", true}})},
        {"flightstatus-stopover",
         ns::Value::dictionary({{"flightNo", "MU5183"},
                                {"destAirportName", "昆明长水"},
                                {"flightStopInfoList", ns::Value::array({stop("经停", "CSX", true)})}})},
        {"flightstatus-diverted",
         ns::Value::dictionary({{"flightNo", "CA1831"},
                                {"flightStatus", "备降"},
                                {"hintTitle", ns::Value::emptyArray()},
                                {"hintContent", ns::Value::array({"因天气原因备降郑州"})},
                                {"flightStopInfoList", ns::Value::array({stop("备降", "CGO")})}})},
    };
    for (const auto& [name, changes] : pages) {
        auto page = open(record(changes));
        // The progress line takes one second, so after 1.5 the picture shows its final state and
        // not a moment within the animation.
        ui::testing::advance(1.5);
        // Makes sure the table has laid out its rows, as a picture of an empty page would tell
        // nothing.
        EXPECT_FALSE(page->flightStatusInfoTableView->visibleCells().empty());
        EXPECT_TRUE(shot(*window, name));
    }
}

}  // namespace flightstatus_rows_test
