// The extensions' interface library: colours by number, the segment control,
// the page dots, the paging view, the back button and the nib-made view.

#include <gtest/gtest.h>

#include "extensions/common/ExtensionsCommonClasses.h"
#include "extensions/common/TWMyFlightInfoView.h"
#include "extensions/common/UIBarButtonItemUtil.h"
#include "extensions/common/UIColorUtil.h"
#include "extensions/common/UIMultiPageView.h"
#include "extensions/common/ZelPageControl.h"
#include "extensions/common/ZelSegmentControl.h"
#include "ns/testing/Fixture.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace interface_library_test {

// Classes for the nibs, once for the process.
const bool kRegistered = [] {
    ns::testing::addBeforeEachTest(extensionsCommonRegisterClasses);
    return true;
}();

std::shared_ptr<ui::Window> windowWith(const ui::ViewPtr& view) {
    auto window = ui::Window::createWithFrame({0, 0, 320, 568});
    window->addSubview(view);
    window->makeKeyAndVisible();
    ui::testing::runLoopTurn();
    return window;
}

TEST(UIColorUtil, ColoursAreReadAsAlphaRedGreenBlue) {
    double r, g, b, a;
    UIColorUtil::colorFromHexNumber(0xFFE9553C).getRed(&r, &g, &b, &a);
    EXPECT_NEAR(r * 255, 233, 1e-9);
    EXPECT_NEAR(g * 255, 85, 1e-9);
    EXPECT_NEAR(b * 255, 60, 1e-9);
    EXPECT_EQ(a, 1);
    UIColorUtil::colorFromHexNumber(0x0067B427).getRed(&r, &g, &b, &a);
    EXPECT_EQ(a, 0);
}

class Segments : public ZelSegmentControlDelegate {
public:
    std::int64_t numberOfOptionsInSegmentControl() override { return 3; }
    void segmentControlCustomizeCell(ZelSegmentControl&, ZelSegmentCell& cell, std::int64_t index) override {
        cell.setTag(100 + index);
    }
    void segmentControlClickedAtIndex(std::int64_t index) override { clicked.push_back(index); }
    std::vector<std::int64_t> clicked;
};

TEST(ZelSegmentControl, CellsShareTheWidthAndTheSelectionSlidesUnderTheTappedOne) {
    auto segments = std::make_shared<Segments>();
    auto control = ZelSegmentControl::createWithFrame({10, 100, 300, 44}, segments, 0);
    auto window = windowWith(control);
    ASSERT_EQ(control->cellArray().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(control->cellArray()[i]->frame(), cg::Rect(100.0 * i, 0, 100, 44));
        EXPECT_EQ(control->cellArray()[i]->tag(), 100 + i);
    }
    EXPECT_EQ(control->btnImageView()->frame(), cg::Rect(1, 6, 99, 32));
    EXPECT_TRUE(control->btnImageView()->image());

    ASSERT_TRUE(ui::testing::tap(*control->cellArray()[1]));
    ui::testing::advance(0.3);
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(control->btnImageView()->frame(), cg::Rect(100, 6, 99, 32));
    // Again on the chosen one: nothing moves, the delegate hears it all the same.
    ASSERT_TRUE(ui::testing::tap(*control->cellArray()[1]));
    EXPECT_EQ(control->btnImageView()->frame(), cg::Rect(100, 6, 99, 32));
    EXPECT_EQ(segments->clicked, (std::vector<std::int64_t>{1, 1}));
}

TEST(ZelPageControl, DotsStartOneGapInAndOnlyValidPagesBecomeCurrent) {
    auto dot = ui::Image::imageNamed("kvsegmentcontrol_button.png");
    ASSERT_TRUE(dot);
    const cg::Size size = dot->size();  // 20 x 32
    auto normal = dot;
    auto highlighted = ui::Image::imageNamed("kvsegmentcontrol_bg.png");
    auto control = ZelPageControl::createWithCenterPoint({100, 50}, 3, 1, 5, normal, highlighted);
    EXPECT_EQ(control->frame().size.width, 3 * (size.width + 5) + size.width);
    EXPECT_EQ(control->frame().origin.y, 50 - size.height / 2);
    ASSERT_EQ(control->pointArray().size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(control->pointArray()[k]->frame().origin.x, k * (size.width + 5) + 5);
    EXPECT_EQ(control->currentPageIndex(), 1);
    EXPECT_EQ(control->pointArray()[1]->image(), highlighted);
    for (std::int64_t bad : {-1, 3}) {
        control->setCurrentPageIndex(bad);
        EXPECT_EQ(control->currentPageIndex(), 1);
    }
    control->setCurrentPageIndex(2);
    EXPECT_EQ(control->pointArray()[1]->image(), normal);
    EXPECT_EQ(control->pointArray()[2]->image(), highlighted);
    // A current page out of range at the start leaves every dot plain.
    auto none = ZelPageControl::createWithCenterPoint({100, 50}, 3, 7, 5, normal, highlighted);
    for (const auto& p : none->pointArray()) EXPECT_EQ(p->image(), normal);
}

class Pages : public UIMultiPageViewDelegate {
public:
    std::int64_t pageViewNumberOfPages(UIMultiPageView&) override { return 3; }
    ui::ViewPtr pageViewViewForPageAtIndex(UIMultiPageView&, std::int64_t index) override {
        auto page = ui::View::createWithFrame({0, 0, 10, 10});
        page->setTag(index);
        made.push_back(index);
        return page;
    }
    void pageViewDidScrollToIndex(UIMultiPageView&, std::int64_t index) override { scrolled.push_back(index); }
    std::vector<std::int64_t> made, scrolled;
};

TEST(UIMultiPageView, AFlickTurnsThePageADragPastTheEndSlidesBack) {
    auto pages = std::make_shared<Pages>();
    auto view = UIMultiPageView::createWithFrame({0, 100, 300, 200}, pages);
    auto window = windowWith(view);
    EXPECT_EQ(pages->made, std::vector<std::int64_t>{0});
    EXPECT_EQ(view->activeView()->frame(), cg::Rect(0, 0, 300, 200));

    // Right from the first page: no neighbour, and back to where it was.
    ui::testing::drag({150, 200}, {250, 200}, 0.5, 10);
    ui::testing::advance(0.3);
    EXPECT_EQ(pages->made, std::vector<std::int64_t>{0});
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_EQ(view->activeView()->frame().origin.x, 0);

    // A short quick flick to the left: the next page.
    ui::testing::drag({200, 200}, {170, 200}, 0.05, 3);
    ui::testing::advance(0.3);
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_EQ(view->activeView()->tag(), 1);
    EXPECT_EQ(view->activeView()->frame().origin.x, 0);
    EXPECT_EQ(view->activeViewLeft()->tag(), 0);
    EXPECT_EQ(pages->scrolled, (std::vector<std::int64_t>{0, 1}));

    view->setCurrentIndex(2);
    EXPECT_EQ(view->activeView()->tag(), 2);
    EXPECT_FALSE(view->activeViewLeft());
    view->setCurrentIndex(3);
    EXPECT_EQ(view->currentIndex(), 2);
}

class BackTarget : public ns::Object {
    ZEL_OBJECT(BackTarget, ns::Object)
public:
    void back() { ++taps; }
    int taps = 0;
};

ZEL_DEFINE_CLASS(BackTarget)

TEST(UIBarButtonItemUtil, TheBackButtonShowsItsPicturesAndSendsItsAction) {
    auto target = BackTarget::create();
    auto item = UIBarButtonItemUtil::zelDefaultNavigationBackButton(target, &BackTarget::back);
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), cg::Rect(0, 0, 45, 30));
    EXPECT_TRUE(button->imageForState(ui::ControlStateNormal));
    EXPECT_TRUE(button->imageForState(ui::ControlStateHighlighted));
    auto window = windowWith(button);
    ASSERT_TRUE(ui::testing::tap(*button));
    EXPECT_EQ(target->taps, 1);
}

TEST(TWMyFlightInfoView, ItsNibFillsAndShowsTheContentView) {
    auto view = ui::View::createWithFrame<TWMyFlightInfoView>({0, 0, 320, 105});
    view->awakeFromNib();
    ASSERT_TRUE(view->contentView());
    EXPECT_EQ(view->contentView()->superview(), view.get());
    EXPECT_TRUE(ui::testing::findViewWithText("航班信息", view.get()));
    EXPECT_TRUE(ui::loadNibNamed("NoSuchNib", view.get()).empty());
}

}  // namespace interface_library_test
