// The deals list: records from API 316 ("待结算", "##" titles and hints),
// rows by kind, amounts coloured by win against stake, the balance header.
#include <gtest/gtest.h>

#include "app/points/ZelBeanDetail.h"
#include "app/points/ZelBeanDetailCell.h"
#include "app/points/ZelBeanDetailController.h"
#include "app/points/tests/BeansTestSupport.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Json.h"

namespace beans_deals_test {

using beans_testing::BeansTest;

// Checks the bean deals at three levels: the record read from JSON, the cell filled by hand, and
// the list screen fed by the sample back end. The plain tests build a record from a literal and
// read it back, with no screen involved. Those on DealsTest use the logged-in user and navigation
// stack of BeansTest, and read the screen's values straight after push(), so request 316 has been
// answered by then. Later replies are either handed to the screen directly or fetched by coming
// back to it.
ZelBeanDetailPtr record(const char* json) {
    return ZelBeanDetail::createWithDict(ns::json::parse(json).value_or(ns::Value()));
}

// Just the text "1" in "consume" marks a bet as open, and its gain of 35 then gives way to
// kPending. The null-like texts, the empty text and an absent member all leave the 35 standing.
TEST(BeanDeal, AnOpenDealWinsNothingYet) {
    const struct {
        const char* consume;  // nullptr: no member
        const char* gain;
    } cases[] = {{"1", ZelBeanDetail::kPending}, {"null", "35"}, {"(null)", "35"}, {"", "35"}, {nullptr, "35"}};
    for (const auto& c : cases) {
        ns::Value d = ns::Value::dictionary({{"gainpeas", "35"}, {"costpeas", 20}});
        // Skipping the set keeps the member out altogether, which is a different case from the
        // empty text before it.
        if (c.consume) d.set("consume", c.consume);
        // The missing member is reported as "none", so a failure there can't be mistaken for the
        // case whose text is "(null)".
        EXPECT_EQ(ZelBeanDetail::createWithDict(d)->gainpeas.stringValue(), c.gain) << (c.consume ? c.consume : "none");
    }
}

// Title and hint are found separately. The title is cut at "##", while the hint runs from the
// first "(" of the whole text to the next ")", and is looked for only when the mark exists. In
// "##(a)(b)" nothing precedes the mark, so the title is empty, and the hint stops at the first
// closing bracket, giving "(a)".
TEST(BeanDeal, TitlesSplitAtTheMarkWithTheirBracketedHint) {
    const struct {
        const char* title;
        const char* shown;
        const char* hint;
    } cases[] = {
        {"延误猜一猜##(CA1501 北京-上海)", "延误猜一猜", "(CA1501 北京-上海)"},
        {"延误猜一猜(MU5101)", "延误猜一猜(MU5101)", ""},        // no mark: whole, no hint
        {"猜一猜(加倍)##奖励(限时)", "猜一猜(加倍)", "(加倍)"},  // the first "(" wins, before the mark too
        {"全民预测##奖励", "全民预测", ""},                      // no bracket
        {"全民预测##(未完", "全民预测", ""},                     // no closing bracket: no hint
        {"##(a)(b)", "", "(a)"},
    };
    for (const auto& c : cases) {
        auto d = ZelBeanDetail::createWithDict(ns::Value::dictionary({{"title", c.title}}));
        EXPECT_EQ(d->titleText(), c.shown) << c.title;
        EXPECT_EQ(d->hintText(), c.hint) << c.title;
    }
}

class DealsTest : public BeansTest {
protected:
    // Scrolls first because a table has cells just for the rows it is showing, then gives it time
    // to lay out. The result is null when there is no cell or it has another class. The final
    // layout brings the label frames up to date.
    std::shared_ptr<ZelBeanDetailCell> cellAt(ZelBeanDetailController& s, long row) {
        s.tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
        ui::testing::advance(0.1);
        auto cell = std::dynamic_pointer_cast<ZelBeanDetailCell>(s.tableView()->cellForRowAtIndexPath({0, row}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
};

// One cell is loaded as a bet, as an activity and as a bet again, so whatever loadData() fails to
// reset from the previous kind shows up in the next step.
TEST_F(DealsTest, TheCellShowsABetAndAnActivity) {
    auto cell = ZelBeanDetailCell::createWithStyle<ZelBeanDetailCell>(ui::TableViewCellStyle::Default,
                                                                      ZelBeanDetailCell::kIdentifier);
    cell->setFrame({0, 0, 320, 123});
    cell->loadData(*record(R"J({"title": "延误猜一猜##(HU7601)", "createdate": "2026-12-17 09:00", "flightno": "HU7601",
        "deptcity": "PEK", "destcity": "HGH", "costpeas": 25, "gainpeas": "0", "peaschange": "-25", "consume": "1",
        "is_activity": 0})J"));
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->is_activity());
    // "consume" is "1", so the label shows the pending text and not the "0" sent in "gainpeas".
    EXPECT_EQ(cell->gainLabel()->text(), "延误获取:待结算");
    EXPECT_EQ(cell->costLabel()->text(), "投注消耗:25");
    EXPECT_EQ(cell->amountLabel()->text(), "-25");
    EXPECT_EQ(cell->amountLabel()->textColor(), qorinColor::hexColor(ZelBeanDetailCell::kLossColor));
    EXPECT_EQ(cell->routeLabel()->text(), "首都国际机场-萧山国际机场");
    EXPECT_EQ(cell->nameLabel()->text(), "延误猜一猜");
    EXPECT_EQ(cell->hintLabel()->text(), "(HU7601)");
    // Route under the flight number, the title 14 below, the hint beside it.
    EXPECT_EQ(cell->routeLabel()->frame().origin.y, cell->flightNoLabel()->frame().maxY());
    EXPECT_EQ(cell->nameLabel()->frame().origin.y, cell->routeLabel()->frame().maxY() + 14);
    EXPECT_EQ(cell->hintLabel()->frame().origin.x, cell->nameLabel()->frame().maxX() + 5);
    EXPECT_EQ(cell->costLabel()->frame().origin.x, cell->gainLabel()->frame().origin.x);
    // On a cell of 320 x 123 the card keeps 16 free at each side, 320 - 32 = 288, and starts at
    // 27, leaving 123 - 27 = 96 down to the bottom edge.
    EXPECT_EQ(cell->card()->frame(), cg::Rect(16, 27, 288, 96));
    EXPECT_EQ(cell->dateLabel()->text(), "2026-12-17 09:00");

    // Reused for an activity: only date, title and amount, in the default colour.
    cell->setFrame({0, 0, 320, 91});
    cell->loadData(*record(R"J({"title": "新用户礼包", "createdate": "2026-12-10 08:00", "peaschange": "+100",
        "is_activity": 1})J"));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->is_activity());
    for (const auto& l :
         {cell->routeLabel(), cell->costLabel(), cell->gainLabel(), cell->hintLabel(), cell->flightNoLabel()})
        EXPECT_TRUE(l->isHidden());
    // The bet before it left the loss colour on this label, so black here proves that an activity
    // sets the colour back.
    EXPECT_EQ(cell->amountLabel()->textColor(), ui::Color::blackColor());
    EXPECT_FALSE(cell->nameLabel()->isHidden());

    // And back to a bet: everything shows again, an unknown airport by its code.
    cell->loadData(*record(R"J({"title": "t", "deptcity": "PEK", "destcity": "ZZZ", "costpeas": "20",
        "gainpeas": "85", "peaschange": "+65"})J"));
    // This record has no "is_activity", and a missing one reads as a bet. No layout is forced
    // after this load, so texts, colours and hidden flags are checked but no frames.
    EXPECT_FALSE(cell->routeLabel()->isHidden());
    EXPECT_FALSE(cell->gainLabel()->isHidden());
    EXPECT_EQ(cell->routeLabel()->text(), "首都国际机场-ZZZ");
    // 85 won against a stake of 20 is a win of 65. The stake is text here and a number in the
    // first record, and both are read.
    EXPECT_EQ(cell->amountLabel()->textColor(), qorinColor::hexColor(ZelBeanDetailCell::kWinColor));
}

TEST_F(DealsTest, TheListKeepsTheServersOrderWithRowsByKind) {
    auto screen =
        std::dynamic_pointer_cast<ZelBeanDetailController>(FunctionProxy::makeScreen("ZelBeanDetailController"));
    ASSERT_TRUE(screen);
    push(screen);
    EXPECT_EQ(screen->title(), "旅豆明细");
    EXPECT_EQ(screen->beanNumber()->text(), "520");
    const ns::Value& list = screen->aryBiding();
    // Stops the test on another count, because the colour table below has eight entries and is
    // indexed by row.
    ASSERT_EQ(list.count(), 8u);
    auto* table = screen->tableView().get();
    for (std::size_t i = 0; i < list.count(); ++i) {
        const bool activity = list[i]["is_activity"].intValue() == 1;
        // Asks the screen directly, so rows out of sight are checked too. A missing height becomes
        // 0 and fails.
        EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*table, {0, long(i)}).value_or(0), activity ? 91 : 123) << i;
    }
    // Colours by each row's own stake and win, also after scrolling through the mix.
    const char* colours[] = {ZelBeanDetailCell::kLossColor,
                             ZelBeanDetailCell::kWinColor,
                             ZelBeanDetailCell::kLossColor,
                             nullptr,
                             ZelBeanDetailCell::kWinColor,
                             ZelBeanDetailCell::kLossColor,
                             nullptr,
                             nullptr};
    // Going far down and back makes the table hand cells from one kind of row to another before
    // the colours are read.
    table->setContentOffset({0, 800});
    ui::testing::advance(0.1);
    table->setContentOffset({0, 0});
    ui::testing::advance(0.1);
    for (long row = 0; row < 8; ++row) {
        auto cell = cellAt(*screen, row);
        ASSERT_TRUE(cell) << row;
        // A null entry in the table stands for a row without win or loss, which must have the
        // default black.
        EXPECT_EQ(cell->amountLabel()->textColor(),
                  colours[row] ? qorinColor::hexColor(colours[row]) : ui::Color::blackColor())
            << row;
        EXPECT_EQ(cell->routeLabel()->isHidden(), list[std::size_t(row)]["is_activity"].intValue() == 1) << row;
    }
    EXPECT_EQ(cellAt(*screen, 0)->gainLabel()->text(), "延误获取:待结算");
    EXPECT_EQ(cellAt(*screen, 1)->gainLabel()->text(), "延误获取:85");  // "consume" "null": settled

    // The history button; coming back asks again.
    EXPECT_EQ(count(316), 1u);
    screen->gotoBeanHistoryDetail();
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(topClass(), "ZELBeanDetailHistoryViewController");
    back();
    EXPECT_EQ(count(316), 2u);
}

TEST_F(DealsTest, RefusedRepliesKeepTheListAndMissingPartsReadEmpty) {
    auto screen = ZelBeanDetailController::create();
    push(screen);
    const std::size_t shown = screen->aryBiding().count();
    // The refused reply carries a balance of 1, so a screen that took it would no longer show 520.
    // The next reply has no envelope at all and must be ignored as well.
    screen->serviceDidFinishLoad(call(316, reply(ns::Value::dictionary({{"bean_num", 1}}), 3)));
    screen->serviceDidFinishLoad(call(316, ns::Value::dictionary({{"x", 1}})));
    EXPECT_EQ(screen->aryBiding().count(), shown);
    EXPECT_EQ(screen->beanNumber()->text(), "520");
    // Code 0 makes this reply valid although its data is empty, so it does replace what is shown:
    // no rows and a balance of 0.
    screen->serviceDidFinishLoad(call(316, reply(ns::Value::emptyDictionary())));
    EXPECT_EQ(screen->aryBiding().count(), 0u);
    EXPECT_EQ(screen->beanNumber()->text(), "0");
    screen->serviceDidFinishLoad(call(316, reply(ns::Value::dictionary({{"bean_num", "1500"}}))));
    EXPECT_EQ(screen->beanNumber()->text(), "1500");
    // The balance stays centred with its icon.
    const cg::Rect b = screen->back()->frame();
    EXPECT_NEAR(b.midX(), 160, 0.5);
    // The holder is 47 wider than the number, whatever the digits, so it grows with the text and
    // must be centred anew on 160, half of the 320-point screen.
    EXPECT_EQ(b.size.width, screen->beanNumber()->frame().size.width + 47);
}

}  // namespace beans_deals_test
