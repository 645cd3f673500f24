// The exchange result: the rows by gift kind, the share link, the share
// sheet and the reward claim, the share-to-earn page and the invitations.

#include <gtest/gtest.h>

#include "app/points/BetExchangeResultController.h"
#include "app/points/BetInviteViewController.h"
#include "app/points/BetShareTypeSelectView.h"
#include "app/points/BetShareViewController.h"
#include "app/points/tests/ExchangeTestSupport.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Settings.h"
#include "ui/Pasteboard.h"

namespace {

using exchange_testing::ExchangeTest;

// Follows a finished order to its share reward, along with the invitation and share-to-earn pages.
// Starting a share leaves a callback in the one ShareManager that the screens use. The tests call
// that callback themselves to play a share that went through, then settle() so the claim, request
// 360, is answered. Because the manager outlives the screens, the tests also check that its
// callback is gone after use and after the screen is gone.
class ExchangeResultTest : public ExchangeTest {
protected:
    std::shared_ptr<BetExchangeResultController> openOrder(std::int64_t order) {
        auto s = BetExchangeResultController::createWithOrderId(order);
        push(s);
        return s;
    }
    // The link is expected to carry the stored device id or, where there is none, the token from
    // the settings, so the test passes in both cases.
    static std::string cuuid() { return LocalDataManager::getCUUID().value_or(ns::Settings::shared()->string("share.fixedToken")); }
};

TEST_F(ExchangeResultTest, RowsByKindAndLink) {
    struct Case {
        std::int64_t order;
        const char* shows;
        const char* banner;
    } cases[] = {{9001, "北京市朝阳区首都机场路T3航站楼云翼服务台", "share_status_orange"},
                 {9002, "ZEL-6688-2016", "share_status_red"},
                 {9003, "旅客小周", "share_status_orange"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        auto result = openOrder(c.order);
        EXPECT_NE(texts(*result->scrollView()).find(c.shows), std::string::npos);
        EXPECT_EQ(result->shareStatusPicture(), c.banner);
        EXPECT_TRUE(result->shareItem()->isEnabled());
        // The user 10086 is 2766 in hex, after the device id.
        const std::string tail = "sid=" + cuuid() + "2766&gid=" + std::to_string(c.order);
        // The search covers the path and query but not the host in front of them. For order 9001
        // the query ends in "2766&gid=9001".
        EXPECT_NE(result->shareUrl().find("/web/share.html?" + tail), std::string::npos) << result->shareUrl();
        nav->popViewControllerAnimated(false);
    }
}

// A share that went through claims once; a second claim of the order is
// refused; a screen that is gone claims nothing.
TEST_F(ExchangeResultTest, ShareClaimsTheRewardOnce) {
    auto result = openOrder(9001);
    result->shareTypeSelect();
    auto sheet = result->bsTypeView();
    ASSERT_TRUE(sheet && sheet->superview());
    tap(sheet->wechatPyqButton());
    // Choosing a target closes the sheet at once, before the share itself is finished.
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(result->shareType(), 2);
    auto manager = ShareManager::sharedInstance();
    ASSERT_TRUE(manager->callbackBlock);
    // The call stands for the sharing app reporting success. The claim is sent now, not when the
    // target was tapped.
    manager->callbackBlock();
    settle();
    ASSERT_EQ(count(360), 1u);
    EXPECT_EQ(sent(360)[0]["module"].intValue(), 2);
    EXPECT_EQ(sent(360)[0]["orderID"].longLongValue(), 9001);
    EXPECT_EQ(takeAlert(), "分享成功");
    EXPECT_EQ(result->betShareDescLabel()->text(), "已获得分享奖励");
    // The granted reward turns the banner from orange to red, the picture order 9002 has from the
    // start.
    EXPECT_EQ(result->shareStatusPicture(), "share_status_red");
    EXPECT_FALSE(manager->callbackBlock) << "one claim per share";

    // Sharing again sets a new callback, so a second claim does go out. The server refuses it, and
    // the failure is shown.
    result->shareTo();
    EXPECT_EQ(manager->urlParameter.value_or(""), result->shareUrl());
    manager->callbackBlock();
    settle();
    EXPECT_EQ(takeAlert(), "分享回调失败");

    result->shareTo();
    nav->popViewControllerAnimated(false);
    // The test's own pointer would keep the popped screen alive, so it has to be released before
    // the callback can be expected to disappear.
    result.reset();
    settle();
    EXPECT_FALSE(manager->callbackBlock);
    // Two claims in all, the granted one and the refused one; the third share added none.
    EXPECT_EQ(count(360), 2u);
}

TEST_F(ExchangeResultTest, InviteCodeCopiedAndShared) {
    auto invite = BetInviteViewController::create();
    push(invite);
    EXPECT_EQ(invite->inviteCode(), "ZEL8K2Q");
    // An invitation belongs to no order, so its link has no "gid" part.
    EXPECT_EQ(invite->shareUrl().find("gid="), std::string::npos);
    EXPECT_EQ(invite->rulesLabel()->numberOfLines(), 4);
    tapText("点击复制");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "ZEL8K2Q");
    EXPECT_EQ(takeAlert(), "邀请码已复制到粘贴板");
    invite->shareToWeixinFriends();
    auto manager = ShareManager::sharedInstance();
    EXPECT_NE(manager->shareString.value_or("").find("ZEL8K2Q"), std::string::npos);
    ASSERT_TRUE(manager->callbackBlock);
    manager->callbackBlock();
    settle();
    ASSERT_EQ(count(360), 1u);
    // The invitation claims under module 1, while an order's result claims under module 2.
    EXPECT_EQ(sent(360)[0]["module"].intValue(), 1);
    EXPECT_TRUE(alerts().empty()) << "a granted claim shows nothing";

    logIn("SID10087");
    auto without = BetInviteViewController::create();
    push(without);
    EXPECT_EQ(takeAlert(), "获取邀请码失败");
    // Without a code the page stays empty after the alert, so scrollView() is null for this user.
    EXPECT_FALSE(without->scrollView());
}

TEST_F(ExchangeResultTest, ShareToEarnLeadsToTheRecords) {
    auto page = BetShareViewController::create();
    push(page);
    ASSERT_TRUE(page->goButton());
    EXPECT_GT(page->scrollView()->contentSize().height, page->scrollView()->frame().height());
    EXPECT_DOUBLE_EQ(page->goButton()->frame().origin.y, page->scrollView()->contentSize().height - 55);
    auto scroll = page->scrollView();
    // The button lies 55 above the end of content that is taller than the screen, so the page is
    // scrolled as far as it goes before the tap. Content height less visible height is that
    // furthest offset.
    scroll->setContentOffset({0, scroll->contentSize().height - scroll->frame().height()});
    tap(page->goButton());
    EXPECT_EQ(topClass(), "ExchangeRecordViewController");
}

}  // namespace
