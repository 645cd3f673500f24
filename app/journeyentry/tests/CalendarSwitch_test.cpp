/*
 * Checks the switch that puts new trips into the system calendar, under each calendar permission.
 * A test stores a trip, sets the permission, opens the screen and moves the switch; it then
 * compares the alert, the saved setting, the row's switch and the number of calendar events.
 * open() has to come first, because cell(), footer() and turnOn() all work on the screen it keeps.
 */
#include <gtest/gtest.h>

#include "app/journey/tests/JourneyTestSupport.h"
#include "app/journeyentry/ScheduleToCalendarController.h"
#include "app/shell/NotificationController.h"
#include "app/storage/ActivityHelper.h"
#include "ek/EventStore.h"
#include "ns/Clock.h"
#include "ui/TestingControllers.h"

namespace calendar_switch_test {

using ek::AuthorizationStatus;

class CalendarSwitch : public journey_testing::JourneyTest {
protected:
    void open() {
        screen = ScheduleToCalendarController::create();
        showOnStack(screen);
    }
    // Asks the screen itself for the row, so the switch is read as the screen would build it at
    // that moment.
    std::shared_ptr<NotificationPlainTableViewCell> cell() {
        return std::dynamic_pointer_cast<NotificationPlainTableViewCell>(screen->tableViewCellForRowAtIndexPath(
            *screen->tableView(), ui::IndexPath::indexPathForRowInSection(0, 0)));
    }
    std::string footer() {
        auto label = std::dynamic_pointer_cast<ui::Label>(screen->tableViewViewForFooterInSection(*screen->tableView(), 0));
        return label ? label->text() : std::string();
    }
    // The switch is moved first and its handler then called by hand, because the handler is given
    // the switch and reads the new position from it.
    void turnOn() {
        auto c = cell();
        c->switchView()->setOn(true);
        screen->calenderSwitch(*c->switchView());
    }
    // The flight lies well ahead, in 2030, so it counts as a coming trip. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    static void storeFutureTrip() {
        auto a = Activity::create();
        a->ID = 1;
        a->actType = 1;
        a->flightNo = "HU7601";
        a->flightDate = "2030-07-01";
        a->depTime = "14:20";
        a->arrTime = "16:35";
        a->location = 1;
        a->calEvent = 0;
        ASSERT_TRUE(ActivityHelper().insert(*a));
    }
    std::shared_ptr<ScheduleToCalendarController> screen;
};

// Status 0 still asks for the switch to be turned on even when the setting is on; only status 3
// with the setting on says that trips are imported.
TEST(CalendarSwitchFooter, ByPermissionAndSetting) {
    EXPECT_EQ(ScheduleToCalendarController::footerText(3, true), "新行程会自动导入日历中");
    EXPECT_EQ(ScheduleToCalendarController::footerText(3, false), "打开开关，新行程会自动导入到日历中");
    EXPECT_EQ(ScheduleToCalendarController::footerText(0, true), "打开开关，新行程会自动导入到日历中");
    EXPECT_EQ(ScheduleToCalendarController::footerText(2, false), "需要您到设置->隐私->日历->云翼行记中打开设置");
    EXPECT_EQ(ScheduleToCalendarController::footerText(1, true), "你的系统无法使用该功能");
}

TEST_F(CalendarSwitch, TurningOnByPermission) {
    const struct {
        const char* name;
        AuthorizationStatus status;
        bool answer;
        bool on;
        std::size_t events;
        const char* alert;
    } cases[] = {
        {"authorised", AuthorizationStatus::Authorized, true, true, 1, ""},
        {"first use, granted", AuthorizationStatus::NotDetermined, true, true, 1, ""},
        {"first use, refused", AuthorizationStatus::NotDetermined, false, false, 0, "您未允许云翼行记使用日历，不能使用该功能"},
        {"denied", AuthorizationStatus::Denied, true, false, 0, "使用该功能，需要您到设置->隐私->日历->云翼行记中打开设置"},
        {"restricted", AuthorizationStatus::Restricted, true, false, 0, "您的系统不支持该功能"},
    };
    storeFutureTrip();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with one freshly stored trip and the setting off, so nothing carries
        // over from the case before.
        ActivityHelper().clear();
        storeFutureTrip();
        ScheduleToCalendarController::saveAutoAddToCalendar(false);
        ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, c.status);
        // The answer counts only while permission is undecided: the denied and restricted cases
        // also have true here, yet stay off.
        ek::EventStore::setAccessAnswer(c.answer);
        // Events from earlier cases may still be in the calendar, so the case is judged by the
        // difference.
        const std::size_t before = eventCount();
        open();
        EXPECT_EQ(screen->title(), "行程自动导入日历");
        EXPECT_EQ(cell()->textLabel()->text(), "  日历开关");
        EXPECT_FALSE(cell()->segmentStatus());
        turnOn();
        // With permission already given there is nothing to wait for; otherwise the wait ends at
        // an alert or a new event.
        ASSERT_TRUE(ns::Clock::runUntil(
            [&] { return ui::testing::isAlertShowing() || eventCount() > before || c.status == AuthorizationStatus::Authorized; },
            10));
        ui::testing::runLoopTurn();
        EXPECT_EQ(ui::testing::visibleAlertMessage(), c.alert);
        if (ui::testing::isAlertShowing()) ui::testing::answerAlert("确定");
        EXPECT_EQ(ScheduleToCalendarController::autoAddToCalendar(), c.on);
        EXPECT_EQ(cell()->segmentStatus(), c.on);
        EXPECT_EQ(eventCount() - before, c.events);
        window->setHidden(true);
    }
    // Authorised and on: the footer says so; off and on again adds nothing twice.
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, AuthorizationStatus::Authorized);
    // The last case was restricted, so its trip is stored but not yet in the calendar, and turning
    // on now has something to add.
    open();
    turnOn();
    EXPECT_EQ(footer(), "新行程会自动导入日历中");
    // Taken while the switch is on: going off and on again must neither lose the trip's event nor
    // double it.
    const std::size_t events = eventCount();
    auto c = cell();
    c->switchView()->setOn(false);
    screen->calenderSwitch(*c->switchView());
    EXPECT_FALSE(ScheduleToCalendarController::autoAddToCalendar());
    turnOn();
    EXPECT_EQ(eventCount(), events);
}

}  // namespace calendar_switch_test
