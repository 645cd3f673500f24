/*
 * Checks a frosted panel that blurs the page under it, and the fixed layout of three other overlay
 * views. The blur tests put the panel over a list of coloured rows, then compare the frame it is
 * set to with the frame on screen while it opens, closes or is renewed. The layout tests create a
 * view for a given screen size and compare its parts with scaled offsets. Row positions in the
 * fixture matter, because the pixel checks sample known rows.
 */
#include <cmath>
#include <memory>
#include <string>

#include "WidgetsTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/MaskView.h"
#include "app/widgets/MyOverlayView.h"
#include "app/widgets/ResultView.h"
#include "app/widgets/ZelBlurView.h"
#include "ns/Settings.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace blur_panels_test {

// Compares field by field within 0.001, which leaves room for the rounding of animated frames.
void expectRectNear(const cg::Rect& got, const cg::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

struct BlurPanels : widgets_testing::WindowTest {
    ui::ViewPtr content;
    void SetUp() override {
        WindowTest::SetUp();
        // A list-like page: coloured rows with text, seven subviews in all.
        content = ui::View::createWithFrame(cg::Rect(0, 0, 320, 568));
        content->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        const char* rows[] = {"CA1501 北京-上海", "MU5101 上海-北京", "CZ3101 广州-北京", "HU7601 北京-杭州",
                              "MU5183 经停",      "CA1831 备降",      "行程统计"};
        // Row i starts at y = 20 + 75 i and is 60 high, with green on the odd rows. Row 5
        // therefore covers 395 to 455 in green, and both pixel checks below depend on that.
        for (int i = 0; i < 7; ++i) {
            auto row = ui::Label::createWithFrame(cg::Rect(10, 20 + i * 75, 300, 60));
            row->setBackgroundColor(i % 2 ? qorinColor::hexColor("#53ab3a") : ui::Color::whiteColor());
            row->setTextColor(i % 2 ? ui::Color::whiteColor() : qorinColor::hexColor("#454545"));
            row->setTextAlignment(ui::TextAlignment::Center);
            row->setText(rows[i]);
            content->addSubview(row);
        }
        window->addSubview(content);
    }
};

TEST_F(BlurPanels, BlurShowsAtOnceOverItsRect) {
    auto blur = ZelBlurView::createWithFrame(cg::Rect());
    // These defaults are what the other tests run with, so the 0.3 s duration sets the waiting
    // times used further down.
    EXPECT_DOUBLE_EQ(blur->blurRadius(), 5.0);
    EXPECT_DOUBLE_EQ(blur->saturationDeltaFactor(), 1.8);
    EXPECT_DOUBLE_EQ(blur->animateWithDuration(), 0.3);
    EXPECT_EQ(blur->tintColor(), ui::Color::colorWithWhite(0.9, 0.73));

    const cg::Rect r(0, 300, 320, 268);
    blur->addToView(*content, r, *content, ZelBlurView::None);
    EXPECT_EQ(blur->frame(), r);
    EXPECT_EQ(content->subviews()[5].get(), blur.get());  // at position 5
    ASSERT_TRUE(blur->imageView() && blur->imageView()->image());
    EXPECT_EQ(blur->imageView()->frame(), cg::Rect(0, 0, 320, 268));
    EXPECT_EQ(blur->subviews().front(), blur->imageView());
    // Frosted: the green of a row is paler and no edge stays sharp.
    auto img = blur->imageView()->image();
    // This picture has one pixel to a point and begins at y = 300, so row 95 is the top of the
    // green row at 395. Its plain red value is 0x53, or 83, and the blurred one must be above 123.
    const auto green = img->CGImage()->pixelAt(160, 395 - 300);
    EXPECT_GT(green.r, 0x53 + 40);

    // Leaving at once, removed.
    blur->hideViewAndRemoved(true);
    EXPECT_FALSE(blur->superview());
}

// The picture for people: the lower part of a list under a frosted panel
// (laid into the window, in front of the list, which is the window's only view).
TEST_F(BlurPanels, PictureOfABlurredPanel) {
    auto blur = ZelBlurView::createWithFrame(cg::Rect());
    // The target view and the view to blur are separate arguments: the panel goes into the window
    // while its picture is taken from the content.
    blur->addToView(*window, cg::Rect(0, 330, 320, 238), *content, ZelBlurView::None);
    auto notice = ui::Label::createWithFrame(cg::Rect(0, 90, 320, 30));
    notice->setText("已添加 3 个行程");
    notice->setTextAlignment(ui::TextAlignment::Center);
    notice->setTextColor(qorinColor::hexColor("#454545"));
    blur->addSubview(notice);
    auto img = ui::testing::renderImage(*window);
    ASSERT_TRUE(img);
    // The white rows under the panel have soft edges now.
    const auto edge = img->CGImage()->pixelAt(2 * 10, 2 * (395 + 30));
    EXPECT_GT(edge.r, 0x53 + 40);
    EXPECT_TRUE(app_testing::ScreenHelpers::shot(*window, "blurred_panel"));
}

TEST_F(BlurPanels, EnterTypesStartAsALineAndGrowWhileThePictureStaysPut) {
    const cg::Rect r(20, 100, 200, 150);
    struct Case {
        int type;
        cg::Rect start;
        cg::Point picture;
    };
    // Each start is the panel's final rectangle folded onto one edge, and the picture is shifted
    // back by the same distance. From the bottom the panel starts at y = 250 with the picture at
    // -150, and 250 - 150 = 100 is the final top. From the right, 220 - 200 = 20.
    const Case cases[] = {
        {ZelBlurView::FromTop, {20, 100, 200, 0}, {0, 0}},
        {ZelBlurView::FromBottom, {20, 250, 200, 0}, {0, -150}},
        {ZelBlurView::FromLeft, {20, 100, 0, 150}, {0, 0}},
        {ZelBlurView::FromRight, {220, 100, 0, 150}, {-200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto blur = ZelBlurView::createWithFrame(cg::Rect());
        blur->addToView(*content, r, *content, c.type);
        EXPECT_EQ(blur->frame(), r);  // the model value is the end
        // The layer's presentation copy holds what is on screen now, while frame() already gives
        // the end value. Start and half-way positions can be read only from the copy.
        auto shown = blur->layer()->presentationLayer();
        auto pic = blur->imageView()->layer()->presentationLayer();
        expectRectNear(shown->frame(), c.start);
        EXPECT_EQ(pic->frame().origin, c.picture);
        EXPECT_TRUE(blur->clipsToBounds());  // a wipe
        // This is half of the 0.3 s duration. Panel and picture must move in opposite directions
        // by equal amounts: with the panel at y = 175, the picture has to be at -75 to stay at
        // 100. Different timing for the two would make the picture slide.
        ui::testing::advance(0.15);
        // Half way the picture is still where it ends on screen.
        const cg::Rect mid = blur->layer()->presentationLayer()->frame();
        const cg::Point picMid = blur->imageView()->layer()->presentationLayer()->frame().origin;
        EXPECT_NEAR(mid.origin.x + picMid.x, r.origin.x, 0.5);
        EXPECT_NEAR(mid.origin.y + picMid.y, r.origin.y, 0.5);
        // In all 0.35 s have passed, a little more than the duration, so the animation is over.
        ui::testing::advance(0.2);
        expectRectNear(blur->layer()->presentationLayer()->frame(), r);

        // Leaving goes back to the line, then the view is removed.
        blur->hideViewAndRemoved(true);
        // The view stays in its parent while it closes and is taken out when the animation ends.
        // Its own frame then remains the folded one.
        EXPECT_TRUE(blur->superview());
        ui::testing::advance(0.35);
        EXPECT_FALSE(blur->superview());
        expectRectNear(blur->frame(), c.start);
    }
}

TEST_F(BlurPanels, RenewingReplacesThePicture) {
    auto blur = ZelBlurView::createWithFrame(cg::Rect());
    blur->addToView(*content, cg::Rect(0, 0, 100, 100), *content, 0);
    auto first = blur->imageView();
    const auto count = content->subviews().size();
    // Renewing makes a new picture view and takes the old one out. The panel itself is not added a
    // second time, so the parent's count stays the same.
    blur->updateView(*content, cg::Rect(0, 0, 120, 80), *content, 0);
    EXPECT_NE(blur->imageView(), first);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(blur->subviews().size(), 1u);
    EXPECT_EQ(content->subviews().size(), count);
    EXPECT_EQ(blur->frame(), cg::Rect(0, 0, 120, 80));
}

TEST_F(BlurPanels, MaskAndResultPanelsOnTheSmallScreen) {
    auto mask = MaskView::createWithFrame(cg::Rect(0, 0, 320, 568));
    EXPECT_EQ(mask->backgroundColor(), ui::Color::blackColor().colorWithAlphaComponent(0.5));
    // The offsets are drawn for a width of 375 and shrink with the screen, while the button's
    // height of 33 does not. The button gets 320 - 2 x 109.23 = 101.55 in width.
    const double k = 320.0 / 375;
    EXPECT_NEAR(mask->submmitButton()->frame().size.width, 320 - 2 * (128 * k), 1e-9);
    EXPECT_EQ(mask->submmitButton()->frame().size.height, 33);
    EXPECT_NEAR(mask->showImage()->center().y, 170 * k, 1e-9);
    const double y1 = mask->showImage()->frame().maxY() + 30 * k;
    EXPECT_NEAR(mask->titelLabel()->frame().origin.y, y1, 1e-9);
    EXPECT_NEAR(mask->submmitButton()->center().y, y1 + 52 * k, 1e-9);
    EXPECT_EQ(mask->submmitButton()->backgroundColor(), qorinColor::hexColor("#4ca920"));

    // Without a second text the lower label is hidden, and without a picture the view still shows
    // one of its own. The button is centred, with 58 + 204 + 58 = 320.
    auto plain = ResultView::createWithFrame(cg::Rect(0, 0, 320, 500), nullptr, "没有找到里程", std::nullopt);
    EXPECT_TRUE(plain->subLabel()->isHidden());
    EXPECT_EQ(plain->titleLabel()->text(), "没有找到里程");
    EXPECT_EQ(plain->button()->frame(), cg::Rect(58, 295, 204, 44));
    EXPECT_EQ(plain->button()->titleForState(ui::ControlStateNormal), "添加联系人");
    EXPECT_TRUE(plain->imageView()->image());
    auto full = ResultView::createWithFrame(cg::Rect(0, 0, 320, 500), nullptr, "a", std::string("b"));
    EXPECT_FALSE(full->subLabel()->isHidden());
    EXPECT_EQ(full->subLabel()->text(), "b");
}

TEST_F(BlurPanels, ResultPanelGrowsOnTallScreens) {
    ns::Settings::shared()->setOverride("screen.width", ns::Value(375.0));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(667.0));
    // The screen size is overridden before the view is created, since the positions scale with it.
    // At 375 / 320 the title moves from 203 to about 237.9 and the button from 295 to about 345.7.
    auto v = ResultView::createWithFrame(cg::Rect(0, 0, 375, 600));
    const double s = 375.0 / 320;
    EXPECT_NEAR(v->titleLabel()->frame().origin.y, 203 * s, 1e-9);
    EXPECT_NEAR(v->button()->frame().origin.y, 295 * s, 1e-9);
    EXPECT_NEAR(v->button()->center().x, 187.5, 1e-9);
}

TEST_F(BlurPanels, OverlayPlacesItsTaggedViews) {
    // Layout finds the three views by tag. It gives the box a size of its own, 160 x 120, and only
    // centres the other two.
    auto overlay = MyOverlayView::createWithFrame(cg::Rect(0, 0, 300, 400));
    auto box = ui::View::createWithFrame(cg::Rect(0, 0, 10, 10));
    box->setTag(MyOverlayView::kBoxTag);
    auto top = ui::View::createWithFrame(cg::Rect(0, 0, 41, 21));
    top->setTag(MyOverlayView::kTopTag);
    auto below = ui::View::createWithFrame(cg::Rect(0, 0, 100, 30));
    below->setTag(MyOverlayView::kBelowTag);
    for (const auto& v : {box, top, below}) overlay->addSubview(v);
    overlay->layoutIfNeeded();
    // A second pass must give the same places, so layout may not build on the positions left by
    // the first.
    overlay->setNeedsLayout();
    overlay->layoutIfNeeded();
    EXPECT_EQ(box->bounds(), cg::Rect(0, 0, 160, 120));
    EXPECT_EQ(box->center(), (cg::Point{150, 180}));
    EXPECT_EQ(top->center(), (cg::Point{150, 170}));
    // Below the top view's centre at 170 come half its height, 10.5, half of this view's height,
    // 15, and a gap of 5. The sum of 200.5 is cut to 200.
    EXPECT_EQ(below->center(), (cg::Point{150, std::floor(170 + 10.5 + 15 + 5)}));
}

}  // namespace blur_panels_test
