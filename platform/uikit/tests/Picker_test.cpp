#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "UIKitTestSupport.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"
#include "ui/TestingLists.h"

namespace picker_test {

using ui::testing::advance;

// Hours and minutes, as a time picker shows them.
class Clock : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long hours = 24, minutes = 60;
    std::vector<std::string> log;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long c) override { return c == 0 ? hours : minutes; }
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, long row, long) override {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02ld", row);
        return std::string(buf);
    }
    void pickerViewDidSelectRow(ui::PickerView&, long row, long c) override {
        log.push_back(std::to_string(c) + ":" + std::to_string(row));
    }
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = uikit_test::keyWindow();
        clock = std::make_shared<Clock>();
        picker = ui::PickerView::createWithFrame({0, 300, 320, 0});
        picker->setDataSource(clock);
        picker->setDelegate(clock);
        window->addSubview(picker);
        ui::testing::runLoopTurn();
    }
    std::shared_ptr<ui::ScrollView> wheel(long c) {
        return std::dynamic_pointer_cast<ui::ScrollView>(picker->wheelForComponent(c));
    }

    ui::WindowPtr window;
    std::shared_ptr<Clock> clock;
    ui::PickerViewPtr picker;
};

TEST_F(PickerTest, SelectingARowTurnsTheWheelWithoutTellingTheDelegate) {
    EXPECT_EQ(picker->frame().size.height, ui::PickerView::kHeight);
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 60);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    picker->selectRow(5, 0, false);
    picker->selectRow(30, 1, true);
    advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 30);
    EXPECT_TRUE(clock->log.empty());
    // The selected row sits in the band across the middle.
    auto row = picker->viewForRow(30, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->visibleText(), "30");
    const cg::Point mid = row->convertPointToView({row->bounds().midX(), row->bounds().midY()}, picker.get());
    EXPECT_NEAR(mid.y, ui::PickerView::kHeight / 2, 1e-6);
    // Rows away from it lean back on the wheel: shorter on screen.
    auto far = picker->viewForRow(33, 1);
    ASSERT_TRUE(far);
    EXPECT_LT(far->frame().size.height, row->frame().size.height * 0.8);
    EXPECT_EQ(picker->viewForRow(50, 1), nullptr);  // round the back of the wheel

    // Fewer rows move the selection to the last one.
    clock->minutes = 10;
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 9);
}

TEST_F(PickerTest, AFlickComesToRestOnARowAndTellsTheDelegateOnce) {
    auto w = wheel(1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(ui::testing::flick(*w, {0, -150}, 0.1));
    advance(5);
    ASSERT_EQ(clock->log.size(), 1u);
    const long row = picker->selectedRowInComponent(1);
    EXPECT_GT(row, 3);
    EXPECT_EQ(clock->log.front(), "1:" + std::to_string(row));
    const double inset = w->contentInset().top;
    EXPECT_EQ(w->contentOffset().y, double(row) * ui::PickerView::kDefaultRowHeight - inset);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);  // the other wheel stayed

    // A tap on the row below the band turns the wheel to it.
    clock->log.clear();
    auto next = picker->viewForRow(row + 1, 1);
    ASSERT_TRUE(next);
    ASSERT_TRUE(ui::testing::tap(*next));
    advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), row + 1);
    EXPECT_EQ(clock->log, (std::vector<std::string>{"1:" + std::to_string(row + 1)}));
}

}  // namespace picker_test
