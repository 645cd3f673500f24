/*
 * Checks how a button picks its title, image and colours for a control state and how it lays them
 * out. Values are set per state and read back in two ways, through the getters and through the
 * label and image view that show them, since both have to follow a state change. The layout tests
 * call layoutIfNeeded after each change before reading frames. Solid images make the effect of
 * dimming readable from a single pixel.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/Button.h"
#include "ui/GraphicsContext.h"

namespace controls_test_button {

using controls_test::WindowFixture;

// At scale 1 points equal pixels, so (10, 10) is inside a 20 by 20 image and its size counts as 20
// points in the layout sums.
ui::ImagePtr solidImage(cg::Size size, ui::Color color) {
    ui::GraphicsBeginImageContextWithOptions(size, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(color);
    ui::RectFill(cg::Rect({0, 0}, size));
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

struct ButtonTest : WindowFixture {
    ui::ImagePtr red = solidImage({20, 20}, ui::Color::redColor());
    ui::ImagePtr blue = solidImage({20, 20}, ui::Color::blueColor());
    ui::ImagePtr back = solidImage({10, 10}, ui::Color::grayColor());
};

TEST_F(ButtonTest, AStateWithoutItsOwnValueShowsTheNormalOne) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setTitle("确定", ui::ControlStateNormal);
    b->setTitle("按下", ui::ControlStateHighlighted);
    b->setImage(red, ui::ControlStateNormal);
    b->setImage(blue, ui::ControlStateSelected);
    b->setBackgroundImage(back, ui::ControlStateNormal);

    // A combined state is looked up as a whole. With no value of its own it falls back to the
    // normal one and not to either part: the title is not the highlighted one, and the image is
    // red, not the selected blue.
    const ui::ControlState kHighlightedSelected = ui::ControlStateHighlighted | ui::ControlStateSelected;
    struct Case {
        ui::ControlState state;
        std::string title;
        ui::ImagePtr image;
    };
    for (const Case& c : {Case{ui::ControlStateNormal, "确定", red}, Case{ui::ControlStateHighlighted, "按下", red},
                          Case{ui::ControlStateSelected, "确定", blue}, Case{kHighlightedSelected, "确定", red},
                          Case{ui::ControlStateDisabled, "确定", red}}) {
        EXPECT_EQ(b->titleForState(c.state), c.title) << c.state;
        EXPECT_EQ(b->imageForState(c.state), c.image) << c.state;
        EXPECT_EQ(b->backgroundImageForState(c.state), back) << c.state;
    }

    // The current values follow the state, and so do the subviews.
    b->setSelected(true);
    // Selected has its own image but no title, so the two are resolved apart: the blue image
    // appears beside the normal title.
    EXPECT_EQ(b->currentTitle(), "确定");
    EXPECT_EQ(b->currentImage(), blue);
    EXPECT_EQ(b->imageView()->image(), blue);
    b->setSelected(false);
    b->setHighlighted(true);
    EXPECT_EQ(b->titleLabel()->text(), "按下");
    // An empty optional removes the state's title. The button is still highlighted, so the label
    // must change at once to the normal title.
    b->setTitle(std::nullopt, ui::ControlStateHighlighted);
    EXPECT_EQ(b->titleLabel()->text(), "确定");
    EXPECT_EQ(b->visibleText(), "确定");
}

TEST_F(ButtonTest, BorrowedImagesDarkenWhenHighlightedAndFadeWhenDisabled) {
    auto b = add(ui::Button::buttonWithType(ui::ButtonType::Custom));
    b->setImage(red, ui::ControlStateNormal);
    b->setHighlighted(true);
    const auto dark = b->imageView()->image();
    ASSERT_NE(dark, nullptr);
    // The normal image is borrowed for the highlighted state, so a new, darker copy is shown and
    // the original stays untouched. The red channel drops while alpha stays at 255; the disabled
    // copy lowers alpha instead.
    EXPECT_NE(dark, red);
    const auto px = dark->CGImage()->pixelAt(10, 10);
    EXPECT_LT(px.r, 200);
    EXPECT_EQ(px.a, 255);
    b->setHighlighted(false);
    b->setEnabled(false);
    EXPECT_LT(b->imageView()->image()->CGImage()->pixelAt(10, 10).a, 200);

    // A state's own picture is shown as it is, and so is everything without adjusting.
    b->setImage(blue, ui::ControlStateDisabled);
    EXPECT_EQ(b->imageView()->image(), blue);
    // Removing the disabled picture brings the borrowed one back, which would be faded again if
    // the adjustment were not switched off next.
    b->setImage(nullptr, ui::ControlStateDisabled);
    b->setAdjustsImageWhenDisabled(false);
    EXPECT_EQ(b->imageView()->image(), red);
}

TEST_F(ButtonTest, TitleColoursOfTheTwoTypes) {
    auto custom = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto system = ui::Button::buttonWithType(ui::ButtonType::System);
    custom->setTitle("按钮", ui::ControlStateNormal);
    system->setTitle("按钮", ui::ControlStateNormal);
    EXPECT_EQ(custom->currentTitleColor(), ui::Color::whiteColor());
    // A system button without a title colour takes its tint, while a custom one starts white
    // whatever its tint.
    EXPECT_EQ(system->currentTitleColor(), system->tintColor());
    EXPECT_EQ(system->titleLabel()->textColor(), system->tintColor());

    system->setHighlighted(true);
    // Highlighting keeps a system title but lowers its alpha to 0.2. The disabled state also has
    // to differ from the plain tint.
    EXPECT_NEAR(system->currentTitleColor().alpha(), 0.2, 1e-9);
    system->setHighlighted(false);
    system->setEnabled(false);
    EXPECT_NE(system->currentTitleColor(), system->tintColor());

    // An explicit normal colour is the custom button's colour in every state.
    const auto green = ui::Color::fromRGB(0x53ab3a);
    custom->setTitleColor(green, ui::ControlStateNormal);
    custom->setHighlighted(true);
    EXPECT_EQ(custom->currentTitleColor(), green);
    custom->setTintColor(ui::Color::redColor());
    // The button has to be enabled again first, or the label would show the disabled colour and
    // not the new tint.
    system->setEnabled(true);
    system->setTintColor(ui::Color::redColor());
    EXPECT_EQ(system->titleLabel()->textColor(), ui::Color::redColor());
}

TEST_F(ButtonTest, ImageAndTitleAreCentredAsAGroupAndMovedByTheirInsets) {
    auto b = add(ui::Button::buttonWithType(ui::ButtonType::Custom));
    b->setFrame({0, 0, 200, 50});
    b->setImage(red, ui::ControlStateNormal);
    b->setTitle("航班动态", ui::ControlStateNormal);
    b->layoutIfNeeded();
    // Text width depends on the font, so the expected positions are built from the measured size
    // and not from fixed numbers.
    const cg::Size ts = b->titleLabel()->sizeThatFits({0, 0});
    ASSERT_GT(ts.width, 40);
    // Image and title are centred as one block without a gap. A title 64 wide would give (200 - 20
    // - 64) / 2 = 58 for the image and 78 for the title. Vertically each is centred alone: (50 -
    // 20) / 2 = 15 for the image.
    const double gx = (200 - 20 - ts.width) / 2;
    EXPECT_DOUBLE_EQ(b->imageView()->frame().minX(), gx);
    EXPECT_DOUBLE_EQ(b->imageView()->frame().minY(), 15);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().minX(), gx + 20);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().midY(), 25);

    // The usual swap: title first, image after it.
    b->setTitleEdgeInsets(ui::EdgeInsetsMake(0, -20, 0, 20));
    b->setImageEdgeInsets(ui::EdgeInsetsMake(0, ts.width, 0, -ts.width));
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().minX(), gx);
    EXPECT_DOUBLE_EQ(b->imageView()->frame().minX(), gx + ts.width);

    // Left alignment starts at the content inset.
    b->setTitleEdgeInsets(ui::EdgeInsetsZero);
    b->setImageEdgeInsets(ui::EdgeInsetsZero);
    b->setContentEdgeInsets(ui::EdgeInsetsMake(0, 10, 0, 10));
    b->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->imageView()->frame().minX(), 10);
    // The title follows the inset of 10 and the image width of 20.
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().minX(), 30);

    // A title too long for the button is cut to the room left.
    b->setTitle("一个非常非常非常长的按钮标题文字", ui::ControlStateNormal);
    b->layoutIfNeeded();
    // The right limit is the width of 200 less the inset of 10, with a small tolerance for
    // rounding.
    EXPECT_LE(b->titleLabel()->frame().maxX(), 190 + 1e-9);

    const cg::Size fit = ui::Button::buttonWithType(ui::ButtonType::Custom)->sizeThatFits({0, 0});
    EXPECT_EQ(fit, cg::Size(0, 0));
    b->setTitle("航班动态", ui::ControlStateNormal);
    // The width adds the image's 20, the title and the two side insets of 10, rounded up. The
    // height is the larger of image and title, as the top and bottom insets are zero.
    EXPECT_EQ(b->sizeThatFits({0, 0}), cg::Size(std::ceil(20 + ts.width + 20), std::max(20.0, std::ceil(ts.height))));
}

TEST_F(ButtonTest, TheButtonIsFoundByItsTitleAndTheTapReachesIt) {
    auto b = add(ui::Button::buttonWithType(ui::ButtonType::System));
    b->setFrame({20, 100, 120, 44});
    b->setTitle("查询", ui::ControlStateNormal);
    int taps = 0;
    b->addTarget([&] { ++taps; }, ui::ControlEventTouchUpInside);
    auto found = ui::testing::findViewWithText("查询");
    // The search by text has to return the button itself and not the label inside it, because the
    // target is attached to the button.
    ASSERT_EQ(found, b);
    ui::testing::tap(*found);
    EXPECT_EQ(taps, 1);
    // This lookup goes by the class name "UIButton" and not by the C++ name.
    EXPECT_EQ(ui::testing::findViewsOfClass("UIButton").size(), 1u);
}

}  // namespace controls_test_button
