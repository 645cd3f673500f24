// The check-in card picker with a stand-in for the seat screen, the card
// types, and the edit form, against the sample back end.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/AddFfpCardDelegate.h"
#include "app/ffp/EditFfpCardViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FrequentFlyerCardTypeListViewController.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/ffp/SelectFfpCardDelegate.h"
#include "app/ffp/SelectFfpcardViewController.h"
#include "app/ffp/SelectFfplistViewController.h"
#include "app/storage/AirLine.h"
#include "ns/Json.h"

namespace ffp_picker_test {

// Stands in for the check-in seat screen: puts the card on its passenger.
class SeatScreen : public ui::ViewController, public SelectFfpCardDelegate, public AddFfpCardDelegate {
    ZEL_OBJECT(SeatScreen, ui::ViewController)
public:
    void selectedFfpCard(const UserFfpPtr& card) override { take(card); }
    void addFfpCard(const UserFfpPtr& card) override { take(card); }
    void take(const UserFfpPtr& card) {
        ffpType = card->ffpAirline;
        ffpNum = card->ffpNum;
        handed = card;
    }
    std::string ffpType, ffpNum;
    UserFfpPtr handed;
};

class PickerTest : public ffp_testing::FfpTest {
protected:
    std::shared_ptr<SelectFfplistViewController> openPicker(const std::shared_ptr<SeatScreen>& seat,
                                                            const ns::Value& trip) {
        push(seat);
        auto picker = SelectFfplistViewController::create();
        picker->setDelegate(std::weak_ptr<SelectFfpCardDelegate>(seat));
        picker->setDataDic(trip);
        picker->setFromViewController(seat);
        push(picker);
        return picker;
    }
    static std::string rowText(SelectFfplistViewController& p, long row, long tag) {
        auto cell = p.tableView()->cellForRowAtIndexPath({0, row});
        auto label = cell ? std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag)) : nullptr;
        return label ? label->text() : "";
    }
};

TEST_F(PickerTest, EveryCardIsListedAndAChoiceGoesToTheSeatScreen) {
    logIn();
    auto seat = SeatScreen::create();
    auto picker = openPicker(seat, ns::Value::dictionary({{"airline", "CA"}}));
    EXPECT_TRUE(sent(ffpCalls::kFfpList)[0].asDictionary().empty());
    ASSERT_EQ(picker->cards().size(), 3u);
    EXPECT_EQ(rowText(*picker, 1, 1), "MU-东航常客卡");
    EXPECT_EQ(rowText(*picker, 1, 2), "小周  660012345678");
    shot("ffp-checkin-picker");
    picker->tableViewDidSelectRowAtIndexPath(*picker->tableView(), {0, 1});
    ui::testing::advance(0.5);
    EXPECT_EQ(seat->ffpType, "MU");
    EXPECT_EQ(seat->ffpNum, "660012345678");
    EXPECT_EQ(top(), seat);
}

TEST_F(PickerTest, AHandTypedCardGoesToTheSeatScreenAndBothScreensLeave) {
    logIn();
    auto seat = SeatScreen::create();
    auto picker = openPicker(seat, ns::Value::dictionary({{"airline", "CA"}}));
    tapText("其他常客卡");
    auto typed = std::dynamic_pointer_cast<SelectFfpcardViewController>(top());
    ASSERT_TRUE(typed);
    typed->addCard();
    EXPECT_EQ(takeAlert(), "请输入卡号");  // both empty: the last check speaks

    typed->chooseType();
    auto types = std::dynamic_pointer_cast<FrequentFlyerCardTypeListViewController>(top());
    ASSERT_TRUE(types);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(ffpCalls::kCheckinFfps)[0], ns::Value::dictionary({{"airlinecode", "CA"}}));
    ASSERT_EQ(types->frequentFlyerCardTypeArray().size(), 3u);
    EXPECT_EQ(types->rowText(*types->frequentFlyerCardTypeArray()[1]), "ZH深航常客卡");
    types->tableViewDidSelectRowAtIndexPath(*types->tableView(), {0, 1});
    ui::testing::advance(0.5);
    EXPECT_EQ(top(), typed);
    EXPECT_EQ(typed->airlineRow()->textField()->text(), "ZH深航常客卡");
    typed->numberRow()->textField()->setText("ZH778899");
    typed->addCard();
    ui::testing::advance(0.5);
    ASSERT_TRUE(seat->handed);
    EXPECT_EQ(seat->handed->ffpAirline, "ZH");
    EXPECT_EQ(seat->handed->ffpAirlineName, "国航联盟");
    EXPECT_EQ(seat->handed->ffpNum, "ZH778899");
    EXPECT_EQ(seat->handed->fid, 0);
    EXPECT_EQ(top(), seat);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(count(ffpCalls::kAddFfp) + count(ffpCalls::kAddFfpSyn), 0u);
    (void)picker;
}

TEST_F(PickerTest, WithoutAnAirlineTheGeneralListFillsTheRowWithCodeAndName) {
    logIn();
    auto seat = SeatScreen::create();
    openPicker(seat, ns::Value::emptyDictionary());
    tapText("其他常客卡");
    auto typed = std::dynamic_pointer_cast<SelectFfpcardViewController>(top());
    ASSERT_TRUE(typed);
    typed->chooseType();
    ASSERT_TRUE(settle());
    auto types = std::dynamic_pointer_cast<FrequentFlyerCardTypeListViewController>(top());
    ASSERT_TRUE(types);
    EXPECT_TRUE(sent(ffpCalls::kAirportList)[0].asDictionary().empty());
    EXPECT_EQ(count(ffpCalls::kCheckinFfps), 0u);
    ASSERT_EQ(types->frequentFlyerCardTypeArray().size(), 5u);
    EXPECT_EQ(types->rowText(*types->frequentFlyerCardTypeArray()[0]), "CA 中国国际航空");
    EXPECT_FALSE(types->frequentFlyerCardTypeArray()[0]->ffpDesc);
    EXPECT_TRUE(types->frequentFlyerCardTypeArray()[1]->ifNeedVeriCode);
    types->tableViewDidSelectRowAtIndexPath(*types->tableView(), {0, 0});
    ui::testing::advance(0.5);
    EXPECT_EQ(typed->airlineRow()->textField()->text(), "CA 中国国际航空");

    // An airline with no card types gives an empty list.
    auto none = FrequentFlyerCardTypeListViewController::create();
    none->setAirlinecode(std::string("ZZ"));
    push(none);
    EXPECT_TRUE(none->frequentFlyerCardTypeArray().empty());
}

TEST_F(PickerTest, TheEditFormSavesAndDeletesAfterItsQuestion) {
    logIn();
    auto list = MyFfpListViewController::create();
    push(list);
    auto edit = EditFfpCardViewController::create();
    edit->setUserFfp(list->myFfpListArray()[2]);  // CZ 9003
    push(edit);
    EXPECT_EQ(edit->numberField()->text(), "880099887766");
    edit->save();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(ffpCalls::kUpdateFfp)[0], ns::Value::dictionary({{"id", "9003"}, {"ffpNum", "880099887766"}}));
    EXPECT_EQ(takeAlert(), "修改成功");

    // "不限制" sends an empty airline; the number of another card of that airline is refused.
    auto any = AirLine::create();
    any->code = "";
    any->name = "不限制";
    edit->getAirLine(any);
    EXPECT_EQ(edit->airlinesSelectBar()->contentLabel()->text(), "不限制");
    auto mu = AirLine::create();
    mu->code = "MU";
    mu->name = "东方航空";
    edit->getAirLine(mu);
    edit->numberField()->setText("660012345678");
    edit->save();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(ffpCalls::kUpdateFfp)[1]["ffpAirline"], ns::Value("MU"));
    EXPECT_EQ(takeAlert(), "常客卡重复");
    edit->numberField()->setText("");
    edit->save();
    EXPECT_EQ(takeAlert(), "请输入卡号");
    EXPECT_EQ(count(ffpCalls::kUpdateFfp), 2u);

    edit->deleteCard();
    EXPECT_EQ(alertText(), "确定要删除吗？");
    answerAlert("取消");
    EXPECT_EQ(count(ffpCalls::kDeleteFfp), 0u);
    edit->deleteCard();
    answerAlert("确定");
    EXPECT_EQ(sent(ffpCalls::kDeleteFfp)[0], ns::Value::dictionary({{"id", "9003"}}));
    EXPECT_EQ(takeAlert(), "删除成功");
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->myFfpListArray().size(), 2u);

    // Without a card (the page router's way) nothing is sent.
    auto bare = EditFfpCardViewController::create();
    push(bare);
    bare->save();
    bare->deleteCard();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(count(ffpCalls::kUpdateFfp), 2u);
}

}  // namespace ffp_picker_test

ZEL_DEFINE_CLASS_NAMED(ffp_picker_test::SeatScreen, "FfpTestSeatScreen")
