#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "UIKitTestSupport.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/SearchBar.h"
#include "ui/Testing.h"
#include "ui/TestingLists.h"
#include "ui/Toolbar.h"
#include "ui/UIKitClasses.h"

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

// ---- Search bar and tool bar --------------------------------------------------

class SearchLog : public ui::SearchBarDelegate {
public:
    std::vector<std::string> events;
    bool allowEditing = false;
    std::optional<bool> searchBarShouldBeginEditing(ui::SearchBar&) override {
        events.push_back("shouldBegin");
        return allowEditing;
    }
    void searchBarTextDidBeginEditing(ui::SearchBar&) override { events.push_back("didBegin"); }
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override {
        events.push_back("change " + text);
    }
    void searchBarSearchButtonClicked(ui::SearchBar&) override { events.push_back("search"); }
    void searchBarCancelButtonClicked(ui::SearchBar&) override { events.push_back("cancel"); }
};

TEST(SearchBarTest, TheFieldSpeaksToTheBarsDelegate) {
    ui::registerClasses();
    auto window = uikit_test::keyWindow();
    auto bar = ui::SearchBar::createWithFrame({0, 20, 320, 0});
    auto log = std::make_shared<SearchLog>();
    bar->setDelegate(log);
    bar->setPlaceholder("可输入城市名、英文名、三字码");
    window->addSubview(bar);
    EXPECT_EQ(bar->frame().size.height, ui::SearchBar::kHeight);
    // The field is a subview a screen can find and restyle.
    auto fields = ui::testing::findViewsOfClass("UITextField", bar.get());
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front(), bar->searchField());

    ASSERT_TRUE(ui::testing::tap(*bar->searchField()));
    EXPECT_FALSE(bar->isFirstResponder());  // refused
    log->allowEditing = true;
    ASSERT_TRUE(ui::testing::tap(*bar->searchField()));
    EXPECT_TRUE(bar->isFirstResponder());
    ASSERT_TRUE(ui::testing::typeText("北京"));
    ASSERT_TRUE(ui::testing::pressReturn());
    bar->setText("上海");  // the program's own change tells nobody
    EXPECT_EQ(bar->text(), "上海");

    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    EXPECT_LT(bar->searchField()->frame().maxX(), bar->cancelButton()->frame().minX());
    // Level with the field and as high, well inside the bar.
    EXPECT_EQ(bar->cancelButton()->frame().minY(), bar->searchField()->frame().minY());
    EXPECT_EQ(bar->cancelButton()->frame().size.height, bar->searchField()->frame().size.height);
    EXPECT_LT(bar->cancelButton()->frame().size.height, bar->bounds().size.height);
    ASSERT_TRUE(ui::testing::tap(*bar->cancelButton()));
    EXPECT_EQ(log->events, (std::vector<std::string>{"shouldBegin", "shouldBegin", "didBegin", "change 北",
                                                     "change 北京", "search", "cancel"}));
}

class BarOwner : public ns::Object {
public:
    int saved = 0;
    void save(ui::BarButtonItem& item) {
        ++saved;
        EXPECT_EQ(item.title(), std::optional<std::string>("存储"));
    }
};

TEST(ToolbarTest, ItemsSitAtTheEdgesAroundFlexibleSpaceAndCallTheirTargets) {
    auto window = uikit_test::keyWindow();
    auto bar = ui::Toolbar::createWithFrame({0, 524, 0, 0});
    EXPECT_EQ(bar->frame().size, (cg::Size{320, 44}));
    auto owner = std::make_shared<BarOwner>();
    int cancelled = 0;
    auto cancel = ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Cancel,
                                                                   [&](ui::BarButtonItem&) { ++cancelled; });
    auto save = ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Save, owner, &BarOwner::save);
    auto fixed = ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FixedSpace);
    fixed->setWidth(20);
    auto done = ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Done);
    auto flexible = ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
    bar->setItems({cancel, flexible, save, fixed, done});
    window->addSubview(bar);
    bar->layoutIfNeeded();
    EXPECT_EQ(cancel->title(), std::optional<std::string>("取消"));
    EXPECT_EQ(cancel->itemView()->frame().minX(), ui::Toolbar::kEdgeMargin);
    EXPECT_NEAR(done->itemView()->frame().maxX(), 320 - ui::Toolbar::kEdgeMargin, 1);
    EXPECT_NEAR(done->itemView()->frame().minX() - save->itemView()->frame().maxX(), 20, 1);
    EXPECT_EQ(flexible->itemView(), nullptr);

    ASSERT_TRUE(ui::testing::tap(*cancel->itemView()));
    ASSERT_TRUE(ui::testing::tap(*save->itemView()));
    save->setEnabled(false);
    ui::testing::tap(*save->itemView());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(owner->saved, 1);
    // The target is held weakly.
    std::weak_ptr<BarOwner> gone = owner;
    owner.reset();
    EXPECT_TRUE(gone.expired());
    save->setEnabled(true);
    save->sendAction();
}

}  // namespace picker_test
