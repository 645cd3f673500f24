// The punctuality page: data given or asked for, its blocks, links and the chart's date.

#include "app/flightstatus/PunctualViewController.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/flightstatus/PunctualityTableCell.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Clock.h"
#include "ns/DateFormatter.h"
#include "ns/TimeZone.h"
#include "ui/ImageView.h"

namespace flightstatus_punctual_test {

using namespace flightstatus_testing;
using Page = PunctualViewController;

// Drives the punctuality page from outside: a test creates a page, may fill dataDic, shows it and
// then reads the views, requests or alerts that result. The order matters, since a page shown with
// data builds at once, while one shown without data sends a request that the test then answers.
// The helper all() collects the views of one type from the built tree, and expected heights are
// sums of row and block heights. The sample here has a departure side only, with one linked row
// and one without a link, so no arrival block may appear.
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

// Walks depth first, the root included and a parent before its children, so results follow subview
// order and index 0 is the first match in the tree. The walk is a std::function captured by
// reference because it has to call itself.
template <class T>
std::vector<std::shared_ptr<T>> all(const ui::ViewPtr& root) {
    std::vector<std::shared_ptr<T>> out;
    std::function<void(const ui::ViewPtr&)> walk = [&](const ui::ViewPtr& v) {
        if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
        for (const auto& s : v->subviews()) walk(s);
    };
    walk(root);
    return out;
}

TEST_F(PunctualTest, BlocksFromTheGivenData) {
    auto page = Page::create();
    // The data must be in place before the page is shown; that is what keeps the list of calls
    // empty below.
    page->dataDic = data();
    show(page);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(page->built);
    // Common block 56, departure block 2 × 51 + 120, weekly block 406; no arrival block.
    EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, 56 + 222 + 406);
    EXPECT_EQ(page->startData.size(), 2u);
    EXPECT_TRUE(page->endData.empty());
    // The chart's reference date is the device's today.
    auto charts = all<PunctualityOfWeekView>(page->scrollView);
    // Two charts are found although the sample has values for the departure week only. The count
    // is asserted because charts[0] is read next.
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->dateStr(), Page::referenceDate());
}

TEST_F(PunctualTest, CommonRowsAreInputCellsStackedInTheirBlock) {
    ns::Value d = data();
    // Two rows replace the sample's single one, a late row at level 1 and a normal one at level 0,
    // so both stacking and colour can be compared within one block.
    d.set("commonDelayReasons",
          ns::Value::array({ns::Value::dictionary({{"key", "前序航班"}, {"value", ""}, {"delayLevel", 1}}),
                            ns::Value::dictionary({{"key", "换飞机指数"}, {"value", "低"}, {"delayLevel", 0}})}));
    auto page = Page::create();
    page->dataDic = d;
    show(page);
    auto cells = all<PunctualityTableCell>(page->scrollView);
    ASSERT_EQ(cells.size(), 2u);
    const double W = page->scrollView->frame().size.width;
    const auto red = qorinColor::hexColor("#f35050");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& cell = cells[i];
        EXPECT_EQ(cell->reuseIdentifier(), "PunctualTableSingleCell");
        // Row i starts at 56 × i: the first cell at 0, the second at 56, both as wide as the
        // scroll view.
        EXPECT_EQ(cell->frame(), (cg::Rect{0, 56.0 * i, W, 56}));
        ASSERT_TRUE(cell->zelInputView);
        // The input view fills its own cell, not the cell's place in the block.
        EXPECT_EQ(cell->zelInputView->frame(), (cg::Rect{0, 0, W, 56}));
        EXPECT_EQ(cell->zelInputView->titlePos(), 20);
        EXPECT_EQ(cell->zelInputView->textPos(), 160);
        EXPECT_TRUE(cell->zelInputView->arrowImageView()->isHidden());
    }
    const auto& late = cells[0]->zelInputView;
    EXPECT_EQ(late->subLabel()->text(), "前序航班");
    // The row's value is an empty string, and the page shows "--" in its place.
    EXPECT_EQ(late->textField()->text(), "--");
    EXPECT_EQ(late->subLabel()->textColor(), red);
    EXPECT_EQ(late->textField()->textColor(), red);
    const auto& normal = cells[1]->zelInputView;
    EXPECT_EQ(normal->textField()->text(), "低");
    // Level 0 is only required not to be red; the exact normal colour is left open.
    EXPECT_NE(normal->subLabel()->textColor(), red);
    EXPECT_NE(normal->textField()->textColor(), red);
    // The block is as tall as its rows and the departure block starts below it.
    EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, 2 * 56 + 222 + 406);
}

// The airport's level picks the header's icon and line colours; an item's own level its texts' colour.
TEST_F(PunctualTest, AirportBlocksColourByLevel) {
    // Stub and line are separate columns because they can differ: at level -2 the header's stub is
    // orange "#ef7910" while the line through the row is red "#f35050".
    struct Case {
        const char* level;
        const char* icon;
        const char* stub;
        const char* line;
    } cases[] = {
        {"0", "new_flightstatus_normal.png", "#53ab3a", "#53ab3a"},
        {"-2", "new_flightstatus_warning.png", "#ef7910", "#f35050"},
        {"1", "new_flightstatus_warning.png", "#ef7910", "#ef7910"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.level);
        // The block's level is given as text and the item's as a number, so the same level is
        // needed in both forms.
        const long level = std::stol(k.level);
        auto page = Page::create();
        page->dataDic = ns::Value::dictionary(
            {{"deptDelayLevel", k.level},
             {"deptAirportDelayReasons",
              ns::Value::array({ns::Value::dictionary({{"key", "机场路况"}, {"value", "拥堵"}, {"delayLevel", level}})})}});
        show(page);
        // Only departure reasons are given, so the departure block is the sole subview. Asserting
        // this protects the index 0 below.
        ASSERT_EQ(page->scrollView->subviews().size(), 1u);
        const auto block = page->scrollView->subviews()[0];
        const auto header = block->subviews()[0], row = block->subviews()[1];
        auto icons = all<ui::ImageView>(header);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->image(), ui::Image::imageNamed(k.icon));
        // Finds a view by its exact frame, as these lines and dots have no names to ask for. If no
        // view has that frame the result is nullopt, which makes the comparison fail.
        auto colourAt = [](const ui::ViewPtr& in, const cg::Rect& frame) -> std::optional<ui::Color> {
            for (const auto& v : in->subviews())
                if (v->frame() == frame) return v->backgroundColor();
            return std::nullopt;
        };
        EXPECT_EQ(colourAt(header, {31, 61, 2, 3}), qorinColor::hexColor(k.stub));
        EXPECT_EQ(colourAt(row, {31, 0, 2, 51.0 / 2}), qorinColor::hexColor(k.line));  // last row: half a segment
        // The dot is 4 × 4 and centred on the end of the line: x 30 to 34 around the line's middle
        // at 32, y 23.5 to 27.5 around 25.5.
        EXPECT_EQ(colourAt(row, {30, 51.0 / 2 - 2, 4, 4}), qorinColor::hexColor(k.line));
        std::size_t labels = 0;
        for (const auto& v : row->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) {
                ++labels;
                // The texts take the line's colour exactly when the level is not 0, so at level 0
                // a green text is an error too.
                EXPECT_EQ(l->textColor() == qorinColor::hexColor(k.line), level != 0) << l->text();
            }
        // Without this count the colour check above would also pass for a row with no labels.
        EXPECT_EQ(labels, 6u);
    }
}

// The charts end on the device's date, which is not always the UTC date.
TEST_F(PunctualTest, ChartsEndOnTheDevicesDateNotUTC) {
    // Each instant falls on different days in UTC and in the zone. 18:30 UTC is 02:30 the next day
    // in Shanghai, and 03:00 UTC is 20:00 the day before in Los Angeles, so a page using UTC fails
    // in both directions.
    struct Case {
        const char* zone;
        double since1970;
        const char* device;
        const char* utc;
    } cases[] = {
        {"Asia/Shanghai", 1462905000, "2016-05-11", "2016-05-10"},        // 2016-05-10 18:30 UTC
        {"America/Los_Angeles", 1462935600, "2016-05-10", "2016-05-11"},  // 2016-05-11 03:00 UTC
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.zone);
        auto zone = ns::TimeZone::timeZoneWithName(k.zone);
        ASSERT_TRUE(zone);
        // Zone and clock are both set before the page is created, so whatever date it works out
        // comes from them.
        ns::TimeZone::setDefaultTimeZone(*zone);
        ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(k.since1970));
        // Confirms that the virtual time took effect and that UTC really has the other date;
        // otherwise the case would prove nothing.
        ASSERT_EQ(ns::formatDate(ns::Date::now(), "yyyy-MM-dd", ns::TimeZone::utc()), k.utc);
        auto page = Page::create();
        page->dataDic = data();
        show(page);
        auto charts = all<PunctualityOfWeekView>(page->scrollView);
        ASSERT_EQ(charts.size(), 2u);
        for (const auto& c : charts) EXPECT_EQ(c->dateStr(), k.device);
    }
}

TEST_F(PunctualTest, AsksWithoutDataAndUsesOnlyGoodReplies) {
    auto page = Page::create();
    show(page);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 72);
    EXPECT_EQ(calls[0].params, ns::Value::emptyDictionary());
    // Refused, or a code that is no number: the page stays unbuilt and says so.
    answer(envelope(data(), 3));
    answer(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", "x"}, {"pdata", data()}})}}));
    EXPECT_FALSE(page->built);
    // The code is accepted here but the data holds an error text. That text becomes the alert in
    // place of the general failure message, and the page still isn't built.
    answer(envelope(ns::Value::dictionary({{"error", "暂无准点数据"}})));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"准点率获取失败", "准点率获取失败", "暂无准点数据"}));
    EXPECT_FALSE(page->built);
    // Three failed replies don't lock the page: a good one afterwards still builds it.
    answer(envelope(data()));
    EXPECT_TRUE(page->built);
}

TEST_F(PunctualTest, LinkedRowsOpenAllowedPages) {
    auto page = Page::create();
    page->dataDic = data();
    show(page);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The handler finds its row by the button's tag. Tag 1 is the second departure reason, which
    // has no "url", so nothing may be pushed.
    button->setTag(1);  // no link
    page->departHandler(*button);
    EXPECT_EQ(top(), page);
    // A javascript: address must not open a page even when the method is called directly.
    page->goToWebViewController("javascript:alert(1)", "机场信息");
    EXPECT_EQ(top(), page);
    button->setTag(0);
    page->departHandler(*button);
    EXPECT_NE(top(), page);
    // The opened page takes its title from the row's "key", not from the link.
    EXPECT_EQ(top()->title(), "机场路况");
}

}  // namespace flightstatus_punctual_test
