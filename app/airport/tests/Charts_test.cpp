// The trend charts: scale helpers, the one- and two-series drawing views,
// the scrolling chart and the weather value curve.

#include <gtest/gtest.h>

#include "app/airport/AirportChartValues.h"
#include "app/airport/DrawLineView.h"
#include "app/airport/DrawTwoLineView.h"
#include "app/airport/LineChartView.h"
#include "app/airport/WeatherChartView.h"
#include "app/airport/tests/AirportTestSupport.h"
#include "app/uifoundation/CustomButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Settings.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace airport_charts_test {

using airport_testing::AirportTest;

// Checks the chart geometry in numbers. Views get a fixed frame, drawRect is called by hand, and
// the dots and labels it made are looked up by tag. In the drawing views the tag is a base plus
// the hour's index: 1000 and 2000 for the dots of the first and second series, 10000 and 20000 for
// their values, 30000 and 40000 for the series names. Drawing has to come before any look-up or
// tap, because the dots don't exist until then.
ns::Value list(std::initializer_list<ns::Value> values) { return ns::Value::array(values); }

// Gives null when the tag is missing or belongs to something else. The callers use the result
// unchecked, so it is meant for dots that must be there.
ui::ButtonPtr button(ui::View& v, long tag) { return std::dynamic_pointer_cast<ui::Button>(v.viewWithTag(tag)); }
std::string text(ui::View& v, long tag) {
    auto l = std::dynamic_pointer_cast<ui::Label>(v.viewWithTag(tag));
    return l ? l->text() : "<none>";
}
// Compares image pointers, not pixels. This works because looking up the same name again gives the
// same image object.
bool showsBig(ui::Button& b, const char* colour) {
    return b.imageForState(ui::ControlStateNormal) ==
           ui::Image::imageNamed(std::string("linechartviewdot_") + colour + "_big");
}

class ChartsTest : public AirportTest {};

TEST_F(ChartsTest, ScaleHelpersTakeTheLargestAndTheSmallestButNotAboveZero) {
    // The maximum is the plain largest value and may be negative: -2 for {-5, -2}. The minimum is
    // held at zero or below, so {3, 7} gives 0 but {3, -1} gives -1. An empty or absent list gives
    // 0 for both, and numbers written as text count as numbers.
    struct Case {
        ns::Value values;
        double max, min;
    } cases[] = {
        {list({-5, -2}), -2, -5}, {list({3, 7}), 7, 0}, {list({3, -1}), 3, -1},
        {list({}), 0, 0},         {ns::Value(), 0, 0},  {list({"12", "4.5", "abc"}), 12, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ChartMaxValue(c.values), c.max);
        EXPECT_DOUBLE_EQ(ChartMinValueOrZero(c.values), c.min);
    }
}

TEST_F(ChartsTest, OneSeriesPlacesDotsAndLabelsByTheScale) {
    // D = 120: the largest value stands 20 points below the top; equal bounds put every point on the bottom.
    for (const auto& [value, y] : {std::pair{0, 120.0}, std::pair{5, 20.0}}) {
        // For the value 5 the scale runs from 0 to 5, so each dot stands at the top mark, y = 20.
        // For 0 both bounds are 0 and there is no range to divide by, so the dots stay on the
        // bottom, y = 120. The last argument also settles the unit: 101 writes ℃ and 102 writes m.
        auto equal = DrawLineView::createWithFrame({0, 0, 600, 120}, list({value, value, value}), std::nullopt, 101);
        equal->drawRect(equal->bounds());
        for (long i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(button(*equal, 1000 + i)->center().y, y) << i;
            EXPECT_DOUBLE_EQ(equal->viewWithTag(10000 + i)->center().y, y - 15) << i;
            // The first hour stands one step in from the left edge, not on it.
            EXPECT_DOUBLE_EQ(button(*equal, 1000 + i)->center().x, LineChartView::step() * double(i + 1));
        }
        EXPECT_EQ(text(*equal, 10000), std::to_string(value) + "℃");
    }

    auto negative = DrawLineView::createWithFrame({0, 0, 600, 120}, list({-10, 0, 40}), std::nullopt, 102);
    negative->drawRect(negative->bounds());
    EXPECT_DOUBLE_EQ(button(*negative, 1000)->center().y, 120);  // the lower bound follows the smallest value
    // The range is 40 - (-10) = 50 over the 100 usable points, so one unit is 2 points. Zero lies
    // 10 units above the lower bound, which is 20 points above the bottom.
    EXPECT_DOUBLE_EQ(button(*negative, 1001)->center().y, 120 - 20);
    EXPECT_DOUBLE_EQ(button(*negative, 1002)->center().y, 20);
    EXPECT_EQ(text(*negative, 10002), "40m");

    // With no values nothing is added to the view, and -1 marks that no hour is selected.
    auto empty = DrawLineView::createWithFrame({0, 0, 600, 120}, list({}), std::nullopt, 101);
    empty->drawRect(empty->bounds());
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->selectedButtonIndex(), -1);
}

TEST_F(ChartsTest, OneSeriesSelectsTheTappedHourOnce) {
    auto chart = DrawLineView::createWithFrame({0, 0, 600, 120}, list({1, 2, 3}), std::nullopt, 101);
    chart->drawRect(chart->bounds());
    // Drawing selects the last hour by itself, here index 2 of three.
    EXPECT_EQ(chart->selectedButtonIndex(), 2);
    EXPECT_TRUE(showsBig(*button(*chart, 1002), "deepgreen"));
    // A tap moves the selection: the new dot takes the big image and the old one loses it.
    chart->showHeight(*button(*chart, 1000));
    EXPECT_EQ(chart->selectedButtonIndex(), 0);
    EXPECT_TRUE(showsBig(*button(*chart, 1000), "deepgreen"));
    EXPECT_FALSE(showsBig(*button(*chart, 1002), "deepgreen"));
    EXPECT_EQ(button(*chart, 1000)->imageEdgeInsets().top, 3);
    // A second tap on the same hour must leave it selected and not switch it off.
    chart->showHeight(*button(*chart, 1000));
    EXPECT_EQ(chart->selectedButtonIndex(), 0);
    EXPECT_TRUE(showsBig(*button(*chart, 1000), "deepgreen"));
}

TEST_F(ChartsTest, TwoSeriesCountMissingPlannedHoursAsZero) {
    // Height 138: k = (138 - 38) / (hi - lo).
    for (const ns::Value& planned : {ns::Value(), list({4})}) {
        // An absent value becomes an empty optional, so the view is told that there is no planned
        // list at all. The other pass hands over a list that is too short, with a value for the
        // first hour only. Hour 1 has no planned value either way.
        auto chart = DrawTwoLineView::createWithFrame(
            {0, 0, 600, 138}, list({10, 20, 5}),
            planned.isAbsent() ? std::optional<ns::Value>() : std::optional<ns::Value>(planned), 100);
        chart->drawRect(chart->bounds());
        EXPECT_EQ(text(*chart, 20001), "0");
        EXPECT_EQ(text(*chart, 10001), "20");
        EXPECT_EQ(text(*chart, 30001), "实际");
        EXPECT_EQ(text(*chart, 40001), "计划");
        // Actual 20 is the top: 100 points above the bottom; planned 0 on the bottom.
        auto actual = std::dynamic_pointer_cast<CustomButton>(chart->viewWithTag(1001));
        // The range is 20 - 0, so k = 100 / 20 = 5 points a unit. Actual 20 stands 100 points up,
        // at y = 138 - 100 = 38. The planned 4 of the second pass doesn't change the bounds.
        EXPECT_DOUBLE_EQ(actual->center().y, 38);
        // The button of one series also holds the centre of the other series' dot for the same
        // hour.
        EXPECT_DOUBLE_EQ(actual->otherCenter().y, 138);
        // The planned value is written 15 points above the actual dot, the higher of the two,
        // although its own dot lies at 138.
        EXPECT_DOUBLE_EQ(chart->viewWithTag(20001)->center().y, 38 - 15);
    }
}

TEST_F(ChartsTest, TwoSeriesSelectBothDotsOfAnHour) {
    auto chart = DrawTwoLineView::createWithFrame({0, 0, 600, 138}, list({1, 2, 3}), list({2, 3, 4}), 100);
    chart->drawRect(chart->bounds());
    // The tap is on a dot of the second series, yet the dots of both series grow, because the
    // selection is an hour and not a dot.
    chart->showHeight(*button(*chart, 2000));
    EXPECT_EQ(chart->selectedButtonIndex(), 0);
    EXPECT_TRUE(showsBig(*button(*chart, 1000), "lightgreen"));
    EXPECT_TRUE(showsBig(*button(*chart, 2000), "lightgreen"));
    // Hour 2 was selected by the drawing, so it has to be small again.
    EXPECT_EQ(button(*chart, 1002)->imageForState(ui::ControlStateNormal),
              ui::Image::imageNamed("linechartviewdot_lightgreen_small"));
    chart->showHeight(*button(*chart, 1000));  // the selected hour: nothing changes
    EXPECT_EQ(chart->selectedButtonIndex(), 0);
    EXPECT_TRUE(showsBig(*button(*chart, 2000), "lightgreen"));
}

// The legend of two series lies above every value written over their points,
// whatever the values and the scroll, inside the chart, and its swatches
// have the colours the series are drawn in.
TEST_F(ChartsTest, TheLegendCoversNoValueAndNamesTheColours) {
    // The lists cover values close together, a steep jump from 1 to 100 and a flat line, since the
    // height of the written values depends on the scale.
    for (auto values : {list({5, 9, 12, 12}), list({0, 0, 1, 100}), list({7, 7, 7, 7})}) {
        auto chart = LineChartView::createWithFrame({0, 0, 210, 126}, values, values, LineChartView::kTwoSeries);
        auto draw = chart->drawTwoLineView();
        draw->drawRect(draw->bounds());
        // The lowest edge among both swatches and both names; no value may begin above it.
        const double legendBottom = std::max({chart->blueLine()->frame().maxY(), chart->blueLabel()->frame().maxY(),
                                              chart->greenLine()->frame().maxY(), chart->greenLabel()->frame().maxY()});
        int labels = 0;
        for (const auto& v : draw->subviews()) {
            if (!std::dynamic_pointer_cast<ui::Label>(v)) continue;
            ++labels;
            // The drawing view scrolls sideways only: its labels' height in the chart.
            EXPECT_GE(draw->frame().minY() + v->frame().minY(), legendBottom)
                << std::dynamic_pointer_cast<ui::Label>(v)->text();
        }
        // Four hours with four labels each: two values and two series names. The count also keeps
        // the loop from passing because it found no labels.
        EXPECT_EQ(labels, 4 * 4);
        for (const auto& part : {ui::ViewPtr(chart->blueLabel()), ui::ViewPtr(chart->greenLabel())}) {
            EXPECT_GE(part->frame().minX(), 0);
            EXPECT_LE(part->frame().maxX(), 210);
        }
        EXPECT_EQ(chart->blueLine()->backgroundColor(), qorinColor::hexColor(DrawTwoLineView::kActualColour));
        EXPECT_EQ(chart->greenLine()->backgroundColor(), qorinColor::hexColor(DrawTwoLineView::kPlannedColour));
        EXPECT_FALSE(chart->blueLine()->image());
    }
}

TEST_F(ChartsTest, ChartContentHourLabelsLegendAndReset) {
    const double s = LineChartView::step();
    auto three = LineChartView::createWithFrame({0, 0, 210, 126}, list({1, 2, 3}), list({1, 2, 3}), 100);
    // Three hours fit the chart, so the content is as wide as the frame. Ten hours need more and
    // get ten steps plus 20 points.
    EXPECT_DOUBLE_EQ(three->contentView()->contentSize().width, 210);
    auto ten =
        LineChartView::createWithFrame({0, 0, 210, 69}, list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), std::nullopt, 101);
    EXPECT_DOUBLE_EQ(ten->contentView()->contentSize().width, s * 10 + 20);
    // The hour labels run from 0:00 to 24:00 although there are ten values.
    EXPECT_TRUE(ui::testing::findViewWithText("0:00", ten.get()));
    EXPECT_TRUE(ui::testing::findViewWithText("24:00", ten.get()));
    EXPECT_FALSE(ui::testing::findViewWithText("25:00", ten.get()));
    EXPECT_FALSE(ten->blueLabel());
    EXPECT_DOUBLE_EQ(ten->drawLineView()->frame().size.height, 69 - 25);

    EXPECT_EQ(three->blueLabel()->text(), "实际进港");
    EXPECT_EQ(three->greenLabel()->text(), "计划进港");
    // The names start out as those for arrivals, 进港; true changes them to departures, 出港.
    three->setAirportType(true);
    EXPECT_EQ(three->blueLabel()->text(), "实际出港");
    EXPECT_EQ(three->greenLabel()->text(), "计划出港");

    // Reset without a reserve list keeps the drawing view's; the newest hour comes towards the middle.
    three->resetPointArray(list({1, 2, 3, 4, 5, 6}), std::nullopt);
    EXPECT_EQ(three->drawTwoLineView()->reserveArray(), list({1, 2, 3}));
    // The six new values put the selection on the newest, index 5.
    EXPECT_EQ(three->drawTwoLineView()->selectedButtonIndex(), 5);
    EXPECT_DOUBLE_EQ(three->contentView()->contentOffset().x, 0);  // content still 210: no room
    // The offset is put back to 0 so that the next check sees what the reset does and not what was
    // there before.
    ten->contentView()->setContentOffset({0, 0});
    ten->resetPointArray(list({1, 2, 3, 4, 5}), std::nullopt);
    // The newest hour lies at five steps, and taking off half the width, 210 / 2 = 105, brings it
    // to the middle. The expected number goes through float because the offset is held to that
    // precision.
    EXPECT_DOUBLE_EQ(ten->contentView()->contentOffset().x, double(float(s * 5 - 105)));
    ten->resetPointArray(list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), std::nullopt);
    // Twelve steps less 105 would go past the end, so the offset stops at content width less frame
    // width. The content still has the width made for ten hours; a reset doesn't widen it.
    EXPECT_DOUBLE_EQ(ten->contentView()->contentOffset().x, s * 10 + 20 - 210);
}

TEST_F(ChartsTest, ValueCurvePlacesPointsByTheStep) {
    auto curve = WeatherChartView::createWithFrame({0, 0, 280, 160}, list({1000, 3000, 5300}));
    // One step of the scale is 21.5 points high. With a step of 1000 the value 3000 stands at 3 *
    // 21.5 = 64.5 and 5300 at 5.3 * 21.5 = 113.95 above the bottom. The taller view below uses the
    // same 21.5 points, so 10 at step 1 stands at 215.
    EXPECT_FLOAT_EQ(curve->step(), 1000);
    EXPECT_EQ(curve->heightLabel()->text(), "5300米");
    curve->drawRect(curve->bounds());
    EXPECT_NEAR(160 - curve->pointAt(0).y, 21.5, 1e-4);
    EXPECT_NEAR(160 - curve->pointAt(1).y, 64.5, 1e-4);
    EXPECT_NEAR(160 - curve->pointAt(2).y, 113.95, 1e-3);
    EXPECT_NEAR(curve->pointAt(1).x, 73.55, 1e-4);
    // The marker begins on the newest point, with its left edge 24.5 points before it.
    EXPECT_NEAR(curve->curveImageView()->frame().minX(), curve->pointAt(2).x - 24.5, 1e-9);

    auto ten = WeatherChartView::createWithFrame({0, 0, 280, 260}, list({2, 10}));
    EXPECT_FLOAT_EQ(ten->step(), 1);
    EXPECT_NEAR(260 - ten->pointAt(1).y, 215, 1e-4);
    // Below 5.3 the step would be 0: it stays 1, the points stay finite.
    auto small = WeatherChartView::createWithFrame({0, 0, 280, 260}, list({3, 5}));
    EXPECT_FLOAT_EQ(small->step(), 1);
    EXPECT_NEAR(260 - small->pointAt(1).y, 107.5, 1e-4);

    ui::testing::advance(0.1);  // drawn once, as the update cycle draws it
    ui::ButtonPtr first;
    // Tag 0 is also what a view without a tag carries, so the search asks for a button as well as
    // the tag.
    for (const auto& v : small->subviews())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->tag() == 0) first = b;
    ASSERT_TRUE(first);
    // A tap changes the text to that point's value and slides the marker there; the wait lets the
    // movement end before its place is read.
    small->showHeight(*first);
    ui::testing::advance(0.4);
    EXPECT_EQ(small->heightLabel()->text(), "3米");
    EXPECT_NEAR(small->curveImageView()->frame().minX(), 15.5, 1e-9);
}

}  // namespace airport_charts_test
