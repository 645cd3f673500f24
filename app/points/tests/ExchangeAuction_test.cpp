// The auction: the phase table, the amount rules, the poll's interval, the
// guide overlay, the bid and the end of the poll on leaving.

#include <gtest/gtest.h>

#include "app/points/AuctionDetailViewController.h"
#include "app/storage/LocalDataManager.h"
#include "app/points/tests/ExchangeTestSupport.h"

namespace {

using exchange_testing::ExchangeTest;

class AuctionTest : public ExchangeTest {
protected:
    std::shared_ptr<AuctionDetailViewController> openAuction(long goods) {
        auto s = AuctionDetailViewController::createWithPresentId(goods);
        push(s);
        return s;
    }
    // A detail reply of the phase with the given numbers.
    static ns::Value reply(long phase, long long base, long long best, long long balance, long long step,
                           long refreshFlag = 0, double refreshMs = 0) {
        ns::Value pdata = ns::Value::dictionary({{"auctionFlag", phase}, {"basePeas", base}, {"userPeas", balance},
                                                 {"lowPeas", step}, {"refreshFlag", refreshFlag},
                                                 {"refreshTimestamp", refreshMs}, {"bannerDesc", "查看兑换券"}});
        if (best > 0) pdata.set("bestBidder", ns::Value::dictionary({{"nickname", "云上旅人"}, {"peas", best}}));
        return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", pdata}})}});
    }
};

TEST_F(AuctionTest, PhaseTable) {
    struct Case {
        long goods;
        bool orderArea, buttonOn;
        const char* title;
        const char* after;  // the screen on top after a tap on the button
    } cases[] = {
        {3, true, true, "竞 拍", "AuctionDetailViewController"},
        {4, false, true, "恭喜您拍得，查看兑换券", "ExchangeRecordViewController"},
        {6, true, false, "竞 拍", "AuctionDetailViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        auto a = openAuction(c.goods);
        a->removeFullScreenView();
        EXPECT_FALSE(a->toolView()->isHidden());
        EXPECT_EQ(a->subButton()->superview()->isHidden(), !c.orderArea);
        EXPECT_EQ(a->auctionButton()->isUserInteractionEnabled(), c.buttonOn);
        EXPECT_EQ(a->auctionButton()->titleForState(ui::ControlStateNormal).value_or(""), c.title);
        const std::size_t bids = count(314);
        tap(a->auctionButton());
        dismissAlerts();
        EXPECT_EQ(topClass(), c.after);
        EXPECT_EQ(count(314), bids + (c.goods == 3 ? 1u : 0u));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(AuctionTest, TwentyThousandBiddersAreCutToWhatThePageTakes) {
    auto a = openAuction(3);
    a->removeFullScreenView();
    const ns::Value hostile = service_testing::withListsGrown(app_testing::CallCatcher::envelope(a->data()), 20000);
    ASSERT_EQ(service_testing::longestList(hostile), 20000u);
    a->presentDetailSuccess(hostile);
    EXPECT_EQ(service_testing::longestList(a->data()), AuctionDetailViewController::kMostListedItems);
    nav->popToRootViewControllerAnimated(false);
    settle();
}

TEST_F(AuctionTest, AmountRules) {
    auto a = openAuction(3);
    a->removeFullScreenView();
    // First reply: the leading 180 over the starting 100; step 10, balance 520.
    EXPECT_EQ(a->outPeas(), 180);
    EXPECT_FALSE(a->subButton()->isUserInteractionEnabled());
    EXPECT_TRUE(a->addButton()->isUserInteractionEnabled());
    for (int i = 0; i < 40; ++i) a->addButtonTapped();
    EXPECT_EQ(a->outPeas(), 520) << "taps reach exactly the balance";
    EXPECT_FALSE(a->addButton()->isUserInteractionEnabled());
    a->subButtonTapped();
    EXPECT_EQ(a->outPeas(), 510);
    // A later reply keeps the amount unless the leading bid passed it.
    a->presentDetailSuccess(reply(1, 100, 300, 520, 10));
    EXPECT_EQ(a->outPeas(), 510);
    a->presentDetailSuccess(reply(1, 100, 600, 520, 10));
    EXPECT_EQ(a->outPeas(), 600);
    EXPECT_FALSE(a->auctionButton()->isUserInteractionEnabled()) << "no bid above the balance";
    EXPECT_FALSE(a->addButton()->isUserInteractionEnabled());
}

TEST_F(AuctionTest, PollIntervalGuideAndLeaving) {
    auto a = openAuction(3);
    // The sample asks for a 30-s poll.
    ASSERT_TRUE(a->pressingTimer());
    EXPECT_DOUBLE_EQ(a->pressingTimer()->timeInterval(), 30);
    ASSERT_TRUE(a->guideView());
    EXPECT_TRUE(a->guideView()->superview());
    auto guide = a->guideView();
    a->presentDetailSuccess(ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"isFirst", 1}, {"auctionFlag", 1}})}})}}));
    EXPECT_EQ(a->guideView(), guide) << "one guide at a time";
    a->removeFullScreenView();
    EXPECT_FALSE(guide->superview());

    a->presentDetailSuccess(reply(1, 100, 0, 520, 10, 0));
    EXPECT_FALSE(a->pressingTimer());
    a->presentDetailSuccess(reply(1, 100, 0, 520, 10, 1, 0));
    ASSERT_TRUE(a->pressingTimer());
    EXPECT_DOUBLE_EQ(a->pressingTimer()->timeInterval(), AuctionDetailViewController::kFallbackPollSeconds);
    a->presentDetailSuccess(reply(1, 100, 0, 520, 10, 0));
    a->presentDetailSuccess(reply(1, 100, 0, 520, 10, 1, 20));
    EXPECT_DOUBLE_EQ(a->pressingTimer()->timeInterval(), AuctionDetailViewController::kMinPollSeconds);

    const std::size_t loads = count(318);
    a->back();
    settle();
    EXPECT_FALSE(a->pressingTimer());
    wait(5);
    EXPECT_EQ(count(318), loads);
}

// A screen pushed over the auction is not covered by its guide: the guide
// hides, also when a reply asks for it meanwhile, and comes back with the auction.
TEST_F(AuctionTest, TheGuideHidesWhileAnotherScreenCoversTheAuction) {
    auto a = openAuction(3);
    auto guide = a->guideView();
    ASSERT_TRUE(guide && guide->superview() == window.get());
    EXPECT_FALSE(guide->isHidden());
    nav->pushViewController(ZelUIViewController::create(), false);
    settle();
    EXPECT_TRUE(guide->isHidden());
    a->presentDetailSuccess(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0},
        {"pdata", ns::Value::dictionary({{"isFirst", 1}, {"auctionFlag", 1}})}})}}));
    EXPECT_EQ(a->guideView(), guide);
    EXPECT_TRUE(guide->isHidden());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(guide->isHidden());

    // A guide first asked for while covered waits for the auction too.
    a->removeFullScreenView();
    nav->pushViewController(ZelUIViewController::create(), false);
    settle();
    a->presentDetailSuccess(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0},
        {"pdata", ns::Value::dictionary({{"isFirst", 1}, {"auctionFlag", 1}})}})}}));
    ASSERT_TRUE(a->guideView());
    EXPECT_TRUE(a->guideView()->isHidden());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(a->guideView()->isHidden());
}

TEST_F(AuctionTest, TheGuideLeavesWithTheScreenAndAWindowThatGoesTakesBoth) {
    auto popped = openAuction(3);
    auto guide = popped->guideView();
    ASSERT_TRUE(guide && guide->superview() == window.get());
    popped->back();
    settle();
    EXPECT_FALSE(guide->superview()) << "no guide over the screen below";

    std::weak_ptr<AuctionDetailViewController> screen;
    std::weak_ptr<ui::View> shownGuide;
    {
        auto a = openAuction(3);
        // The sample shows the guide at a session's first auction only.
        a->presentDetailSuccess(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0},
            {"pdata", ns::Value::dictionary({{"isFirst", 1}, {"auctionFlag", 1}})}})}}));
        ASSERT_TRUE(a->guideView() && a->guideView()->superview() == window.get());
        screen = a;
        shownGuide = a->guideView();
    }
    // As when the program ends: the window goes with the screen in its stack.
    nav.reset();
    window->setHidden(true);
    ui::testing::advance(0.1);  // laid out: the window waits for no layout
    std::weak_ptr<ui::Window> gone = window;
    window.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(shownGuide.expired());
    showStack(window, nav);
}

TEST_F(AuctionTest, BidThenReload) {
    auto a = openAuction(3);
    a->removeFullScreenView();
    a->addButtonTapped();
    const std::size_t loads = count(318);
    tap(a->auctionButton());
    ASSERT_EQ(count(314), 1u);
    EXPECT_EQ(sent(314)[0]["peas"].longLongValue(), 190);
    EXPECT_EQ(sent(314)[0]["goodsId"].longLongValue(), 3);
    EXPECT_EQ(alertText(), "出价成功");
    answerAlert("确定");
    EXPECT_EQ(count(318), loads + 1);
}

// A bid after a logout on the way is refused, and a refusal shows nothing.
TEST_F(AuctionTest, ALoggedOutBidIsRefused) {
    auto a = openAuction(3);
    a->removeFullScreenView();
    a->addButtonTapped();
    LocalDataManager::logout();
    tap(a->auctionButton());
    ASSERT_EQ(count(314), 1u);
    // The server's reason is told.
    EXPECT_EQ(takeAlert(), "请先登录");
}

}  // namespace
