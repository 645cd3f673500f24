#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/CustomSegmentView.h"
#include "app/widgets/HYSegmentedControl.h"
#include "app/widgets/KVSegmentControl.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace segment_controls_test {

void expectRect(const cg::Rect& got, const cg::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

struct Owner : KVSegmentControlDelegate, HYSegmentedControlDelegate, CustomSegmentViewDelegate {
    std::int64_t n = 3;
    std::vector<std::int64_t> clicks;
    std::int64_t numberOfOptionsInSegmentControl() override { return n; }
    void segmentControlCustomizeCell(KVSegmentControl&, KVSegmentCell& cell, std::int64_t index) override {
        auto label = ui::Label::createWithFrame({0, 0, 60, 20});
        label->setText("选项" + std::to_string(index));
        cell.addSubview(label);
    }
    void segmentControlClickedAtIndex(std::int64_t index) override { clicks.push_back(index); }
    void hySegmentedControlSelectAtIndex(std::int64_t index) override { clicks.push_back(index); }
    // The same views on every pass, as owners that keep theirs do.
    std::vector<ui::ViewPtr> options;
    ui::ViewPtr segmentControlAtIndex(CustomSegmentView&, std::int64_t index) override {
        while (options.size() <= std::size_t(index))
            options.push_back(ui::View::createWithFrame({0, 0, 100.0 + 10 * double(options.size()), 40}));
        return options[std::size_t(index)];
    }
    void segmentControlClickedAtIndex(CustomSegmentView&, ui::View&, std::int64_t index) override {
        clicks.push_back(index);
    }
};

struct SegmentControls : widgets_testing::WidgetsTest {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    void SetUp() override {
        widgets_testing::WidgetsTest::SetUp();
        window->makeKeyAndVisible();
    }
};

TEST_F(SegmentControls, SlidingBlockFramesAndTaps) {
    auto c = KVSegmentControl::createWithFrame({10, 100, 300, 40}, owner, 0);
    window->addSubview(c);
    ASSERT_EQ(c->cellArray().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectRect(c->cellArray()[std::size_t(i)]->frame(), {100.0 * i, 0, 100, 40});
        expectRect(c->buttonFrameAtIndex(i), {i == 0 ? 1 : 100.0 * i, 6, 99, 28});
    }
    expectRect(c->btnImageView()->frame(), {1, 6, 99, 28});
    EXPECT_EQ(c->bgImageView()->layer()->cornerRadius(), 2);

    ui::testing::tap(*c->cellArray()[2]);
    EXPECT_EQ(c->currentIndex(), 2);
    ui::testing::advance(0.3);
    expectRect(c->btnImageView()->frame(), {200, 6, 99, 28});
    // The selected cell again: no move, still reported.
    ui::testing::tap(*c->cellArray()[2]);
    EXPECT_EQ(owner->clicks, (std::vector<std::int64_t>{2, 2}));

    c->updateSelectedIndex(1, false);
    expectRect(c->btnImageView()->frame(), {100, 6, 99, 28});
    c->setCurrentIndex(0);
    expectRect(c->btnImageView()->frame(), {100, 6, 99, 28});
    // The delegate is not kept alive by the control.
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    ui::testing::tap(*c->cellArray()[0]);
}

TEST_F(SegmentControls, ScrollingTitleRowOffsets) {
    auto few = HYSegmentedControl::createWithFrame({0, 0, 320, 40}, {"全部", "经济舱", "头等舱"}, owner);
    window->addSubview(few);
    ASSERT_EQ(few->array4Btn().size(), 3u);
    EXPECT_NEAR(few->array4Btn()[1]->frame().width(), 320 / 3.0, 1e-9);
    EXPECT_TRUE(few->array4Btn()[0]->isSelected());
    few->changeSegmentedControlWithIndex(2);
    ui::testing::advance(0.5);
    EXPECT_EQ(few->scrollView()->contentOffset().x, 0);
    EXPECT_NEAR(few->bottomLineView()->frame().minX(), 2 * 320 / 3.0 + 5, 1e-9);
    few->removeFromSuperview();

    auto many = HYSegmentedControl::createWithFrame({0, 50, 320, 40}, owner);
    many->changeSegmentedControlWithIndex(3);  // before any titles: nothing
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    many->setTitles({"一", "二", "三", "四", "五", "六"});
    window->addSubview(many);
    EXPECT_EQ(many->scrollView()->contentSize().width, 480);
    struct Case {
        std::int64_t index;
        double offset;
    };
    for (const Case& c : {Case{3, 120}, Case{4, 160}, Case{5, 160}, Case{1, 0}, Case{2, 40}, Case{0, 0}}) {
        SCOPED_TRACE(c.index);
        many->changeSegmentedControlWithIndex(c.index);
        ui::testing::advance(0.6);
        EXPECT_NEAR(many->scrollView()->contentOffset().x, c.offset, 1e-6);
        EXPECT_NEAR(many->bottomLineView()->frame().minX(), 80.0 * double(c.index) + 5, 1e-6);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(many->array4Btn()[i]->isSelected(), std::int64_t(i) == c.index);
    }
    // A tap on a button goes the same way.
    ui::testing::tap(*many->array4Btn()[1]);
    EXPECT_TRUE(many->array4Btn()[1]->isSelected());

    // Past the last button: the alert, and the selection stays.
    many->changeSegmentedControlWithIndex(6);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), "index 超出范围");
    EXPECT_TRUE(many->array4Btn()[1]->isSelected());
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);

    // New titles replace the old buttons instead of piling up.
    many->setTitles({"甲", "乙"});
    EXPECT_EQ(many->array4Btn().size(), 2u);
    EXPECT_EQ(many->subviews().size(), 1u);
    EXPECT_EQ(owner->clicks, (std::vector<std::int64_t>{2, 3, 4, 5, 1, 2, 0, 1}));
}

TEST_F(SegmentControls, SuppliedViewsWithABarUnderTheSelectedOne) {
    auto v = CustomSegmentView::createWithFrame({0, 0, 320, 44}, owner, 1);
    window->addSubview(v);
    ui::testing::runLoopTurn();
    ASSERT_EQ(v->segmentViewArray().size(), 3u);
    EXPECT_EQ(v->segmentViewArray()[1]->frame().minX(), 100);
    EXPECT_EQ(v->segmentViewArray()[2]->frame().minX(), 210);
    // 320-point screen: the bar is 136 wide and 4 x 320 / 375 high.
    expectRect(v->indexView()->frame(), {100 + 55 - 68, 44 - 4 * 320 / 375.0, 136, 4 * 320 / 375.0});
    EXPECT_EQ(v->subviews().back(), v->indexView());

    // Another pass leaves exactly one set of option views.
    v->setNeedsDisplay();
    ui::testing::runLoopTurn();
    EXPECT_EQ(v->subviews().size(), 4u);
    for (const auto& option : owner->options) EXPECT_EQ(option->gestureRecognizers().size(), 1u);

    ui::testing::tap(*v->segmentViewArray()[2]);
    ui::testing::advance(0.4);
    EXPECT_EQ(v->currentIndex(), 2);
    EXPECT_NEAR(v->indexView()->frame().midX(), 210 + 60, 1e-9);
    EXPECT_EQ(owner->clicks, std::vector<std::int64_t>{2});
}

}  // namespace segment_controls_test
