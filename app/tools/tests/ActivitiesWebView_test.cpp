/*
 * Drives the activity web screen with a real sample page: scripts click the page's elements, and
 * the tests watch what changes in the navigation bar, the share data and the navigation stack.
 * Page commands take effect some time after the click, so expected changes are awaited with
 * waitUntil. Where nothing may happen, the tests let a fixed time pass first and then check that
 * the state is unchanged.
 */
#include <gtest/gtest.h>

#include "WebPageTesting.h"
#include "app/sharing/ShareManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace activities_web_view_test {

using web_page_testing::waitUntil;

// Holds the navigation stack that the latest openActivity built. A second call in the same test
// replaces root and nav, so isOnStack then answers for the new stack only.
class ActivitiesWebViewTest : public web_page_testing::WebPageTest {
protected:
    // The sample activity page pushed over a root screen, loaded.
    ActivitiesWebViewControllerPtr openActivity(const std::string& url, const std::string& title = "") {
        root = ZelUIViewController::create();
        root->setTitle("首页");
        auto screen = CommonWebview::createWithUrl<ActivitiesWebViewController>(url, title);
        nav = onWindow(root, screen);
        // Loading must be over and a title present, since the page's title may be taken over a
        // little later than the load ends. A title given by the opener can meet the second
        // condition early. A timeout is reported, but the screen is still returned.
        EXPECT_TRUE(waitUntil([&] { return !screen->webView()->isLoading() && !screen->title().empty(); }))
            << "the page did not load";
        ui::testing::advance(0.1);
        return screen;
    }
    // Clicks the page's element with that id, as the page's own script would.
    static void click(const ActivitiesWebViewControllerPtr& s, const std::string& id) {
        s->webView()->stringByEvaluatingJavaScriptFromString("document.getElementById('" + id + "').click()");
    }
    static std::string status(const ActivitiesWebViewControllerPtr& s) {
        return s->webView()->stringByEvaluatingJavaScriptFromString("document.getElementById('status').textContent");
    }
    // A missing item and an item without a custom view both read as an empty title, so this can be
    // polled before the button exists.
    static std::string rightTitle(const ActivitiesWebViewControllerPtr& s) {
        auto item = s->navigationItem()->rightBarButtonItem();
        if (!item || !item->customView()) return "";
        return item->customView()->visibleText();
    }
    bool isOnStack(const ui::ViewControllerPtr& s) const {
        const auto& stack = nav->viewControllers();
        return std::find(stack.begin(), stack.end(), s) != stack.end();
    }

    ZelUIViewControllerPtr root;
    ui::NavigationControllerPtr nav;
};

TEST_F(ActivitiesWebViewTest, OpensByClassNameAndTakesThePageTitle) {
    const ns::Class* cls = ns::Class::named("ActivitiesWebViewController");
    ASSERT_TRUE(cls && cls->canCreate());
    auto screen = std::dynamic_pointer_cast<ActivitiesWebViewController>(cls->createInstance());
    ASSERT_TRUE(screen);
    // The empty title is what leaves room for the page's own title; only the address is checked on
    // this instance, and the loading is tested on a second screen below.
    screen->setInputData(ns::Value::dictionary({{"url", ns::Value(page("activity.html"))}, {"title", ns::Value("")}}));
    EXPECT_EQ(screen->url(), page("activity.html"));

    auto s = openActivity(page("activity.html"));
    EXPECT_EQ(s->title(), "春运出行活动");
    EXPECT_FALSE(s->indicatorView()->isAnimating());
    EXPECT_FALSE(s->isBackHome());
    ASSERT_TRUE(s->jscontext());

    // A title given by the opener stays, unless the title is dynamic.
    auto fixed = openActivity(page("activity.html"), "活动");
    EXPECT_EQ(fixed->title(), "活动");
}

TEST_F(ActivitiesWebViewTest, PageFunctionsReachTheBarAndTheScreen) {
    auto s = openActivity(page("activity.html"));
    click(s, "addClose");
    // Two items mean that the close button has joined the back button; it is the second one.
    ASSERT_TRUE(waitUntil([&] { return s->navigationItem()->leftBarButtonItems().size() == 2; }, 5));
    EXPECT_NE(s->navigationItem()->leftBarButtonItems()[1]->customView()->visibleText().find("关闭"),
              std::string::npos);

    click(s, "addRight");
    ASSERT_TRUE(waitUntil([&] { return rightTitle(s) == "活动说明"; }, 5));
    // A tap on it calls the page's openTrvIntro().
    ui::testing::tap(*s->navigationItem()->rightBarButtonItem()->customView());
    EXPECT_EQ(status(s), "已显示活动说明");
    // The condition is never true, so this simply runs the loop for 0.3 seconds and lets the
    // page's new text be drawn before the picture is taken.
    ns::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, shotPath("activity-page-buttons")));

    // The page vetoes leaving: neither left button leaves.
    s->webView()->stringByEvaluatingJavaScriptFromString("document.getElementById('veto').checked = true");
    s->backButtonWithTextAlertWithJavaScript();
    s->closeButtonOperationOnNavigationBar();
    // Gives a leaving animation time to finish; without it the screen could still be on the stack
    // merely because the pop was under way.
    ui::testing::advance(0.6);
    EXPECT_TRUE(isOnStack(s));

    // closeWebView closes at once.
    click(s, "close");
    // The veto box is still ticked here, so the page's own close command is shown not to depend on
    // it.
    ASSERT_TRUE(waitUntil([&] { return !isOnStack(s); }, 5));
}

TEST_F(ActivitiesWebViewTest, TheShareCommandSetsTheButtonAndShares) {
    auto s = openActivity(page("activity.html"));
    click(s, "share");
    ASSERT_TRUE(waitUntil([&] { return rightTitle(s) == "分享"; }, 5));
    // The share values are optional: unset until a share command arrives, which is different from
    // being set to an empty string.
    EXPECT_EQ(s->shareTitle(), std::optional<std::string>("春运出行活动"));
    EXPECT_EQ(s->shareContent(), std::optional<std::string>("旅客小周邀请你参加春运出行活动"));
    EXPECT_EQ(s->shareUrl(), std::optional<std::string>(page("activity.html")));
    EXPECT_FALSE(s->needShareScreenshot());

    ui::testing::tap(*s->navigationItem()->rightBarButtonItem()->customView());
    auto centre = ShareManager::sharedInstance();
    EXPECT_EQ(centre->shareModel, ShareManager::kWebShareModel);
    EXPECT_EQ(centre->weixinTitle, "春运出行活动");
    EXPECT_EQ(centre->shareString, "旅客小周邀请你参加春运出行活动");
    EXPECT_EQ(centre->urlParameter, page("activity.html"));
    // Nothing is awaited between the tap and this check, so the picture has to be there by the
    // time the tap returns.
    ASSERT_TRUE(centre->sharedImage) << "the share picture was not fetched";
    EXPECT_EQ(centre->sheetTitles(), (std::vector<std::string>{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"}));
    ASSERT_TRUE(centre->sheet);
    EXPECT_EQ(centre->sheet->title(), "分享");
    // The sheet is closed through its cancel button and without animation, so that it is gone
    // before the next share command.
    centre->sheet->dismissWithClickedButtonIndex(centre->sheet->cancelButtonIndex(), false);

    // Screenshot share: no picture address, the page's own address, the whole page.
    click(s, "shareShot");
    ASSERT_TRUE(waitUntil([&] { return s->needShareScreenshot(); }, 5));
    // Set but empty: the command arrived and named no picture.
    EXPECT_EQ(s->shareIcon(), std::optional<std::string>(""));
    EXPECT_EQ(s->shareUrl(), std::optional<std::string>(page("activity.html")));
    auto shot = s->sharePicture();
    ASSERT_TRUE(shot && shot->CGImage());
    EXPECT_EQ(shot->CGImage()->width(), 320u);
    EXPECT_GT(shot->CGImage()->height(), 480u);

    // A picture address that is not on the web gives no picture.
    s->webView()->stringByEvaluatingJavaScriptFromString(
        "location.href='zelvane://share?shareIcon=' + encodeURIComponent('file:///etc/hostname')");
    // Waiting for the address proves that the command was taken in, so the missing picture below
    // is the answer to this address and not a leftover of the earlier state.
    ASSERT_TRUE(waitUntil([&] { return s->shareIcon() == std::optional<std::string>("file:///etc/hostname"); }, 5));
    EXPECT_FALSE(s->sharePicture());

    // Any other command removes the right button; turnToNativeView closes.
    click(s, "turnWeb");
    // The share button from the steps above is still in the bar, so its disappearance is the
    // visible effect of the command.
    ASSERT_TRUE(waitUntil([&] { return !s->navigationItem()->rightBarButtonItem(); }, 5));
    EXPECT_TRUE(isOnStack(s));
    click(s, "turnNative");
    ASSERT_TRUE(waitUntil([&] { return !isOnStack(s); }, 5));
}

// The origin is judged when a command arrives, not only when the page is opened: the page loads as
// the product's own, and the settings change under it afterwards.
TEST_F(ActivitiesWebViewTest, APageThatIsNoLongerTheProductsIsNotObeyed) {
    auto s = openActivity(page("activity.html"));
    EXPECT_EQ(s->title(), "春运出行活动");
    // From now only localhost is the product's: the page shown is foreign.
    ns::Settings::shared()->setOverride("web.productOrigins", ns::Value::array({ns::Value("http://localhost")}));
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://localhost/web"));
    click(s, "addRight");
    click(s, "share");
    click(s, "close");
    click(s, "turnNative");
    // All four commands get half a second to arrive and the animations 0.6 seconds to end;
    // checking at once would pass even if the commands were obeyed later.
    ns::RunLoop::main().runUntil([] { return false; }, 0.5);
    ui::testing::advance(0.6);
    EXPECT_FALSE(s->navigationItem()->rightBarButtonItem());
    EXPECT_FALSE(s->shareTitle());
    EXPECT_TRUE(isOnStack(s));
    // The page is still there and still works for itself.
    EXPECT_EQ(s->webView()->currentURL(), page("activity.html"));
}

TEST_F(ActivitiesWebViewTest, ATapOnAPageButtonChangesThePageAndShowsIt) {
    auto s = openActivity(page("activity.html"));
    // The script yields the button's centre as text, relative to the visible part of the page. A
    // button at left 20, top 300, 100 wide and 40 high gives "70,320", which is split at the comma
    // below.
    const std::string rect = s->webView()->stringByEvaluatingJavaScriptFromString(
        "var r=document.getElementById('addRight').getBoundingClientRect();(r.left+r.width/2)+','+(r.top+r.height/2)");
    const auto comma = rect.find(',');
    ASSERT_NE(comma, std::string::npos) << rect;
    const cg::Point inPage{std::atof(rect.substr(0, comma).c_str()), std::atof(rect.substr(comma + 1).c_str())};
    // A real tap, unlike click(), also exercises the way from screen coordinates through the web
    // view to the page's element.
    ui::testing::tapAt(s->webView()->convertPointToView(inPage, nullptr));
    ASSERT_TRUE(waitUntil([&] { return rightTitle(s) == "活动说明"; }, 5));
    EXPECT_EQ(status(s), "右上角有了“活动说明”");

    // A picture for people: the page with its Chinese text under the bar.
    ASSERT_TRUE(waitUntil([&] { return s->webView()->layer()->contents() != nullptr; }, 5));
    ns::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, shotPath("activity-page")));
}

TEST_F(ActivitiesWebViewTest, BackGoesThroughThePageHistoryUnlessTheTitleSaysHome) {
    auto s = openActivity(page("activity.html"), "");
    // With a dynamic title the bar follows each page, which lets the test tell by the title which
    // page is shown.
    s->setDynamicTitle(true);
    click(s, "next");
    ASSERT_TRUE(waitUntil([&] { return s->title() == "活动规则"; }));
    s->back();
    ASSERT_TRUE(waitUntil([&] { return s->title() == "春运出行活动"; }));
    EXPECT_TRUE(isOnStack(s));
    // The first page has no earlier one to return to, so this second step back leaves the screen
    // itself.
    s->back();
    ASSERT_TRUE(waitUntil([&] { return !isOnStack(s); }, 5));
}

}  // namespace activities_web_view_test

namespace activities_web_view_test {

// The centre is half the width across, and 190 scaled by the width ratio down. For 375 x 667 that
// is 187.5 and 190 * 375 / 320 = 222.65625; scaling by the height ratio 667 / 568 would give about
// 223.12 instead.
TEST_F(ActivitiesWebViewTest, TheIndicatorSitsWhereTheScreenSizeSays) {
    struct Case {
        double width, height;
        cg::Point centre;
    };
    for (const Case& c : {Case{320, 568, {160, 190}}, Case{375, 667, {187.5, 222.65625}}}) {
        // The size is set before the screen is created, so that its layout is worked out from
        // these values.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(c.width));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(c.height));
        // No address: nothing loads.
        auto s = CommonWebview::createWithUrl<ActivitiesWebViewController>("", "");
        // Called only for its effect: asking for the view builds it, and the indicator is read
        // afterwards.
        s->view();
        EXPECT_EQ(s->indicatorView()->center(), c.centre) << c.width << "x" << c.height;
    }
}

}  // namespace activities_web_view_test
