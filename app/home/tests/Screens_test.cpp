// The home screens in the root tab bar: the template home and the tool box
// against the sample back end, and their pictures at two screen sizes.

#include "HomeTestSupport.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/home/NewHomepageViewController.h"
#include "app/home/ToolsBoxViewController.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/NotificationCenter.h"
#include "ns/Reachability.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace home_screens_test {

using home_testing::HomeTest;

// The message centre's tab, when the program has no message centre yet.
class MessageTab : public ZelUIViewController {
    ZEL_OBJECT(MessageTab, ZelUIViewController)
};

// Pages the home hands over: a plain one with an input, the login page and
// the delay guess with its trip id.
class Page : public ZelUIViewController {
    ZEL_OBJECT(Page, ZelUIViewController)
public:
    const std::string& pid() const { return pid_; }
    void setPid(std::string v) { pid_ = std::move(v); }

private:
    std::string pid_;
};
class LoginPage : public ui::ViewController {
    ZEL_OBJECT(LoginPage, ui::ViewController)
};
class DelayGuessPage : public Page {
    ZEL_OBJECT(DelayGuessPage, Page)
};

}  // namespace home_screens_test

ZEL_DEFINE_CLASS_NAMED(home_screens_test::MessageTab, "SummaryViewController")
ZEL_DEFINE_CLASS_NAMED(home_screens_test::Page, "HomeScreensPage", [](auto& c) {
    c.property("pid", &home_screens_test::Page::pid, &home_screens_test::Page::setPid).input();
})
ZEL_DEFINE_CLASS_NAMED(home_screens_test::LoginPage, "JourneyLoginInViewController")
ZEL_DEFINE_CLASS_NAMED(home_screens_test::DelayGuessPage, "DelayGuessHomeController", [](auto& c) {
    c.property("pid", &home_screens_test::Page::pid, &home_screens_test::Page::setPid).input();
})

namespace home_screens_test {

class HomeScreens : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        MessageTab::classObject();
        ExtensionDataManager::setGroups("group.ZelvanePro");
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running());
        service_testing::useGoldenSettings();
        service_testing::useServer(origin());
    }
    void TearDown() override {
        ns::Clock::runUntil([] { return service_testing::registrySize() == 0; }, 10);
        HomeTest::TearDown();
    }
    static std::string origin() { return service_testing::SampleBackendProcess::shared().origin(); }

    // The root stack with the home, the message tab and the tool box.
    void openTabs() {
        home = NewHomepageViewController::create();
        const ns::Class* message = ns::Class::named("SummaryViewController");
        messages = std::dynamic_pointer_cast<ui::ViewController>(message->createInstance());
        tools = ToolsBoxViewController::create();
        tabs = HomepageTabController::sharedHomepage();
        tabs->setViewControllers({home, messages, tools});
        nav = ui::NavigationController::createWithRootViewController(tabs);
        // As the program's bar styling leaves it: the tabs start below the bar.
        nav->navigationBar()->setTranslucent(false);
        ui::setRootViewController(*window, nav);
        ui::testing::advance(0.1);
    }

    std::shared_ptr<NewHomepageViewController> home;
    ui::ViewControllerPtr messages;
    std::shared_ptr<ToolsBoxViewController> tools;
    std::shared_ptr<HomepageTabController> tabs;
    ui::NavigationControllerPtr nav;
};

TEST_F(HomeScreens, TheHomeShowsTheServersTripAndTemplates) {
    auto delegate = ZelvaneAppDelegate::create();
    ui::Application::sharedApplication()->setDelegate(delegate);
    openTabs();
    // The first appearance is the readiness signal.
    EXPECT_TRUE(delegate->isHomePageValid());
    ASSERT_TRUE(ns::Clock::runUntil([&] { return home->homepageConfigureInfoModel() != nullptr; }, 20));
    ui::testing::advance(0.1);
    auto& grid = *home->homepageView()->homepageCollectionView();
    // Logged out: the layout without anyone's miles, trip or check-in.
    EXPECT_EQ(grid.numberOfSections(), 15);
    EXPECT_FALSE(ui::testing::findViewWithText("离行程还有1天", home->view().get()));
    // The unread flag marks the message tab.
    EXPECT_TRUE(messages->tabBarItem()->image());
    EXPECT_TRUE(tabs->navigationItem()->rightBarButtonItem());
    // The reply is the new cache: a second appearance shows it at once.
    EXPECT_TRUE(home->dataSource()->getHomepageConfigureCacheData());

    // The tool box removes the trip-list button and shows its grid.
    tabs->setSelectedIndex(2);
    ui::testing::advance(0.1);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return tools->toolsBoxConfigureInfoModel() != nullptr; }, 20));
    EXPECT_FALSE(tabs->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(tools->noDataView()->isHidden());
    EXPECT_FALSE(tools->toolsBoxCollectionView()->isHidden());
    // 6 small tools fill two rows of three.
    EXPECT_EQ(tools->toolsBoxCollectionView()->numberOfItemsInSection(2), 6);
}

// After a logout the home shows nothing of the account, also when no reply
// comes (no network): neither the screen nor a cancelled call keeps the trip.
TEST_F(HomeScreens, ALogoutTakesTheTripOffTheHomeWithoutAReply) {
    // The sample traveller's session, as the back end's login hands it out.
    LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "10086$$SID10086"}, {"userName", "旅客小周"}}));
    openTabs();
    ASSERT_TRUE(ns::Clock::runUntil([&] { return home->homepageConfigureInfoModel() != nullptr; }, 20));
    ui::testing::advance(0.1);
    ASSERT_TRUE(ui::testing::findViewWithText("离行程还有1天", home->view().get()));
    sc::Reachability::simulateNetwork(true);
    LocalDataManager::logout();
    tabs->setSelectedIndex(2);
    ui::testing::advance(0.5);
    tabs->setSelectedIndex(0);
    ui::testing::advance(0.5);
    for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
    sc::Reachability::simulateNetwork(std::nullopt);
    EXPECT_FALSE(ui::testing::findViewWithText("离行程还有1天", home->view().get()));
    EXPECT_FALSE(home->homepageConfigureInfoModel());
    EXPECT_FALSE(home->dataSource()->responseModel);
    EXPECT_FALSE(home->dataSource()->getHomepageConfigureCacheData());
}

TEST_F(HomeScreens, TheBarAboveTheTabsShowsTheBarButtonsOfTheChosenTab) {
    openTabs();
    auto own = ui::ViewController::create();
    auto left = ui::BarButtonItem::createWithTitle("首页", ui::BarButtonItemStyle::Plain);
    auto right = ui::BarButtonItem::createWithTitle("订阅列表", ui::BarButtonItemStyle::Plain);
    own->navigationItem()->setLeftBarButtonItem(left);
    own->navigationItem()->setRightBarButtonItem(right);
    own->tabBarItem()->setTitle("航班动态");
    tabs->setViewControllers({home, own, tools});
    ui::testing::advance(0.1);
    ASSERT_TRUE(ui::testing::tapTab(*tabs, 1));
    ui::testing::advance(0.5);
    EXPECT_EQ(tabs->navigationItem()->leftBarButtonItem(), left);
    EXPECT_EQ(tabs->navigationItem()->rightBarButtonItem(), right);
    // A screen without items leaves none behind.
    ASSERT_TRUE(ui::testing::tapTab(*tabs, 2));
    ui::testing::advance(0.5);
    EXPECT_FALSE(tabs->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(tabs->navigationItem()->rightBarButtonItem());
}

TEST_F(HomeScreens, PagesHandedOverByTheGrid) {
    LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-10086"}, {"userName", "旅客小周"}}));
    LoginPage::classObject();
    openTabs();
    ASSERT_TRUE(ns::Clock::runUntil([&] { return home->homepageConfigureInfoModel() != nullptr; }, 20));
    // The null object is not given to the page.
    auto plain = Page::create();
    home->goToNextViewController(plain, ns::Value::null());
    ui::testing::advance(0.5);
    EXPECT_EQ(nav->topViewController(), plain);
    EXPECT_EQ(plain->pid(), "");
    nav->popToRootViewControllerAnimated(false);
    // The delay guess always gets the next trip's activity id.
    auto guess = DelayGuessPage::create();
    home->goToNextViewController(guess, ns::Value::dictionary({{"pid", "7"}}));
    ui::testing::advance(0.5);
    EXPECT_EQ(guess->pid(), "5203002");
    nav->popToRootViewControllerAnimated(false);
    ui::testing::advance(0.5);
    // The login page is shown as the login screen; nothing is pushed.
    home->goToNextViewController(LoginPage::create(), ns::Value());
    ui::testing::advance(0.5);
    EXPECT_EQ(nav->topViewController(), tabs);
    EXPECT_TRUE(nav->presentedViewController());
}

TEST_F(HomeScreens, AToolOpensItsPage) {
    struct Case {
        long page;
        const char* url;
        const char* title;
        std::string expectedPage;
        std::size_t inputCount;
    };
    const Case cases[] = {
        {200200, "https://m.zelvane.com/a.html", "行李规定", "200200", 2},
        {200200, "", "行李规定", "200200", 0},
        {103000, "", "机场概况", "103000", 0},
    };
    for (const auto& c : cases) {
        auto item = ToolsBoxItemModel::create();
        item->setJumpPage(c.page);
        item->setActivityUrl(ns::Value(c.url));
        item->setPropertyStr(ns::Value(c.title));
        auto [page, input] = ToolsBoxViewController::pageOfTool(*item);
        EXPECT_EQ(page, c.expectedPage);
        EXPECT_EQ(input.exists() ? input.count() : 0u, c.inputCount);
    }
}

// For people to look at: only with ZEL_SHOTS_DIR set.
TEST_F(HomeScreens, Pictures) {
    if (shotsDir().empty()) GTEST_SKIP() << "no ZEL_SHOTS_DIR";
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}}) {
        useScreen(w, h);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        openTabs();
        ASSERT_TRUE(ns::Clock::runUntil([&] { return home->homepageConfigureInfoModel() != nullptr; }, 20));
        // The sample reply with its addresses on the running back end, so the pictures load.
        auto reply =
            GetHomePageConfigureResponse::createWithData(sampleReplies("API_HOMEPAGE_GETCONFIGURE", origin()).back());
        home->homepageView()->setHomepageConfigureInfoModel(reply->homepageConfigureInfoModel());
        home->homepageView()->homepageCollectionView()->reloadData();
        ns::Clock::runUntil([] { return false; }, 1.5);
        ui::testing::advance(0.5);
        const std::string size = std::to_string(int(w)) + "x" + std::to_string(int(h));
        shot(*window, "home-" + size);
        auto& grid = *home->homepageView()->homepageCollectionView();
        grid.setContentOffset(cg::Point(0, grid.contentSize().height / 2), false);
        ns::Clock::runUntil([] { return false; }, 1.0);
        ui::testing::advance(3.5);
        shot(*window, "home-middle-" + size);
        grid.setContentOffset(cg::Point(0, grid.contentSize().height - grid.bounds().size.height), false);
        ns::Clock::runUntil([] { return false; }, 1.0);
        ui::testing::advance(3.5);
        shot(*window, "home-end-" + size);

        tabs->setSelectedIndex(2);
        ui::testing::advance(0.1);
        ASSERT_TRUE(ns::Clock::runUntil([&] { return tools->toolsBoxConfigureInfoModel() != nullptr; }, 20));
        ns::Clock::runUntil([] { return false; }, 1.0);
        ui::testing::advance(0.5);
        shot(*window, "toolbox-" + size);
        window->setHidden(true);
        ns::Clock::runUntil([] { return service_testing::registrySize() == 0; }, 10);
    }
}

}  // namespace home_screens_test
