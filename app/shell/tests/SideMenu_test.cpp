// The side menu: its rows, opening with the debounce, the drag and snap rule
// and the announced choices.
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/Testing.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace shell_side_menu_test {

// Sets up a window with the menu behind a root view that slides aside to uncover it. Touch
// handlers are called directly, and whatever the menu announces is collected in posted in the
// order of arrival.
class SideMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        window = ui::Window::create();
        window->makeKeyAndVisible();
        root = ZelUIViewController::create();
        ui::setRootViewController(*window, root);
        menu = HomeTableMenusView::getInstance();
        // Index 0 puts the menu below the root view. The menu is one shared instance, so its state
        // may come from an earlier test, and tests that depend on a position set it first.
        window->insertSubviewAtIndex(menu, 0);
        HomeTableMenusView::initOverlayInController(*root);
        // The callback captures this, so TearDown removes the observer before the fixture goes
        // away.
        token = ns::NotificationCenter::defaultCenter()->addObserverForName(
            HomeTableMenusView::kNotification, nullptr,
            [this](const ns::Notification& n) { posted.push_back(n.userInfo[HomeTableMenusView::kObjectKey]); });
        ui::testing::advance(0.1);
    }
    void TearDown() override {
        ns::NotificationCenter::defaultCenter()->removeObserver(token);
        window->setHidden(true);
    }
    ui::View& rootView() { return *root->view(); }
    ui::View& overlay() { return *rootView().viewWithTag(HomeTableMenusView::kOverlayTag); }
    // A one-step drag by dx on the root view, through the given handlers.
    template <class Begin, class Move, class End>
    void drag(double dx, Begin begin, Move move, End end) {
        auto touch = ui::Touch::create();
        touch->setWindow(window);
        touch->setInitialLocation(cg::Point(200, 300));
        begin({touch});
        touch->moveTo(cg::Point(200 + dx, 300));
        // A dx of 0 sends no move at all, so the handlers see a begin and an end at the same
        // point, which is a tap.
        if (dx != 0) move({touch});
        end({touch});
        ui::testing::advance(0.5);
    }
    void menuDrag(double dx) {
        drag(
            dx, [&](const ui::TouchSet& t) { menu->menuTouchesBegan(t, nullptr); },
            [&](const ui::TouchSet& t) { menu->menuTouchesMoved(t, nullptr); },
            [&](const ui::TouchSet& t) { menu->menuTouchesEnded(t, nullptr); });
    }
    void overlayDrag(double dx) {
        auto& o = overlay();
        drag(
            dx, [&](const ui::TouchSet& t) { o.touchesBegan(t, nullptr); },
            [&](const ui::TouchSet& t) { o.touchesMoved(t, nullptr); },
            [&](const ui::TouchSet& t) { o.touchesEnded(t, nullptr); });
    }
    // With a width of 320, the open root view has its centre at 390 and is scaled, while the
    // closed one is centred at 160 with no transform. A view stuck halfway is neither, so tests
    // can ask for both.
    bool isOpen() { return rootView().center().x == 320 + 70 && !rootView().transform().isIdentity(); }
    bool isClosed() { return rootView().center().x == 160 && rootView().transform().isIdentity(); }

    ui::WindowPtr window;
    std::shared_ptr<ZelUIViewController> root;
    std::shared_ptr<HomeTableMenusView> menu;
    ns::NotificationCenter::ObserverToken token;
    std::vector<ns::Value> posted;
};

TEST_F(SideMenuTest, RowsBeforeAndAfterTheFirstRefresh) {
    // Before the first refresh: the menu's starting list.
    EXPECT_EQ(menu->rowTexts().size(), 7U);
    EXPECT_EQ(menu->rowTexts().front(), "快捷退税");
    EXPECT_EQ(menu->titleLabel()->text(), "未登录");
    // Two server rows, the first without an icon: six rows.
    ns::UserDefaults::standardUserDefaults()->setObject(
        ns::Value::array({ns::Value::dictionary({{"title", "无图标"}}),
                          ns::Value::dictionary({{"title", "扫我下载"}, {"icon", "http://127.0.0.1:1/i.png"}})}),
        HomeTableMenusView::kMenuDataKey);
    // The stored list takes effect here: five fixed rows come first, then the server's rows. The
    // entry without an icon is dropped, so two entries add one row and make six.
    menu->refreshMenu();
    EXPECT_EQ(menu->rowTexts(),
              (std::vector<std::string>{"行李限额", "航空公司", "意见反馈", "常见问题", "关注云翼", "扫我下载"}));
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 6);
}

TEST_F(SideMenuTest, CodesOfRowTexts) {
    const std::pair<const char*, long> cases[] = {
        {"快捷退税", 1040}, {"行李限额", 1024}, {"云翼广场", 1034}, {"航空公司", 1012},
        {"意见反馈", 1014}, {"常见问题", 1015}, {"关注云翼", 1017}, {"扫我下载", 1019},
        {"我的2014", 1005}, {"我的行程", 1005}, {"关注微信", 0},    {"", 0},
    };
    // Two different titles share code 1005, and a text that is unknown or empty gives 0 rather
    // than an error.
    for (const auto& [text, code] : cases) EXPECT_EQ(HomeTableMenusView::tagFromText(text), code) << text;
}

TEST_F(SideMenuTest, OpeningTwiceWithinHalfASecondOpensOnce) {
    menu->openFunctionMenu();
    ui::testing::advance(0.45);
    menu->pushBack();          // closes again without touching the debounce
    menu->openFunctionMenu();  // 0.45 s after the first: dropped
    // Had the second call been accepted, the menu would be open after this wait. The wait also
    // carries the time past the half second, so the next call counts again.
    ui::testing::advance(0.6);
    EXPECT_TRUE(isClosed());
    menu->openFunctionMenu();
    ui::testing::advance(0.5);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(overlay().isHidden());
    // The open menu fills the screen below the top 20 points: 568 - 20 = 548. Closed, it rests
    // five points further in, as the drag test shows.
    EXPECT_EQ(menu->frame(), cg::Rect(0, 20, 320, 548));
    // A choice right after opening announces nothing.
    menu->openFunctionMenu();
    // The choice comes with no time passed since the opening call, and a full second later nothing
    // may have been posted.
    menu->didSelectWithTag(1024);
    ui::testing::advance(1.0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(SideMenuTest, DragSnapTable) {
    const struct {
        bool startOpen;
        double dx;
        bool open;
    } cases[] = {
        {false, 41, false},
        {false, 42, true},
        {false, 100, true},
        // Open, the root view is scaled by 0.8: a finger move of 32 points
        // moves it 40 in its own coordinates, 34 points move it 42.5.
        {true, -32, true},
        {true, -34, false},
        {true, -200, false},
    };
    for (const auto& c : cases) {
        // The starting position is set directly, without openFunctionMenu, so its half-second
        // limit cannot swallow a case.
        if (c.startOpen) {
            menu->placeOpen();
        } else {
            HomeTableMenusView::placeClosed();
        }
        ui::testing::advance(0.1);
        // The limit lies between 41 and 42 points in the root view's own coordinates. Closed, the
        // finger's path counts as it is; open, it is divided by 0.8, so -32 becomes -40 and
        // springs back open, while -34 becomes -42.5 and closes.
        menuDrag(c.dx);
        EXPECT_EQ(isOpen(), c.open) << c.dx;
        EXPECT_EQ(isClosed(), !c.open) << c.dx;
    }
    // The overlay: a drag ending where it began is a tap that closes.
    menu->placeOpen();
    menu->showOverlay();
    overlayDrag(0);
    EXPECT_TRUE(isClosed());
    EXPECT_TRUE(overlay().isHidden());
    // The closed frame is set in by 5 points from the open one at the left and the top, and is 10
    // points lower in height: 548 - 10 = 538.
    EXPECT_EQ(menu->frame(), cg::Rect(5, 25, 320, 538));
}

TEST_F(SideMenuTest, AChosenRowAnnouncesItsEntryThenItsCode) {
    const ns::Value rows = ns::Value::array({
        ns::Value::dictionary({{"title", "扫我下载"}, {"icon", "i1"}}),
        ns::Value::dictionary({{"title", "我的行程"}, {"icon", "i2"}}),
        ns::Value::dictionary({{"title", "其他"}, {"icon", "i3"}}),
    });
    ns::UserDefaults::standardUserDefaults()->setObject(rows, HomeTableMenusView::kMenuDataKey);
    const long codes[] = {1019, 1005, 0};
    // The menu is opened anew for each row, since a choice closes it. Waiting 0.6 s passes both
    // the opening and the half-second limit.
    for (long i = 0; i < 3; ++i) {
        posted.clear();
        menu->openFunctionMenu();
        ui::testing::advance(0.6);
        // The server's rows follow the five fixed ones, so entry i sits at row 5 + i.
        menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), ui::IndexPath::indexPathForRowInSection(5 + i, 0));
        // Touches are switched off at once, so a second row cannot be chosen while the first is
        // still being announced.
        EXPECT_FALSE(menu->isUserInteractionEnabled());
        ui::testing::advance(1.0);
        // A server row posts its whole entry first and its code second. The unknown title of the
        // last entry still posts both, with 0 as its code.
        ASSERT_EQ(posted.size(), 2U) << i;
        EXPECT_EQ(posted[0], rows[i]);
        EXPECT_EQ(posted[1], ns::Value(codes[i]));
        // The root view slides back and the menu takes touches again.
        EXPECT_TRUE(isClosed());
        EXPECT_TRUE(menu->isUserInteractionEnabled());
    }
    // A fixed row posts only its code.
    posted.clear();
    menu->openFunctionMenu();
    ui::testing::advance(0.6);
    // Row 0 is the luggage row, whose title gives 1024. It has no server entry to announce, so one
    // value is posted instead of two.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), ui::IndexPath::indexPathForRowInSection(0, 0));
    ui::testing::advance(1.0);
    EXPECT_EQ(posted, (std::vector<ns::Value>{ns::Value(1024)}));
}

}  // namespace shell_side_menu_test
