/*
 * Drives the modal popup, the alert container, the alert helper and the image helpers on a test
 * window, and checks frames, fades, button indexes and pixels. Most tests put up a view, step time
 * with runLoopTurn and advance, and look at it before, during and after its animation. The popup
 * is a shared instance that outlives a single dialog, so several tests check what it still holds
 * after closing or after a second show. Weak pointers are used to prove that a closed dialog and
 * its screen are really released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "NoticesTestSupport.h"
#include "app/shell/UIMotionWindow.h"
#include "app/uifoundation/ZelAlertView.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "app/widgets/ProgressBarView.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace dialogs_test {

// Stands for the screen under the dialog. The popup reaches it through ZelPopupSubmitting, and the
// counter tells a confirm from a cancel.
class ConfirmScreen : public ui::ViewController, public ZelPopupSubmitting {
    ZEL_OBJECT(ConfirmScreen, ui::ViewController)
public:
    void subumitPopView() override { ++submits; }
    int submits = 0;
};

// Records the index of each click in order, so a test can see both a wrong index and a click that
// is reported twice.
class RecordingAlertDelegate : public ui::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override { clicked.push_back(index); }
    std::vector<long> clicked;
};

}  // namespace dialogs_test

// The class macro stands outside the namespace and takes the qualified name, so the namespace is
// closed here and opened again below.
ZEL_DEFINE_CLASS(dialogs_test::ConfirmScreen)

namespace dialogs_test {

using notices_testing::shownOpacity;

struct Dialog : notices_testing::NoticesTest {
    std::shared_ptr<ConfirmScreen> screen;
    // The same popup object is used by each test of this fixture; only the screen and the panel
    // are new.
    std::shared_ptr<ZelModalPopup> popup = ZelModalPopup::sharedInstance();

    void showScreen() {
        screen = ConfirmScreen::create();
        ui::setRootViewController(*window, screen);
    }
    // The confirm dialog with its pop-in done.
    ui::ViewPtr showConfirm() {
        // The small frame is just a starting value. showWithContentView gives the panel its own
        // place and size, as the next test shows.
        auto panel = ui::View::createWithFrame({0, 0, 10, 10});
        popup->showWithContentView(panel, screen);
        ui::testing::runLoopTurn();  // the pop-in starts
        // The pop-in is over within 0.35 seconds, so 0.4 leaves the panel at rest with its final
        // frame.
        ui::testing::advance(0.4);
        return panel;
    }
};

// On a 320-point wide screen the panel is 295 x 200 and starts at 70 on the 480-point height but
// at 100 on the 568-point one. At 375 points wide each number is multiplied by 375 / 320 =
// 1.171875: 15 becomes 17.578125 and 100 becomes 117.1875.
TEST_F(Dialog, ConfirmPanelSitsHigherOnShortScreens) {
    struct Case {
        double w, h;
        cg::Rect panel;
    };
    for (const Case& c : {Case{320, 480, {15, 70, 295, 200}}, Case{320, 568, {15, 100, 295, 200}},
                          Case{375, 667, {17.578125, 117.1875, 345.703125, 234.375}}}) {
        onScreen(c.w, c.h);
        showScreen();
        auto panel = showConfirm();
        EXPECT_EQ(panel->frame(), c.panel) << c.w << "x" << c.h;
        const auto& veil = popup->contentView();
        ASSERT_TRUE(veil);
        // The veil's own frame goes through the 320-point rule once more.
        EXPECT_EQ(veil->frame(), AdaptiveRectMake(0, 0, c.w, c.h));
        EXPECT_EQ(veil->superview(), screen->view().get());
        // The veil must be the last subview, since later subviews are drawn on top and get touches
        // first.
        EXPECT_EQ(screen->view()->subviews().back(), veil);
        EXPECT_EQ(panel->superview(), veil.get());
        // The popup is shared by the rounds of the loop, so it is closed before the next screen is
        // built.
        popup->closeAction();
    }
}

// The confirm button tells the screen and leaves the dialog open. The cancel button closes it and
// must not submit, so the count stays at 1.
TEST_F(Dialog, ConfirmButtonsSubmitAndClose) {
    showScreen();
    auto panel = showConfirm();
    auto ok = ui::testing::findViewWithText("确定", panel.get());
    auto cancel = ui::testing::findViewWithText("取消", panel.get());
    ASSERT_TRUE(ok && cancel);
    // Held weakly, so that the check after closing shows whether anything still owns the veil.
    std::weak_ptr<ui::View> veil = popup->contentView();

    ASSERT_TRUE(ui::testing::tap(*ok));
    EXPECT_EQ(screen->submits, 1);
    EXPECT_TRUE(popup->contentView());  // closing is the screen's business

    ASSERT_TRUE(ui::testing::tap(*cancel));
    EXPECT_EQ(screen->submits, 1);
    EXPECT_FALSE(popup->contentView());
    EXPECT_TRUE(veil.expired());
    EXPECT_TRUE(screen->view()->subviews().empty());
}

TEST_F(Dialog, ASecondDialogReplacesTheFirst) {
    // A double tap on the screen's button shows the dialog twice; one close
    // must still free the screen.
    showScreen();
    // Together with the two calls below this makes three shows in a row, of both dialog kinds, and
    // still just one veil may be on the screen.
    showConfirm();
    auto panel = ui::View::createWithFrame({0, 0, 290, 130});
    popup->showContentView(panel, screen);
    popup->showContentView(panel, screen);
    ASSERT_EQ(screen->view()->subviews().size(), 1u);
    EXPECT_EQ(screen->view()->subviews().front(), popup->contentView());
    popup->closeAction();
    EXPECT_TRUE(screen->view()->subviews().empty());
    // Runs the clock on after the close, so that animation steps left over from the replaced
    // dialogs would come due inside this test.
    ui::testing::advance(0.5);
}

// The screen is not made the root controller here. Only its view goes into the window, so the
// fixture holds the one strong reference, and resetting it shows whether the popup keeps another.
TEST_F(Dialog, DialogDoesNotKeepTheScreenAlive) {
    screen = ConfirmScreen::create();
    window->addSubview(screen->view());
    auto panel = showConfirm();
    auto ok = ui::testing::findViewWithText("确定", panel.get());
    ASSERT_TRUE(ok);
    std::weak_ptr<ConfirmScreen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    // The view is still in the window after its controller has gone, so the button can be tapped,
    // and the popup has to cope with a screen that no longer exists.
    EXPECT_TRUE(ui::testing::tap(*ok));  // nobody to tell
    popup->closeAction();
}

TEST_F(Dialog, PanelPopsInOnTheNextTurn) {
    showScreen();
    auto panel = ui::View::createWithFrame({0, 0, 10, 10});
    popup->showWithContentView(panel, screen);
    EXPECT_FALSE(panel->layer()->shouldRasterize());
    ui::testing::runLoopTurn();
    EXPECT_TRUE(panel->layer()->shouldRasterize());
    ui::testing::advance(0.1);
    EXPECT_GT(shownOpacity(*panel), 0.2);
    EXPECT_LT(shownOpacity(*panel), 1);
    ui::testing::advance(0.25);
    EXPECT_FALSE(panel->layer()->shouldRasterize());
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    EXPECT_TRUE(panel->transform().isIdentity());
}

TEST_F(Dialog, ProgressRingLoopsUntilClosed) {
    showScreen();
    // Three views are there first, so the dialog has to come to the front of them, and closing it
    // must leave exactly these three.
    for (int i = 0; i < 3; ++i) screen->view()->addSubview(ui::View::create());
    auto panel = ui::View::createWithFrame({15, 100, 290, 130});
    popup->showContentView(panel, screen);
    // Unlike showWithContentView, showContentView keeps the size that the caller gave the panel.
    EXPECT_EQ(panel->frame().size, cg::Size(290, 130));
    EXPECT_EQ(screen->view()->subviews().back(), popup->contentView());
    EXPECT_TRUE(ui::testing::findViewWithText("正在抢礼物，请稍候...", panel.get()));

    auto ring = popup->progressView1();
    ASSERT_TRUE(ring);
    // The popup is cast to its delegate base before comparing, because a base class pointer may
    // differ from the pointer to the whole object.
    EXPECT_EQ(ring->delegate().get(), static_cast<ca::AnimationDelegate*>(popup.get()));
    auto back = ui::testing::findViewsOfClass("UIImageView", panel.get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(std::static_pointer_cast<ui::ImageView>(back[0])->image());
    // 145 is half of the panel's width of 290, so the picture is centred across the panel, and the
    // ring shares its centre.
    EXPECT_EQ(back[0]->center(), cg::Point(145, 52));
    EXPECT_EQ(ring->center(), back[0]->center());

    // Each end of stroke runs the ring on; once full it starts from empty.
    double highest = 0;
    bool wrapped = false;
    double previous = 0;
    // Sixty steps of 0.05 make 3 seconds. A value lower than the one before means that the ring
    // has started again from empty, and the highest value shows that it was nearly full at some
    // point.
    for (int step = 0; step < 60; ++step) {
        ui::testing::advance(0.05);
        const double p = ring->currentProgress();
        if (p < previous) wrapped = true;
        highest = std::max(highest, p);
        previous = p;
    }
    EXPECT_GT(highest, 0.9);
    EXPECT_TRUE(wrapped);

    // The test gives up its own references to the ring, the picture and the panel first. Otherwise
    // the weak pointer would stay valid after the close whatever the popup did.
    std::weak_ptr<ProgressBarView> weakRing = ring;
    ring.reset();
    back.clear();
    panel.reset();
    popup->closeAction();
    EXPECT_FALSE(popup->contentView());
    EXPECT_FALSE(popup->progressView1());
    EXPECT_TRUE(weakRing.expired());
    EXPECT_EQ(screen->view()->subviews().size(), 3u);
    ui::testing::advance(0.5);
}

struct Container : notices_testing::NoticesTest {};

// The frame passed in is that of the inner white panel. The container itself takes the size of the
// screen and dims what lies behind it.
TEST_F(Container, CoversTheScreenWithTheCallersPanel) {
    onScreen(375, 667);
    auto alert = ZelAlertView::createWithFrame({20, 100, 280, 160});
    EXPECT_EQ(alert->frame(), cg::Rect(0, 0, 375, 667));
    EXPECT_EQ(alert->backgroundColor(), ui::Color::colorWithWhite(0, 0.5));
    ASSERT_TRUE(alert->contentView());
    EXPECT_EQ(alert->contentView()->frame(), cg::Rect(20, 100, 280, 160));
    EXPECT_EQ(alert->contentView()->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(alert->contentView()->layer()->cornerRadius(), 10);
    EXPECT_EQ(alert->contentView()->superview(), alert.get());
}

// Without a UIMotionWindow the alert goes on the key window. Once there is one, the alert goes
// there even though another window is key.
TEST_F(Container, ShowsOnTheMainWindowElseTheKeyWindow) {
    auto alert = ZelAlertView::createWithFrame({20, 100, 280, 160});
    alert->showAlert();
    EXPECT_EQ(alert->superview(), window.get());
    alert->removeFromSuperview();

    auto main = UIMotionWindow::create();
    main->setHidden(false);
    // Makes the fixture's window key again, so that the two rules give different answers and the
    // test can tell which one was used.
    window->makeKeyWindow();
    ASSERT_FALSE(main->isKeyWindow());
    window->addSubview(ui::View::create());
    alert->showAlert();
    EXPECT_EQ(alert->superview(), main.get());
    EXPECT_EQ(main->subviews().back(), alert);
    // Takes the second window off the screen again at the end of the test.
    main->setHidden(true);
}

// Hiding is not immediate: at 0.15 seconds the alert is half faded and still in the window, and by
// 0.35 seconds it has been removed. The panel's alpha stays at 0 after that.
TEST_F(Container, HidesInAFade) {
    auto alert = ZelAlertView::createWithFrame({20, 100, 280, 160});
    alert->showAlert();
    alert->hidenAlert();
    ui::testing::advance(0.15);
    EXPECT_GT(shownOpacity(*alert), 0);
    EXPECT_LT(shownOpacity(*alert), 1);
    EXPECT_EQ(alert->superview(), window.get());
    ui::testing::advance(0.2);
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_DOUBLE_EQ(alert->contentView()->alpha(), 0);
}

struct AlertUtil : notices_testing::NoticesTest {};

// A cancel button, when there is one, takes index 0 and moves the others up by one. So "拨打" is 0
// without a cancel button and 1 with it.
TEST_F(AlertUtil, ButtonIndexesFollowThePlatform) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::pair<std::string, long>> taps;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {"拨打", "复制"}, {{"拨打", 0}, {"复制", 1}}},
        {"取消", {"拨打", "复制"}, {{"取消", 0}, {"拨打", 1}, {"复制", 2}}},
        {"确定", {}, {{"确定", 0}}},
    };
    for (const Case& c : cases) {
        for (const auto& [title, index] : c.taps) {
            // Answering an alert closes it, so each tap gets an alert and a delegate of its own.
            auto delegate = std::make_shared<RecordingAlertDelegate>();
            auto alert = UIAlertViewUtil::showAlertViewWithTitle("提示", "内容", delegate, c.cancel, c.others);
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->isVisible());
            // The taps of a case name each of its buttons once, so their number is also the
            // expected number of buttons.
            EXPECT_EQ(alert->numberOfButtons(), static_cast<long>(c.taps.size()));
            EXPECT_EQ(ui::testing::visibleAlertTitle(), "提示");
            EXPECT_EQ(ui::testing::visibleAlertMessage(), "内容");
            ASSERT_TRUE(ui::testing::answerAlert(title)) << title;
            EXPECT_EQ(delegate->clicked, std::vector<long>{index}) << title;
            EXPECT_FALSE(ui::testing::isAlertShowing());
        }
    }
}

// A missing title is shown as an empty one, and the alert works without a delegate.
TEST_F(AlertUtil, NoTitleShowsNone) {
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "请先升级", {}, std::nullopt, {"确定"});
    alert->setTag(10000);
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "");
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "请先升级");
    EXPECT_TRUE(ui::testing::answerAlert("确定"));
}

struct ImageUtil : notices_testing::NoticesTest {};

// The window is 568 points high and the picture 548, because the top 20 points are cut off. The
// red band at 20 to 24 therefore fills rows 0 to 3 of the picture, and row 4 is the white window
// again. With a scale of 1, points and pixels are the same here.
TEST_F(ImageUtil, CurrentScreenImageLeavesOutTheStatusBar) {
    window->setBackgroundColor(ui::Color::whiteColor());
    auto band = ui::View::createWithFrame({0, 20, 320, 4});
    band->setBackgroundColor(ui::Color::redColor());
    window->addSubview(band);
    ui::testing::runLoopTurn();

    auto image = UIImageUtil::currentScreenImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), cg::Size(320, 548));
    EXPECT_EQ(image->scale(), 1);
    const auto top = image->CGImage()->pixelAt(10, 0);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.g, 0);
    const auto below = image->CGImage()->pixelAt(10, 4);
    EXPECT_EQ(below.g, 255);
}

// The size is given in points and the pixels follow the scale: 100 x 50 points at scale 2 make 200
// x 100 pixels. This differs from currentScreenImage, which is taken at scale 1 and without the
// status bar.
TEST_F(ImageUtil, SnapshotsTakeTheScreenScale) {
    auto view = ui::View::createWithFrame({5, 5, 100, 50});
    view->setBackgroundColor(ui::Color::blueColor());
    auto snap = UIImageUtil::viewSnap(*view);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->size(), cg::Size(100, 50));
    EXPECT_EQ(snap->pixelSize(), cg::Size(200, 100));

    auto screen = UIImageUtil::screenSnap();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->size(), cg::Size(320, 568));
    EXPECT_EQ(screen->scale(), 2);
}

TEST_F(ImageUtil, NoKeyWindowNoSnapshot) {
    // Hides the window and then drops it, so that no key window is left to draw from. Both helpers
    // must then return null.
    window->setHidden(true);
    window.reset();
    EXPECT_FALSE(UIImageUtil::currentScreenImage());
    EXPECT_FALSE(UIImageUtil::screenSnap());
}

TEST_F(ImageUtil, StretchableByTheSystemVersion) {
    auto plain = ui::Image::imageNamed("betloadingback");
    ASSERT_TRUE(plain);
    auto capped = UIImageUtil::imageWithName("betloadingback", 5, 6);
    ASSERT_TRUE(capped);
    // The arguments are the left cap and then the top cap, while the insets are listed as top,
    // left, bottom, right. So 5 and 6 become {6, 5, 6, 5}.
    EXPECT_EQ(capped->capInsets(), ui::EdgeInsetsMake(6, 5, 6, 5));

    // An older system version selects the other way of stretching, with a left cap and a top cap
    // and one stretched point between the caps. The bottom inset is then what remains: the height
    // less 6 and less 1.
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("4.3"));
    auto legacy = UIImageUtil::imageWithName("betloadingback", 5, 6);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->leftCapWidth(), 5);
    EXPECT_EQ(legacy->topCapHeight(), 6);
    EXPECT_EQ(legacy->capInsets().bottom, plain->size().height - 6 - 1);

    EXPECT_FALSE(UIImageUtil::imageWithName("no_such_picture", 5, 6));
}

}  // namespace dialogs_test
