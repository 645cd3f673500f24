// The status codes' reactions of the three card lists, and the airline's
// picture code against the sample back end.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpCodeDialog.h"
#include "app/ffp/VeryFyCodeView.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ns/Json.h"
#include "ui/ImageView.h"

namespace ffp_picture_code_test {

using ffpCalls::Reaction;

TEST(FfpStatus, EachListReactsToEachCodeAsItsOwnTableSays) {
    struct Row {
        long status;
        Reaction cardList, accountList, pager;
        const char* stripColour;
        const char* pagerTitle;  // "msg" stands for the card's displayMsg
    };
    const Row rows[] = {
        {1, Reaction::AskMiles, Reaction::Password, Reaction::AskMiles, "484848", "msg"},
        {2, Reaction::Nothing, Reaction::LogQuerying, Reaction::LogQuerying, "484848", "msg"},
        {3, Reaction::Password, Reaction::Password, Reaction::Password, "FF0000", "msg"},
        {4, Reaction::AskMilesQuerying, Reaction::OpenCard, Reaction::AskMiles, "484848", "点击刷新里程"},
        {5, Reaction::AskMilesQuerying, Reaction::AskMiles, Reaction::AskMiles, "FF0000", "msg"},
        {6, Reaction::Nothing, Reaction::Nothing, Reaction::Nothing, "484848", "msg"},
        {7, Reaction::Nothing, Reaction::PictureCode, Reaction::Nothing, "FF0000", "msg"},
        {8, Reaction::AskMilesCodeError, Reaction::PictureCode, Reaction::AskMiles, "FF0000", "msg"},
        {9, Reaction::Nothing, Reaction::Password, Reaction::Nothing, "FF0000", "查询中..."},
        {10, Reaction::Nothing, Reaction::ConfirmDelete, Reaction::ConfirmDelete, "FF0000", "msg"},
        {11, Reaction::Nothing, Reaction::Password, Reaction::Nothing, "FF0000", "查询中..."},
        {12, Reaction::Nothing, Reaction::PictureCode, Reaction::Nothing, "FF0000", "查询中..."},
        {13, Reaction::Nothing, Reaction::Nothing, Reaction::Nothing, "FF0000", "查询中..."},
        {0, Reaction::Nothing, Reaction::Nothing, Reaction::Nothing, "FF0000", "查询中..."},
        {-1, Reaction::Nothing, Reaction::Nothing, Reaction::Nothing, "FF0000", "查询中..."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        EXPECT_EQ(ffpCalls::cardListReaction(r.status), r.cardList);
        EXPECT_EQ(ffpCalls::accountListReaction(r.status), r.accountList);
        EXPECT_EQ(ffpCalls::pagerReaction(r.status), r.pager);
        EXPECT_STREQ(ffpCalls::stripColour(r.status), r.stripColour);
        UserFfp card;
        card.status = r.status;
        card.displayMsg = "msg";
        EXPECT_EQ(ffpCalls::pagerButtonTitle(card), r.pagerTitle);
    }
}

class PictureCodeTest : public ffp_testing::FfpTest {};

TEST_F(PictureCodeTest, SignedAndUnsignedBytesGiveOnePictureAndTheNewestUuidIsKept) {
    logIn();
    auto signedBytes = VeryFyCodeView::createWithFrame({0, 0, 280, 40}, "MU");
    auto unsignedBytes = VeryFyCodeView::createWithFrame({0, 0, 280, 40}, "CA");
    window->addSubview(signedBytes);
    EXPECT_TRUE(signedBytes->indicatorView()->isAnimating());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(signedBytes->indicatorView()->isAnimating());
    auto a = signedBytes->codeImageView()->image(), b = unsignedBytes->codeImageView()->image();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ui::ImagePNGRepresentation(a), ui::ImagePNGRepresentation(b));
    const auto first = signedBytes->uuid();
    ASSERT_TRUE(first);

    tap(signedBytes->freshButton());
    ASSERT_TRUE(signedBytes->uuid());
    EXPECT_NE(*signedBytes->uuid(), *first);
    EXPECT_EQ(count(ffpCalls::kPictureCode), 3u);
    EXPECT_EQ(sent(ffpCalls::kPictureCode)[0]["airlineCode"], ns::Value("MU"));

    // Without an airline nothing is asked for, also on a tap.
    auto bare = std::make_shared<VeryFyCodeView>();
    bare->initWithFrame({0, 0, 280, 40});
    window->addSubview(bare);
    tap(bare->freshButton());
    EXPECT_EQ(count(ffpCalls::kPictureCode), 3u);
    EXPECT_FALSE(bare->uuid());
}

TEST_F(PictureCodeTest, AnOversizedPictureIsNotDecodedAndTheOldOneStays) {
    logIn();
    auto view = VeryFyCodeView::createWithFrame({0, 0, 280, 40}, "CA");
    ASSERT_TRUE(settle());
    const auto shown = view->codeImageView()->image();
    const auto uuid = view->uuid();
    ASSERT_TRUE(shown && uuid);
    ns::Value bytes = ns::Value::emptyArray();
    for (std::size_t i = 0; i <= VeryFyCodeView::kMaxPictureBytes; ++i) bytes.append(0);
    ns::Value reply = ns::Value::dictionary(
        {{"presp",
          ns::Value::dictionary(
              {{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"vericodeImg", bytes}, {"uuid", "big"}})}})}});
    view->pictureArrived(reply);
    EXPECT_EQ(view->codeImageView()->image(), shown);
    EXPECT_EQ(view->uuid(), uuid);
}

// A screen that opens the dialog, as the card lists do.
class DialogScreen : public ui::ViewController, public ui::TextFieldDelegate, public ZelPopupSubmitting {
    ZEL_OBJECT(DialogScreen, ui::ViewController)
public:
    void subumitPopView() override {
        if (auto code = dialog.typedCode()) submitted = dialog.refreshParams(card, *code);
    }
    FfpCodeDialog dialog;
    UserFfp card;
    ns::Value submitted;
};
TEST_F(PictureCodeTest, TheDialogRefusesAnEmptyCodeAndAFailedPictureClosesIt) {
    logIn();
    auto screen = DialogScreen::create();
    push(screen);
    screen->card.fid = 9002;
    screen->card.ffpAirline = "MU";
    screen->dialog.show(screen, screen->card);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ZelModalPopup::sharedInstance()->contentView());
    tapText("确定");
    EXPECT_EQ(takeAlert(), "请输入验证码");
    EXPECT_FALSE(screen->submitted.exists());
    EXPECT_TRUE(ZelModalPopup::sharedInstance()->contentView());

    screen->dialog.codeTextField()->setText("2468");
    tapText("确定");
    EXPECT_EQ(screen->submitted["veriCode"], ns::Value("2468"));
    EXPECT_EQ(screen->submitted["ffpId"], ns::Value("9002"));
    EXPECT_EQ(screen->submitted["uuid"].stringValue(), screen->dialog.codeView()->uuid().value_or("?"));
    screen->dialog.close();

    // The airline's picture failed: its alert closes the dialog, and a code
    // would go without "uuid".
    screen->card.ffpAirline = "ZZ";
    screen->dialog.show(screen, screen->card);
    ASSERT_TRUE(settle());
    EXPECT_EQ(alertText(), "验证码获取失败，请稍后再试");
    answerAlert("确定");
    EXPECT_FALSE(ZelModalPopup::sharedInstance()->contentView());
    EXPECT_FALSE(screen->dialog.refreshParams(screen->card, "1").contains("uuid"));
}

}  // namespace ffp_picture_code_test

ZEL_DEFINE_CLASS_NAMED(ffp_picture_code_test::DialogScreen, "FfpTestDialogScreen")
