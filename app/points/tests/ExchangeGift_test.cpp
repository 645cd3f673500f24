// The gift detail: the button's states, the countdown and its reload, the
// much-demanded gift's held answer and the exchange's outcomes.

#include <gtest/gtest.h>

#include "app/points/BetExchangeFormController.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/BetGiftDetailController.h"
#include "app/points/tests/ExchangeTestSupport.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelModalPopup.h"

namespace {

using exchange_testing::ExchangeTest;

class GiftDetailTest : public ExchangeTest {
protected:
    std::shared_ptr<BetGiftDetailController> openGift(long id) {
        auto s = BetGiftDetailController::createWithPresentId(id);
        push(s);
        return s;
    }
    // The front alert's message, answered with "确定"; "" when none shows.
    std::string takeAlertAfterAnswer(const char*) {
        if (alerts().empty()) return "";
        const std::string message = alertText();
        answerAlert("确定");
        return message;
    }
};

// The exchange by gift: what follows a tap on the button and its alert.
TEST_F(GiftDetailTest, ExchangeOutcomes) {
    struct Case {
        long gift;
        const char* alert;       // "" when the tap exchanges nothing
        const char* nextScreen;  // after the alert, "" when the detail stays
    } cases[] = {
        {1, "兑换成功，请填写收货信息", "BetExchangeFormController"},
        {5, "", ""},                                   // limitedFlag 3: inert
        {4, "您的旅豆不足，暂时无法兑换", ""},          // refused: the server's message, no order 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gift);
        auto detail = openGift(c.gift);
        const std::size_t before = count(313);
        tap(detail->exchangeButton());
        EXPECT_EQ(takeAlertAfterAnswer(c.alert), std::string(c.alert));
        EXPECT_EQ(count(313), before + (c.alert[0] ? 1u : 0u));
        EXPECT_EQ(topClass(), c.nextScreen[0] ? std::string(c.nextScreen) : std::string("BetGiftDetailController"));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// After a logout on the way, the exchange is refused and no order opens.
TEST_F(GiftDetailTest, ALoggedOutExchangeIsRefused) {
    auto detail = openGift(1);
    LocalDataManager::logout();
    tap(detail->exchangeButton());
    EXPECT_EQ(takeAlertAfterAnswer("请先登录"), "请先登录");
    EXPECT_EQ(topClass(), "BetGiftDetailController");
}

TEST_F(GiftDetailTest, APictureSizeNoPictureHasLeavesThePageInOrder) {
    auto detail = openGift(1);
    const double shown = detail->pictureView()->frame().size.height;
    ASSERT_GT(shown, 0);
    const double buttonY = detail->exchangeButton()->frame().origin.y;
    for (const char* key : {"luggagetag_1_100000.png", "luggagetag_-300_400.png", "luggagetag_100000_50000.png"}) {
        SCOPED_TRACE(key);
        ns::Value pdata = detail->data();
        pdata.set("image", urlFileKey::imageUrl(key));
        detail->presentDetailSuccess(app_testing::CallCatcher::envelope(pdata));
        EXPECT_EQ(detail->pictureView()->frame().size.height, 0);
        // The picture's place is left out: the rest moves up, nothing overlaps.
        EXPECT_NEAR(detail->exchangeButton()->frame().origin.y, buttonY - shown, 1);
    }
}

TEST_F(GiftDetailTest, TwentyThousandItemsOfEachListAreCutToWhatThePageTakes) {
    auto detail = openGift(1);
    const ns::Value hostile = service_testing::withListsGrown(app_testing::CallCatcher::envelope(detail->data()), 20000);
    ASSERT_EQ(service_testing::longestList(hostile), 20000u);
    detail->presentDetailSuccess(hostile);
    EXPECT_EQ(service_testing::longestList(detail->data()), BetGiftDetailController::kMostListedItems);
}

TEST_F(GiftDetailTest, ButtonLookFollowsLimitedFlag) {
    auto sold = openGift(5);
    EXPECT_FALSE(sold->exchangeEnabled());
    EXPECT_EQ(sold->limitLabel()->textColor(), qorinColor::hexColor("#f35050"));
    EXPECT_EQ(sold->exchangeButton()->backgroundColor(), std::optional<ui::Color>(qorinColor::hexColor("#cdcdce")));
    EXPECT_EQ(sold->countdown()->superview(), nullptr);
    // A long winners line runs through its box; the name follows it.
    auto one = openGift(1);
    ASSERT_TRUE(one->winnersLabel());
    EXPECT_GT(one->winnersLabel()->frame().width(), 70);
    EXPECT_FALSE(one->winnersLabel()->layer()->animationKeys().empty());
    ASSERT_TRUE(one->winnersList());
    EXPECT_EQ(one->winnersList()->pages().size(), 3u);
    // 200 x 100 in the file name: the full-width picture at half its width.
    EXPECT_DOUBLE_EQ(one->pictureView()->frame().height(), 160);
}

// The hot gift opens after its countdown: 65 s shown, the reload 66 s on,
// then the grab dialog holds the answer at least 5 s.
TEST_F(GiftDetailTest, CountdownReloadThenHeldAnswer) {
    auto hot = openGift(2);
    EXPECT_FALSE(hot->exchangeEnabled());
    ASSERT_TRUE(hot->countdown()->superview());
    EXPECT_EQ(hot->countdown()->displayText(), "00:01:05");
    const std::size_t loads = count(317);
    wait(60);
    EXPECT_EQ(count(317), loads);
    wait(7);
    EXPECT_EQ(count(317), loads + 1);
    EXPECT_TRUE(hot->exchangeEnabled());
    EXPECT_EQ(hot->countdown()->superview(), nullptr);

    tap(hot->exchangeButton());
    EXPECT_EQ(count(313), 1u);
    EXPECT_TRUE(ZelModalPopup::sharedInstance()->contentView());
    EXPECT_TRUE(alerts().empty());
    wait(2);  // with the settling, 4 s after the answer came
    EXPECT_TRUE(ZelModalPopup::sharedInstance()->contentView()) << "held back 5 s";
    wait(3);
    EXPECT_FALSE(ZelModalPopup::sharedInstance()->contentView());
    EXPECT_EQ(alertText(), "恭喜您抢到了颈枕！");
    answerAlert("确定");
    EXPECT_EQ(topClass(), "BetExchangeResultController");
}

// Leaving ends what was pending: no reload, no answer over another screen.
TEST_F(GiftDetailTest, NothingRunsAfterLeaving) {
    auto hot = openGift(2);
    const std::size_t loads = count(317);
    nav->popViewControllerAnimated(false);
    wait(70);
    EXPECT_EQ(count(317), loads);
}

}  // namespace
