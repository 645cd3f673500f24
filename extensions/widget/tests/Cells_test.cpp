// The widget's two rows: the followed flight's qualifiers and colours, its
// no-data line, and where the journey row's parts lie on each screen and system.

#include <gtest/gtest.h>

#include "WidgetTesting.h"
#include "extensions/common/UIColorUtil.h"
#include "extensions/widget/TEDesign.h"
#include "extensions/widget/TEMyJourneyCell.h"
#include "extensions/widget/TESubFlightCell.h"
#include "ns/Settings.h"
#include "ui/Font.h"

namespace cells_test {

void useScreen(int width, int height, const char* version = "9.0") {
    auto settings = ns::Settings::shared();
    settings->setOverride("screen.width", ns::Value(width));
    settings->setOverride("screen.height", ns::Value(height));
    settings->setOverride("systemVersion", ns::Value(version));
}

std::shared_ptr<TESubFlightCell> subFlightCell() {
    return ui::TableViewCell::createWithStyle<TESubFlightCell>(ui::TableViewCellStyle::Default, "SubFlightCell");
}

TEST(TESubFlightCell, TheStatusWordChoosesTheQualifiersAndTheColour) {
    const ui::Color green = UIColorUtil::colorFromHexNumber(0xFF76BC55);
    const ui::Color red = UIColorUtil::colorFromHexNumber(0xFFEA1A14);
    // 实际 stands only before an actual time; a planned one reads 计划, whatever the status.
    struct Case {
        const char *status, *actualOff, *actualOn;
        const char *departure, *departureTime, *arrival, *arrivalTime;
        bool green;
    };
    const Case cases[] = {
        {"计划", "", "", "计划", "08:00", "计划", "10:15", true},
        {"延误", "", "", "计划", "08:00", "计划", "10:15", false},
        {"起飞", "08:12", "", "实际", "08:12", "计划", "10:15", true},
        {"起飞", "", "", "计划", "08:00", "计划", "10:15", true},
        {"到达", "08:12", "10:02", "实际", "08:12", "实际", "10:02", true},
        {"到达", "", "", "计划", "08:00", "计划", "10:15", true},
        {"返航", "08:12", "", "实际", "08:12", "计划", "10:15", false},
        {"", "", "", "计划", "08:00", "计划", "10:15", false},
    };
    auto cell = subFlightCell();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.actualOff + " " + c.actualOn);
        ns::Value record = widget_testing::followed("CA1501", "2016-05-10", c.status);
        record.set("prealtime1", c.actualOff);
        record.set("prealtime2", c.actualOn);
        cell->setData(record);
        EXPECT_EQ(cell->flightStatusLabel()->text(), c.status);
        EXPECT_EQ(cell->startStatusLabel()->text(), c.departure);
        EXPECT_EQ(cell->startTimeLabel()->text(), c.departureTime);
        EXPECT_EQ(cell->endStatusLabel()->text(), c.arrival);
        EXPECT_EQ(cell->endTimeLabel()->text(), c.arrivalTime);
        EXPECT_EQ(cell->flightStatusLabel()->textColor(), c.green ? green : red);
    }

    // Missing times: 计划 and no time, whatever the status; either date form
    // gives one line; a missing terminal leaves the airport alone.
    ns::Value record = widget_testing::followed("MU5101", "20160511", "起飞");
    record.remove("std");
    record.remove("sta");
    record.remove("destTerminal");
    cell->setData(record);
    EXPECT_EQ(cell->startStatusLabel()->text(), "计划");
    EXPECT_EQ(cell->startTimeLabel()->text(), "");
    EXPECT_EQ(cell->endStatusLabel()->text(), "计划");
    EXPECT_EQ(cell->flightInfoLabel()->text(), "MU5101 05月11日");
    EXPECT_EQ(cell->endAirportLabel()->text(), "上海虹桥");
    record.set("deptFlightDate", "2016-05-11");
    cell->setData(record);
    EXPECT_EQ(cell->flightInfoLabel()->text(), "MU5101 05月11日");
}

TEST(TESubFlightCell, WithoutAFlightOneLineShowsMadeOnce) {
    auto cell = subFlightCell();
    cell->setData(ns::Value());
    const auto line = cell->noDataLabel();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "您无关注的航班,点击添加关注航班");
    cell->setData(ns::Value());
    EXPECT_EQ(cell->noDataLabel(), line);
    EXPECT_TRUE(cell->infoView()->isHidden());
    cell->setData(widget_testing::followed("CA1501", "2016-05-10", "计划"));
    EXPECT_TRUE(line->isHidden());
    EXPECT_FALSE(cell->infoView()->isHidden());
}

TEST(TESubFlightCell, SizesScaleWithTheScreen) {
    struct Case {
        int width, height;
        double infoWidth, infoY, infoHeight, font, statusFont;
    };
    const Case cases[] = {{320, 568, 150, 12, 26, 13, 26},
                          {375, 667, 175.78125, 14.0625, 30.46875, 15, 30},
                          {414, 736, 194.0625, 15.525, 33.6375, 16, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        useScreen(c.width, c.height);
        auto cell = subFlightCell();
        const cg::Rect info = cell->flightInfoLabel()->frame();
        EXPECT_DOUBLE_EQ(info.size.width, c.infoWidth);
        EXPECT_DOUBLE_EQ(info.origin.y, c.infoY);
        EXPECT_DOUBLE_EQ(info.size.height, c.infoHeight);
        EXPECT_EQ(cell->flightInfoLabel()->font()->pointSize(), c.font);
        EXPECT_EQ(cell->flightStatusLabel()->font()->pointSize(), c.statusFont);
    }
}

TEST(TEMyJourneyCell, PartsLieInTheirColumnsAndMoveByTheInsetFromSystemTen) {
    struct Case {
        const char* version;
        int width, height;
        double inset, infoX, infoY, timeX, ruleX, titleFont;
    };
    const Case cases[] = {{"9.0", 320, 568, 0, 0, 6, 146, 196, 26},
                          {"10.0", 320, 568, 10, 10, 6, 166, 216, 26},
                          {"10.0", 375, 667, 11.71875, 11.71875, 7.03125, 0, 0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.width));
        useScreen(c.width, c.height, c.version);
        auto cell = ui::TableViewCell::createWithStyle<TEMyJourneyCell>(ui::TableViewCellStyle::Default, "MyJourneyCell");
        EXPECT_DOUBLE_EQ(cell->inset(), c.inset);
        EXPECT_DOUBLE_EQ(cell->myJourneyFlightInfoLabel()->frame().origin.x, c.infoX);
        EXPECT_DOUBLE_EQ(cell->myJourneyFlightInfoLabel()->frame().origin.y, c.infoY);
        EXPECT_EQ(cell->myJourneyButtonTitleLabel()->font()->pointSize(), c.titleFont);
        if (c.width != 320) continue;
        EXPECT_EQ(cell->myJourneyStartTimeLabel()->frame().origin.x, c.timeX);
        EXPECT_EQ(cell->myJourneyDetailButton()->frame().origin.x, c.inset);
        EXPECT_EQ(cell->myJourneyDetailButton()->frame().size.width, c.ruleX);
        EXPECT_EQ(cell->checkinButton()->frame().origin.x, c.inset + c.ruleX);
        EXPECT_EQ(cell->myJourneyButtonTitleLabel()->frame().origin.x, c.ruleX + 2);
        EXPECT_EQ(cell->myJourneyButtonTitleLabel()->text(), "值机");
        // Laid out in a row of 105: the buttons take its height, the info view its bounds.
        cell->setFrame({0, 0, 320, 105});
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->checkinButton()->frame().size.height, 105);
        EXPECT_EQ(cell->infoView()->frame(), cg::Rect(0, 0, 320, 105));
        EXPECT_EQ(cell->bottomLine()->frame(), cg::Rect(0, 105, cell->contentView()->frame().size.width, 0.5));
    }
}

// In the Today view, 48 points narrower than the screen, the check-in column
// ends the widget's margin short of the view's edge and 点击立即值机 reads on
// one line.
TEST(TEMyJourneyCell, TheCheckInColumnStaysInTheViewOnOneLine) {
    for (const auto& [width, height] : {std::pair{320, 568}, std::pair{375, 667}, std::pair{414, 736}}) {
        SCOPED_TRACE(width);
        useScreen(width, height);
        auto cell = ui::TableViewCell::createWithStyle<TEMyJourneyCell>(ui::TableViewCellStyle::Default, "MyJourneyCell");
        const double view = width - te_design::horizontal(48);
        cell->myJourneyButtonSubTitleLabel()->setText("点击立即值机");
        cell->setFrame({0, 0, view, 105});
        cell->layoutIfNeeded();
        const auto& sub = cell->myJourneyButtonSubTitleLabel();
        for (const auto& v : std::initializer_list<ui::ViewPtr>{cell->checkinButton(), cell->myJourneyButtonTitleLabel(), sub})
            EXPECT_LE(v->frame().maxX(), view - te_design::edgeMargin() + 1e-9);
        auto probe = ui::Label::create();
        probe->setFont(sub->font());
        probe->setText(sub->text());
        EXPECT_LE(probe->sizeThatFits({1e6, 1e6}).width, sub->frame().size.width + 0.5);
        EXPECT_GE(sub->font()->pointSize(), te_design::font(13) * 0.8);
        // A short text keeps the full size.
        cell->myJourneyButtonSubTitleLabel()->setText("柜台办理");
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        EXPECT_EQ(sub->font()->pointSize(), te_design::font(13));
    }
}

TEST(TEMyJourneyCell, TheNoJourneyLineIsMadeOnceAndSwitchesWithTheInfo) {
    auto cell = ui::TableViewCell::createWithStyle<TEMyJourneyCell>(ui::TableViewCellStyle::Default, "MyJourneyCell");
    cell->hidenNoDataView();
    EXPECT_FALSE(cell->noJourneyTitleLabel());
    EXPECT_FALSE(cell->infoView()->isHidden());
    cell->showNoDataView();
    const auto line = cell->noJourneyTitleLabel();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "您未来无行程,点击查看历史行程");
    cell->showNoDataView();
    EXPECT_EQ(cell->noJourneyTitleLabel(), line);
    EXPECT_TRUE(cell->infoView()->isHidden());
    cell->hidenNoDataView();
    EXPECT_TRUE(line->isHidden());
}

}  // namespace cells_test
