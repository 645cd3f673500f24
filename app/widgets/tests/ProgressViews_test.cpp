/*
 * Checks a progress ring, a sectioned gradient bar and a circular sector, partly through layer
 * properties and partly through rendered pixels. The ring does its work in layout: run() stores a
 * value and asks for layout, and the layout pass advances the progress, draws the arc and starts
 * the stroke animation. The tests therefore control when layout happens. The bar cuts a picture
 * into section views and uncovers them through a mask on their shared parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppClasses.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/CircularProgressView.h"
#include "app/widgets/GradientLineView.h"
#include "app/widgets/ProgressBarView.h"
#include "ui/GraphicsContext.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace progress_views_test {

// Counts the calls and ignores whether the animation finished, so an interrupted one also counts
// as a stop.
class RecordingDelegate : public ca::AnimationDelegate {
public:
    void animationDidStart(const ca::AnimationPtr&) override { ++starts; }
    void animationDidStop(const ca::AnimationPtr&, bool) override { ++stops; }
    int starts = 0, stops = 0;
};

struct ProgressViews : ::testing::Test {
    ui::WindowPtr window;
    void SetUp() override {
        appRegisterClasses();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }

    // Returns a ring in the window that has already been laid out once. run() overwrites the
    // progress afterwards, so that first pass does not affect the expected sums.
    std::shared_ptr<ProgressBarView> ring() {
        auto r = ProgressBarView::createWithFrame({0, 0, 52, 52});
        window->addSubview(r);
        r->layoutIfNeeded();
        return r;
    }
    // Forces a pass: without the mark, layoutIfNeeded() would do nothing on a clean view.
    static void layOut(ProgressBarView& r) {
        r.setNeedsLayout();
        r.layoutIfNeeded();
    }
    // Null when there is no animation under the key or it is of another kind. The result is a
    // plain pointer and does not keep the animation alive, so read it before the next layout.
    static const ca::BasicAnimation* stroke(ProgressBarView& r) {
        return dynamic_cast<const ca::BasicAnimation*>(
            r.shapeLayer()->animationForKey(ProgressBarView::kAnimationKey).get());
    }
};

TEST_F(ProgressViews, RingStartsWithItsDefaults) {
    auto r = ProgressBarView::createWithFrame({0, 0, 52, 52});
    EXPECT_FALSE(r->delegate());
    EXPECT_EQ(r->progressBarColor(), ui::Color::whiteColor());
    EXPECT_EQ(r->wrapperColor(), ui::Color::whiteColor());
    EXPECT_EQ(r->progressBarShadowOpacity(), 0.1);
    EXPECT_EQ(r->progressBarArcWidth(), 2.0);
    EXPECT_EQ(r->wrapperArcWidth(), 1.0);
    EXPECT_EQ(r->duration(), 0.5);
    EXPECT_EQ(r->currentProgress(), 0);
    EXPECT_EQ(r->lastProgress(), 0);

    // Set before the first shapeLayer() call, because the layer is made there and takes width and
    // colour at that moment.
    r->setProgressBarArcWidth(3);
    r->setProgressBarColor(ui::Color::redColor());
    const auto& layer = r->shapeLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->superlayer(), r->layer().get());
    EXPECT_EQ(layer->lineWidth(), 3);
    EXPECT_FALSE(layer->fillColor());
    EXPECT_EQ(layer->lineJoin(), cg::LineJoin::Bevel);
    EXPECT_EQ(layer->strokeColor(), ui::Color::redColor());
    EXPECT_DOUBLE_EQ(layer->shadowOpacity(), 0.1);
    // Later accesses take the colour again but keep the one layer.
    r->setProgressBarColor(ui::Color::blueColor());
    EXPECT_EQ(r->shapeLayer(), layer);
    EXPECT_EQ(layer->strokeColor(), ui::Color::blueColor());
}

TEST_F(ProgressViews, RunKeepsTheProgressInRangeAndLayoutAddsAStep) {
    struct Case {
        double given, stored;
    };
    // run() clamps to 0 to 1, but the step in layout comes after the clamp: 1.5 is stored as 1 and
    // reads 1.01 after the pass.
    for (const Case& c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0, 0}, Case{0.4, 0.4}}) {
        auto r = ring();
        r->run(c.given);
        EXPECT_DOUBLE_EQ(r->currentProgress(), c.stored) << c.given;
        // run() only leaves the layout pending; the step is added when the pass runs.
        EXPECT_TRUE(r->needsLayout());
        r->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(r->currentProgress(), c.stored + 0.01) << c.given;
        EXPECT_DOUBLE_EQ(r->lastProgress(), c.stored + 0.01) << c.given;
        r->removeFromSuperview();
    }
}

TEST_F(ProgressViews, EveryLayoutGrowsTheStrokeFromWhereItEnded) {
    auto r = ring();
    r->run(0.4);
    r->layoutIfNeeded();
    const double first = r->currentProgress();
    layOut(*r);
    const double second = r->currentProgress();
    EXPECT_DOUBLE_EQ(second, first + 0.01);
    const auto* anim = stroke(*r);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->keyPath(), "strokeEnd");
    // The new path is already drawn at full length, so the stroke starts at the old share of it:
    // 0.41 / 0.42, about 0.976, growing to 1. Starting from 0 would redraw the whole arc at each
    // step.
    EXPECT_DOUBLE_EQ(anim->fromValue().doubleValue(), first / second);
    EXPECT_DOUBLE_EQ(anim->toValue().doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(anim->duration(), 0.5);
}

TEST_F(ProgressViews, ArcRunsClockwiseFromTheTop) {
    auto r = ring();
    // 0.24 plus the 0.01 step makes exactly a quarter turn, which ends at the rightmost point (51,
    // 26).
    r->run(0.24);
    r->layoutIfNeeded();  // 0.25: a quarter
    const cg::Path& path = r->shapeLayer()->path();
    ASSERT_FALSE(path.isEmpty());
    // Radius 26 - 2 / 2 = 25 about (26, 26).
    const cg::Point start = path.elements().front().points[0];
    EXPECT_NEAR(start.x, 26, 1e-9);
    EXPECT_NEAR(start.y, 1, 1e-9);
    EXPECT_NEAR(path.currentPoint().x, 51, 1e-6);
    EXPECT_NEAR(path.currentPoint().y, 26, 1e-6);
}

TEST_F(ProgressViews, DelegateHearsTheStrokeAndPauseFreezesIt) {
    auto r = ring();
    auto delegate = std::make_shared<RecordingDelegate>();
    r->setDelegate(delegate);
    r->run(0.5);
    // Longer than the 0.5 second duration, so both the start and the stop have been passed on.
    ui::testing::advance(0.6);
    EXPECT_EQ(delegate->starts, 1);
    EXPECT_EQ(delegate->stops, 1);

    // Pausing sets the layer's speed to 0. The next run() sees that, restores the speed and drops
    // its argument, so 0.9 is not stored.
    r->pause();
    EXPECT_EQ(r->shapeLayer()->speed(), 0);
    const double before = r->currentProgress();
    r->run(0.9);  // only resumes
    EXPECT_EQ(r->shapeLayer()->speed(), 1);
    EXPECT_DOUBLE_EQ(r->currentProgress(), before);

    r->reset();
    EXPECT_EQ(r->currentProgress(), 0);
    // No layout may be pending after a reset, since a pass would move the progress on to 0.01.
    EXPECT_FALSE(r->needsLayout());
}

// A 100 x 4 point picture at scale 2: red on the left half, blue on the right.
ui::ImagePtr twoColourPicture() {
    // Scale 2 makes the bitmap 200 x 8 pixels. The image has to be taken before the context ends.
    ui::GraphicsBeginImageContextWithOptions({100, 4}, false, 2);
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(ui::Color::redColor());
    ctx->fillRect({0, 0, 50, 4});
    ctx->setFillColor(ui::Color::blueColor());
    ctx->fillRect({50, 0, 50, 4});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

TEST_F(ProgressViews, GradientSectionsSplitTheBar) {
    struct Case {
        std::vector<double> ends;
        std::vector<cg::Rect> frames;
    };
    auto line = GradientLineView::createWithFrame({0, 0, 200, 10}, twoColourPicture());
    // The values are the inner ends as fractions of the width, and the last piece runs to the
    // bar's end: 0.3 and 0.6 of 200 give cuts at 60 and 120 and a rest of 80. An empty list gives
    // one full piece. One bar serves the three rows, so old pieces must be gone when new sections
    // are set.
    for (const Case& c : {Case{{0.3, 0.6}, {{0, 0, 60, 10}, {60, 0, 60, 10}, {120, 0, 80, 10}}},
                          Case{{}, {{0, 0, 200, 10}}}, Case{{0.5}, {{0, 0, 100, 10}, {100, 0, 100, 10}}}}) {
        line->setSections(c.ends);
        const auto& pieces = line->contentView()->subviews();
        ASSERT_EQ(pieces.size(), c.frames.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->frame(), c.frames[i]) << i;
            // Half the bar's height of 10, which rounds the ends fully.
            EXPECT_EQ(pieces[i]->layer()->cornerRadius(), 5);
            EXPECT_TRUE(pieces[i]->clipsToBounds());
            EXPECT_TRUE(std::static_pointer_cast<ui::ImageView>(pieces[i])->image());
        }
    }
}

TEST_F(ProgressViews, GradientWithoutAPictureStillBuildsItsSections) {
    // Plain creation and creation by class name make the content view too.
    const ns::Class* cls = ns::Class::named("GradientLineView");
    ASSERT_TRUE(cls);
    auto byName = std::dynamic_pointer_cast<GradientLineView>(cls->createInstance());
    ASSERT_TRUE(byName);
    // Creation by name takes no frame, so it is set here to match the other bar.
    byName->setFrame({0, 0, 200, 10});
    for (const auto& line : {byName, GradientLineView::createWithFrame<>({0, 0, 200, 10})}) {
        ASSERT_TRUE(line->contentView()) << (line == byName ? "by name" : "plain");
        line->setSections({0.5});
        EXPECT_EQ(line->contentView()->subviews().size(), 2u);
        // Without a picture there is no slice to cut, yet the section views and the mask are still
        // made.
        EXPECT_FALSE(line->getImageAtSection(0));
        line->setProgress(0.5, false);
        EXPECT_TRUE(line->contentView()->layer()->mask());
    }
}

TEST_F(ProgressViews, GradientSliceIsCutAtDoubleScale) {
    auto line = GradientLineView::createWithFrame({0, 0, 200, 10}, twoColourPicture());
    line->setSections({0.3, 0.6});
    auto left = line->getImageAtSection(0);
    auto right = line->getImageAtSection(2);
    ASSERT_TRUE(left && right);
    // The slice is cut in the picture's pixels: 0.3 of 200 is 60, and the last section takes 0.4
    // of 200, which is 80. The height is the picture's 8 pixels, not the bar's. The first slice
    // lies wholly in the red half and the last wholly in the blue.
    EXPECT_EQ(left->pixelSize(), cg::Size(60, 8));
    EXPECT_EQ(right->pixelSize(), cg::Size(80, 8));
    EXPECT_EQ(left->CGImage()->pixelAt(0, 0).r, 255);
    EXPECT_EQ(right->CGImage()->pixelAt(0, 0).b, 255);
    // Two ends make sections 0 to 2; an index outside that gives null.
    EXPECT_FALSE(line->getImageAtSection(-1));
    EXPECT_FALSE(line->getImageAtSection(3));
}

TEST_F(ProgressViews, GradientProgressUncoversFromTheLeft) {
    auto line = GradientLineView::createWithFrame({0, 0, 200, 10}, twoColourPicture());
    line->setSections({0.3});
    line->setProgress(0.5, true);
    auto mask = std::dynamic_pointer_cast<ca::ShapeLayer>(line->contentView()->layer()->mask());
    ASSERT_TRUE(mask);
    // Half of 200. The mask has its final size at once, although the change was asked to be
    // animated, and the section end at 0.3 plays no part.
    EXPECT_EQ(mask->frame(), cg::Rect(0, 0, 100, 10));
    EXPECT_EQ(mask->cornerRadius(), 5);
    EXPECT_EQ(mask->backgroundColor(), qorinColor::hexColor("#d3d3d3"));
    EXPECT_EQ(mask->lineWidth(), 10);
    EXPECT_EQ(mask->lineCap(), cg::LineCap::Round);
    // The stroke runs along the middle, at y 5, and its width of 10 covers the bar's height.
    EXPECT_EQ(mask->path().currentPoint(), cg::Point(100, 5));
}

TEST_F(ProgressViews, CircularSectorFillsClockwiseAroundAHole) {
    auto view = CircularProgressView::createWithFrame({0, 0, 100, 100});
    view->setTrackTintColor(ui::Color::blueColor());
    view->setProgressTintColor(ui::Color::redColor());
    view->setProgress(0.25f);
    EXPECT_FLOAT_EQ(view->progress(), 0.25f);
    auto image = ui::testing::renderImage(*view);
    ASSERT_TRUE(image);
    const double s = image->scale();
    // Turns a position in points into the pixel at the image's scale.
    auto at = [&](double x, double y) { return image->CGImage()->pixelAt(std::size_t(x * s), std::size_t(y * s)); };
    // The point is 28 right of and 28 above the centre, about 39.6 away, so it lies between the
    // hole's edge at 30 and the rim at 50. The other corner points mirror it.
    EXPECT_EQ(at(78, 22).r, 255);  // upper right: the first quarter
    EXPECT_EQ(at(22, 22).b, 255);  // upper left: track
    EXPECT_EQ(at(78, 78).b, 255);  // lower right: track
    EXPECT_EQ(at(50, 50).a, 0);    // the hole
    // 25 from the centre, less than the hole's 30.
    EXPECT_EQ(at(50, 25).a, 0);    // inside 60 % of the radius
}

}  // namespace progress_views_test
