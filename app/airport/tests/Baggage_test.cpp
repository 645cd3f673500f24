// The baggage allowance: the form's defaults and search, the kept history,
// the link's own search, the no-data answer and the result page.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/airport/BaggageDetailViewController.h"
#include "app/airport/BaggageTableViewCell.h"
#include "app/airport/BaggageViewController.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ui/Label.h"

namespace airport_baggage_test {

using airport_testing::AirportPagesTest;
using Baggage = BaggageViewController;

// The code sits inside the data and is separate from the error code given to envelope. With 0 the
// result page opens; with 1 the form reports no data.
ns::Value allowance(long code = 0) {
    ns::Value charge = ns::Value::dictionary({{"commercialNameCN", "滑雪用具"}, {"firstExcessOccurrence", "1件"},
                                              {"feeAmount", " 150 "}});
    return ns::Value::dictionary({{"code", code},
                                  {"freeBagInfoCN", "每人可免费托运2件行李"},
                                  {"specialBagChargeArray", ns::Value::array({charge})}});
}

class BaggageTest : public AirportPagesTest {
protected:
    // A new form takes its route from the history file, so one left by an earlier test would
    // replace the default route. The result of remove is ignored because the file may not exist.
    void SetUp() override {
        AirportPagesTest::SetUp();
        std::remove(FileUtil::documentPath(Baggage::kHistoryFile).c_str());
    }
    std::shared_ptr<Baggage> openForm() {
        auto form = Baggage::create();
        show(form);
        return form;
    }
    // The order is departure, destination, airline, cabin, so index 3 is the cabin letter.
    static std::vector<std::string> sent(const airport_testing::Call& call) {
        const ns::Value& p = call.params;
        return {p["rdep"].stringValue(), p["rdest"].stringValue(), p["rairline"].stringValue(),
                p["rclazz"].stringValue()};
    }
    // Null when the top screen is not the result page, so a test must assert it before use.
    std::shared_ptr<BaggageDetailViewController> result() const {
        return std::dynamic_pointer_cast<BaggageDetailViewController>(nav->topViewController());
    }
};

TEST_F(BaggageTest, TheDefaultRouteIsSearchedAndLabelledFromTheForm) {
    auto form = openForm();
    EXPECT_EQ(form->startCityText(), "北京首都");
    EXPECT_EQ(form->endCityText(), "洛杉矶");
    // A form opened by hand waits for the user, unlike one made by createWithAutoSearch, which
    // searches when shown.
    EXPECT_TRUE(calls.empty());
    form->search();
    ASSERT_EQ(count(221), 1);
    // The form shows names, but the request carries codes: 北京首都 goes out as PEK and 经济舱 as Y.
    EXPECT_EQ(sent(calls.back()), (std::vector<std::string>{"PEK", "LAX", "CA", "Y"}));
    EXPECT_EQ(calls.back().loadingType, 2);
    answer(envelope(allowance()));
    auto page = result();
    ASSERT_TRUE(page);
    // The labels repeat the form's own texts. A search from a link has no such texts, and its page
    // shows airport names found from the codes instead.
    EXPECT_EQ(page->baggageData()["startAndEnd"].stringValue(), "北京首都-洛杉矶");
    EXPECT_EQ(page->baggageData()["ariline"].stringValue(), "国际航空-经济舱");
    EXPECT_EQ(page->getWeixinTitle(), "北京首都-洛杉矶");
    // The sentence is put together from the airline 国际航空, the words 公司的, the cabin 经济舱 and the
    // reply's freeBagInfoCN.
    EXPECT_EQ(page->getWeixinContent(), "国际航空公司的经济舱每人可免费托运2件行李");
    EXPECT_EQ(page->specialTable()->numberOfRowsInSection(0), 1);
}

// No reply is given anywhere in this test, so the history must be written by the search itself and
// not by its answer.
TEST_F(BaggageTest, TheHistoryKeepsEqualSearchesOnceAndTheNextFormTakesOnlyTheRoute) {
    auto form = openForm();
    form->search();
    form->search();
    EXPECT_EQ(Baggage::readHistory().count(), 1u);
    form->dateSelect();  // the cabin picker
    ASSERT_TRUE(form->picker());
    form->pickerViewDidSelectRow(*form->picker(), 0, 0);  // 头等舱
    // The route is the same but the cabin differs, so this counts as a new search. It is added at
    // the end, at index 1, and the request's cabin letter becomes F.
    form->search();
    EXPECT_EQ(sent(calls.back())[3], "F");
    ASSERT_EQ(Baggage::readHistory().count(), 2u);
    EXPECT_EQ(Baggage::readHistory()[1]["typeTextField"].stringValue(), "头等舱");
    // The saved file leaves no part file behind.
    EXPECT_FALSE(FileUtil::fileExist(FileUtil::documentPath(std::string(Baggage::kHistoryFile) + ".part")));
    // Swaps the two cities. The search that follows is stored with the swapped route and still
    // with 头等舱, which sets up the check on the next form.
    form->changeCity();
    EXPECT_EQ(form->startCityText(), "洛杉矶");
    form->search();

    // The new form starts from the last stored route, 洛杉矶 to 北京首都, but its cabin is back at 经济舱.
    // Its request therefore ends in Y, not F.
    auto again = openForm();
    EXPECT_EQ(again->startCityText(), "洛杉矶");
    EXPECT_EQ(again->endCityText(), "北京首都");
    EXPECT_EQ(again->typeText(), "经济舱");
    again->search();
    EXPECT_EQ(sent(calls.back()), (std::vector<std::string>{"LAX", "PEK", "CA", "Y"}));
}

TEST_F(BaggageTest, TheLinkSearchesItsOwnCodesOnceAndNamesThem) {
    auto form = Baggage::createWithAutoSearch(true, "PEK", "SHA", "MU", "C");
    show(form);
    // The search starts as soon as the form is shown, with the link's codes passed on unchanged.
    ASSERT_EQ(count(221), 1);
    EXPECT_EQ(sent(calls.back()), (std::vector<std::string>{"PEK", "SHA", "MU", "C"}));
    // A search from a link stays out of the history, so it cannot change the route the next form
    // starts with.
    EXPECT_EQ(Baggage::readHistory().count(), 0u);
    answer(envelope(allowance()));
    auto page = result();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->baggageData()["startAndEnd"].stringValue(), "首都国际机场-虹桥国际机场");
    EXPECT_EQ(page->baggageData()["ariline"].stringValue(), "东方航空-公务舱");
    // Going back makes the form appear a second time. The automatic search must not run again, or
    // the user would be sent forward to the result once more.
    popTo(form);
    EXPECT_EQ(count(221), 1);
}

TEST_F(BaggageTest, NoDataAndFormErrorsAnswerWithAnAlertAndStay) {
    // The message defaults to the no-data text, so only the server error, which brings its own
    // words, has to name one.
    struct Case {
        const char* name;
        ns::Value reply;
        std::string message = Baggage::kNoDataMessage;
    };
    const Case cases[] = {{"code 1", envelope(allowance(1))},
                          {"server error", envelope(ns::Value(), 5, "busy"), "busy"},
                          {"no data", envelope(ns::Value())},
                          {"no code", ns::Value::dictionary({{"code", 0}})}};
    // One form serves the four cases, which also shows that a failed search does not block the
    // next one.
    auto form = openForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->search();
        answer(c.reply);
        const auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->message(), c.message);
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
        // Closes the alert, so that the next case again finds exactly one.
        takeAlerts();
        EXPECT_EQ(nav->topViewController(), form);
    }
    // Two swaps cancel out, so the form must show its first departure city again after the failed
    // searches.
    form->changeCity();
    form->changeCity();
    EXPECT_EQ(form->startCityText(), "北京首都");
}

// The allowance shows whole, its weight included, on the narrow and the
// wider screen: its row grows with it and the special baggage moves down.
TEST_F(BaggageTest, TheWholeAllowanceShows) {
    // The lengths differ so that the label needs a different number of lines, which makes a row of
    // fixed height fail.
    const char* texts[] = {"每人可免费托运2件行李，每件不超过23公斤", "每人可免费托运2件行李",
                           "经济舱旅客每人可免费托运2件行李，每件不超过23公斤，三边之和不超过158厘米，超出部分按规定收费"};
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}})
        for (const char* text : texts) {
            SCOPED_TRACE(std::to_string(int(w)) + " " + text);
            // The screen size is set before the page is made, because the page lays itself out
            // from it.
            useScreen(w, h);
            ns::Value data = allowance();
            data.set("freeBagInfoCN", ns::Value(text));
            auto page = BaggageDetailViewController::createWithBaggageData(data);
            show(page);
            auto& table = *page->topTable();
            auto cell = page->tableViewCellForRowAtIndexPath(table, {0, 1});
            auto label = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText(text, cell.get()));
            ASSERT_TRUE(label);
            const cg::Rect f = label->frame();
            // The height the text takes at the label's width when nothing limits it: 0 means no
            // limit on lines, and 10000 is more than the text can fill.
            const cg::Rect needed = label->textRectForBounds({0, 0, f.size.width, 10000}, 0);
            EXPECT_LE(needed.size.height, f.size.height + 1e-6);
            // Measured again within the label's real bounds and line limit. A smaller height here
            // would mean that lines are cut off, even if the frame itself were tall enough.
            EXPECT_NEAR(label->textRectForBounds(label->bounds(), label->numberOfLines()).size.height,
                        needed.size.height, 1e-6);
            const double row = *page->tableViewHeightForRowAtIndexPath(table, {0, 1});
            EXPECT_LE(f.maxY(), row);
            // The row may grow but not shrink below 54 points scaled from a 375-point screen,
            // which is 54 at 375 and 46.08 at 320. The tolerances absorb rounding in the scaled
            // values.
            EXPECT_GE(row, 54 * w / 375 - 1e-9);
            // The table holds its three rows; the special baggage starts below it.
            const double top = *page->tableViewHeightForRowAtIndexPath(table, {0, 0}) + row +
                               *page->tableViewHeightForRowAtIndexPath(table, {0, 2});
            EXPECT_NEAR(table.frame().size.height, top, 1e-9);
            ASSERT_TRUE(page->specialTable());
            // The special table sits inside a container, and it is the container that moves down,
            // so its origin is the one compared.
            EXPECT_NEAR(page->specialTable()->superview()->frame().origin.y, top, 1e-9);
            // Takes the page off the stack before the next of the six rounds, which builds its own
            // page for another text or screen width.
            nav->popViewControllerAnimated(false);
            ui::testing::advance(0.1);
        }
}

TEST_F(BaggageTest, AChargeWithoutAValueShowsDashes) {
    auto cell = BaggageTableViewCell::createWithStyle<BaggageTableViewCell>(ui::TableViewCellStyle::Default, "c");
    // The record leaves out firstExcessOccurrence, so the baggage row shows only dashes. The fee
    // has its amount, yet the row still ends in dashes because the record holds nothing to follow
    // 150.
    cell->setCharge(ns::Value::dictionary({{"commercialNameCN", "滑雪用具"}, {"feeAmount", " 150 "}}));
    EXPECT_EQ(cell->namelabel()->text(), "滑雪用具");
    EXPECT_EQ(cell->xingli()->text(), "超重行李:  --");
    EXPECT_EQ(cell->feiyong()->text(), "费        用:  150 --");
}

}  // namespace airport_baggage_test
