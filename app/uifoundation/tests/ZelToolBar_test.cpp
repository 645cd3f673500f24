#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelToolBar.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace zel_tool_bar_test {

class Screen : public ns::Object {
    ZEL_OBJECT(Screen, ns::Object)
public:
    std::vector<long> taps;
    void itemTapped(const ns::Value& index) { taps.push_back(index.intValue()); }
};
ZEL_DEFINE_CLASS_NAMED(Screen, "ZelToolBarTestScreen")

struct ToolBar : ::testing::Test {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<ZelToolBar> bar = ZelToolBar::createWithFrame({0, 519, 320, 49});
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();

    void SetUp() override {
        window->makeKeyAndVisible();
        bar->setAryTitle({"准点分析", "飞行图", "更多"});
        bar->setAryImage({"a.png", "b.png", "c.png"});
        bar->setAryHighlightImage({"a_h.png", "b_h.png", "c_h.png"});
        bar->setTarget(screen, &Screen::itemTapped);
        window->addSubview(bar);
        ui::testing::runLoopTurn();
    }
    // A point of the bar in screen coordinates.
    static cg::Point at(double x, double y = 25) { return {x, 519 + y}; }
};

TEST_F(ToolBar, TapsReportTheItemOfEqualWidthCells) {
    for (double x : {10.0, 105.0, 106.0, 300.0, 317.0}) ui::testing::tapAt(at(x));
    ui::testing::tapAt(at(319));  // the last 2 points belong to no item
    EXPECT_EQ(screen->taps, (std::vector<long>{0, 0, 1, 2, 2}));
    EXPECT_EQ(bar->nIndexTouched(), -1);
    EXPECT_TRUE(bar->aryUIImage().has_value());
}

// The drawn items are told of by their titles and places, so a walk taps them by their words.
TEST_F(ToolBar, ItemsAreFoundByTheirTitles) {
    const auto items = ui::accessibilityElements(*bar);
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label, bar->aryTitle()[i]);
        ui::testing::tapAt(at(items[i].frame.midX(), items[i].frame.midY()));
    }
    EXPECT_EQ(screen->taps, (std::vector<long>{0, 1, 2}));
}

TEST_F(ToolBar, SlidingOutsideTheSlopCancelsThePress) {
    ui::testing::drag(at(50), at(50, -16));  // 16 points above the bar
    EXPECT_TRUE(screen->taps.empty());
    ui::testing::drag(at(50), at(120));  // 14 points past the cell's right edge
    EXPECT_EQ(screen->taps, std::vector<long>{0});
}

TEST_F(ToolBar, DisabledItemsIgnoreTouchesUntilEnabled) {
    EXPECT_TRUE(bar->isEnableAtIndex(4));
    EXPECT_EQ(bar->aryEnable().size(), 5u);
    bar->setEnable(false, 1);
    ui::testing::tapAt(at(150));
    EXPECT_TRUE(screen->taps.empty());
    bar->setEnable(true, 1);
    ui::testing::tapAt(at(150));
    EXPECT_EQ(screen->taps, std::vector<long>{1});
}

TEST_F(ToolBar, IconsLoadOnlyWhenTheListsAgree) {
    auto other = ZelToolBar::createWithFrame({0, 0, 320, 49});
    other->setAryTitle({"a", "b"});
    other->setAryImage({"a.png"});
    other->setAryHighlightImage({"a.png"});
    window->addSubview(other);
    ui::testing::runLoopTurn();
    EXPECT_FALSE(other->aryUIImage().has_value());
    // Without an action the target is not called, and nothing fails.
    other->setTarget(screen, ZelToolBar::ItemAction{});
    ui::testing::tapAt({20, 25});
    EXPECT_TRUE(screen->taps.empty());
}

// The title's colour is the colour of its darkest pixels: the text's ink
// over the white bar.
ui::Color titleInk(const ui::Image& shot, int item) {
    const auto& px = *shot.CGImage();
    const double scale = shot.scale();
    // Title rectangle of a 49-point bar with 26-point icons: y 33 to 44.
    cg::Image::RGBA darkest{255, 255, 255, 255};
    for (int y = int(33 * scale); y < int(44 * scale); ++y)
        for (int x = int(item * 106 * scale); x < int((item + 1) * 106 * scale); ++x) {
            cg::Image::RGBA p = px.pixelAt(std::size_t(x), std::size_t(y));
            if (p.r + p.g + p.b < darkest.r + darkest.g + darkest.b) darkest = p;
        }
    return ui::Color::colorWithRed(darkest.r / 255.0, darkest.g / 255.0, darkest.b / 255.0, 1);
}

TEST_F(ToolBar, TitlesAreDrawnInTheColourOfTheirState) {
    bar->setEnable(false, 2);
    // Hold the finger on the first item while the bar is drawn.
    auto app = ui::Application::sharedApplication();
    app->handleTouch(1, ui::TouchPhase::Began, at(50));
    ui::testing::runLoopTurn();
    ASSERT_EQ(bar->nIndexTouched(), 0);
    auto shot = ui::testing::renderImage(*bar);
    EXPECT_TRUE(app_testing::ScreenHelpers::shot(*bar, "toolbar-states"));
    app->handleTouch(1, ui::TouchPhase::Cancelled, at(50));

    auto near = [](const ui::Color& got, const ui::Color& want, double tolerance) {
        return std::abs(got.red() - want.red()) < tolerance && std::abs(got.green() - want.green()) < tolerance &&
               std::abs(got.blue() - want.blue()) < tolerance;
    };
    const ui::Color pressed = titleInk(*shot, 0), normal = titleInk(*shot, 1), disabled = titleInk(*shot, 2);
    // Anti-aliased strokes never quite reach the ink, so compare loosely.
    EXPECT_TRUE(near(pressed, qorinColor::hexColor("#53ab3a"), 0.12))
        << pressed.red() << " " << pressed.green() << " " << pressed.blue();
    EXPECT_TRUE(near(normal, ui::Color::grayColor(), 0.12)) << normal.red();
    // Grey at alpha 0.5 over white.
    EXPECT_TRUE(near(disabled, ui::Color::colorWithWhite(0.75, 1), 0.12)) << disabled.red();
    EXPECT_GT(disabled.red(), normal.red() + 0.1);
}

}  // namespace zel_tool_bar_test
