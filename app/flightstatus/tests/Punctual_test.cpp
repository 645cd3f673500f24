// The punctuality page: data given or asked for, its blocks, links and the chart's date.

#include "app/flightstatus/PunctualViewController.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"

namespace flightstatus_punctual_test {

using namespace flightstatus_testing;
using Page = PunctualViewController;

ns::Value data() {
    return ns::Value::dictionary({
        {"time", "08:20"},
        {"commonDelayReasons", ns::Value::array({ns::Value::dictionary({{"key", "前序航班"}, {"value", ""}, {"delayLevel", 1}})})},
        {"deptAirportDelayReasons",
         ns::Value::array({ns::Value::dictionary({{"key", "机场路况"}, {"value", "拥堵"}, {"delayLevel", -2},
                                                  {"url", "https://m.zelvane.com/road"}}),
                           ns::Value::dictionary({{"key", "机场天气"}, {"value", "晴"}, {"delayLevel", 0}})})},
        {"deptDelayLevel", "-2"},
        {"weekDeptDelay", ns::Value::array({10, 9527, 20})},
    });
}

class PunctualTest : public FlightStatusTest {};

TEST_F(PunctualTest, BlocksFromTheGivenData) {
    auto page = Page::create();
    page->dataDic = data();
    show(page);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(page->built);
    // Common block 56, departure block 2 × 51 + 120, weekly block 406; no arrival block.
    EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, 56 + 222 + 406);
    EXPECT_EQ(page->startData.size(), 2u);
    EXPECT_TRUE(page->endData.empty());
    // The chart's reference date is the device's today.
    std::shared_ptr<PunctualityOfWeekView> chart;
    std::function<void(const ui::ViewPtr&)> find = [&](const ui::ViewPtr& v) {
        if (auto c = std::dynamic_pointer_cast<PunctualityOfWeekView>(v)) chart = c;
        for (const auto& s : v->subviews()) find(s);
    };
    find(page->scrollView);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->dateStr(), Page::referenceDate());
}

TEST_F(PunctualTest, AsksWithoutDataAndUsesOnlyGoodReplies) {
    auto page = Page::create();
    show(page);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 72);
    EXPECT_EQ(calls[0].params, ns::Value::emptyDictionary());
    answer(envelope(data(), 3));
    answer(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", "x"}, {"pdata", data()}})}}));
    EXPECT_FALSE(page->built);
    answer(envelope(ns::Value::dictionary({{"error", "暂无准点数据"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"暂无准点数据"}));
    EXPECT_FALSE(page->built);
    answer(envelope(data()));
    EXPECT_TRUE(page->built);
}

TEST_F(PunctualTest, LinkedRowsOpenAllowedPages) {
    auto page = Page::create();
    page->dataDic = data();
    show(page);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTag(1);  // no link
    page->departHandler(*button);
    EXPECT_EQ(top(), page);
    page->goToWebViewController("javascript:alert(1)", "机场信息");
    EXPECT_EQ(top(), page);
    button->setTag(0);
    page->departHandler(*button);
    EXPECT_NE(top(), page);
    EXPECT_EQ(top()->title(), "机场路况");
}

}  // namespace flightstatus_punctual_test
