#pragma once
// The journey tests' fixture: the services fixture (databases, app group,
// sample back end) with the calendar permission granted unless a test says
// otherwise, the shared screen steps, a navigation stack once showStack ran,
// and small builders of trips (SyncReplies.h) and journeys.

#include <string>

#include "SyncReplies.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "app/journey/MyJourneyViewController.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ScreenTesting.h"
#include "app/testing/ServicesTest.h"
#include "ek/EventStore.h"
#include "mf/MailComposeViewController.h"
#include "ns/Clock.h"
#include "ns/Data.h"
#include "ns/UserDefaults.h"
#include "ns/Value.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace journey_testing {

class JourneyTest : public services_testing::ServicesTest, public app_testing::ScreenHelpers {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Authorized);
    }
    void TearDown() override {
        if (window) window->setHidden(true);
        ServicesTest::TearDown();
    }
    static std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }
    // The sample user logged in with that session: the back end syncs no trips without one.
    static void logIn(const std::string& sid = "SID10086") {
        LocalDataManager::saveClientID(std::string("CID-10086"));
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value(sid)}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value("周小")}}));
    }
    static size_t eventCount() {
        auto store = ek::EventStore::create();
        return store->eventsInCalendar(*store->defaultCalendarForNewEvents()).size();
    }

    // A key window showing a navigation stack over an empty screen.
    void showStack() { ScreenHelpers::showStack(window, nav); }
    // The page pushed, without animation, and a turn of the run loop.
    void show(const ui::ViewControllerPtr& page) {
        nav->pushViewController(page, false);
        ui::testing::runLoopTurn();
    }
    // The stack shown, then the page pushed on it.
    void showOnStack(const ui::ViewControllerPtr& page) {
        showStack();
        show(page);
    }
    // Runs until count calls of the API have gone out and every call has ended.
    void waitFor(const std::string& apiName, std::size_t count = 1) {
        ASSERT_TRUE(ns::Clock::runUntil(
            [&] { return posted(apiName).size() >= count && ZelRequestAdapter::liveCount() == 0; }, 20))
            << apiName;
        ui::testing::runLoopTurn();
    }
    // The trips' export mailed from its composer to an address typed in: the
    // success alert, the composer gone, one mail in the outbox with one
    // text/csv attachment, whose bytes land in attached.
    void mailExport(const std::shared_ptr<mf::MailComposeViewController>& composer, ns::Data& attached) {
        composer->recipientsField()->setText("me@example.com");
        composer->recipientsField()->sendActionsForControlEvents(ui::ControlEventEditingChanged);
        composer->send();
        EXPECT_TRUE(ui::testing::isAlertShowing());
        EXPECT_EQ(ui::testing::visibleAlertMessage(), "邮件发送成功！");
        // The composer goes away and leaves the trips in front.
        ui::testing::advance(1);
        EXPECT_FALSE(
            std::dynamic_pointer_cast<mf::MailComposeViewController>(ui::testing::topPresentedViewController(*window)));
        auto files = mf::MailComposeViewController::messageFiles(mf::MailComposeViewController::outboxDirectory());
        ASSERT_EQ(files.size(), 1u);
        auto mail = mf::MailComposeViewController::readMessage(files[0]);
        ASSERT_TRUE(mail);
        ASSERT_EQ(mail->attachments.size(), 1u);
        EXPECT_EQ(mail->attachments[0].mimeType, "text/csv");
        attached = mail->attachments[0].data;
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

// The my-journeys screen pushed on a stack in the key window, once showScreen ran.
class JourneyScreenTest : public JourneyTest {
protected:
    using Screen = MyJourneyViewController;
    void showScreen() {
        screen = Screen::create();
        showOnStack(screen);
    }
    // Runs start, then waits until its sync has gone out and every call has ended.
    template <class F>
    void waitSync(F start) {
        const size_t before = posted("API_MYJOURNEYNEW_SYNC").size();
        start();
        waitFor("API_MYJOURNEYNEW_SYNC", before + 1);
    }
    void sync(const char* direction, bool paging) {
        waitSync([&] { screen->syncFlightWithDirection(direction, paging); });
    }

    std::shared_ptr<Screen> screen;
};

inline std::shared_ptr<ActivityInfo> journey(long id, const std::string& flightNo, const std::string& date,
                                             const std::string& std_, const std::string& sta, int future,
                                             const std::string& status = "OPEN FOR USE", int visible = 1) {
    auto j = ActivityInfo::createWithData(ns::Value::dictionary({{"activityId", ns::Value(id)},
                                                                 {"isVisible", ns::Value(visible)},
                                                                 {"flightNo", ns::Value(flightNo)},
                                                                 {"deptFlightDate", ns::Value(date)},
                                                                 {"std", ns::Value(std_)},
                                                                 {"sta", ns::Value(sta)},
                                                                 {"deptCityName", ns::Value("北京")},
                                                                 {"destCityName", ns::Value("上海")},
                                                                 {"tktNo", ns::Value("999-1")},
                                                                 {"coupon", ns::Value("1")},
                                                                 {"tktStatus", ns::Value(status)}}));
    j->setIsFuture(future);
    return j;
}

}  // namespace journey_testing
