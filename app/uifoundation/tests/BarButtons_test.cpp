/*
 * Checks the bar button items made by qorinBarButton: the frame of each item's view, how many
 * actions one tap causes, and the titles, colours and insets of the text buttons. The fixture
 * hands the factories an action that raises one shared counter. tapsAt then puts an item's view on
 * a real window, taps one point of it and returns how far the counter moved. The classes are
 * registered and the window is shown in SetUp, before a test calls a factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/StringDrawing.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace bar_buttons_test {

class BarButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }

    // Counts the actions it is given.
    ZelAction counter() {
        // The action holds a plain pointer to the fixture, so it may only run while the test that
        // made it is still alive.
        return [this](ui::Control&) { ++actions; };
    }
    // Puts the item's view on the window at (kX, kY) and taps the point of it.
    int tapsAt(const ui::BarButtonItemPtr& item, cg::Point inView) {
        // The result is a difference, so taps made earlier in the same test do not disturb it.
        const int before = actions;
        auto view = item->customView();
        // Only the origin changes; the factory's own size is kept, because the tap points are
        // chosen from it. The middle of a 78 by 50 view, (39, 25), is tapped at (79, 125) on the
        // window.
        view->setFrame(cg::Rect(kX, kY, view->frame().size.width, view->frame().size.height));
        window->addSubview(view);
        ui::testing::tapAt(cg::Point(kX + inView.x, kY + inView.y));
        // Each item is placed at the same spot, so the view has to go before the next one is
        // tapped there.
        view->removeFromSuperview();
        return actions - before;
    }

    static constexpr double kX = 40, kY = 100;
    ui::WindowPtr window;
    int actions = 0;
};

// Expected widths are measured with the 14 point system font rather than written as numbers, so
// they follow the font in use.
double width14(const std::string& text) { return ui::sizeWithFont(text, *ui::Font::systemFontOfSize(14)).width; }

// Gives null when the view is not a button.
ui::ButtonPtr asButton(const ui::ViewPtr& v) { return std::dynamic_pointer_cast<ui::Button>(v); }

TEST_F(BarButtonsTest, EachFactoryFramesItsView) {
    struct Case {
        const char* name;
        ui::BarButtonItemPtr item;
        cg::Size size;
    };
    // The text items are as wide as their text plus padding: 20 for the default kind, 10 for the
    // close kind. Empty text therefore still gives a view 20 wide. The other items have a fixed
    // width whatever their title says, such as 70 for "Done".
    const Case cases[] = {
        {"back", qorinBarButton::getZelvaneDefaultBackButton(counter()), {78, 50}},
        {"short back", qorinBarButton::getZelvaneShortDefaultBackButton(counter()), {56, 50}},
        {"home", qorinBarButton::getZelvaneHomeBackButton(counter()), {45, 30}},
        {"share", qorinBarButton::getZelvaneShareButton(counter()), {41, 50}},
        {"more", qorinBarButton::getZelvaneMoreButton(counter()), {41, 50}},
        {"filter", qorinBarButton::getZelvaneFilterButton(counter()), {41, 50}},
        {"text", qorinBarButton::defaultBarButtonItem("完成", counter()), {width14("完成") + 20, 30}},
        {"empty text", qorinBarButton::defaultBarButtonItem("", counter()), {20, 30}},
        {"coloured text",
         qorinBarButton::defaultBarButtonItem("筛选", counter(), "#53ab3a"),
         {width14("筛选") + 20, 30}},
        {"close", qorinBarButton::getCloseBarButtonItem("关闭", counter()), {width14("关闭") + 10, 30}},
        {"fixed text", qorinBarButton::localizedSizeBarButtonItem("Done", counter()), {70, 30}},
        {"image", qorinBarButton::defaultBarButtonItemWithImage(nullptr, counter()), {42.5, 30}},
        {"titled",
         qorinBarButton::barButtonItemWithTitle(std::string("确定"), "", "", counter(), ui::ControlEventTouchDown),
         {53, 30}},
        {"back titled",
         qorinBarButton::backBarButtonWithTitle(std::string("返回"), "", "", counter(), ui::ControlEventTouchUpInside),
         {53, 30}},
        {"long",
         qorinBarButton::longBarButtonWithTitle(std::string("全部"), "", "", counter(), ui::ControlEventTouchUpInside,
                                                cg::Rect(0, 0, 90, 30)),
         {90, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.item && c.item->customView());
        // The frame has to be read before the tap, since tapsAt moves the view away from (0, 0).
        EXPECT_EQ(c.item->customView()->frame(), cg::Rect(cg::Point(0, 0), c.size));
        // A touch on the view's middle acts once (titled: on touch up inside, whatever it was asked).
        EXPECT_EQ(tapsAt(c.item, cg::Point(c.size.width / 2, c.size.height / 2)), 1);
    }
}

TEST_F(BarButtonsTest, BackArrowSitsLeftAndTheWholeAreaActs) {
    auto item = qorinBarButton::getZelvaneDefaultBackButton(counter());
    auto button = asButton(item->customView());
    ASSERT_TRUE(button);
    ASSERT_EQ(button->subviews().size() >= 1, true);
    std::shared_ptr<ui::ImageView> arrow;
    // The arrow is recognised by its frame alone: flush with the left edge and centred in the
    // height of 50, as 13 + 24 + 13 = 50.
    for (const auto& v : button->subviews())
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v); iv && iv->frame() == cg::Rect(0, 13, 24, 24))
            arrow = iv;
    ASSERT_TRUE(arrow);
    // Two points lie just inside opposite corners of the 78 by 50 button, one is on the arrow and
    // one is far to its right, so a button that acted only on its picture would fail.
    for (cg::Point p : {cg::Point(1, 1), cg::Point(12, 25), cg::Point(77, 49), cg::Point(60, 2)})
        EXPECT_EQ(tapsAt(item, p), 1) << p.x << "," << p.y;
}

TEST_F(BarButtonsTest, TextButtonsAreWhiteUnlessColoured) {
    auto plain = asButton(qorinBarButton::defaultBarButtonItem("完成", counter())->customView());
    auto coloured = asButton(qorinBarButton::defaultBarButtonItem("完成", counter(), "#53ab3a")->customView());
    EXPECT_EQ(plain->titleColorForState(ui::ControlStateNormal), qorinColor::hexColor("#ffffff"));
    EXPECT_EQ(coloured->titleColorForState(ui::ControlStateNormal), qorinColor::hexColor("#53ab3a"));
    EXPECT_EQ(plain->titleLabel()->font()->pointSize(), 14);
    EXPECT_EQ(plain->currentTitle(), "完成");

    auto home = asButton(qorinBarButton::getZelvaneHomeBackButton(counter())->customView());
    EXPECT_EQ(home->currentTitle(), "首页");
    // The left inset of 5 moves the title to the right inside the 45 wide button.
    EXPECT_EQ(home->titleEdgeInsets(), ui::EdgeInsetsMake(0, 5, 0, 0));
}

TEST_F(BarButtonsTest, BackAndTextActsOnceWhereverItIsTouched) {
    auto item = qorinBarButton::getZelvaneBackAndTextButton(counter());
    const double w = width14("返回");
    auto container = asButton(item->customView());
    ASSERT_TRUE(container);
    // The container is exactly as wide as its parts: the 24 wide arrow, then the text with 10 of
    // padding.
    EXPECT_EQ(container->frame(), cg::Rect(0, 0, w + 10 + 24, 30));
    ASSERT_EQ(container->subviews().size(), 2u);
    auto arrow = asButton(container->subviews()[0]);
    auto text = asButton(container->subviews()[1]);
    ASSERT_TRUE(arrow && text);
    // Centred in the height of 30, which leaves strips of 3 above and below that belong to the
    // container alone.
    EXPECT_EQ(arrow->frame(), cg::Rect(0, 3, 24, 24));
    EXPECT_EQ(text->frame(), cg::Rect(24, 0, w + 10, 30));
    EXPECT_EQ(text->currentTitle(), "返回");

    // The container and both of its children are buttons. A touch on a child must not be counted a
    // second time by the container, and a touch beside the children must still count.
    EXPECT_EQ(tapsAt(item, cg::Point(12, 15)), 1);          // the arrow
    EXPECT_EQ(tapsAt(item, cg::Point(24 + w / 2, 15)), 1);  // the text
    EXPECT_EQ(tapsAt(item, cg::Point(12, 1)), 1);           // the container above the arrow
}

}  // namespace bar_buttons_test
