// The exchange form's checks, its confirmation and the server's answer,
// and the order card's state flags.

#include <gtest/gtest.h>

#include "app/points/BetExchangeFormController.h"
#include "app/points/BetExchangeInfoView.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/tests/ExchangeTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/RoundRectTitleButton.h"

namespace {

using exchange_testing::ExchangeTest;

// Exercises the exchange form from typed text to the server's answer, and the card that shows an
// order's state. openForm() gives the form its order, title and date before pushing it, and the
// type decides which fields exist: 0 has phone, name and address, 1 has no address, 2 has no
// phone. A tap on save runs the checks and then asks for confirmation, and the request leaves
// after "确定". Type 0 sends request 321 and type 1 sends 320. An accepted order opens the result
// and makes a records screen beneath fetch again.
class ExchangeFormTest : public ExchangeTest {
protected:
    std::shared_ptr<BetExchangeFormController> openForm(int type, std::int64_t order = 9001) {
        auto f = BetExchangeFormController::createWithOrderId(order, type);
        f->setPresentTitle("行李牌");
        f->setOrderDate("2016-05-01 10:00");
        push(f);
        return f;
    }
    void fill(const std::shared_ptr<BetExchangeFormController>& f, const std::string& mobile, const std::string& name,
              const std::string& address) {
        // A form without one of the fields returns null for it, so the check lets one helper serve
        // forms of different types.
        if (f->phoneField()) f->phoneField()->setText(mobile);
        if (f->nameField()) f->nameField()->setText(name);
        if (f->addressField()) f->addressField()->setText(address);
    }
};

TEST_F(ExchangeFormTest, ChecksInOrder) {
    // Both sides of each limit: 50 and 100 characters must pass, 51 and 101 must be refused.
    const std::string n50(50, 'a'), n51(51, 'a'), a100(100, 'b'), a101(101, 'b');
    struct Case {
        const char* mobile;
        std::string name, address;
        std::string message;
    } cases[] = {
        {"+8613800138000", "周", "北京", "手机号码号格式不正确"},
        {"1380013800", "周", "北京", "手机号码号格式不正确"},
        {"138001380000", "周", "北京", "手机号码号格式不正确"},
        {" 13800138000 ", "", "北京", "请输入姓名"},
        {"13800138000", n51, "北京", "姓名不能超过50个字符"},
        {"13800138000", n50, "", "请输入地址"},
        {"13800138000", n50, a101, "地址不能超过100个字符"},
        {" 13800138000\n", n50, a100, "请再次确认您填写的信息 : \n姓名 : " + n50 + "\n电话 : 13800138000\n收件地址 : " + a100},
    };
    auto form = openForm(0);
    // Each stage's input passes the checks before it, so the message shows the order: phone, empty
    // name, long name, empty address, long address, confirmation. The name of 50 is seen to pass
    // because the next complaint is about the address. Spaces and a line break around the number
    // are cut off, as the confirmation shows, but a "+86" prefix is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fill(form, c.mobile, c.name, c.address);
        tap(form->saveButton());
        EXPECT_EQ(takeAlert(), c.message);
    }
    // The last case got as far as the confirmation, and even that sends nothing until it is
    // answered with "确定".
    EXPECT_EQ(count(321), 0u);
}

TEST_F(ExchangeFormTest, TypeOneHasNoAddressAndSendsNone) {
    auto form = openForm(1);
    EXPECT_FALSE(form->addressField());
    fill(form, "13800138000", "旅客小周", "");
    tap(form->saveButton());
    // This confirmation starts with a line break and has no address line, unlike the one of type
    // 0.
    EXPECT_EQ(alertText(), "\n请再次确认您填写的信息 : \n姓名 : 旅客小周\n电话 : 13800138000");
    answerAlert("返回");
    // "返回" drops the request but keeps the form and its text, so the second tap can ask again
    // without filling it in.
    EXPECT_EQ(count(320), 0u);
    tap(form->saveButton());
    answerAlert("确定");
    ASSERT_EQ(count(320), 1u);
    // The key itself must be absent, not present with an empty string.
    EXPECT_FALSE(sent(320)[0].contains("address"));
    EXPECT_EQ(sent(320)[0]["orderId"].longLongValue(), 9001);
    EXPECT_EQ(topClass(), "BetExchangeResultController");
}

TEST_F(ExchangeFormTest, OtherTypeOnlyRefusesTheNumber) {
    auto form = openForm(2);
    EXPECT_FALSE(form->phoneField());
    EXPECT_DOUBLE_EQ(form->saveButton()->frame().origin.y, 188);
    tap(form->saveButton());
    // Without a phone field there is no number to accept, so the first check already refuses and
    // no confirmation can follow.
    EXPECT_EQ(takeAlert(), "手机号码号格式不正确");
}

// Accepted: the result opens and the records fetch again. Refused: nothing.
TEST_F(ExchangeFormTest, AcceptedRefreshesTheRecordsRefusedOpensNothing) {
    // The records screen goes on the stack first and stays beneath the form. Its fetches are
    // counted as request 315, one so far.
    auto records = ExchangeRecordViewController::create();
    push(records);
    ASSERT_EQ(records->dataArray().count(), 3u);
    EXPECT_EQ(records->dataArray()[0]["recordFlag"].intValue(), 0);

    auto refused = openForm(0);
    fill(refused, "13800000000", "旅客小周", "北京市朝阳区");
    tap(refused->saveButton());
    answerAlert("确定");
    // This number passes the form's own check, so the request does go out and the refusal comes
    // from the reply.
    EXPECT_EQ(count(321), 1u);
    EXPECT_EQ(topClass(), "BetExchangeFormController");
    EXPECT_EQ(count(315), 1u);
    // A reply without its data or its code is no finished order either; it says so.
    const std::pair<ns::Value, const char*> notDone[] = {
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}})}}), "提交失败，请稍后再试"},
        {ns::Value::dictionary({{"code", 0}}), "提交失败，请稍后再试"},
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 9}, {"perrmsg", "已兑完"}})}}), "已兑完"}};
    for (const auto& [reply, message] : notDone) {
        // The replies are handed straight to the handler, so no further request is counted. The
        // first has a code but no data, the second lacks "presp", and both give the general
        // message. The third carries its own text, which is shown instead.
        refused->exchangeDetailSuccess(reply);
        EXPECT_EQ(takeAlert(), message);
        EXPECT_EQ(topClass(), "BetExchangeFormController");
    }
    EXPECT_EQ(count(315), 1u);

    fill(refused, "13800138000", "旅客小周", "北京市朝阳区");
    tap(refused->saveButton());
    answerAlert("确定");
    EXPECT_EQ(topClass(), "BetExchangeResultController");
    // The second fetch comes from the accepted order alone, since the count was still 1 after all
    // the refusals. The first record's flag then goes from 0 to 1.
    EXPECT_EQ(count(315), 2u);
    EXPECT_EQ(records->dataArray()[0]["recordFlag"].intValue(), 1);
}

// The result shows the order with the recipient as typed.
TEST_F(ExchangeFormTest, TheResultShowsTheRecipientTyped) {
    auto form = openForm(0);
    fill(form, "13800138000", "欧阳一", "上海市长宁区虹桥路1号");
    tap(form->saveButton());
    answerAlert("确定");
    settle();
    ASSERT_EQ(topClass(), "BetExchangeResultController");
    const std::string shown =
        texts(*std::static_pointer_cast<BetExchangeResultController>(nav->topViewController())->scrollView());
    // The bars on both sides make this match a whole label, not a part of a longer one. The
    // leading bar belongs to the label before it, so the name can't be the first text found.
    EXPECT_NE(shown.find("|欧阳一|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("|上海市长宁区虹桥路1号|"), std::string::npos) << shown;
    // The sample recipient's name must not appear in place of the typed one.
    EXPECT_EQ(shown.find("旅客小周"), std::string::npos) << shown;
}

TEST_F(ExchangeFormTest, OrderCardStateFlags) {
    auto card = BetExchangeInfoView::createWithFrame<BetExchangeInfoView>({0, 9, 320, 131.5});
    card->setRecordFlagAndExtrainfo(1, std::string("7个工作日内寄出"));
    EXPECT_FALSE(card->extraLabel()->isHidden());
    // With the extra line shown the status sits at 64.5; without it, it drops by 9.5 to 74.
    EXPECT_DOUBLE_EQ(card->statusLabel()->frame().origin.y, 64.5);
    card->setRecordFlagAndExtrainfo(1, std::nullopt);
    EXPECT_TRUE(card->extraLabel()->isHidden());
    EXPECT_DOUBLE_EQ(card->statusLabel()->frame().origin.y, 74);
    EXPECT_EQ(card->statusLabel()->textColor(), qorinColor::hexColor("#388c0f"));
    card->setRecordFlagAndExtrainfo(2, std::nullopt);
    card->setRecordFlagAndExtrainfo(3, std::string("x"));
    // Having a text is not enough to show the extra line: flag 3 keeps it hidden even with "x",
    // where flag 1 showed it.
    EXPECT_TRUE(card->extraLabel()->isHidden());
    EXPECT_EQ(card->statusLabel()->textColor(), qorinColor::hexColor("#fb7126"));
    card->setOrderNumber(ns::Value());
    // A null number clears the label completely instead of leaving the bare "订单编号:" prefix.
    EXPECT_EQ(card->orderNumberLabel()->text(), "");
    card->setOrderNumber(ns::Value("DH1"));
    EXPECT_EQ(card->orderNumberLabel()->text(), "订单编号:DH1");
}

}  // namespace
