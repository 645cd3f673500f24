/*
 * Paints the segmented control and the navigation bar into an offscreen image and judges the
 * result by the pixel in the middle. The first two tests call the drawRect functions directly, so
 * nothing has to be installed for them. The last two call touches::install(), which acts on bars
 * as a class and not on one instance, so the touch test first switches the plain behaviour on for
 * itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/uifoundation/UINavigationBar+touches.h"
#include "app/uifoundation/UISegmentedControl+qorinSegmentControl.h"
#include "cg/Image.h"
#include "ui/GraphicsContext.h"
#include "ui/Testing.h"

namespace navigation_look_test {

// The alpha of the middle pixel of what draw paints into an empty context.
int middleAlpha(cg::Size size, const std::function<void()>& draw) {
    ui::GraphicsBeginImageContext(size);
    draw();
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // No alpha is negative, so a missing image fails both the "greater than 0" and the "equal to
    // 0" expectations.
    if (!image) return -1;
    auto& cg = image->CGImage();
    return cg->pixelAt(cg->width() / 2, cg->height() / 2).a;
}

TEST(SegmentBackground, OnlyTag1000GetsTheBarPicture) {
    ASSERT_TRUE(ui::Image::imageNamed("navBG.png"));
    auto control = ui::SegmentedControl::createWithItems({"国内", "国际"});
    control->setFrame({0, 0, 120, 29});
    control->setTag(1000);
    EXPECT_GT(middleAlpha({120, 29}, [&] { qorinSegmentControl::drawRect(*control, control->bounds()); }), 0);
    // The same control is drawn again with only its tag changed, so the tag alone explains the
    // difference. Alpha 0 means the middle of the empty context was left unpainted.
    control->setTag(0);
    EXPECT_EQ(middleAlpha({120, 29}, [&] { qorinSegmentControl::drawRect(*control, control->bounds()); }), 0);
}

TEST(BarLook, DrawingSetsTheTintClearsTheBackgroundAndDrawsThePicture) {
    auto bar = ui::NavigationBar::createWithFrame({0, 20, 320, 44});
    // Both starting colours differ from the ones expected below, so the checks cannot pass on a
    // drawRect that leaves them as they were.
    bar->setBackgroundColor(ui::Color::redColor());
    bar->setTintColor(ui::Color::greenColor());
    EXPECT_GT(middleAlpha({320, 44}, [&] { touches::drawRect(*bar, bar->bounds()); }), 0);
    EXPECT_EQ(bar->tintColor(), ui::Color::colorWithRed(0.02, 0.24, 0.47));
    EXPECT_EQ(bar->backgroundColor(), ui::Color::clearColor());
}

struct Recorder : ui::View {
    ZEL_VIEW(Recorder, ui::View)
public:
    int began = 0;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override {
        ++began;
        ui::View::touchesBegan(touches, event);
    }
};

TEST(BarLook, TouchesOnTheBarItselfGoNoFurther) {
    auto parent = Recorder::createWithFrame({0, 0, 320, 100});
    auto bar = ui::NavigationBar::createWithFrame({0, 20, 320, 44});
    parent->addSubview(bar);
    // This setting is static and shared by every bar, so it is put back here in case install() has
    // already run in this process.
    ui::NavigationBar::setKeepsOwnTouches(false);
    bar->touchesBegan({}, nullptr);
    EXPECT_EQ(parent->began, 1);
    touches::install();
    bar->touchesBegan({}, nullptr);
    // The count stays at 1: the first touch went up to the parent, and after install() the same
    // bar keeps the second one.
    EXPECT_EQ(parent->began, 1);
}

TEST(BarLook, InstalledItIsHowEveryBarDraws) {
    touches::install();
    auto bar = ui::NavigationBar::createWithFrame({0, 0, 320, 44});
    bar->setBarTintColor(ui::Color::redColor());
    auto image = ui::testing::renderImage(*bar);
    ASSERT_TRUE(image);
    auto& cg = image->CGImage();
    auto p = cg->pixelAt(cg->width() / 2, cg->height() / 2);
    EXPECT_FALSE(p.r == 255 && p.g == 0 && p.b == 0) << "the picture, not the bar's own fill";
    // The tint is set as part of the drawing, so it shows that rendering the bar went through the
    // installed look.
    EXPECT_EQ(bar->tintColor(), touches::barTintColor());
}

}  // namespace navigation_look_test

ZEL_DEFINE_CLASS_NAMED(navigation_look_test::Recorder, "NavigationLookTestRecorder")
