/*
 * Checks by rendered pixels and title colours where a tint applies. An image with a green left
 * half and a clear right half is put into image views, buttons and tab bar items, and a sampled
 * pixel tells whether the image kept its own green or was drawn as a shape in the tint. The last
 * test follows a tint from a holder view down into bars, and past a bar's own tint, by reading
 * button title colours instead.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/Toolbar.h"

namespace template_image_test {

using controls_test::WindowFixture;

// 20 x 20 points at scale 1: the left half opaque green, the right half clear.
ui::ImagePtr halfGreen() {
    // The context is begun as not opaque, so the part left unfilled stays clear. The image has to
    // be taken before the context is ended, and the two calls must pair up.
    ui::GraphicsBeginImageContextWithOptions({20, 20}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::greenColor());
    ui::RectFill({0, 0, 10, 20});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// The rendered pixel at a point of the view (screen scale 2).
cg::Image::RGBA pixel(const ui::View& view, double x, double y) {
    auto image = ui::testing::renderImage(view);
    // Points become pixels by doubling: (5, 10) reads pixel (10, 20) of a 40 x 40 picture. The
    // point must lie inside the view. The view is rendered anew on each call, so a changed tint
    // shows at once.
    return image->CGImage()->pixelAt(std::size_t(x * 2), std::size_t(y * 2));
}

struct Rgb {
    int r, g, b;
};
// Allows 2 steps of 255 per channel for rounding in drawing. Alpha is not compared.
void expectColour(cg::Image::RGBA p, Rgb c, const std::string& what) {
    EXPECT_NEAR(p.r, c.r, 2) << what;
    EXPECT_NEAR(p.g, c.g, 2) << what;
    EXPECT_NEAR(p.b, c.b, 2) << what;
}

TEST_F(WindowFixture, TemplateImagesDrawTheirShapeInTheInheritedTint) {
    auto holder = add(ui::View::createWithFrame({0, 100, 100, 100}));
    auto iv = ui::ImageView::createWithFrame({0, 0, 20, 20});
    holder->addSubview(iv);
    holder->setTintColor(ui::Color::redColor());
    auto image = halfGreen();
    EXPECT_EQ(image->renderingMode(), ui::ImageRenderingMode::Automatic);

    // An image view keeps an automatic image's colours.
    iv->setImage(image);
    expectColour(pixel(*iv, 5, 10), {0, 255, 0}, "automatic");
    iv->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    EXPECT_EQ(iv->tintColor(), ui::Color::redColor());
    expectColour(pixel(*iv, 5, 10), {255, 0, 0}, "template");
    // The clear half takes no tint, so the white behind it shows.
    expectColour(pixel(*iv, 15, 10), {255, 255, 255}, "template, clear part");
    // A new tint above redraws it; the view's own tint wins.
    holder->setTintColor(ui::Color::blueColor());
    expectColour(pixel(*iv, 5, 10), {0, 0, 255}, "tint changed");
    iv->setTintColor(ui::Color::blackColor());
    // The tint above changes once more after the view got its own, so black below proves that the
    // view no longer follows the holder.
    holder->setTintColor(ui::Color::redColor());
    expectColour(pixel(*iv, 5, 10), {0, 0, 0}, "own tint");

    // A system button templates its image unless it is original; a custom one does not.
    struct Case {
        ui::ButtonType type;
        ui::ImageRenderingMode mode;
        Rgb colour;
    };
    // The holder's tint is red at this point: red means the image was used as a template, green
    // that it kept its colours. The button type decides for Automatic alone; an explicit mode wins
    // for both types.
    for (const Case& c : {Case{ui::ButtonType::System, ui::ImageRenderingMode::Automatic, {255, 0, 0}},
                          Case{ui::ButtonType::System, ui::ImageRenderingMode::AlwaysOriginal, {0, 255, 0}},
                          Case{ui::ButtonType::Custom, ui::ImageRenderingMode::Automatic, {0, 255, 0}},
                          Case{ui::ButtonType::Custom, ui::ImageRenderingMode::AlwaysTemplate, {255, 0, 0}}}) {
        auto b = ui::Button::buttonWithType(c.type);
        b->setFrame({40, 0, 20, 20});
        b->setImage(image->imageWithRenderingMode(c.mode), ui::ControlStateNormal);
        holder->addSubview(b);
        ui::testing::runLoopTurn();
        expectColour(pixel(*b, 5, 10), c.colour, "button " + std::to_string(int(c.mode)));
        // The next button uses the same frame, so this one has to go first.
        b->removeFromSuperview();
    }
}

TEST_F(WindowFixture, TabBarItemsDrawBothImagesAsTemplatesUnlessOriginal) {
    auto bar = add(ui::TabBar::createWithFrame({0, 519, 320, 49}));
    auto image = halfGreen();
    auto item = ui::TabBarItem::createWithTitle("", image, image);
    // The items differ in their selected image alone; the normal image is the same automatic one
    // in both.
    auto original = ui::TabBarItem::createWithTitle(
        "", image, image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
    bar->setItems({item, original});
    bar->setTintColor(ui::Color::redColor());
    for (auto& selected : {item, original}) {
        bar->setSelectedItem(selected);
        ui::testing::runLoopTurn();
        for (std::size_t i = 0; i < 2; ++i) {
            // The 20-point image spans midX - 10 to midX + 10, so midX - 5 is the middle of its
            // opaque half.
            cg::Rect f = bar->frameForItemAtIndex(i);
            // The image sits centred at the top of the tab: its left half is opaque.
            cg::Image::RGBA p = pixel(*bar, f.midX() - 5, f.minY() + 4 + 5 + 10);
            bool isSelected = bar->items()[i] == selected;
            // Unselected items are grey whatever their images. Once selected, item 0 takes the red
            // tint and item 1, with its original image, stays green.
            Rgb want = !isSelected ? Rgb{145, 145, 145} : i == 0 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
            expectColour(p, want, "item " + std::to_string(i) + (isSelected ? " selected" : ""));
        }
    }
}

// The bars take the tint from above like any view: a window's tint reaches
// the back button, the bar items and the search bar's cancel button, and a
// bar's own tint wins over it.
TEST_F(WindowFixture, BarsInheritTheTintFromAbove) {
    auto holder = add(ui::View::createWithFrame({0, 0, 320, 300}));
    auto nav = ui::NavigationBar::createWithFrame({0, 20, 320, 44});
    auto done = ui::BarButtonItem::createWithTitle(std::string("完成"), ui::BarButtonItemStyle::Done);
    auto below = ui::NavigationItem::createWithTitle("首页");
    auto top = ui::NavigationItem::createWithTitle("设置");
    top->setRightBarButtonItem(done);
    nav->setItems({below, top});
    auto tool = ui::Toolbar::createWithFrame({0, 100, 320, 44});
    auto trash = ui::BarButtonItem::createWithTitle(std::string("删除"), ui::BarButtonItemStyle::Plain);
    tool->setItems({trash});
    auto search = ui::SearchBar::createWithFrame({0, 150, 320, 44});
    search->setShowsCancelButton(true);
    for (const ui::ViewPtr& bar : {ui::ViewPtr(nav), ui::ViewPtr(tool), ui::ViewPtr(search)}) holder->addSubview(bar);

    // Gives null if the item's view is not a button, which the callers below do not check for.
    auto itemButton = [](const ui::BarButtonItemPtr& item) {
        return std::dynamic_pointer_cast<ui::Button>(item->itemView());
    };
    // Finds the back button by elimination: the first button in the bar whose title is not that of
    // the right item. Gives null when there is none, which expectAll asserts on.
    auto backButton = [&] {
        for (const auto& v : nav->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v);
                b && b->titleForState(ui::ControlStateNormal) != "完成")
                return b;
        return ui::ButtonPtr();
    };
    // The assertion leaves just this lambda when it fails; the test then goes on with its next
    // step.
    auto expectAll = [&](const ui::Color& c, const std::string& what) {
        ASSERT_TRUE(backButton()) << what;
        EXPECT_EQ(backButton()->currentTitleColor(), c) << what;
        EXPECT_EQ(itemButton(done)->currentTitleColor(), c) << what;
        EXPECT_EQ(itemButton(trash)->currentTitleColor(), c) << what;
        EXPECT_EQ(search->cancelButton()->currentTitleColor(), c) << what;
        EXPECT_EQ(search->searchField()->tintColor(), c) << what;
    };
    // Nothing has set a tint yet, so this is the default, 0, 122, 255.
    expectAll(ui::Color::colorWithRed(0, 122 / 255.0, 1), "system blue");
    holder->setTintColor(ui::Color::redColor());
    expectAll(ui::Color::redColor(), "inherited");
    for (const ui::ViewPtr& bar : {ui::ViewPtr(nav), ui::ViewPtr(tool), ui::ViewPtr(search)})
        bar->setTintColor(ui::Color::greenColor());
    // Changed while the bars have their own green, so it must not show yet. It does show below,
    // once the bars' tints are taken away.
    holder->setTintColor(ui::Color::blueColor());
    expectAll(ui::Color::greenColor(), "own");
    // An empty tint removes the bar's own, which makes it inherit again.
    for (const ui::ViewPtr& bar : {ui::ViewPtr(nav), ui::ViewPtr(tool), ui::ViewPtr(search)})
        bar->setTintColor(std::nullopt);
    expectAll(ui::Color::blueColor(), "inherited again");
}

}  // namespace template_image_test
