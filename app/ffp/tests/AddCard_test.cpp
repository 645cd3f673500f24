// Adding a card (the programme tiles and the add form) and the card
// password form, against the sample back end.

#include <gtest/gtest.h>

#include <functional>

#include "FfpTestSupport.h"
#include "app/ffp/AddFfpCardViewController.h"
#include "app/ffp/EditFfpCardViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDetailViewController.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/ffp/MileInputViewController.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/ffp/UserFfp.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace ffp_add_card_test {

class AddCardTest : public ffp_testing::FfpTest {
protected:
    std::shared_ptr<AddFfpCardViewController> form(const std::string& airline, bool code) {
        auto f = AddFfpCardViewController::create();
        f->setAirCode(airline);
        f->setIfNeedVeriCode(code);
        push(f);
        return f;
    }
    static void fill(AddFfpCardViewController& f, const std::string& number, const std::string& password,
                     const std::string& code) {
        f.numberRow()->textField()->setText(number);
        f.passwordRow()->textField()->setText(password);
        f.codeRow()->textField()->setText(code);
    }
    std::shared_ptr<FfpMileViewController> passwordForm(const char* card) {
        auto f = FfpMileViewController::create();
        f->setUserFfp(UserFfp::createWithDict(*ns::json::parse(card)));
        push(f);
        return f;
    }
};

TEST_F(AddCardTest, HeldProgrammesIgnoreTapsAndAnAddLandsOnTheListThatOpenedTheTiles) {
    logIn();
    auto list = MyFfpListViewController::create();
    push(list);
    tap(ui::testing::findViewWithText("添加"));
    auto tiles = std::dynamic_pointer_cast<FfpTypeListViewController>(top());
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->ffpTypeListArray().count(), 5u);
    std::size_t marked = 0;
    for (const auto& v : ui::testing::findViewsWithText("已添加")) marked += v->isHidden() ? 0 : 1;
    EXPECT_EQ(marked, 3u);  // the three held programmes
    auto& table = *tiles->tableView();
    tiles->tableViewDidSelectRowAtIndexPath(table, {0, 1});  // MU, held
    EXPECT_EQ(top(), tiles);
    tiles->tableViewDidSelectRowAtIndexPath(table, {0, 3});  // HU: "ifNeedVeriCode" 2 is none
    auto add = std::dynamic_pointer_cast<AddFfpCardViewController>(top());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->airCode(), "HU");
    EXPECT_FALSE(add->ifNeedVeriCode());
    EXPECT_TRUE(add->codeRow()->isHidden());
    fill(*add, "770012345", "123456", "");
    add->addCard();
    ASSERT_TRUE(settle());
    ASSERT_EQ(count(ffpCalls::kAddFfp), 1u);
    EXPECT_EQ(sent(ffpCalls::kAddFfp)[0],
              ns::Value::dictionary({{"ffpNo", "770012345"}, {"ffpAirlineCode", "HU"}, {"ffpPwd", "123456"}}));
    EXPECT_EQ(top(), list);
    ASSERT_EQ(list->myFfpListArray().size(), 4u);
    EXPECT_EQ(list->myFfpListArray()[3]->ffpAirline, "HU");
}

TEST_F(AddCardTest, TheLastFailingCheckSpeaksAndACodeProgrammeSendsTheCodeWithItsUuid) {
    logIn();
    auto f = form("ZH", true);
    EXPECT_FALSE(f->codeRow()->isHidden());
    struct Case {
        const char *number, *password, *code, *message;
    };
    for (const Case& c : {Case{"", "", "", "请输入验证码"}, Case{"1", "", "x", "请输入密码"},
                          Case{"", "p", "x", "请输入卡号"}, Case{"1", "p", "", "请输入验证码"}}) {
        fill(*f, c.number, c.password, c.code);
        f->addCard();
        EXPECT_EQ(takeAlert(), c.message) << c.number << "/" << c.password << "/" << c.code;
    }
    EXPECT_EQ(count(ffpCalls::kAddFfpSyn) + count(ffpCalls::kAddFfp), 0u);

    // A wrong password is refused and the input stays.
    fill(*f, "880012", "000000", "2468");
    f->addCard();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "常客卡密码错误，请重新输入");
    EXPECT_EQ(f->numberRow()->textField()->text(), "880012");
    const ns::Value params = sent(ffpCalls::kAddFfpSyn).at(0);
    EXPECT_EQ(params["veriCode"], ns::Value("2468"));
    EXPECT_EQ(params["uuid"].stringValue(), f->codeView()->uuid().value_or("?"));

    // Without an airline the form stops at its first check.
    auto bare = form("", false);
    fill(*bare, "1", "2", "");
    bare->addCard();
    EXPECT_EQ(takeAlert(), "请选择航空公司");
}

TEST_F(AddCardTest, ThePasswordFormChecksInItsOrderAndSendsTheTrimmedPassword) {
    logIn();
    auto f = passwordForm(R"({"ffpId": 9002, "ffpNo": "660012345678", "ffpAirlineCode": "MU", "status": 3,
                             "ifNeedVeriCode": true})");
    EXPECT_TRUE(f->idInputView()->textField()->isEnabled());
    EXPECT_EQ(f->idInputView()->textField()->text(), "660012345678");
    struct Case {
        bool ticked;
        const char *password, *code, *number, *message;
    };
    for (const Case& c : {Case{false, "123456", "2468", "1", "请确认是否同意服务条款"},
                          Case{true, " \n ", "2468", "1", "密码格式不正确，请输入6-20位字符(英文字母、数字)"},
                          Case{true, "a", "", "1", "请输入验证码"}, Case{true, "a", "null", "", "请输入验证码"},
                          Case{true, "a", "x", "", "请输入常客卡号"}}) {
        if (f->checkStatus() != c.ticked) tap(f->checkBox());
        f->passInputView()->textField()->setText(c.password);
        f->codeInputView()->textField()->setText(c.code);
        f->idInputView()->textField()->setText(c.number);
        f->setMilePass();
        EXPECT_EQ(takeAlert(), c.message) << c.password << "/" << c.code << "/" << c.number;
    }
    EXPECT_EQ(count(ffpCalls::kSetPassword), 0u);

    // Refused: the input stays. Accepted: the form closes.
    f->idInputView()->textField()->setText("660012345678 ");
    f->passInputView()->textField()->setText(" 654321 ");
    f->codeInputView()->textField()->setText("2468");
    f->setMilePass();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "常客卡密码错误，请重新输入");
    ns::Value params = sent(ffpCalls::kSetPassword).at(0);
    EXPECT_EQ(params["ffpId"], ns::Value("9002"));
    EXPECT_EQ(params["ffpNo"], ns::Value("660012345678 "));
    EXPECT_EQ(params["ffpPwd"], ns::Value("654321"));
    EXPECT_EQ(params["uuid"].stringValue(), f->codeView()->uuid().value_or("?"));
    f->passInputView()->textField()->setText("123456");
    f->setMilePass();
    ASSERT_TRUE(settle());
    EXPECT_NE(top(), f);
    // The password is nowhere in the sandbox.
    EXPECT_TRUE(filesHolding("654321").empty());
}

// A card added, deleted or changed, its password given or its miles claimed
// is done only on a reply that succeeds with its data: otherwise the screen
// stays and says why.
TEST_F(AddCardTest, ASubmissionIsDoneOnlyOnASuccessfulReply) {
    logIn();
    const auto card = [] { return UserFfp::createWithDict(*ns::json::parse(R"({"ffpId": 9003, "ffpNo": "8800"})")); };
    const app_testing::CallCatcher catcher;
    struct Submission {
        const char* what;
        std::function<ui::ViewControllerPtr()> open;
        long api;
        ns::Value success;
        const char* failureText;
    } submissions[] = {
        {"add", [&] { return form("HU", false); }, ffpCalls::kAddFfp, catcher.envelope(ns::Value::emptyDictionary()),
         "添加常客卡失败，请稍后再试"},
        {"password", [&] { return passwordForm(R"({"ffpId": 9003, "ffpNo": "8800", "status": 3})"); },
         ffpCalls::kSetPassword, catcher.envelope(ns::Value::emptyDictionary()), "密码提交失败，请稍后再试"},
        {"delete", [&] { return open<FfpDetailViewController>(card()); }, ffpCalls::kDeleteFfp,
         catcher.envelope(ns::Value::dictionary({{"status", 1}})), "删除失败，请稍后再试"},
        {"change", [&] { return open<EditFfpCardViewController>(card()); }, ffpCalls::kUpdateFfp,
         catcher.envelope(ns::Value::dictionary({{"status", 1}})), "修改失败，请稍后再试"},
        {"claim", [&] { return open<MileInputViewController>(card()); }, ffpCalls::kMakeUp,
         catcher.envelope(ns::Value::dictionary({{"resultCode", 0}, {"resultMsg", ""}})), "补登失败，请稍后再试"},
    };
    for (const auto& s : submissions) {
        auto screen = s.open();
        settle();
        dismissAlerts();
        auto delegate = std::dynamic_pointer_cast<ZelServiceDelegate>(screen);
        ASSERT_TRUE(delegate) << s.what;
        for (const auto& [what, reply] : app_testing::oddReplies(s.success)) {
            // Numbers written as text still say what they say.
            if (what == "swapped leaves" || reply == s.success) continue;
            app_testing::answer(*delegate, s.api, reply);
            EXPECT_EQ(top(), screen) << s.what << ": " << what;
            EXPECT_EQ(takeAlert(), s.failureText) << s.what << ": " << what;
        }
        app_testing::answer(*delegate, s.api, catcher.envelope(ns::Value::emptyDictionary(), 9999, "拒绝"));
        EXPECT_EQ(top(), screen) << s.what;
        EXPECT_EQ(takeAlert(), "拒绝") << s.what;
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(AddCardTest, ThePasswordFormWithoutCodeAndWithAFixedNumber) {
    logIn();
    auto f = passwordForm(R"({"ffpId": 9003, "ffpNo": "8800", "status": 1})");
    EXPECT_FALSE(f->codeInputView());
    EXPECT_FALSE(f->codeView());
    EXPECT_FALSE(f->idInputView()->textField()->isEnabled());
    f->passInputView()->textField()->setText("x");
    f->setMilePass();
    ASSERT_TRUE(settle());
    const ns::Value params = sent(ffpCalls::kSetPassword).at(0);
    EXPECT_FALSE(params.contains("veriCode"));
    EXPECT_FALSE(params.contains("uuid"));
    takeAlert();
    EXPECT_EQ(FfpMileViewController::disclaimerURL(),
              ns::Settings::shared()->string("api.webHost") + "/app/protocol/ffp.html");
}

}  // namespace ffp_add_card_test
