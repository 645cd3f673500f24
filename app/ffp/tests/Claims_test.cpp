// The card's segment lists and the two claims, against the sample back end.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/AddMileViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/ManMileListViewController.h"
#include "app/ffp/MileInputViewController.h"
#include "app/ffp/MileListViewController.h"
#include "app/ffp/MileRecordCell.h"
#include "app/ffp/MileRecordModel.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Json.h"

namespace ffp_claims_test {

UserFfpPtr card(const char* airline, const char* number) {
    auto c = UserFfp::create();
    c->ffpAirline = c->ffpAirlineCode = airline;
    c->ffpNum = number;
    return c;
}

class ClaimsTest : public ffp_testing::FfpTest {
protected:
    static MileRecordModelPtr record(MileTableScreen& screen, long row) {
        return screen.tableModel()->objectAtIndex(static_cast<std::size_t>(row)).objectAs<MileRecordModel>();
    }
    static std::shared_ptr<MileRecordCell> cell(MileTableScreen& screen, long row) {
        return std::dynamic_pointer_cast<MileRecordCell>(screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
};

TEST_F(ClaimsTest, RecordsAndClaimsListTheirSegmentsWithTheirCount) {
    logIn();
    auto records = open<MileListViewController>(card("CA", "1234567890"));
    EXPECT_EQ(sent(ffpCalls::kMileageList)[0],
              ns::Value::dictionary({{"aircode", "CA"}, {"ffpno", "1234567890"}}));
    EXPECT_EQ(records->stripLabel()->text(), "总航段数:3");
    ASSERT_TRUE(cell(*records, 2));
    EXPECT_EQ(cell(*records, 2)->mileageLabel()->text(), "--");
    EXPECT_EQ(cell(*records, 0)->mileageLabel()->text(), "1178");
    // "" filled from SHA.
    EXPECT_EQ(*record(*records, 1)->deptName, LocalDataManager::getAirportNameByCode("SHA").value_or("?"));
    EXPECT_TRUE(cell(*records, 0)->airlineIcon()->image());
    shot("ffp-records");
    EXPECT_EQ(open<MileListViewController>(card("MU", "6600"))->stripLabel()->text(), "总航段数:0");

    auto claims = open<ManMileListViewController>(card("CA", "1"));
    EXPECT_TRUE(sent(ffpCalls::kMakeUpList)[0].asDictionary().empty());
    EXPECT_EQ(claims->stripLabel()->text(), "总航段数:2");
    EXPECT_EQ(*record(*claims, 1)->destName, "");  // a destination given empty stays so
}

TEST_F(ClaimsTest, AnAutomaticClaimAsksFirstAndTellsItsOutcome) {
    logIn();
    auto claim = open<AddMileViewController>(card("CA", "1234567890"));
    ASSERT_EQ(claim->tableModel()->objectAtIndex(1).objectAs<MileRecordModel>()->deptName.value_or("?"),
              LocalDataManager::getAirportNameByCode("PEK").value_or("!"));
    auto& table = *claim->tableView();
    claim->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(alertText(), "确定要添加吗？");
    answerAlert("取消");
    EXPECT_EQ(count(ffpCalls::kMakeUp), 0u);

    claim->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    answerAlert("确定");
    ASSERT_EQ(count(ffpCalls::kMakeUp), 1u);
    const ns::Value params = sent(ffpCalls::kMakeUp)[0];
    EXPECT_EQ(params.asDictionary().keys(), (std::vector<std::string>{"flightNo", "ffpno", "flightDate", "deptCode",
                                                                      "classType", "destCode", "mode", "seqid"}));
    EXPECT_EQ(params["mode"], ns::Value("0"));
    EXPECT_EQ(params["seqid"], ns::Value("S1001"));
    EXPECT_EQ(takeAlert(), AddMileViewController::kClaimSent);  // accepted (1)

    claim->tableViewDidSelectRowAtIndexPath(table, {0, 1});
    answerAlert("确定");
    EXPECT_EQ(takeAlert(), "该航段已补登，无需重复申请");  // refused (0)
    // The link in the list's footer.
    auto footer = claim->tableView()->footerViewForSection(0);
    ASSERT_TRUE(footer);
    tap(ui::testing::findViewWithText("手动补登", footer.get()));
    EXPECT_EQ(topClass(), "MileInputViewController");
    nav->popViewControllerAnimated(false);

    // None to claim: the panel instead of the strip; no list at all: the strip stays.
    auto none = open<AddMileViewController>(card("MU", "6600"));
    EXPECT_FALSE(none->noResultView()->isHidden());
    EXPECT_FALSE(none->strip()->superview());
    shot("ffp-claim-none");
    auto missing = open<AddMileViewController>(card("CZ", "8800"));
    EXPECT_TRUE(missing->noResultView()->isHidden());
    EXPECT_TRUE(missing->strip()->superview());
    tap(ui::testing::findViewWithText("补登记录"));
    EXPECT_EQ(topClass(), "ManMileListViewController");
}

TEST_F(ClaimsTest, AManualClaimChecksAfterTheQuestionInItsOrder) {
    logIn();
    auto form = open<MileInputViewController>(card("CA", "1234567890"));
    ASSERT_EQ(form->rows().size(), 6u);
    EXPECT_EQ(form->rows()[0]->textField()->text(), form->flightdateStr());
    auto field = [&](int i) { return form->rows()[static_cast<std::size_t>(i)]->textField(); };
    auto city = [](const char* code, const char* name) {
        auto c = std::make_shared<City>();
        c->cityCode = code;
        c->cNbabla = name;
        return c;
    };
    auto submitted = [&]() {
        form->conform();
        EXPECT_EQ(alertText(), "确定要添加吗？");
        answerAlert("确定");
        return takeAlert();
    };
    field(1)->setText("");
    EXPECT_EQ(submitted(), "请填写航班号");
    field(1)->setText("CA1501");
    EXPECT_EQ(submitted(), "请选择航班起始地");
    form->startCityClick();
    form->getCity(city("PEK", "北京首都"));
    nav->popToViewController(form, false);
    EXPECT_EQ(field(2)->text(), "北京首都");
    EXPECT_EQ(submitted(), "请填写航班目的地");
    form->endCityClick();
    form->getCity(city("SHA", "上海虹桥"));
    nav->popToViewController(form, false);
    EXPECT_EQ(submitted(), "请填写舱位");
    field(4)->setText("Y");
    EXPECT_EQ(submitted(), "证件号格式不正确");
    field(5)->setText("11010519491231002X");
    EXPECT_EQ(count(ffpCalls::kMakeUp), 0u);
    EXPECT_EQ(submitted(), AddMileViewController::kClaimSent);
    ASSERT_EQ(count(ffpCalls::kMakeUp), 1u);
    const ns::Value params = sent(ffpCalls::kMakeUp)[0];
    EXPECT_EQ(params.asDictionary().keys(), (std::vector<std::string>{"flightNo", "ffpno", "flightDate", "deptCode",
                                                                      "classType", "destCode", "mode", "cartid"}));
    EXPECT_EQ(params["deptCode"], ns::Value("PEK"));
    EXPECT_EQ(params["mode"], ns::Value("1"));
    EXPECT_NE(top(), form);  // accepted: closed
    EXPECT_TRUE(filesHolding("11010519491231002X").empty());

    // Refused: the notice is the server's and the input stays.
    form = open<MileInputViewController>(card("CA", "1"));
    field(1)->setText("MU5101");
    form->startCityClick();
    form->getCity(city("SHA", "上海虹桥"));
    form->endCityClick();
    form->getCity(city("PEK", "北京首都"));
    nav->popToViewController(form, false);
    field(4)->setText("Y");
    field(5)->setText("110105194912310");
    EXPECT_EQ(submitted(), "未查询到该航班的乘机记录，请核对后重新提交");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(field(1)->text(), "MU5101");
}

TEST(FfpIdentity, TheClaimsIdentityRule) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"110105194912310", true}, Case{"11010519491231A", false},
                          Case{"1101051949123100", false}, Case{"11010519491231002", false},
                          Case{"110105194912310021", true}, Case{"11010519491231002x", true},
                          Case{"11010519491231002X", true}, Case{"1101051949*231002X", true},
                          Case{"1101051949|231002X", false}, Case{"", false}})
        EXPECT_EQ(MileInputViewController::identyCardJudgeWithString(c.text), c.ok) << c.text;
}

}  // namespace ffp_claims_test
