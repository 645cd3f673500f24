// The ticket monitor against the sample back end: its sections for the
// sample trips, a failed first load, the cards' and rows' heights, switching
// reminders off (with the journey detail told once), overlapping calls, the
// summary row's states and the detail screens it opens.
#include <cmath>

#include "MonitorTestSupport.h"

#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"
#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/MonitorTicketCell.h"
#include "app/ticket_monitor/MonitorTicketInfoCell.h"
#include "app/ticket_monitor/TicketMonitorRecordViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketKindStatusInfoViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketStatusInfoViewController.h"
#include "app/ticket_monitor/TicketMonitorViewController.h"
#include "app/ticket_monitor/ticketMonitorDelegate.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "ca/Layer.h"
#include "ns/Settings.h"
#include "ui/Image.h"
#include "ns/UserDefaults.h"
#include "ui/Label.h"
#include "ui/StringDrawing.h"

namespace monitor_screen_test {

using namespace monitor_testing;
using Monitor = TicketMonitorViewController;

// Counts the delegate's calls. It is an ns::Object as well, because open() hands the delegate over
// wrapped in an ns::Value through setValueForKey.
class Listener : public ns::Object, public ticketMonitorDelegate {
    ZEL_OBJECT(Listener, ns::Object)
public:
    void notRemindSuccessed() override { ++told; }
    int told = 0;
};
}  // namespace monitor_screen_test
// The macro takes the qualified name and stands at global scope, so the test namespace is closed
// before it and opened again after it.
ZEL_DEFINE_CLASS_NAMED(monitor_screen_test::Listener, "MonitorTestListener")
namespace monitor_screen_test {

class MonitorTest : public TicketTest {
protected:
    // The base fixture comes up first, then the screen is set to 375 points wide. The fixed
    // heights expected below, such as 54 and 72, hold at that width only; a test that needs
    // another width calls useScreen itself before it builds its views.
    void SetUp() override {
        TicketTest::SetUp();
        useScreen(375, 667);
    }
    // Returns the screen with its first load finished. The trip and the delegate are set before
    // the push, since the load needs the trip's id, and settle() waits for the reply, so callers
    // can read the lists at once.
    std::shared_ptr<Monitor> open(long tripId, const std::shared_ptr<ns::Object>& delegate = nullptr) {
        auto screen = Monitor::create();
        screen->setValueForKey("activityInfo", ns::Value(trip(tripId)));
        if (delegate) screen->setValueForKey("delegate", ns::Value(delegate));
        push(screen);
        settle();
        return screen;
    }
    // The data source method is optional; no answer counts as one section.
    static long sections(Monitor& m) { return m.numberOfSectionsInTableView(*m.tableView()).value_or(1); }
    static long rows(Monitor& m, long section) { return m.tableViewNumberOfRowsInSection(*m.tableView(), section); }
    // Asks the data source directly, so a row can be checked whether or not the table has it on
    // screen.
    static ui::TableViewCellPtr cell(Monitor& m, long section, long row) {
        return m.tableViewCellForRowAtIndexPath(*m.tableView(), {section, row});
    }
    // Keeps the list's order, so comparing the result checks the sorting by type as well as which
    // items are there.
    static std::vector<long> types(const Monitor::Items& items) {
        std::vector<long> out;
        for (const auto& i : items) out.push_back(i->modelType());
        return out;
    }
    // An empty string stands for no header view, a header without subviews, or a first subview
    // that is no label. A test that must know that no room is taken checks the header's height
    // too.
    static std::string header(Monitor& m, long section) {
        auto v = m.tableViewViewForHeaderInSection(*m.tableView(), section);
        if (!v || v->subviews().empty()) return "";
        auto l = std::dynamic_pointer_cast<ui::Label>(v->subviews().front());
        return l ? l->text() : "";
    }
    // The row is requested for its effect: it brings the summary cell up to the current state
    // before the text is read through refreshCell().
    static std::string summary(Monitor& m) {
        cell(m, 0, 0);
        return m.refreshCell()->MonitorStatus()->text();
    }
};

// The last section has one row more than it has items, for the rights card. With all four items in
// one list that gives 4 + 1 = 5 rows; trip 5203002 has 2 abnormal rows in section 1 and 2 + 1 = 3
// rows in section 2.
TEST_F(MonitorTest, SectionsOfTheSampleTrips) {
    struct Case {
        long trip;
        long sections, firstRows;
        std::vector<long> abnormal, normal;
        std::string header1, header2, summary;
    } cases[] = {
        {5203001, 2, 5, {}, {1, 2, 3, 4}, "以下信息情况正常", "", "暂无新的监控提示"},
        {5202870, 2, 5, {1, 2, 3, 4}, {}, "请确认以下信息是否属实", "", "有新的监控提示"},
        {5203002, 3, 2, {2, 3}, {1, 4}, "请确认以下信息是否属实", "以下信息情况正常", "有新的监控提示"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trip);
        // Recorded calls add up over the loop, so each case compares with the count before it:
        // opening the screen must send exactly one list call.
        const std::size_t before = count(86);
        auto m = open(c.trip);
        EXPECT_EQ(count(86), before + 1);
        EXPECT_EQ(types(m->abNormalList()), c.abnormal);
        EXPECT_EQ(types(m->normalList()), c.normal);
        EXPECT_EQ(sections(*m), c.sections);
        EXPECT_EQ(rows(*m, 1), c.firstRows);
        EXPECT_EQ(header(*m, 1), c.header1);
        EXPECT_EQ(header(*m, 0), "");
        // A third section exists only when both lists hold items; the normal ones then move from
        // section 1 to section 2.
        if (c.sections == 3) {
            EXPECT_EQ(header(*m, 2), c.header2);
            EXPECT_EQ(rows(*m, 2), long(c.normal.size()) + 1);
        }
        EXPECT_EQ(summary(*m), c.summary);
        for (const auto& a : m->abNormalList()) EXPECT_TRUE(a->isOpen());
        for (const auto& n : m->normalList()) EXPECT_FALSE(n->isOpen());
        EXPECT_FALSE(m->shouldRequest());
        EXPECT_TRUE(m->refreshHeaderView());
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Trip id 0 makes the first load fail. The time stored beforehand must still be shown, as a failed
// load may not pass for an update.
TEST_F(MonitorTest, FailedFirstLoadShowsPlaceholdersAndKeepsTheLastTime) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("2026/12/17 08:00"), "monitorListTime");
    auto m = open(0);
    EXPECT_EQ(sections(*m), 2);
    EXPECT_EQ(rows(*m, 1), 5);
    EXPECT_EQ(summary(*m), "加载失败");
    EXPECT_EQ(m->refreshCell()->MonitorTime()->text(), "上次更新:2026/12/17 08:00");
    // The four placeholders stand in for item types 1 to 4 in order, so the row index plus one is
    // the card's style; row 4 is the rights card.
    for (long row = 0; row < 4; ++row) {
        auto card = std::dynamic_pointer_cast<MonitorTicketInfoCell>(cell(*m, 1, row));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->monitorStyle(), row + 1);
        EXPECT_EQ(card->subTitle()->text(), "暂无数据");
    }
    auto rights = std::dynamic_pointer_cast<MonitorTicketInfoCell>(cell(*m, 1, 4));
    ASSERT_TRUE(rights && rights->RightsBtn());
    EXPECT_EQ(header(*m, 1), "");
    EXPECT_EQ(m->tableViewHeightForHeaderInSection(*m->tableView(), 1), 0);
    // The rights card works in this state; taps on rows do nothing.
    m->tableViewDidSelectRowAtIndexPath(*m->tableView(), {1, 0});
    rights->didClickRightsBtn();
    settle();
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    EXPECT_EQ(Monitor::rightsPageUrl(), ns::Settings::shared()->string("api.webHost") + "/weixin/CheatProof/report.html");
    // A reply without data part fails the same way.
    nav->popToRootViewControllerAnimated(false);
    settle();
    auto bare = open(5202999);
    EXPECT_EQ(summary(*bare), "加载失败");
}

TEST_F(MonitorTest, AReplyWithoutItemsIsNoData) {
    // The reply's item block is empty: no alarm, no update time, the placeholders.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("2026/12/17 08:00"), "monitorListTime");
    auto m = open(5202998);
    EXPECT_TRUE(m->abNormalList().empty());
    EXPECT_TRUE(m->normalList().empty());
    EXPECT_EQ(summary(*m), "加载失败");
    // The stored time must be unchanged: a reply that parses but holds no items does not count as
    // an update.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("monitorListTime").value_or(""),
              "2026/12/17 08:00");
    EXPECT_EQ(sections(*m), 2);
    ASSERT_EQ(rows(*m, 1), 5);
    EXPECT_EQ(header(*m, 1), "");
    for (long row = 0; row < 4; ++row) {
        auto card = std::dynamic_pointer_cast<MonitorTicketInfoCell>(cell(*m, 1, row));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->monitorStyle(), row + 1);
        EXPECT_EQ(card->subTitle()->text(), "暂无数据");
        // Placeholders have the height of a closed card, as there is no item that could be open.
        EXPECT_DOUBLE_EQ(*m->tableViewHeightForRowAtIndexPath(*m->tableView(), {1, row}), 54);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<MonitorTicketInfoCell>(cell(*m, 1, 4))->RightsBtn());
    EXPECT_DOUBLE_EQ(*m->tableViewHeightForRowAtIndexPath(*m->tableView(), {1, 4}), 72);
}

// The line depends on the item's normal flag and status, not on its note: both cases carry the
// same mismatch note, yet the normal one reads as correct and the other shows its status text.
TEST_F(MonitorTest, TheIdentityLineCallsTheNumberRightOnlyForANormalItem) {
    struct Case {
        bool normal;
        std::string status, line;
    } cases[] = {{true, "正常", "购票证件:号码正确"}, {false, "证件不符", "购票证件:证件不符"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto card = MonitorTicketInfoCell::createWithStyle(ui::TableViewCellStyle::Default, "othercell", 4);
        card->fillData(item(4, c.normal, "购票证件号与账户实名信息不一致", c.status));
        EXPECT_EQ(card->nameLabel()->text(), "姓名:周小舟");
        EXPECT_EQ(card->idcardLabel()->text(), c.line);
    }
}

TEST_F(MonitorTest, AFailedFirstLoadThenARefresh) {
    auto m = Monitor::create();
    m->setValueForKey("activityInfo", ns::Value(trip(5203001)));
    // The port is closed before the push, because the push starts the first load.
    useClosedPort();
    push(m);
    EXPECT_EQ(summary(*m), "加载失败");
    // With no earlier success there is no stored time, and the failed load must not write one.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->stringForKey("monitorListTime"));
    ASSERT_TRUE(m->refreshHeaderView());
    useBackend();
    // These two calls play a pull to refresh by hand. Once the reply is in, reloading() must be
    // false again.
    m->reloadTableViewDataSource();
    m->customPullRefreshDidTriggerRefresh(*m->refreshHeaderView());
    settle();
    EXPECT_EQ(types(m->normalList()), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(summary(*m), "暂无新的监控提示");
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->stringForKey("monitorListTime"));
    EXPECT_FALSE(m->reloading());
}

// Trip 5203002 starts with abnormal {2, 3} and normal {1, 4}. Switching off type 3 puts it at
// index 1 of the normal list, giving {1, 3, 4}; switching off type 2 then empties the abnormal
// list and gives {1, 2, 3, 4}.
TEST_F(MonitorTest, SwitchingRemindersOff) {
    auto listener = Listener::create();
    auto m = open(5203002, listener);
    // The price item goes between the kind and passenger items, closed.
    m->didSelectNotRemindBtnWithStyle(3);
    settle();
    // The trip id is sent as a number but the item type as a string.
    EXPECT_EQ(sent(88).back(), ns::Value::dictionary({{"tid", 5203002L}, {"itemType", "3"}}));
    EXPECT_EQ(types(m->abNormalList()), (std::vector<long>{2}));
    EXPECT_EQ(types(m->normalList()), (std::vector<long>{1, 3, 4}));
    EXPECT_FALSE(m->normalList()[1]->isOpen());
    EXPECT_TRUE(m->normalList()[1]->isNormal());
    // It no longer reads 异常 among the normal items.
    EXPECT_EQ(m->normalList()[1]->modelStatus().stringValue(), TicketMonitorViewController::kSwitchedOffText);
    EXPECT_EQ(m->normalList()[0]->modelStatus().stringValue(), "正常");
    EXPECT_EQ(sections(*m), 3);
    // One abnormal item is left at this point, so the delegate must not have been told yet.
    EXPECT_EQ(listener->told, 0);
    // The last one: two sections, the delegate told once.
    m->didSelectNotRemindBtnWithStyle(2);
    settle();
    EXPECT_EQ(types(m->normalList()), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(sections(*m), 2);
    EXPECT_EQ(listener->told, 1);
    EXPECT_EQ(summary(*m), "暂无新的监控提示");
}

// Covers two ways to fail: the back end refuses type 4 for this trip, which shows a message, and
// then the connection itself fails. An item may move to the normal list only after a successful
// reply.
TEST_F(MonitorTest, AFailedSwitchOffChangesNothing) {
    auto m = open(5202870);
    m->didSelectNotRemindBtnWithStyle(4);
    settle();
    EXPECT_TRUE(ui::testing::findViewWithText("对不起，请求失败"));
    EXPECT_EQ(types(m->abNormalList()), (std::vector<long>{1, 2, 3, 4}));
    useClosedPort();
    m->didSelectNotRemindBtnWithStyle(1);
    settle();
    EXPECT_EQ(types(m->abNormalList()), (std::vector<long>{1, 2, 3, 4}));
}

TEST_F(MonitorTest, ARefreshAndASwitchOffInFlightReadTheirOwnReplies) {
    auto m = open(5203002);
    m->reloadTableViewDataSource();
    m->customPullRefreshDidTriggerRefresh(*m->refreshHeaderView());
    m->didSelectNotRemindBtnWithStyle(3);
    settle();
    EXPECT_FALSE(ui::testing::findViewWithText("对不起，请求失败"));
    // Only the total is checked. Which list holds item 3 is left open, as it can depend on which
    // of the two replies is handled last; no item may be lost or doubled.
    EXPECT_EQ(m->abNormalList().size() + m->normalList().size(), 4u);
    EXPECT_FALSE(m->reloading());
}

TEST_F(MonitorTest, TappingACardFlipsIt) {
    auto m = open(5203002);
    // Holds the item itself, so the flag is read from the same object that the tap changes.
    const auto kind = m->abNormalList().front();
    m->tableViewDidSelectRowAtIndexPath(*m->tableView(), {1, 0});
    EXPECT_FALSE(kind->isOpen());
    EXPECT_DOUBLE_EQ(*m->tableViewHeightForRowAtIndexPath(*m->tableView(), {1, 0}), 54);
    m->tableViewDidSelectRowAtIndexPath(*m->tableView(), {0, 0});
    // Row 2 of section 2 is the rights card, one past the two normal items. The tap must not be
    // used as an index into the list.
    m->tableViewDidSelectRowAtIndexPath(*m->tableView(), {2, 2});
    EXPECT_EQ(types(m->normalList()), (std::vector<long>{1, 4}));
}

// Lengths scale with the screen width: at 320 the factor is 320 / 375, so 312 becomes 266.24 and
// 54 becomes 46.08. The header's 37 becomes 31.573, hence the tolerance of 0.01.
TEST_F(MonitorTest, RowHeightsAt375And320) {
    struct Case {
        double width, height, summary, collapsed, rights, header;
    } cases[] = {{375, 667, 312, 54, 72, 37}, {320, 568, 266.24, 46.08, 61.44, 31.57}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        useScreen(c.width, c.height);
        auto m = Monitor::create();
        m->setValueForKey("activityInfo", ns::Value(trip(5203002)));
        push(m);
        auto& t = *m->tableView();
        EXPECT_NEAR(*m->tableViewHeightForRowAtIndexPath(t, {0, 0}), c.summary, 0.01);
        EXPECT_NEAR(*m->tableViewHeightForRowAtIndexPath(t, {2, 0}), c.collapsed, 0.01);
        EXPECT_NEAR(*m->tableViewHeightForRowAtIndexPath(t, {2, 2}), c.rights, 0.01);
        EXPECT_NEAR(*m->tableViewHeightForHeaderInSection(t, 1), c.header, 0.01);
        // Index 1 of the abnormal list {2, 3} is the price item. It is still open, so its height
        // is the scaled closed height plus that of its open part.
        const auto price = m->abNormalList()[1];
        EXPECT_DOUBLE_EQ(MonitorTicketInfoCell::cellHeightWithModel(price),
                         ZelScreenMetrics::length375(54) + MonitorTicketInfoCell::openViewHeight(*price));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MonitorTest, TheCardsOpenTheirScreens) {
    auto m = open(5203002);
    m->didSelectTicketKindDetailBtn();
    settle();
    auto kind = std::dynamic_pointer_cast<TicketMonitorTicketKindStatusInfoViewController>(top());
    ASSERT_TRUE(kind);
    // Compares pointers: the detail screen gets the very item from the list, here the first
    // abnormal one, and not a copy.
    EXPECT_EQ(kind->kindModel(), m->abNormalList().front());
    nav->popViewControllerAnimated(false);
    m->didSelectStatusDetailInfoBtn();
    settle();
    EXPECT_EQ(topClass(), "TicketMonitorTicketStatusInfoViewController");
    // The ticket number and coupon are those set by trip(), while the record call below sends only
    // the trip id.
    EXPECT_EQ(sent(87).back(), ns::Value::dictionary({{"tktNo", "880-2153400021"}, {"coupon", "1"}}));
    nav->popViewControllerAnimated(false);
    m->goToMonitorRecord();
    settle();
    EXPECT_EQ(topClass(), "TicketMonitorRecordViewController");
    EXPECT_EQ(sent(89).back(), ns::Value::dictionary({{"tid", 5203002L}}));
}

// After a failed load both lists are empty. The detail screen must still open, with a null item
// and an empty list.
TEST_F(MonitorTest, TheKindDetailGetsNoItemWhenTheReplyHeldNone) {
    auto m = open(0);
    m->didSelectTicketKindDetailBtn();
    settle();
    auto kind = std::dynamic_pointer_cast<TicketMonitorTicketKindStatusInfoViewController>(top());
    ASSERT_TRUE(kind);
    EXPECT_FALSE(kind->kindModel());
    EXPECT_TRUE(kind->kindListModel().empty());
}

TEST_F(MonitorTest, DataSourceStylesAndUnevenCallbacks) {
    // One request model for a records call, then a list call: each reply is read as its own kind.
    auto request = GetTicketMonitorDetailRequest::create();
    request->setTripId(5203002);
    std::vector<std::string> heard;
    // Builds a callback that notes the call's label, whether a model came and whether an error
    // came, so one list shows both the order and the content of the answers.
    auto record = [&](const char* what) {
        return [&heard, what](const std::shared_ptr<BaseResponse>& r, const std::optional<ns::Error>& e) {
            heard.push_back(std::string(what) + (r ? " model" : " none") + (e ? " error" : ""));
        };
    };
    GetMonitorDetailInfoDataSource::create()->getTicketMonitorRecordWithRequest(request, record("89"));
    EXPECT_EQ(request->style(), 1);
    // Both calls share one request object, and each sets its style. The first reply is awaited
    // before the second call changes the style from 1 to 0.
    settle();
    GetMonitorDetailInfoDataSource::create()->getMonitorDetailInfoWithRequest(request, record("86"));
    EXPECT_EQ(request->style(), 0);
    settle();
    useClosedPort();
    GetMonitorDetailInfoDataSource::create()->getMonitorDetailInfoWithRequest(request, record("86"));
    GetMonitorDetailInfoDataSource::create()->getTicketStatusDetailInfoWithRequest(
        GetTicketMonitorStatusDetailInfoRequest::create(), record("87"));
    GetMonitorDetailInfoDataSource::create()->getTicketMonitorRecordWithRequest(request, record("89"));
    settle();
    // Three calls fail on the closed port, but only the list call (86) reports it. The status (87)
    // and record (89) calls never run their callbacks, so a caller cannot count on one to end a
    // waiting state.
    EXPECT_EQ(heard, (std::vector<std::string>{"89 model", "86 model", "86 none error"}));
}

// Status 7 is no known state and must look like the failed state 3. States 2 and 3 share a ring
// image and differ only in their text.
TEST_F(MonitorTest, SummaryStates) {
    auto cell = std::make_shared<MonitorTicketCell>();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "firstCell");
    struct Case {
        int status;
        std::string text, ring;
    } cases[] = {{0, "正在检测您的机票", "monitor_ticket_loading_ciecle"},
                 {1, "暂无新的监控提示", "monitor_status_progress_circle_normal"},
                 {2, "有新的监控提示", "monitor_status_progress_circle_new"},
                 {3, "加载失败", "monitor_status_progress_circle_new"},
                 {7, "加载失败", "monitor_status_progress_circle_new"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The rotation is started anew for each case, so its absence afterwards shows that
        // updateImageStatus() removed it. This holds for status 0 too, the checking state.
        cell->startAnimating();
        EXPECT_TRUE(cell->circleView()->layer()->animationForKey(MonitorTicketCell::kRotationKey));
        cell->setStatus(c.status);
        cell->updateImageStatus();
        EXPECT_FALSE(cell->circleView()->layer()->animationForKey(MonitorTicketCell::kRotationKey));
        EXPECT_EQ(cell->MonitorStatus()->text(), c.text);
        EXPECT_EQ(cell->circleView()->image(), ui::Image::imageNamed(c.ring));
        EXPECT_NEAR(ZelFrame::centerX(*cell->MonitorStatus()), 375 / 2.0, 0.5);
    }
    // First use: no last-update line.
    EXPECT_EQ(cell->MonitorTime()->text(), "");
}

// A label that fit sized shows its whole text where the rows then put it (a
// left edge of 51.2 or 60 on the 320 screen, each time they lay out), on one
// line or wrapped.
TEST_F(MonitorTest, FitLeavesRoomForTheWholeText) {
    useScreen(320, 568);
    struct Case {
        const char* text;
        double size;
        long lines;
        double width;  // a wrapping label's width
    } cases[] = {{"出票", 14, 1, 0},
                 {"OPEN FOR USE", 14, 1, 0},
                 {"客票信息变更", 14, 1, 0},
                 {"2026-12-23 12:39", 11, 1, 0},
                 {"海南航空 HU7601", 17, 1, 0},
                 {"您的机票为团体票，且为共享航班，实际承运航班为CA5197，请向出票方核实", 11, 0, 240}};
    for (const auto& c : cases)
        for (double left : {51.2, 60.0, 51.2 + 1.0 / 3}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(left));
            auto l = ticket_monitor::label(c.text, ticket_monitor::font(c.size), "53ab3a");
            l->setNumberOfLines(c.lines);
            // A single-line label starts with no width and gets it from fit(); the wrapping one
            // starts with its 240 points, which decide where its lines break.
            l->setFrame({0, 0, c.width, 0});
            // The second pass starts from the frame left by the first, so a fit that shrinks a
            // little each time would show up here.
            for (int layout = 0; layout < 2; ++layout) {  // a row lays itself out more than once
                ticket_monitor::fit(*l);
                ZelFrame::setLeft(*l, left);
                ZelFrame::setCenterY(*l, 21.8667);
            }
            // Measured in the final bounds, after the label was moved. The text may not be cut,
            // and it must have as many lines as it takes at the same width with no height limit,
            // which catches a label that is too low.
            const cg::Rect b = l->bounds();
            const auto shown = ui::measureText(l->attributedText(), b.size.width, b.size.height, int(c.lines));
            EXPECT_FALSE(shown.truncated);
            EXPECT_EQ(shown.lineCount, ui::measureText(l->attributedText(), b.size.width).lineCount);
        }
}

}  // namespace monitor_screen_test
