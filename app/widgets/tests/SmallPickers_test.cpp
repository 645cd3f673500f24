#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PickersTestSupport.h"
#include "app/storage/City.h"
#include "app/widgets/JCKeyBoardNum.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "app/widgets/TevraActionSheet.h"
#include "app/widgets/UITimeRangeControl.h"
#include "app/widgets/ZelPickerView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"

namespace small_pickers_test {

using ui::testing::advance;

class SmallPickersTest : public pickers_testing::PickerScreenTest {};

// ---- keypad ----

TEST_F(SmallPickersTest, KeypadReportsTitlesAndNumbers) {
    auto pad = JCKeyBoardNum::ShowWithFrame({10, 10, 100, 100});
    EXPECT_EQ(pad->frame(), cg::Rect(0, 568 - 250, 320, 250));
    // Used as an input view, it is in no window of its own.
    EXPECT_FALSE(pad->superview());
    EXPECT_EQ(JCKeyBoardNum::show()->frame(), pad->frame());

    std::vector<std::pair<std::string, long>> pressed;
    auto key = [&](long n) {
        for (const auto& v : pad->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->tag() == n) return b;
        ADD_FAILURE() << "no key " << n;
        return ui::Button::buttonWithType(ui::ButtonType::Custom);
    };
    // Without a block presses do nothing.
    key(1)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pad->setCompleteBlock([&](const std::string& title, long n) { pressed.emplace_back(title, n); });
    for (long n : {0, 8, 9, 10, 11}) key(n)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(pressed,
              (std::vector<std::pair<std::string, long>>{{"1", 0}, {"9", 8}, {"完成", 9}, {"0", 10}, {"删除", 11}}));
    EXPECT_NEAR(key(4)->frame().origin.x, 320.0 / 3, 1e-9);
    EXPECT_NEAR(key(4)->frame().size.width, 320.0 / 3, 1e-9);
    EXPECT_EQ(key(4)->frame().origin.y, 62.5);
    EXPECT_EQ(key(11)->frame().origin.y, 187.5);

    // As a text field's input view it rises with the field's editing.
    auto field = ui::TextField::createWithFrame({0, 100, 200, 30});
    root->view()->addSubview(field);
    field->setInputView(pad);
    ASSERT_TRUE(field->becomeFirstResponder());
    advance(0.5);
    EXPECT_TRUE(pad->window());
    pad->dismiss();
    advance(0.5);
    EXPECT_FALSE(field->isFirstResponder());
}

// ---- time range ----

class RangeRecorder : public UITimeRangeControlDelegate {
public:
    void timeRangeControlChanged(UITimeRangeControl& c) override { ranges.push_back(c.range()); }
    std::vector<UITimeRangeControl::Range> ranges;
};

TEST_F(SmallPickersTest, TimeRangeKnobsAndHours) {
    auto recorder = std::make_shared<RangeRecorder>();
    auto control = UITimeRangeControl::createWithFrame({0, 0, 305, 45}, recorder);
    control->setRange(0, 24);
    EXPECT_NEAR(control->step(), 290.0 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(control->startButton()->center().x, 8);
    EXPECT_DOUBLE_EQ(control->endButton()->center().x, 297);
    EXPECT_EQ(control->range(), UITimeRangeControl::Range(0, 24));
    EXPECT_DOUBLE_EQ(control->forgroundView()->frame().origin.x, 8);
    EXPECT_DOUBLE_EQ(control->forgroundView()->frame().size.width, 289);

    // Beyond the ends nothing moves, but the delegate hears of it.
    control->buttonWillMove(*control->startButton(), -3);
    control->buttonWillMove(*control->endButton(), 2);
    EXPECT_DOUBLE_EQ(control->startButton()->center().x, 8);
    EXPECT_DOUBLE_EQ(control->endButton()->center().x, 297);
    EXPECT_EQ(recorder->ranges.size(), 2u);

    // Halfway between hours reads the lower one; the track follows the knob.
    control->buttonWillMove(*control->startButton(), 12.083 * 5.5);
    EXPECT_EQ(control->range().first, 5u);
    EXPECT_NEAR(control->forgroundView()->frame().origin.x, 8 + 12.083 * 5.5, 1e-3);
    EXPECT_NEAR(control->forgroundView()->frame().size.width, 297 - (8 + 12.083 * 5.5), 1e-3);

    // The knobs keep 15 pt apart, yet both may read the same hour.
    control->setRange(0, 24);
    control->buttonWillMove(*control->startButton(), 54.5);
    control->buttonWillMove(*control->endButton(), 77.6 - 297);
    EXPECT_DOUBLE_EQ(control->endButton()->center().x, 77.6);
    EXPECT_EQ(control->range(), UITimeRangeControl::Range(5, 5));
    control->buttonWillMove(*control->endButton(), -1);
    EXPECT_DOUBLE_EQ(control->endButton()->center().x, 77.6);

    // A finger on the knob moves it.
    auto shown = UITimeRangeControl::createWithFrame({7, 200, 305, 45}, recorder);
    shown->setRange(6, 18);
    root->view()->addSubview(shown);
    advance(0.1);
    const cg::Point from = shown->endButton()->convertPointToView(
        {shown->endButton()->bounds().size.width / 2, shown->endButton()->bounds().size.height / 2}, nullptr);
    ui::testing::drag(from, {from.x + 3 * shown->step(), from.y});
    advance(0.1);
    EXPECT_EQ(shown->range().second, 21u);
}

// ---- bottom sheet ----

class SheetRecorder : public ITevraActionDelegate {
public:
    void buttonDidSelected() override { ++confirmed; }
    int confirmed = 0;
};

TEST_F(SmallPickersTest, BottomSheetShowsAndConfirms) {
    auto scroll = ui::ScrollView::createWithFrame({0, 0, 320, 200});
    scroll->setContentSize({320, 1000});
    scroll->setContentOffset({0, 120});
    root->view()->addSubview(scroll);
    auto sheet = TevraActionSheet::createWithHeight(284, "标题", scroll);
    auto recorder = std::make_shared<SheetRecorder>();
    sheet->setDelegate(recorder);
    sheet->showInView(*root->view());
    EXPECT_EQ(sheet->frame(), cg::Rect(0, 568 - 284, 320, 284));
    ASSERT_TRUE(sheet->overView());
    EXPECT_EQ(sheet->overView()->superview(), window.get());
    EXPECT_EQ(sheet->toolBar()->frame(), cg::Rect(0, 0, 320, 44));
    EXPECT_EQ(sheet->view()->frame(), cg::Rect(0, 44, 320, 240));

    // The backdrop takes no action; confirm restores the scroll position and closes.
    scroll->setContentOffset({0, 400});
    ui::testing::tapAt({160, 100});
    EXPECT_TRUE(sheet->overView());
    auto confirm = ui::testing::findViewWithText("确定", sheet.get());
    ASSERT_TRUE(confirm);
    ui::testing::tap(*confirm);
    advance(0.5);
    EXPECT_EQ(recorder->confirmed, 1);
    EXPECT_FALSE(sheet->overView());
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(scroll->contentOffset().y, 120);

    // Without a delegate confirm still closes; on a tall screen the bar grows.
    app_testing::ScreenHelpers::useScreen(375, 667);
    auto tall = TevraActionSheet::createWithHeight(284, "", nullptr);
    tall->showInView(*root->view());
    EXPECT_NEAR(tall->toolBar()->frame().size.height, 44 * 375.0 / 320, 1e-9);
    EXPECT_EQ(tall->frame().size.height, 284);
    tall->done();
    EXPECT_FALSE(tall->overView());
}

// ---- picker panel ----

class PanelRecorder : public ZelPickerViewDelegate {
public:
    std::optional<bool> commit() override {
        ++commits;
        return true;
    }
    int commits = 0;
};

TEST_F(SmallPickersTest, PickerPanelSlidesUpAndDown) {
    const double h = root->view()->bounds().size.height;
    auto panel = ZelPickerView::createWithFrame({0, h, 320, 216});
    EXPECT_EQ(panel->frame(), cg::Rect(0, 0, 320, 568));
    EXPECT_TRUE(panel->isHidden());
    auto recorder = std::make_shared<PanelRecorder>();
    panel->setDelegate(recorder);
    panel->showPickerInView(root->view());
    EXPECT_FALSE(panel->isHidden());
    advance(0.5);
    EXPECT_EQ(panel->contentView()->frame().origin.y, h - 216);
    EXPECT_DOUBLE_EQ(panel->maskView()->alpha(), 0.5);
    panel->showPickerInView(root->view());
    advance(0.5);
    EXPECT_EQ(panel->contentView()->frame().origin.y, h - 216);

    // A tap on the dimmed part dismisses without the delegate.
    ui::testing::tapAt({160, 100});
    advance(0.5);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(recorder->commits, 0);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(panel->contentView()->frame().origin.y, h);

    // Shown again; "确定" twice tells the delegate twice and slides once.
    panel->showPickerInView(root->view());
    advance(0.5);
    panel->commit();
    panel->commit();
    advance(0.5);
    EXPECT_EQ(recorder->commits, 2);
    EXPECT_EQ(panel->contentView()->frame().origin.y, h);

    // A delegate that does not answer is skipped.
    auto silent = std::make_shared<ZelPickerViewDelegate>();
    panel->setDelegate(silent);
    panel->showPickerInView(root->view());
    advance(0.5);
    panel->commit();
    advance(0.5);
    EXPECT_TRUE(panel->isHidden());
}

// ---- city pair views ----

TEST_F(SmallPickersTest, CityPairViews) {
    auto cell = SelectCityTableViewCell::createWithStyle<SelectCityTableViewCell>(
        ui::TableViewCellStyle::Default, SelectCityTableViewCell::kReuseIdentifier);
    auto pek = City::create();
    pek->cNbabla = "首都国际机场";
    cell->setDeptCity(pek);
    cell->setDestCity(City::create());
    EXPECT_EQ(cell->deptCityButton()->titleForState(ui::ControlStateNormal), "首都国际机场");
    EXPECT_FALSE(cell->destCityButton()->titleForState(ui::ControlStateNormal));
    EXPECT_NEAR(cell->changeCityButton()->frame().size.width, 38 * 320.0 / 375, 1e-9);
    EXPECT_EQ(cell->deptCityButton()->titleLabel()->font()->pointSize(), 19);

    auto view = StartEndCitySelectView::createWithFrame({0, 0, 320, 80});
    root->view()->addSubview(view);
    EXPECT_EQ(view->startCityLabel()->text(), "北京首都");
    EXPECT_EQ(view->startCityTitle()->font()->pointSize(), 12);
    advance(0.1);
    EXPECT_FALSE(view->needsLayout());
    view->setStartCity("北京首都");
    EXPECT_FALSE(view->needsLayout());
    view->setStartCity("广州白云");
    EXPECT_TRUE(view->needsLayout());
    advance(0.1);

    // Without a target, taps do nothing; with one, each part reports its number.
    ui::testing::tap(*view->switchButton());
    std::vector<long> taps;
    auto owner = ns::Object::create();
    view->setTarget(owner, [&](ns::Object&, long which) { taps.push_back(which); });
    ui::testing::tap(*view->startArea());
    ui::testing::tap(*view->endArea());
    ui::testing::tap(*view->switchButton());
    // With no arrival city, the arrival half still answers away from its right end.
    view->setEndCity("");
    advance(0.1);
    const cg::Rect inHalf = view->convertRectToView({view->bounds().size.width * 0.65, 40, 0, 0}, nullptr);
    ui::testing::tapAt(view->window()->convertRectToWindow(inHalf, nullptr).origin);
    advance(0.5);
    EXPECT_EQ(taps, (std::vector<long>{0, 1, 2, 1}));
    view->setTarget(owner, nullptr);
    ui::testing::tap(*view->switchButton());
    owner.reset();
    EXPECT_EQ(taps.size(), 4u);
    const cg::Size fit = view->sizeThatFits({0, 0});
    EXPECT_GT(fit.width, 78);
    EXPECT_GT(fit.height, 16);
}

}  // namespace small_pickers_test
