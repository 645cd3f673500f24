// The points centre: the balance from API 311 on every appearance, its rows
// and the bet screen behind "参   加".
#include <gtest/gtest.h>

#include "app/points/BeansNumberCell.h"
#include "app/points/ZelBeanController.h"
#include "app/points/tests/BeansTestSupport.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ns/Object.h"

namespace beans_centre_test {

using beans_testing::BeansTest;

// Shared steps for the tests below: opening the centre through the navigation stack, reading the
// balance from the first row and selecting rows. The reading helpers go through the table's cells,
// so they check what is shown and not just the stored reply.
class CentreTest : public BeansTest {
protected:
    std::shared_ptr<ZelBeanController> openCentre() {
        auto centre = ZelBeanController::create();
        push(centre);
        return centre;
    }
    static std::shared_ptr<BeansNumberCell> balanceCell(ZelBeanController& c) {
        return std::dynamic_pointer_cast<BeansNumberCell>(c.tableView()->cellForRowAtIndexPath({0, 0}));
    }
    // Gives an empty string when the cell or the label is missing, so a comparison fails with a
    // readable message instead of a crash on a null pointer.
    static std::string balanceText(ZelBeanController& c) {
        auto cell = balanceCell(c);
        auto label =
            cell ? std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(BeansNumberCell::kBalanceTag))
                 : nullptr;
        return label ? label->text() : "";
    }
    // Calls the delegate method directly, since no touch is needed, and then moves the test clock
    // on by 0.6 so that a started transition can finish.
    static void select(ZelBeanController& c, long row) {
        c.tableViewDidSelectRowAtIndexPath(*c.tableView(), {0, row});
        ui::testing::advance(0.6);
    }
};

// Guards the link between the page id and the class: a renamed class or a changed table entry
// would fail here.
TEST_F(CentreTest, ThePageTableOpensTheCentre) {
    const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass("110201");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->name(), "ZelBeanController");
}

// Follows the balance from the first request through a return from the deals list to replies
// handed straight to the callback, which allows refused ones to be tried without a server.
TEST_F(CentreTest, TheBalanceArrivesAndComesAgainOnEveryAppearance) {
    auto centre = openCentre();
    EXPECT_EQ(centre->title(), "旅豆中心");
    EXPECT_EQ(sent(311).size(), 1u);
    EXPECT_EQ(balanceText(*centre), "您的旅豆:520个");
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 4);
    const char* titles[] = {"旅豆明细", "旅豆介绍", "规则说明"};
    for (long row = 1; row <= 3; ++row) {
        auto cell =
            std::dynamic_pointer_cast<ZelTitleContentCell>(centre->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), titles[row - 1]);
    }

    select(*centre, 1);
    settle();
    EXPECT_EQ(topClass(), "ZelBeanDetailController");
    back();
    // Coming back from the deals list is a second appearance, so a second request must have gone
    // out.
    EXPECT_EQ(sent(311).size(), 2u);

    // A newer balance replaces the shown one; a refused reply leaves it.
    centre->serviceDidFinishLoad(call(311, reply(ns::Value::dictionary({{"skypeas", 120}}))));
    EXPECT_EQ(balanceText(*centre), "您的旅豆:120个");
    // Each of the three replies from here on has to be ignored for its own reason: its status, its
    // missing envelope or its API number. The numbers 7 and 9 differ from 120, so a wrongly
    // accepted balance would show.
    centre->serviceDidFinishLoad(call(311, reply(ns::Value::dictionary({{"skypeas", 7}}), 1)));
    centre->serviceDidFinishLoad(call(311, ns::Value::dictionary({{"other", 1}})));
    centre->serviceDidFinishLoad(call(316, reply(ns::Value::dictionary({{"skypeas", 9}}))));
    EXPECT_EQ(balanceText(*centre), "您的旅豆:120个");
}

TEST_F(CentreTest, BeforeAReplyTheBalanceIsLoadingAndThePagesAreInert) {
    auto centre = ZelBeanController::create();
    // Asking for the view loads it without an appearance, which is why the request count is still
    // 0 at the end.
    centre->view();  // laid out, not shown: nothing is asked yet
    centre->tableView()->reloadData();
    EXPECT_EQ(balanceText(*centre), "您的旅豆:加载中");
    select(*centre, 2);
    select(*centre, 3);
    EXPECT_FALSE(centre->presentedViewController());
    EXPECT_EQ(count(311), 0u);
}

TEST_F(CentreTest, TheIntroductionAndRulesOpenOnlyWithTheirAddress) {
    auto centre = openCentre();
    select(*centre, 3);
    auto page = presented();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->className(), "ActivitiesWebViewController");
    EXPECT_EQ(page->title(), "猜一猜规则");
    EXPECT_NE(page->valueForKey("url").stringValue().find("/web/guess-rules.html"), std::string::npos);
    dismissPresented();
    select(*centre, 2);
    ASSERT_TRUE(presented());
    EXPECT_EQ(presented()->title(), "旅豆介绍");
    dismissPresented();

    // Without "peasrules" the rules row opens nothing; an outside address neither.
    const std::string intro = centre->zelBeanData()["peasintroduction"].stringValue();
    // The introduction's address is saved above because this reply replaces the stored data as a
    // whole. It leaves out the rules and gives an outside address, so both rows must stay inert.
    centre->serviceDidFinishLoad(call(
        311, reply(ns::Value::dictionary({{"skypeas", 0}, {"peasintroduction", "http://elsewhere.example/x.html"}}))));
    select(*centre, 3);
    select(*centre, 2);
    EXPECT_FALSE(presented());
    // Putting the former address back makes the row open again, which shows that the address alone
    // had blocked it.
    centre->serviceDidFinishLoad(
        call(311, reply(ns::Value::dictionary({{"skypeas", 0}, {"peasintroduction", intro}}))));
    select(*centre, 2);
    EXPECT_TRUE(presented());
    dismissPresented();
}

// Selecting the balance row must neither push nor present a screen; the tap on the button found by
// its tag then has to open the bet screen.
TEST_F(CentreTest, OnlyTheButtonOpensTheBetScreen) {
    auto centre = openCentre();
    select(*centre, 0);
    EXPECT_EQ(topClass(), "ZelBeanController");
    EXPECT_FALSE(presented());
    auto cell = balanceCell(*centre);
    ASSERT_TRUE(cell);
    tap(cell->contentView()->viewWithTag(BeansNumberCell::kButtonTag));
    EXPECT_EQ(topClass(), "BetDetailViewController");
}

}  // namespace beans_centre_test
