// The weekly delay chart: its scale, axis texts, day labels and markers.

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "ns/Settings.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace flightstatus_week_test {

using Chart = PunctualityOfWeekView;

ns::Value numbers(std::initializer_list<double> v) {
    ns::Value a = ns::Value::emptyArray();
    for (double d : v) a.append(d);
    return a;
}

TEST(WeekChart, ScaleForTheLargestValue) {
    struct Case {
        ns::Value values;
        double maxAbs;
        std::vector<std::string> axis;
    };
    // 9527 counts as no value, so a week of nothing else has maximum 0, just as a null value does.
    // The sign is dropped when the maximum is taken, and a limit belongs to the smaller scale: 60
    // still gives the 60min axis, 61 moves to 2h, and -121 moves to 4h.
    const std::vector<Case> cases{
        {ns::Value(), 0, {"60min", "30min", "0", "-30min", "-60min"}},
        {numbers({9527, 9527}), 0, {"60min", "30min", "0", "-30min", "-60min"}},
        {numbers({12, -60, 9527}), 60, {"60min", "30min", "0", "-30min", "-60min"}},
        {numbers({61}), 61, {"2h", "1h", "0", "-1h", "-2h"}},
        {numbers({30, -121}), 121, {"4h", "2h", "0", "-2h", "-4h"}},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Chart::maxAbsValueOfNumbers(c.values), c.maxAbs);
        EXPECT_EQ(Chart::axisTexts(c.maxAbs), c.axis);
    }
}

// The seven days come oldest first and leave out the reference date itself. 2016 is a leap year,
// so the day before 1 March must be 29 February.
TEST(WeekChart, DaysBeforeTheReferenceDate) {
    EXPECT_EQ(Chart::daysBefore("2016-03-01"),
              (std::vector<std::string>{"2016-02-23", "2016-02-24", "2016-02-25", "2016-02-26", "2016-02-27",
                                        "2016-02-28", "2016-02-29"}));
    EXPECT_TRUE(Chart::daysBefore("not a date").empty());
}

TEST(WeekChart, MarkersOnlyForDaysWithValues) {
    appRegisterClasses();
    ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
    auto chart = Chart::createWithFrame({0, 0, 320, 145}, 2, numbers({10, 9527, 20, -30}), "2016-03-01");
    // Drawn by hand because no display pass runs in the test; the subviews are inspected only
    // afterwards.
    chart->drawRect(chart->bounds());
    std::vector<ui::ImageViewPtr> markers;
    long dayLabels = 0;
    for (const auto& v : chart->subviews()) {
        // A marker is told from other image views by having a subview, which is its value label.
        if (auto m = std::dynamic_pointer_cast<ui::ImageView>(v); m && !m->subviews().empty()) markers.push_back(m);
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text().rfind("周", 0) == 0) ++dayLabels;
    }
    EXPECT_EQ(dayLabels, 7);
    // Four values less the 9527 leave three markers, so markers[1] is day 2 and markers[2] is day
    // 3. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(markers.size(), 3u);
    // Plot 100 high, zero line at 68: -30 of ±60 lies a quarter of the plot below it.
    EXPECT_DOUBLE_EQ(markers[2]->center().y, 68 + 25);
    // Day 0's value sits below its marker: the next day (9527) counts as greater.
    auto label = std::dynamic_pointer_cast<ui::Label>(markers[0]->subviews()[0]);
    EXPECT_EQ(label->text(), "10min");
    // The label is a child of the marker, so its y is measured from the marker's top edge.
    EXPECT_GT(label->frame().origin.y, 0);
    // Day 2 climbs no further (-30 next): its value stands above.
    EXPECT_LT(markers[1]->subviews()[0]->frame().origin.y, 0);
}

}  // namespace flightstatus_week_test
