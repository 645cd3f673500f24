// The punctuality and airport conditions page: rows from the given data,
// the header's rate and charts, section headers, dots, and its page id.

#include "app/flightstatus/PunctualViewController.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/flightstatus/PunctualityViewController.h"
#include "app/flightstatus/tests/FlightStatusTestSupport.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Clock.h"
#include "ns/TimeZone.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

namespace flightstatus_punctuality_test {

using namespace flightstatus_testing;
using Page = PunctualityViewController;

// Checks the punctuality table page, whose rows, sections, header view and title all come from one
// dictionary. open() wraps that dictionary under "dataDic", hands it over through setInputData and
// only then shows the page; the other helpers read the result through the table's data source
// methods and its header view. The sample fills both airports and the previous flight, leaves
// "changeRate" empty and dates the flight on the device's today, so a test can expect the full
// layout and smaller dictionaries can show what drops out. The last test reaches the page through
// its router id.
ns::Value full() {
    return ns::Value::dictionary({
        {"pflycode", "CA1501"},
        {"pdate1", PunctualViewController::referenceDate()},
        {"punctualityRate", "86%"},
        {"deptDelay", ns::Value::array({12, 9527, 30})},
        {"arrDelay", ns::Value::array({9527, 20})},
        {"pairport1", "PEK"},
        {"pairport2", "SHA"},
        {"preFlightStatus", "CA1502 已到达"},
        {"changeRate", ""},
        {"deptWeather", "晴"},
        {"deptQueueNumber", "12架"},
        {"deptTraffic", "正常"},
        {"destTraffic", "小面积延误"},
    });
}

class PunctualityTest : public FlightStatusTest {
protected:
    // The input has to be set before show(), because the tests read the table as soon as this
    // returns.
    std::shared_ptr<Page> open(const ns::Value& data) {
        auto page = Page::create();
        page->setInputData(ns::Value::dictionary({{"dataDic", data}}));
        show(page);
        return page;
    }
    // Looks only at the direct subviews of the table's header view, so the charts come in the
    // order they were added and index 0 is the upper one.
    static std::vector<std::shared_ptr<PunctualityOfWeekView>> charts(const Page& page) {
        std::vector<std::shared_ptr<PunctualityOfWeekView>> out;
        for (const auto& v : page.tableView->tableHeaderView()->subviews())
            if (auto c = std::dynamic_pointer_cast<PunctualityOfWeekView>(v)) out.push_back(c);
        return out;
    }
    // Asks the data source methods directly instead of the visible cells, so rows that are off the
    // screen are included.
    static std::vector<std::string> rowTitles(Page& page, long section) {
        std::vector<std::string> out;
        for (long r = 0; r < page.tableViewNumberOfRowsInSection(*page.tableView, section); ++r)
            out.push_back(page.tableViewCellForRowAtIndexPath(*page.tableView, {section, r})->textLabel()->text());
        return out;
    }
    // "-" stands for a section without a header or with an empty one, which keeps that case apart
    // from a real text. The first subview is taken to be the label.
    static std::string headerText(Page& page, long section) {
        auto header = page.tableViewViewForHeaderInSection(*page.tableView, section);
        if (!header || header->subviews().empty()) return "-";
        return std::dynamic_pointer_cast<ui::Label>(header->subviews()[0])->text();
    }
    // The value label of a row and its dot's image.
    static std::pair<ui::LabelPtr, ui::ImagePtr> rowValue(Page& page, long section, long row) {
        auto cell = page.tableViewCellForRowAtIndexPath(*page.tableView, {section, row});
        // The title is a label in the same content view, so it has to be skipped to reach the
        // value label.
        for (const auto& v : cell->contentView()->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l != cell->textLabel())
                return {l, cell->imageView()->image()};
        // A row without a value label gives two null pointers; callers assert the label before
        // using it.
        return {nullptr, nullptr};
    }
};

TEST_F(PunctualityTest, RowsSectionsAndHeaderFromTheData) {
    auto page = open(full());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page->title(), "准点分析  CA1501");
    // Table order, not the dictionary's; the empty "changeRate" gives no row.
    ASSERT_EQ(page->numberOfSectionsInTableView(*page->tableView), 3);
    EXPECT_EQ(rowTitles(*page, 0), (std::vector<std::string>{"前序航班"}));
    EXPECT_EQ(rowTitles(*page, 1), (std::vector<std::string>{"机场排队情况", "天气实况", "机场流量"}));
    EXPECT_EQ(rowTitles(*page, 2), (std::vector<std::string>{"机场流量"}));
    EXPECT_EQ(page->tableViewHeightForHeaderInSection(*page->tableView, 0), 0);
    EXPECT_FALSE(page->tableViewViewForHeaderInSection(*page->tableView, 0));
    EXPECT_EQ(page->tableViewHeightForHeaderInSection(*page->tableView, 1), 29);
    EXPECT_EQ(headerText(*page, 1), LocalDataManager::getAirportNameByCode("PEK").value_or("PEK"));
    // The comparison above would also hold if the lookup failed and both sides fell back to "PEK".
    // This line makes sure a real name was found.
    EXPECT_NE(headerText(*page, 1), "PEK");
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(*page->tableView, {1, 0}), 40);

    // Rate 48 + two charts 240 + caption 34.
    EXPECT_DOUBLE_EQ(page->tableView->tableHeaderView()->frame().size.height, 48 + 240 + 34);
    ASSERT_TRUE(page->punctualityLabel);
    EXPECT_EQ(page->punctualityLabel->text(), "86%");
    auto c = charts(*page);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0]->type(), 0);
    // Below the rate block of 48 the first chart starts 29 further down, at 77.
    EXPECT_DOUBLE_EQ(c[0]->frame().origin.y, 48 + 29);
    EXPECT_EQ(c[1]->type(), 1);
    // One chart takes 120 of the header's height, so the second starts at 120 + 48 + 39 = 207.
    EXPECT_DOUBLE_EQ(c[1]->frame().origin.y, 120 + 48 + 39);
    EXPECT_EQ(c[1]->dateStr(), PunctualViewController::referenceDate());
}

// "Today" is the device's date: 2016-05-10 18:30 UTC is already the 11th in Shanghai.
TEST_F(PunctualityTest, RateCaptionByDate) {
    ns::TimeZone::setDefaultTimeZone(*ns::TimeZone::timeZoneWithName("Asia/Shanghai"));
    ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(1462905000));
    // No date counts as today. 2016-05-10 is still today in UTC but already yesterday on the
    // device, so it must get the other caption.
    struct Case {
        ns::Value date;
        const char* caption;
    } cases[] = {{ns::Value(), "今日准点率:"},
                 {std::string("2016-05-11"), "今日准点率:"},
                 {std::string("2016-05-10"), "预计准点率:"},
                 {std::string("2001-01-01"), "预计准点率:"}};
    for (const auto& k : cases) {
        ns::Value data = ns::Value::dictionary({{"punctualityRate", "70%"}});
        // A nil date is left out of the dictionary altogether, which tests a missing key and not a
        // key with a nil value.
        if (!k.date.isNil()) data.set("pdate1", k.date);
        auto page = open(data);
        bool found = false;
        std::function<void(const ui::ViewPtr&)> find = [&](const ui::ViewPtr& v) {
            // The result is gathered with |= so that a later label with another text can't undo a
            // match.
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) found |= l->text() == k.caption;
            for (const auto& s : v->subviews()) find(s);
        };
        find(page->tableView->tableHeaderView());
        EXPECT_TRUE(found) << k.caption;
        // With a rate but no chart values the header is the rate block alone: no charts and no
        // caption.
        EXPECT_DOUBLE_EQ(page->tableView->tableHeaderView()->frame().size.height, 48);
    }
}

TEST_F(PunctualityTest, EmptyOrPartialData) {
    auto empty = Page::create();
    show(empty);
    // With no flight number the title keeps its two separating spaces.
    EXPECT_EQ(empty->title(), "准点分析  ");
    EXPECT_EQ(empty->numberOfSectionsInTableView(*empty->tableView), 0);
    EXPECT_DOUBLE_EQ(empty->tableView->tableHeaderView()->frame().size.height, 0);
    EXPECT_FALSE(empty->punctualityLabel);

    // No departure values: the arrival chart moves up; only arrival rows: one section, its header.
    auto page = open(ns::Value::dictionary({{"deptDelay", ns::Value::array({9527, 9527})},
                                            {"arrDelay", ns::Value::array({9527, 15})},
                                            {"pairport2", "XXX"},
                                            {"destWeather", "小雨"}}));
    auto c = charts(*page);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->type(), 1);
    // Compared with 207 in the full layout, both the rate block of 48 and the departure chart of
    // 120 are gone, which leaves 39.
    EXPECT_DOUBLE_EQ(c[0]->frame().origin.y, 39);
    // One chart of 120 plus the caption of 34.
    EXPECT_DOUBLE_EQ(page->tableView->tableHeaderView()->frame().size.height, 154);
    ASSERT_EQ(page->numberOfSectionsInTableView(*page->tableView), 1);
    EXPECT_EQ(rowTitles(*page, 0), (std::vector<std::string>{"天气实况"}));
    EXPECT_EQ(headerText(*page, 0), "XXX");  // not in the airport list

    // With no airport codes at all the section headers fall back to general names for departure
    // and arrival.
    auto nameless = open(ns::Value::dictionary({{"deptWeather", "晴"}, {"destWeather", "晴"}}));
    EXPECT_EQ(headerText(*nameless, 0), "起飞机场");
    EXPECT_EQ(headerText(*nameless, 1), "到达机场");
}

TEST_F(PunctualityTest, OnlyTheTrafficRowShowsDelays) {
    // The word for delay colours a traffic row red, but the same word in a weather row stays grey:
    // the key decides, not the text alone.
    struct Case {
        const char* key;
        const char* value;
        const char* image;
        const char* colour;
    } cases[] = {
        {"deptTraffic", "大面积延误", "punctuality_dot_red.png", "#e33838"},
        {"destTraffic", "正常", "punctuality_dot_green.png", "#50961e"},
        {"deptWeather", "延误", "punctuality_dot_gray.png", "#7a7f83"},
    };
    for (const auto& k : cases) {
        auto page = open(ns::Value::dictionary({{k.key, k.value}}));
        auto [label, image] = rowValue(*page, 0, 0);
        ASSERT_TRUE(label) << k.key;
        EXPECT_EQ(label->text(), k.value);
        EXPECT_EQ(label->textColor(), qorinColor::hexColor(k.colour)) << k.key;
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Right);
        // Checked on its own because two missing images would compare equal on the next line.
        EXPECT_TRUE(image) << k.key;
        EXPECT_EQ(image, ui::Image::imageNamed(k.image)) << k.key;
    }
}

TEST_F(PunctualityTest, TheRouterOpensItWithItsData) {
    const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass("106500");
    // Compares addresses, so the router must return the page's own class object.
    ASSERT_EQ(cls, &Page::classObject());
    auto page = std::dynamic_pointer_cast<Page>(cls->createInstance());
    ASSERT_TRUE(page);
    // The extra key shows that only "dataDic" is taken as the page's data and that other router
    // values don't disturb it.
    page->setInputData(ns::Value::dictionary({{"dataDic", full()}, {"other", 1}}));
    EXPECT_EQ(page->dataDic["pflycode"], ns::Value("CA1501"));
    // A root screen has no back button of its own; the page adds it and pops itself.
    auto first = Page::create();
    // Another page is shown first so that the tested one is pushed on top of it and has something
    // to go back to.
    show(first);
    nav->pushViewController(page, false);
    ui::testing::advance(0.1);
    ASSERT_TRUE(page->navigationItem()->leftBarButtonItem());
    page->returnBack();
    // Time is moved on after the pop so that the transition is over before the top page is read.
    ui::testing::advance(1);
    EXPECT_EQ(top(), first);
}

}  // namespace flightstatus_punctuality_test
