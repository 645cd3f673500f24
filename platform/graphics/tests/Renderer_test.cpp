// The layer-tree renderer: pixels of known trees, 3-D projection, clipping,
// borders, shadows, contents, shapes, transitions and dirty tracking.
// Pictures for people go to $ZEL_GRAPHICS_LOOK when it is set.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <random>

#include "GraphicsTestSupport.h"
#include "ca/Animation.h"
#include "ca/HeadlessHost.h"
#include "ca/Layer.h"
#include "ca/Renderer.h"
#include "ca/ShapeLayer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/testing/Fixture.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace renderer_test {

using ca::Layer;
using ca::LayerPtr;
using cg::Rect;
using RGBA = cg::Image::RGBA;

// Builds small layer trees, renders them into memory and compares chosen pixels, or whole frames,
// with values worked out by hand, with a second render or with Cairo itself. The helpers make
// plain layers, render a tree once and check a pixel within a tolerance. Tests about redrawing
// keep one renderer across several frames, since the damage it reports is relative to the frame it
// drew before. Time moves by advancing ns::Clock, so an animation is sampled at an exact moment,
// and implicit actions are turned off where a changed property must show at once.
constexpr double kPi = std::numbers::pi;

// Without a colour the layer paints no background of its own and serves as a holder for sublayers,
// contents or a transform. The frame is in the coordinates of whatever parent it is added to
// later.
LayerPtr box(const Rect& frame, std::optional<ui::Color> color) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->setBackgroundColor(color);
    return l;
}

// A root of the renderer's size at the origin.
LayerPtr rootOf(double w, double h, std::optional<ui::Color> color = std::nullopt) {
    return box(Rect(0, 0, w, h), color);
}

// Coordinates are pixels of the bitmap, not points: at scale 2 the point (10, 10) is pixel (20,
// 20). They must not be negative, because the cast would turn them into huge indexes.
RGBA at(const ui::ImagePtr& img, int x, int y) { return img->CGImage()->pixelAt(std::size_t(x), std::size_t(y)); }

// Each channel is held to the tolerance by itself, alpha included, and a difference equal to tol
// still passes: with 3, 128 is near 131 but not near 132.
bool near(RGBA p, RGBA q, int tol = 3) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol &&
           std::abs(p.a - q.a) <= tol;
}

const RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

::testing::AssertionResult pixelIs(const ui::ImagePtr& img, int x, int y, RGBA want, int tol = 3) {
    RGBA p = at(img, x, y);
    if (near(p, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << "," << int(p.g) << ","
                                         << int(p.b) << "," << int(p.a) << "; want " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

// A new renderer has no earlier frame to build on, so the entire tree is drawn. No backdrop colour
// is given, which is why places that nothing covers are expected to read as kClear. The size is in
// points and the scale turns it into pixels.
ui::ImagePtr renderOnce(const LayerPtr& root, double w, double h, double scale = 1) {
    ca::Renderer r({w, h}, scale);
    r.render(*root);
    return r.snapshot();
}

TEST(Renderer, RenderInContextDrawsTheTreeAtKnownPixels) {
    auto root = box(Rect(500, 500, 100, 100), ui::Color::whiteColor());  // its own place is not applied
    root->addSublayer(box(Rect(10, 10, 30, 30), ui::Color::redColor()));
    // The child's frame counts from this layer's corner, so the green square lands at (55, 55) to
    // (65, 65), pixels 110 to 130. Pixel (125, 105) is above it and still blue, while (115, 115)
    // is inside it.
    auto blue = box(Rect(50, 50, 40, 20), ui::Color::blueColor());
    blue->addSublayer(box(Rect(5, 5, 10, 10), ui::Color::greenColor()));
    root->addSublayer(blue);
    auto hidden = box(Rect(0, 80, 20, 20), ui::Color::yellowColor());
    hidden->setHidden(true);
    root->addSublayer(hidden);
    auto grey = box(Rect(60, 0, 30, 30), ui::Color::blackColor());
    // Half of black over white gives 255 * 0.5 = 127.5, hence the 128 expected at pixel (150, 30),
    // which is the point (75, 15) in the middle of this square.
    grey->setOpacity(0.5);
    root->addSublayer(grey);

    ui::GraphicsBeginImageContextWithOptions({100, 100}, false, 2);
    root->renderInContext(*ui::GraphicsGetCurrentContext());
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    graphics_test_support::saveForLooking(img, "layers-render-in-context");
    ASSERT_EQ(img->CGImage()->width(), 200u);
    EXPECT_TRUE(pixelIs(img, 50, 50, kRed));
    // The red square starts at pixel 20, so 19 is the last white one before it; an offset or a
    // wrong scale would show here.
    EXPECT_TRUE(pixelIs(img, 19, 19, kWhite));
    EXPECT_TRUE(pixelIs(img, 125, 105, kBlue));
    EXPECT_TRUE(pixelIs(img, 115, 115, kGreen));
    EXPECT_TRUE(pixelIs(img, 20, 180, kWhite));  // hidden
    EXPECT_TRUE(pixelIs(img, 150, 30, RGBA{128, 128, 128, 255}, 2));
}

// A parent with perspective and a green card turned about y.
LayerPtr flipScene(double angle, LayerPtr* cardOut = nullptr) {
    auto root = rootOf(200, 200);
    auto stage = box(Rect(0, 0, 200, 200), std::nullopt);
    ca::Transform3D persp;
    // With this entry a point at depth z is enlarged by 500 / (500 - z): nearer parts grow and
    // farther ones shrink. It sits on the parent's sublayerTransform, so the card's own transform
    // holds nothing but the turn.
    persp.m34 = -1.0 / 500;
    stage->setSublayerTransform(persp);
    auto card = box(Rect(50, 50, 100, 100), ui::Color::greenColor());
    // The card turns about the vertical line through its middle, x = 100, which is also the middle
    // of the stage, so the perspective is centred on the card.
    card->setTransform(ca::Transform3D::makeRotation(angle, 0, 1, 0));
    stage->addSublayer(card);
    root->addSublayer(stage);
    if (cardOut) *cardOut = card;
    return root;
}

// Columns of the image that hold a green pixel, and each column's green height.
std::vector<int> greenColumns(const ui::ImagePtr& img) {
    std::vector<int> heights(img->CGImage()->width(), 0);
    for (std::size_t x = 0; x < heights.size(); ++x)
        for (std::size_t y = 0; y < img->CGImage()->height(); ++y) {
            RGBA p = img->CGImage()->pixelAt(x, y);
            // The scene has no background, so a pixel that passes came from the card. The
            // threshold of 60 drops faintly covered edge pixels but keeps those about a quarter
            // covered or more.
            if (p.g > 60 && p.a > 60) ++heights[x];
        }
    return heights;
}

TEST(Renderer, PerspectiveFlipIsEdgeOnAtNinetyDegrees) {
    auto edgeOn = renderOnce(flipScene(kPi / 2), 200, 200);
    int columns = 0;
    for (int h : greenColumns(edgeOn)) columns += h > 0;
    // Seen from the side the card has no width. One column is allowed for, as rounding may leave a
    // sliver at the middle.
    EXPECT_LE(columns, 1);

    // At 60 degrees each half of the card is 25 wide and its edge 43.3 deep. The near half becomes
    // 25 * 500 / 456.7 = 27.4 and the far one 25 * 500 / 543.3 = 23.0, about 50 columns together,
    // well inside the limits of 40 and 70.
    auto tilted = renderOnce(flipScene(kPi / 3), 200, 200);
    graphics_test_support::saveForLooking(tilted, "layers-flip-60");
    auto heights = greenColumns(tilted);
    int first = -1, last = -1;
    for (int x = 0; x < int(heights.size()); ++x)
        if (heights[x] > 0) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    const int width = last - first + 1;
    EXPECT_GT(width, 40);  // cos 60 of 100, widened by perspective on the near side
    EXPECT_LT(width, 70);
    // Perspective: the edge nearer the viewer is taller than the far one.
    EXPECT_NE(heights[first + 2], heights[last - 2]);
    // By the same factors the near edge is about 109 high and the far edge 92. Two columns are
    // skipped at either end, because the outermost ones may be only partly covered. Without
    // perspective the two heights would agree.
    EXPECT_GT(std::abs(heights[first + 2] - heights[last - 2]), 4);
}

TEST(Renderer, HalfTurnMirrors) {
    for (auto axis : {0, 1}) {  // about z, and a flip about y with perspective
        auto root = rootOf(100, 100);
        auto stage = box(Rect(0, 0, 100, 100), std::nullopt);
        ca::Transform3D persp;
        persp.m34 = -1.0 / 500;
        stage->setSublayerTransform(persp);
        auto card = box(Rect(20, 20, 60, 60), std::nullopt);
        // Red fills the card's left half, 20 to 50 in the frame, and blue the right half, 50 to
        // 80. Either half turn about the middle swaps them. Both halves run the full height, so
        // the upside-down result of the turn about z looks the same as the flip about y.
        card->addSublayer(box(Rect(0, 0, 30, 60), ui::Color::redColor()));
        card->addSublayer(box(Rect(30, 0, 30, 60), ui::Color::blueColor()));
        // After half a turn about y the card is flat again, with depth near zero all over, so
        // perspective does not change its size. The test also needs the back of the card to be
        // drawn.
        card->setTransform(axis == 0 ? ca::Transform3D::makeRotation(kPi, 0, 0, 1)
                                     : ca::Transform3D::makeRotation(kPi, 0, 1, 0));
        stage->addSublayer(card);
        root->addSublayer(stage);
        auto img = renderOnce(root, 100, 100);
        EXPECT_TRUE(pixelIs(img, 30, 50, kBlue, 8)) << axis;
        EXPECT_TRUE(pixelIs(img, 70, 50, kRed, 8)) << axis;
    }
}

TEST(Renderer, CornerRadiusClipsWhenMasking) {
    auto root = rootOf(100, 60);
    auto clipped = box(Rect(0, 0, 40, 40), std::nullopt);
    clipped->setCornerRadius(10);
    clipped->setMasksToBounds(true);
    clipped->addSublayer(box(Rect(0, 0, 40, 40), ui::Color::redColor()));
    // Same radius and same sublayer, but no masking: the square corner of the sublayer must
    // survive, which shows at pixel (100, 0), the layer's top left.
    auto open = box(Rect(50, 0, 40, 40), std::nullopt);
    open->setCornerRadius(10);
    open->addSublayer(box(Rect(0, 0, 40, 40), ui::Color::redColor()));
    auto rounded = box(Rect(0, 45, 15, 15), ui::Color::blueColor());
    // Half of the side of 15, so the background becomes a full circle, though this layer does not
    // mask.
    rounded->setCornerRadius(7.5);
    root->addSublayer(clipped);
    root->addSublayer(open);
    root->addSublayer(rounded);
    auto img = renderOnce(root, 100, 60, 2);
    EXPECT_TRUE(pixelIs(img, 0, 0, kClear));
    // At scale 2 the middle of this pixel is the point (1.25, 1.25). From the corner's centre at
    // (10, 10) that is 8.75 * 1.414 = 12.4 away, beyond the radius of 10, so it is cut off.
    EXPECT_TRUE(pixelIs(img, 2, 2, kClear));
    EXPECT_TRUE(pixelIs(img, 40, 40, kRed));
    // The top edge is straight between x = 10 and x = 30; this pixel is at 20 and must be kept
    // right up to the first row.
    EXPECT_TRUE(pixelIs(img, 40, 0, kRed));
    EXPECT_TRUE(pixelIs(img, 100, 0, kRed));   // no clipping without masksToBounds
    EXPECT_TRUE(pixelIs(img, 0, 90, kClear));  // the background itself is rounded
    EXPECT_TRUE(pixelIs(img, 15, 105, kBlue));
}

TEST(Renderer, BorderAndShadowPixels) {
    auto root = rootOf(200, 120, ui::Color::whiteColor());
    auto bordered = box(Rect(20, 20, 40, 40), ui::Color::whiteColor());
    // The border lies inside the frame: it takes 20 to 24 and 56 to 60 across, so pixels 21 and 58
    // are blue and 30 is already the white interior.
    bordered->setBorderWidth(4);
    bordered->setBorderColor(ui::Color::blueColor());
    auto sharp = box(Rect(80, 20, 40, 40), ui::Color::redColor());
    sharp->setShadowOpacity(1);
    sharp->setShadowRadius(0);
    // With no blur the shadow is the layer's own shape moved by 5: it spans 85 to 125 across and
    // 25 to 65 down. Pixel (122, 40) is in it and clear of the layer, which ends at 120.
    sharp->setShadowOffset({5, 5});
    auto soft = box(Rect(140, 20, 40, 40), ui::Color::redColor());
    soft->setShadowOpacity(1);
    soft->setShadowRadius(6);
    // The shadow reaches down to y = 68 before blurring. Row 66 is near that edge, where the wide
    // limits leave room for the form of the blur; row 90 is 22 below it, where the blur of radius
    // 6 must have faded out.
    soft->setShadowOffset({0, 8});
    root->addSublayer(bordered);
    root->addSublayer(sharp);
    root->addSublayer(soft);
    auto img = renderOnce(root, 200, 120);
    graphics_test_support::saveForLooking(img, "layers-border-shadow");
    EXPECT_TRUE(pixelIs(img, 21, 40, kBlue));
    EXPECT_TRUE(pixelIs(img, 58, 40, kBlue));
    EXPECT_TRUE(pixelIs(img, 30, 40, kWhite));
    EXPECT_TRUE(pixelIs(img, 122, 40, RGBA{0, 0, 0, 255}));  // beside the layer, inside the offset shadow
    EXPECT_TRUE(pixelIs(img, 123, 22, kWhite));              // above the shadow's top
    EXPECT_TRUE(pixelIs(img, 100, 40, kRed));                // the layer covers its shadow
    // A blurred shadow fades out below the layer.
    const RGBA below = at(img, 160, 66), far = at(img, 160, 90);
    EXPECT_LT(below.r, 200);
    EXPECT_GT(below.r, 20);
    EXPECT_GT(far.r, 250);
}

TEST(Renderer, ContentsGravity) {
    // A 20 x 10 pixel picture in a 40 x 40 layer.
    auto picture = graphics_test_support::solidImage(20, 10, ui::Color::redColor())->CGImage();
    // The red points lie just inside the corners of the area the picture should fill, and the
    // clear ones just outside its edges. Aspect fit, for instance, takes the smaller of 40 / 20
    // and 40 / 10, so the picture becomes 40 x 20 and covers rows 10 to 30: row 11 is red and row
    // 8 clear.
    struct Case {
        ca::ContentsGravity gravity;
        std::vector<std::pair<int, int>> red, clear;
    } cases[] = {
        {ca::ContentsGravity::Resize, {{1, 1}, {38, 38}}, {}},
        {ca::ContentsGravity::ResizeAspect, {{1, 11}, {38, 28}}, {{20, 8}, {20, 32}}},
        {ca::ContentsGravity::ResizeAspectFill, {{1, 1}, {38, 38}}, {}},
        {ca::ContentsGravity::Center, {{11, 16}, {28, 23}}, {{8, 20}, {20, 13}}},
        {ca::ContentsGravity::TopLeft, {{1, 1}, {18, 8}}, {{22, 5}, {5, 12}}},
        {ca::ContentsGravity::Bottom, {{11, 31}, {28, 38}}, {{20, 28}, {8, 35}}},
        {ca::ContentsGravity::Right, {{21, 16}, {38, 23}}, {{18, 20}, {30, 13}}},
    };
    for (const auto& c : cases) {
        auto root = rootOf(40, 40);
        auto l = box(Rect(0, 0, 40, 40), std::nullopt);
        l->setContents(picture);
        l->setContentsGravity(c.gravity);
        // Aspect fill takes the larger factor, 4, and makes the picture 80 x 40, which sticks out
        // by 20 on the left and on the right; masking cuts it to the layer.
        l->setMasksToBounds(true);
        root->addSublayer(l);
        auto img = renderOnce(root, 40, 40);
        for (auto [x, y] : c.red) EXPECT_TRUE(pixelIs(img, x, y, kRed)) << int(c.gravity);
        for (auto [x, y] : c.clear) EXPECT_TRUE(pixelIs(img, x, y, kClear)) << int(c.gravity);
    }
    // contentsScale: the same pixels at scale 2 are half the size in points.
    auto root = rootOf(40, 40);
    auto l = box(Rect(0, 0, 40, 40), std::nullopt);
    l->setContents(picture);
    l->setContentsGravity(ca::ContentsGravity::TopLeft);
    // The picture now counts as 10 x 5 points, so x = 8 is still in it and x = 12 is past its
    // right edge.
    l->setContentsScale(2);
    root->addSublayer(l);
    auto img = renderOnce(root, 40, 40);
    EXPECT_TRUE(pixelIs(img, 8, 3, kRed));
    EXPECT_TRUE(pixelIs(img, 12, 3, kClear));
}

TEST(Renderer, StrokeEndDrawsPartOfThePath) {
    auto shapeWith = [](double start, double end) {
        auto root = rootOf(100, 100);
        auto shape = ca::ShapeLayer::create();
        shape->setFrame(Rect(0, 0, 100, 100));
        // Fractions of the stroke run over all subpaths in the order they are added, so the line
        // must come before the rectangle for the distances below to hold.
        cg::Path p;
        p.moveTo(10, 20);
        p.lineTo(90, 20);
        p.addRect(Rect(10, 40, 80, 40));  // top, right, bottom, left: 80 + 40 + 80 + 40
        shape->setPath(p);
        shape->setFillColor(std::nullopt);
        shape->setStrokeColor(ui::Color::redColor());
        // The stroke reaches 2 to either side of the path, so a pixel taken on the path itself is
        // covered in full.
        shape->setLineWidth(4);
        shape->setStrokeStart(start);
        shape->setStrokeEnd(end);
        root->addSublayer(shape);
        return root;
    };
    // 320 in all: the first half is the line and the rectangle's top side.
    auto half = renderOnce(shapeWith(0, 0.5), 100, 100);
    graphics_test_support::saveForLooking(half, "layers-stroke-half");
    EXPECT_TRUE(pixelIs(half, 50, 20, kRed));
    EXPECT_TRUE(pixelIs(half, 50, 40, kRed));
    EXPECT_TRUE(pixelIs(half, 90, 60, kClear));
    EXPECT_TRUE(pixelIs(half, 50, 80, kClear));
    EXPECT_TRUE(pixelIs(half, 10, 60, kClear));
    // The other half begins at the rectangle's top right corner and goes down, along the bottom
    // and up the left. What was drawn before must now be clear, and the other way round.
    auto rest = renderOnce(shapeWith(0.5, 1), 100, 100);
    EXPECT_TRUE(pixelIs(rest, 50, 20, kClear));
    EXPECT_TRUE(pixelIs(rest, 50, 40, kClear));
    EXPECT_TRUE(pixelIs(rest, 90, 60, kRed));
    EXPECT_TRUE(pixelIs(rest, 50, 80, kRed));
    EXPECT_TRUE(pixelIs(rest, 10, 60, kRed));
    // 0.125 * 320 = 40, so the stroke runs from x = 10 to x = 50 and stops between the two pixels
    // checked.
    auto quarter = renderOnce(shapeWith(0, 0.125), 100, 100);  // 40 of the line
    EXPECT_TRUE(pixelIs(quarter, 40, 20, kRed));
    EXPECT_TRUE(pixelIs(quarter, 60, 20, kClear));
}

TEST(Renderer, AnimatedValuesAreDrawn) {
    ca::Renderer r({100, 100}, 1);
    auto root = rootOf(100, 100, ui::Color::whiteColor());
    auto shape = ca::ShapeLayer::create();
    shape->setFrame(Rect(0, 0, 100, 100));
    cg::Path p;
    p.moveTo(0, 50);
    p.lineTo(100, 50);
    // A single straight line encloses no area, so whatever fill the layer has cannot colour a
    // pixel and the fill need not be cleared here.
    shape->setPath(p);
    shape->setStrokeColor(ui::Color::redColor());
    shape->setLineWidth(6);
    root->addSublayer(shape);
    auto draw = ca::BasicAnimation::animationWithKeyPath("strokeEnd");
    draw->setFromValue(0);
    draw->setToValue(1);
    draw->setDuration(1);
    shape->addAnimation(draw, "key");
    auto dot = box(Rect(0, 0, 20, 20), ui::Color::blackColor());
    root->addSublayer(dot);
    auto fade = ca::BasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0);
    fade->setToValue(1);
    fade->setDuration(1);
    dot->addAnimation(fade, "fade");
    // Both animations last one second and are now half-way. The stroke ends at x = 50, between the
    // pixels at 30 and 70, and the black dot at opacity 0.5 over white gives 128.
    ns::Clock::advanceBy(0.5);
    EXPECT_TRUE(r.needsRender(*root));
    r.render(*root);
    auto img = r.snapshot();
    EXPECT_TRUE(pixelIs(img, 30, 50, kRed));
    EXPECT_TRUE(pixelIs(img, 70, 50, kWhite));
    EXPECT_TRUE(pixelIs(img, 10, 10, RGBA{128, 128, 128, 255}, 3));
    // At 1.5 seconds both animations are over and the layers' own values count again. The line is
    // whole, as no stroke end was ever set on the layer itself.
    ns::Clock::advanceBy(1);
    r.render(*root);
    EXPECT_TRUE(pixelIs(r.snapshot(), 70, 50, kRed));
    EXPECT_FALSE(r.needsRender(*root));  // nothing moves any more
}

TEST(Renderer, MaskAndGroupOpacity) {
    auto root = rootOf(100, 50, ui::Color::whiteColor());
    auto masked = box(Rect(0, 0, 40, 40), ui::Color::redColor());
    // What counts in a mask is its coverage, not its colour: the black box lets the left 20
    // columns of red through, and beyond it the white root shows.
    masked->setMask(box(Rect(0, 0, 20, 40), ui::Color::blackColor()));
    root->addSublayer(masked);
    auto group = box(Rect(50, 0, 40, 40), std::nullopt);
    // The two blue boxes overlap from (60, 10) to (80, 30) in the frame. Faded one by one they
    // would leave 255 * 0.25 = 64 of the white's red there, against 128 elsewhere. Drawn together
    // first and then faded, they give 128, 128, 255 throughout.
    group->setOpacity(0.5);
    group->addSublayer(box(Rect(0, 0, 30, 30), ui::Color::blueColor()));
    group->addSublayer(box(Rect(10, 10, 30, 30), ui::Color::blueColor()));
    root->addSublayer(group);
    auto img = renderOnce(root, 100, 50);
    EXPECT_TRUE(pixelIs(img, 10, 20, kRed));
    EXPECT_TRUE(pixelIs(img, 30, 20, kWhite));
    // The overlap is no darker than the rest: the group fades as one.
    EXPECT_TRUE(near(at(img, 55, 5), at(img, 70, 20), 2));
    EXPECT_TRUE(pixelIs(img, 55, 5, RGBA{128, 128, 255, 255}, 2));
}

TEST(Renderer, TransitionsBetweenOldAndNewLooks) {
    // The colours expected at x = 20 and x = 80 when the change is half done. A push from the
    // right has moved the old red 50 to the left with the blue following it. A move in from the
    // left lays blue over the left half. A reveal from the right slides red off to the left and
    // uncovers blue on the right.
    struct Case {
        ca::TransitionType type;
        ca::TransitionSubtype subtype;
        RGBA left, right;
    } cases[] = {
        {ca::TransitionType::Fade, ca::TransitionSubtype::None, {128, 0, 128, 255}, {128, 0, 128, 255}},
        {ca::TransitionType::Push, ca::TransitionSubtype::FromRight, kRed, kBlue},
        {ca::TransitionType::Push, ca::TransitionSubtype::FromLeft, kBlue, kRed},
        {ca::TransitionType::MoveIn, ca::TransitionSubtype::FromLeft, kBlue, kRed},
        {ca::TransitionType::Reveal, ca::TransitionSubtype::FromRight, kRed, kBlue},
    };
    for (const auto& c : cases) {
        ca::Renderer r({100, 50}, 1);
        auto root = rootOf(100, 50);
        auto strip = box(Rect(0, 0, 100, 50), ui::Color::redColor());
        root->addSublayer(strip);
        // Red has to be on screen before anything changes, so that there is an old look to start
        // from. The transition is then added, and the new colour set after it.
        r.render(*root);
        auto t = ca::Transition::create();
        t->setType(c.type);
        t->setSubtype(c.subtype);
        t->setDuration(1);
        strip->addAnimation(t, "ads");
        // Otherwise the colour change could start an animation of its own, and its blend would mix
        // with that of the transition.
        ca::Transaction::setDisableActions(true);
        strip->setBackgroundColor(ui::Color::blueColor());
        // A transition is stored under the fixed key "transition" whatever key was passed in, so
        // the name "ads" is not the one to look it up by.
        EXPECT_NE(strip->animationForKey("transition"), nullptr);
        ns::Clock::advanceBy(0.5);
        r.render(*root);
        auto img = r.snapshot();
        EXPECT_TRUE(pixelIs(img, 20, 25, c.left, 4)) << int(c.type) << "/" << int(c.subtype);
        EXPECT_TRUE(pixelIs(img, 80, 25, c.right, 4)) << int(c.type) << "/" << int(c.subtype);
        ns::Clock::advanceBy(1);
        r.render(*root);
        EXPECT_TRUE(pixelIs(r.snapshot(), 20, 25, kBlue));
    }
}

TEST(Renderer, RedrawsOnlyWhatChanged) {
    ca::Renderer r({320, 568}, 2, ui::Color::blackColor());
    auto root = rootOf(320, 568, ui::Color::whiteColor());
    std::vector<LayerPtr> cells;
    for (int i = 0; i < 8; ++i) {
        // Cells are 50 high at a step of 60. The gap of 10 points, 20 pixels, keeps the small
        // margin around one cell's damage from reaching the next cell.
        cells.push_back(box(Rect(10, 10 + i * 60, 300, 50), ui::Color::lightGrayColor()));
        root->addSublayer(cells.back());
    }
    int draws = 0;
    auto text = Layer::create();
    text->setFrame(Rect(10, 5, 100, 20));
    // The delegate counts its own calls, which separates drawing the content anew from merely
    // putting the stored content in the frame again.
    text->setDrawingDelegate([&](Layer&, cg::Context& ctx) {
        ++draws;
        ctx.setFillColor(ui::Color::blackColor());
        ctx.fillRect(Rect(0, 0, 50, 20));
    });
    cells[0]->addSublayer(text);

    EXPECT_TRUE(r.render(*root));
    // The first frame has nothing to build on, so the damage is the full 640 x 1136 pixels.
    EXPECT_DOUBLE_EQ(r.lastDirtyArea(), 640.0 * 1136);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(r.needsRender(*root));
    // The return value tells whether anything was drawn; with no change since the last frame it is
    // false.
    EXPECT_FALSE(r.render(*root));

    // One cell's background: only its rectangle (in pixels, with a small margin).
    ca::Transaction::setDisableActions(true);
    cells[3]->setBackgroundColor(ui::Color::redColor());
    EXPECT_TRUE(r.needsRender(*root));
    EXPECT_TRUE(r.render(*root));
    ASSERT_EQ(r.lastDirtyRects().size(), 1u);
    const Rect dirty = r.lastDirtyRects()[0];
    // Cell 3 starts at y = 10 + 3 * 60 = 190, which makes it (20, 380, 600, 100) in pixels. The
    // limits of 606 and 106 leave room for 3 pixels of margin on every side.
    EXPECT_TRUE(dirty.contains(Rect(20, 380, 600, 100)));
    EXPECT_LE(dirty.width(), 606);
    EXPECT_LE(dirty.height(), 106);
    EXPECT_LE(r.lastLayersDrawn(), 3u);  // the root and the cell
    auto img = r.snapshot();
    EXPECT_TRUE(pixelIs(img, 320, 430, kRed));
    EXPECT_TRUE(pixelIs(img, 60, 40, RGBA{0, 0, 0, 255}));
    EXPECT_EQ(draws, 1);  // the drawn content is kept

    // Moving damages the old and the new place; removing uncovers the old one.
    cells[5]->setPosition({160, 10 + 5 * 60 + 25 + 10});
    r.render(*root);
    double area = r.lastDirtyArea();
    EXPECT_GT(area, 600.0 * 100);
    EXPECT_LT(area, 606.0 * 126 + 1);
    cells[6]->removeFromSuperlayer();
    r.render(*root);
    // Row 790 is the middle of the removed cell, which took rows 740 to 840. Cell 5 in its new
    // place ends at row 740, so the root's white must show here.
    EXPECT_TRUE(pixelIs(r.snapshot(), 320, 6 * 120 + 20 + 50, kWhite));

    // Asks for the content to be drawn again, so the count goes up although no property changed.
    // The damage stays within the text layer's 200 x 40 pixels plus the margin.
    text->setNeedsDisplay();
    r.render(*root);
    EXPECT_EQ(draws, 2);
    EXPECT_LE(r.lastDirtyArea(), 206.0 * 46);
}

// Pixels that differ between two frames of the same size.
int differingPixels(const ui::ImagePtr& a, const ui::ImagePtr& b) {
    // Both images must have the same size, as the second is read with indexes taken from the
    // first. A pixel counts once however many of its four channels differ, and a difference of 1
    // is let through as rounding.
    const auto pa = a->CGImage()->copyRGBA(), pb = b->CGImage()->copyRGBA();
    int n = 0;
    for (std::size_t i = 0; i < pa.size(); i += 4)
        if (std::abs(pa[i] - pb[i]) > 1 || std::abs(pa[i + 1] - pb[i + 1]) > 1 || std::abs(pa[i + 2] - pb[i + 2]) > 1 ||
            std::abs(pa[i + 3] - pb[i + 3]) > 1)
            ++n;
    return n;
}

TEST(Renderer, PartialRedrawsMatchAFullRender) {
    ca::Renderer r({160, 160}, 2, ui::Color::blackColor());
    auto root = rootOf(160, 160, ui::Color::whiteColor());
    auto card = box(Rect(10, 10, 120, 100), ui::Color::blueColor());
    card->setCornerRadius(12);
    card->setMasksToBounds(true);
    card->setBorderWidth(2);
    card->setBorderColor(ui::Color::blackColor());
    auto chip = box(Rect(20, 20, 40, 40), ui::Color::redColor());
    card->addSublayer(chip);
    // In the frame this box runs from (110, 80) to (170, 140), while the card ends at (130, 110).
    // A change to it may touch only the part the card lets through.
    auto overflow = box(Rect(100, 70, 60, 60), ui::Color::greenColor());  // cut by the card
    card->addSublayer(overflow);
    auto shadowed = box(Rect(20, 120, 60, 30), ui::Color::whiteColor());
    shadowed->setShadowOpacity(0.6);
    shadowed->setShadowRadius(4);
    root->addSublayer(card);
    root->addSublayer(shadowed);
    auto kept = box(Rect(90, 120, 60, 30), ui::Color::greenColor());
    // The layer is kept as a bitmap together with its sublayers. A change to the box inside must
    // therefore renew that bitmap, or the old red would go on showing.
    kept->setShouldRasterize(true);
    kept->setRasterizationScale(2);
    auto inside = box(Rect(5, 5, 20, 20), ui::Color::redColor());
    kept->addSublayer(inside);
    root->addSublayer(kept);
    // Lies over part of the chip and lets it shine through, so a change below has to be followed
    // by blending the veil over it again.
    auto veil = box(Rect(40, 40, 80, 40), ui::Color::blackColor().colorWithAlphaComponent(0.4));
    root->addSublayer(veil);
    r.render(*root);

    ca::Transaction::setDisableActions(true);
    // Both renderers read the same tree. The long-lived one repairs the frame it already has,
    // whereas the new one draws everything. The steps build on each other, so the order of the
    // calls below is part of the test.
    auto check = [&](const char* step) {
        ca::Renderer fresh({160, 160}, 2, ui::Color::blackColor());
        fresh.render(*root);
        r.render(*root);
        EXPECT_EQ(differingPixels(r.snapshot(), fresh.snapshot()), 0) << step;
    };
    chip->setBackgroundColor(ui::Color::yellowColor());  // under the veil, inside the opaque card
    check("colour under a veil");
    chip->setPosition({70, 50});
    check("moved");
    overflow->setBackgroundColor(ui::Color::magentaColor());
    check("clipped sublayer");
    // The blur reaches beyond the layer's frame, so the damage has to take in the spread of the
    // shadow at the old place as well as at the new one.
    shadowed->setPosition({60, 135});
    check("shadow moved");
    veil->removeFromSuperlayer();
    check("veil removed");
    // The card with its sublayers must now be blended as one group, so everything it covers
    // changes, not just its own background.
    card->setOpacity(0.5);
    check("group opacity");
    inside->setBackgroundColor(ui::Color::blueColor());
    check("inside a rasterized layer");
    // A turned square sticks out past its former frame at the corners, so the old frame alone is
    // not enough to redraw.
    chip->setTransform(ca::Transform3D::makeRotation(0.3, 0, 0, 1));
    check("turned");
}

// A label's text changed: the renderer redraws what the old and the new text
// cover, inside the label, and the frame is the one a full render of the same
// scene makes, pixel for pixel (placed on whole pixels or not, at the
// screen's scale or not).
TEST(Renderer, AChangedTextRedrawsOnlyItsInkAndMatchesAFullRender) {
    struct Case {
        const char* name;
        double x;
        double contentsScale;
        bool exact;
    };
    // The string is held through a shared pointer, so a test can change it after the scene is
    // built and the label's delegate sees the new words at its next drawing.
    struct Scene {
        LayerPtr root, label;
        std::shared_ptr<std::string> text;
    };
    ca::Transaction::setDisableActions(true);
    auto scene = [](const Case& c, const std::string& text) {
        Scene s{rootOf(320, 120, *ui::Color::fromHexString("#eeeeef")), Layer::create(),
                std::make_shared<std::string>(text)};
        auto card = box(Rect(10, 20, 300, 52), ui::Color::whiteColor());
        card->setCornerRadius(6);
        card->setShadowOpacity(0.25);
        card->setShadowRadius(3);
        s.root->addSublayer(card);
        s.label->setFrame(Rect(c.x, 28, 200, 18));
        s.label->setContentsScale(c.contentsScale);
        // The pointer is captured by value. That keeps the string alive after this function
        // returns, when its local scene is gone.
        s.label->setDrawingDelegate([t = s.text](Layer& l, cg::Context& ctx) {
            ui::drawText(ctx, ui::AttributedString(*t, {ui::Font::systemFontOfSize(12), ui::Color::grayColor()}),
                         l.bounds());
        });
        card->addSublayer(s.label);
        // Starts exactly at the label's right edge and is added after it, so damage that spilled
        // out of the label would reach a neighbour.
        auto badge = box(Rect(c.x + 200, 16, 40, 20), ui::Color::redColor());  // touching the label
        badge->setCornerRadius(10);
        card->addSublayer(badge);
        return s;
    };
    for (const Case c :
         {Case{"on whole pixels", 52, 2, true}, Case{"between pixels", 52.3, 2, false}, Case{"at 1x", 52, 1, false}}) {
        SCOPED_TRACE(c.name);
        Scene s = scene(c, "计划 08:10  实际 09:05  T3 → T2");
        ca::Renderer r({320, 120}, 2, ui::Color::blackColor());
        r.render(*s.root);
        // The label's place in the frame, rounded outwards to whole pixels. For x = 52 it is (124,
        // 96, 400, 36). For 52.3 it would begin at 124.6 and end at 524.6, so it is widened to 124
        // and 525.
        const Rect labelPixels = Rect((10 + c.x) * 2, (20 + 28) * 2, 400, 36).integral();
        // The texts are chosen for what they leave behind: one digit changed, nothing at all, so
        // that all old ink must go, a shorter text, one too long for the label, and two single
        // characters in turn.
        for (const char* next :
             {"计划 08:11  实际 09:05  T3 → T2", "", "计划 08:12", "a text too long for the label, cut", "短", "长"}) {
            *s.text = next;
            // Assigning to the string tells the layer nothing; without this call the stored
            // content would be used again and the old text would stay.
            s.label->setNeedsDisplay();
            r.render(*s.root);
            for (const auto& d : r.lastDirtyRects()) EXPECT_TRUE(labelPixels.contains(d)) << next;
            ca::Renderer fresh({320, 120}, 2, ui::Color::blackColor());
            // A separate scene with the same text, so the label's stored content is drawn from
            // nothing too. The frames are then compared byte for byte, with no tolerance.
            Scene same = scene(c, next);
            fresh.render(*same.root);
            EXPECT_EQ(r.snapshot()->CGImage()->copyRGBA(), fresh.snapshot()->CGImage()->copyRGBA()) << next;
            // One ideograph after another: only their ink on whole pixels.
            if (c.exact && std::string(next) == "长") {
                EXPECT_GT(r.lastDirtyArea(), 0);
                // The label covers 400 * 36 = 14400 pixels and an eighth is 1800. A character of
                // 12 points at scale 2 is about 24 x 24 = 576 pixels, so the old and new ink in
                // one place fit well below that.
                EXPECT_LT(r.lastDirtyArea(), labelPixels.width() * labelPixels.height() / 8);
            }
        }
    }
}

// Pictures drawn pixel for pixel over others are put in the frame by the
// renderer's own loop: every byte is the one Cairo's over gives (clear,
// opaque and partly covered pixels, rows of any length, under a mask on
// whole pixels or a rounded one, and redrawn over a plain colour that the
// loop puts in with them).
TEST(Renderer, PicturesOverPicturesMatchCairo) {
    constexpr int kW = 64, kH = 40;
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    struct Picture {
        int w, h;
        std::vector<std::uint8_t> rgba;  // premultiplied
        std::vector<std::uint32_t> argb;
    };
    auto picture = [&](int w, int h) {
        Picture p{w, h, {}, {}};
        for (int i = 0; i < w * h; ++i) {
            // About a quarter of the pixels are clear and a quarter opaque; the rest take a random
            // alpha, which may also turn out to be 0 or 255.
            const int kind = int(rng() % 4), a = kind == 0 ? 0 : kind == 1 ? 255 : int(rng() % 256);
            // Premultiplied colour can't exceed its alpha, so each channel is drawn from 0 to a.
            // With a = 0 all three are 0.
            const int r = a ? int(rng() % (a + 1)) : 0, g = a ? int(rng() % (a + 1)) : 0,
                      b = a ? int(rng() % (a + 1)) : 0;
            p.rgba.insert(p.rgba.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)});
            // The same pixel as one word with alpha on top, the form Cairo reads: alpha 128 and
            // red 64 with no green or blue make 0x80400000.
            p.argb.push_back(std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 |
                             std::uint32_t(b));
        }
        return p;
    };
    const Picture under = picture(kW, kH);
    // Clear outside a diamond, as a turned picture is: each row has its own ink.
    Picture over = picture(37, 23);
    // The middle row, y = 11, keeps x from 1 to 35, since 17 * 23 = 391 is within the limit of 407
    // and 18 * 23 = 414 is not. The top row keeps the single pixel at x = 18. Both forms of the
    // picture are cleared alike, or the reference would differ from what the layer shows.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            if (std::abs(x - 18) * 23 + std::abs(y - 11) * 37 > 11 * 37) {
                over.argb[std::size_t(y * 37 + x)] = 0;
                for (int k = 0; k < 4; ++k) over.rgba[std::size_t((y * 37 + x) * 4 + k)] = 0;
            }
    // The picture drawn by the layer into its own backing store.
    struct Drawer : ca::LayerDelegate {
        cg::ImageRef image;
        void drawLayerInContext(Layer& layer, cg::Context& ctx) override {
            ctx.saveGState();
            ctx.translateCTM(0, layer.bounds().size.height);
            ctx.scaleCTM(1, -1);  // drawImage puts the bitmap upside down in a top-left context
            ctx.drawImage(layer.bounds(), *image);
            ctx.restoreGState();
        }
    } drawer;
    // The delegate is handed over by address, so it has to outlive the layers; it is declared
    // outside the loop that makes them.
    drawer.image = cg::Image::createWithRGBA(37, 23, over.rgba.data(), 37 * 4, true);
    const ui::Color plain = *ui::Color::fromHexString("#53ab3a");
    struct Case {
        const char* name;
        Rect mask;  // null: no mask
        double radius;
        bool drawn = false;
        bool redrawnOverPlain = false;  // drawn over a plain colour, then drawn again
    };
    for (const Case& c :
         {Case{"no mask", Rect::null(), 0}, Case{"a mask on whole pixels", Rect(9, 7, 21, 30), 0},
          Case{"a rounded mask", Rect(9, 7, 21, 30), 6}, Case{"drawn", Rect::null(), 0, true},
          Case{"drawn, a mask on whole pixels", Rect(9, 7, 21, 30), 0, true},
          Case{"redrawn over a plain colour", Rect::null(), 0, true, true},
          Case{"redrawn over a plain colour, a mask on whole pixels", Rect(9, 7, 21, 30), 0, true, true},
          Case{"redrawn over a plain colour, a rounded mask", Rect(9, 7, 21, 30), 6, true, true}}) {
        SCOPED_TRACE(c.name);
        auto root = rootOf(kW, kH);
        auto bottom = box(Rect(0, 0, kW, kH), std::nullopt);
        if (c.redrawnOverPlain)
            bottom->setBackgroundColor(plain);
        else
            bottom->setContents(cg::Image::createWithRGBA(kW, kH, under.rgba.data(), kW * 4, true));
        root->addSublayer(bottom);
        // For a redraw over a plain colour the picture goes inside the coloured layer itself
        // instead of beside it under the root.
        LayerPtr parent = c.redrawnOverPlain ? bottom : root;
        if (!c.mask.isNull()) {
            auto masking = box(c.mask, std::nullopt);
            masking->setMasksToBounds(true);
            masking->setCornerRadius(c.radius);
            parent->addSublayer(masking);
            parent = masking;
        }
        // Under a mask the frame counts from the mask's corner. Taking off its origin, (3 - 9, 5 -
        // 7) = (-6, -2), leaves the picture at (3, 5) of the frame in every case, where the Cairo
        // side puts it.
        auto top =
            box(Rect(3, 5, 37, 23).offsetBy(c.mask.isNull() ? 0 : -c.mask.minX(), c.mask.isNull() ? 0 : -c.mask.minY()),
                std::nullopt);
        if (c.drawn) {
            top->setDelegate(&drawer);
            top->setNeedsDisplay();
        } else {
            top->setContents(cg::Image::createWithRGBA(37, 23, over.rgba.data(), 37 * 4, true));
        }
        parent->addSublayer(top);
        // At scale 1 one pixel of a picture meets one pixel of the frame, so no resampling can
        // blur the comparison.
        ca::Renderer r({kW, kH}, 1, ui::Color::blackColor());
        r.render(*root);
        if (c.redrawnOverPlain) {
            // The second drawing yields the same picture, so the frame must not change. A layer
            // blended over its own earlier pixels, without the plain colour put back first, would
            // come out too dense wherever it is partly covered.
            top->setNeedsDisplay();
            r.render(*root);
            ASSERT_EQ(r.lastDirtyRects().size(), 1u);
            EXPECT_LT(r.lastDirtyArea(), 37 * 23 + 1);
        }

        // The reference is painted from the back forwards, on the same black as the renderer's
        // backdrop.
        cairo_surface_t* want = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(want);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        if (c.redrawnOverPlain) {
            cairo_set_source_rgb(cr, plain.red(), plain.green(), plain.blue());
            cairo_paint(cr);
        }
        for (const Picture* p : {&under, static_cast<const Picture*>(&over)}) {
            if (p == &under && c.redrawnOverPlain) continue;
            // The surface uses the picture's own words without copying them, so the picture must
            // stay alive until the surface is destroyed. As a source it is only read, though the
            // call wants a pointer that is not const.
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p->argb.data())), CAIRO_FORMAT_ARGB32, p->w,
                p->h, p->w * 4);
            cairo_save(cr);
            // The mask cuts the upper picture alone. The save and restore around each picture keep
            // the clip from lasting beyond it.
            if (p == &over && !c.mask.isNull()) {
                const Rect m = c.mask;
                const double rr = c.radius;
                // Four quarter arcs joined by straight sides. With a radius of 0 each arc shrinks
                // to a corner point and the path is the plain rectangle, so one path serves both
                // kinds of mask.
                cairo_new_sub_path(cr);
                cairo_arc(cr, m.maxX() - rr, m.minY() + rr, rr, -kPi / 2, 0);
                cairo_arc(cr, m.maxX() - rr, m.maxY() - rr, rr, 0, kPi / 2);
                cairo_arc(cr, m.minX() + rr, m.maxY() - rr, rr, kPi / 2, kPi);
                cairo_arc(cr, m.minX() + rr, m.minY() + rr, rr, kPi, 3 * kPi / 2);
                cairo_close_path(cr);
                cairo_clip(cr);
            }
            cairo_set_source_surface(cr, s, p == &over ? 3 : 0, p == &over ? 5 : 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
        cairo_destroy(cr);
        // Cairo may still hold back drawing; it must be flushed before the bytes are read
        // directly.
        cairo_surface_flush(want);
        int differing = 0;
        // Rows are compared one by one because the two buffers may have different strides. Only
        // the 64 * 4 = 256 bytes of pixels are looked at, not any padding after them.
        for (int y = 0; y < kH; ++y)
            differing +=
                std::memcmp(r.pixels() + std::size_t(y) * r.bytesPerRow(),
                            cairo_image_surface_get_data(want) + y * cairo_image_surface_get_stride(want), kW * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differ";
        cairo_surface_destroy(want);
    }
}

TEST(Renderer, HeadlessHostWritesPNG) {
    ca::HeadlessHost host;
    EXPECT_EQ(host.size(), (cg::Size{320, 568}));
    host.rootLayer()->addSublayer(box(Rect(0, 0, 320, 64), *ui::Color::fromHexString("#53ab3a")));
    EXPECT_TRUE(host.renderIfNeeded());
    // The first call has drawn the new sublayer, so a second one with nothing changed has no work
    // to do and says so.
    EXPECT_FALSE(host.renderIfNeeded());
    const std::string path = ns::testing::testHome() + "/screen.png";
    ns::Error error;
    ASSERT_TRUE(host.writePNG(path, &error)) << error.localizedDescription();
    // Reading the file back tests what was written, not just that the write reported success.
    auto img = ui::Image::imageWithContentsOfFile(path);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->CGImage()->width(), 640u);
    EXPECT_EQ(img->CGImage()->height(), 1136u);
    EXPECT_TRUE(pixelIs(img, 10, 10, RGBA{0x53, 0xab, 0x3a, 255}));
    // The bar is 64 points high and ends at pixel row 128. Row 1000 is far below it, where no
    // layer paints and the host's black backdrop is left.
    EXPECT_TRUE(pixelIs(img, 10, 1000, RGBA{0, 0, 0, 255}));
}

// A screen-like scene for looking at: cards with shadows and text, a
// progress ring, a flip digit in perspective.
TEST(Renderer, LookAtASampleScreen) {
    ca::HeadlessHost host({320, 568}, 2);
    auto root = host.rootLayer();
    root->setBackgroundColor(*ui::Color::fromHexString("#eeeeef"));
    root->addSublayer(box(Rect(0, 0, 320, 64), *ui::Color::fromHexString("#53ab3a")));
    auto title = Layer::create();
    title->setFrame(Rect(0, 28, 320, 30));
    title->setContentsScale(2);
    title->setDrawingDelegate([](Layer& l, cg::Context& ctx) {
        ui::ParagraphStyle centred;
        centred.alignment = ui::TextAlignment::Center;
        ui::TextAttributes a{ui::Font::boldSystemFontOfSize(17), ui::Color::whiteColor()};
        a.paragraphStyle = centred;
        ui::drawText(ctx, ui::AttributedString("航班动态", a), l.bounds());
    });
    root->addSublayer(title);
    for (int i = 0; i < 3; ++i) {
        auto card = box(Rect(10, 80 + i * 90, 300, 76), ui::Color::whiteColor());
        card->setCornerRadius(8);
        card->setShadowOpacity(0.3);
        card->setShadowRadius(4);
        card->setShadowOffset({0, 2});
        auto label = Layer::create();
        label->setFrame(Rect(60, 12, 230, 50));
        label->setContentsScale(2);
        // The index is captured by value, as the delegate runs when the layer is drawn, after the
        // loop has moved on.
        label->setDrawingDelegate([i](Layer& l, cg::Context& ctx) {
            ui::drawText(ctx,
                         ui::AttributedString("CA150" + std::to_string(i) + "  北京首都 T3 → 上海虹桥 T2",
                                              {ui::Font::systemFontOfSize(14), *ui::Color::fromHexString("#454545")}),
                         l.bounds());
        });
        card->addSublayer(label);
        auto icon = box(Rect(12, 20, 36, 36), *ui::Color::fromHexString("#53ab3a"));
        icon->setCornerRadius(18);
        card->addSublayer(icon);
        root->addSublayer(card);
    }
    auto ring = ca::ShapeLayer::create();
    ring->setFrame(Rect(30, 370, 100, 100));
    // A full circle starting at the top, so that the stroke end below works as progress: 0.7 of it
    // is 252 degrees clockwise. The radius of 44 plus half the line width is 48, which fits in the
    // layer's 100.
    ring->setPath(ui::BezierPath::bezierPathWithArcCenter({50, 50}, 44, -kPi / 2, 3 * kPi / 2, true).CGPath());
    ring->setFillColor(std::nullopt);
    ring->setStrokeColor(*ui::Color::fromHexString("#53ab3a"));
    ring->setLineWidth(8);
    ring->setLineCap(cg::LineCap::Round);
    ring->setStrokeEnd(0.7);
    root->addSublayer(ring);
    LayerPtr flap;
    auto digit = flipScene(-kPi / 5, &flap);
    digit->setPosition({240, 460});
    // The scene was made at the origin as a root of its own. Its middle now goes to (240, 460),
    // and at a scale of 0.6 it covers 120 x 120 points around that.
    digit->setBounds(Rect(0, 0, 200, 200));
    digit->setTransform(ca::Transform3D::makeScale(0.6, 0.6, 1));
    root->addSublayer(digit);

    // A split-flap digit half-way through its first stage: the upper flap
    // folds down about its bottom edge, in the digit's perspective.
    auto flip = box(Rect(150, 380, 70, 102), std::nullopt);
    ca::Transform3D depth;
    // The viewing distance is 6 * 51 = 306 points, where 51 is half of this layer's height, so the
    // strength of the perspective follows the size of the digit.
    depth.m34 = -1.0 / (6 * 51);
    flip->setSublayerTransform(depth);
    const auto top = RGBA{0x33, 0x33, 0x33, 255}, flapColour = RGBA{0x99, 0x99, 0x99, 255};
    flip->addSublayer(box(Rect(0, 0, 70, 50), ui::Color::fromRGB(0x333333)));
    flip->addSublayer(box(Rect(0, 52, 70, 50), ui::Color::fromRGB(0x555555)));
    auto flapLayer = box(Rect(0, 0, 70, 50), ui::Color::fromRGB(0x999999));
    // Makes the bottom edge the hinge. The position names the anchor's place in the parent, so it
    // has to follow to (35, 50). Left at the old middle, (35, 25), the flap would jump up by half
    // its height.
    flapLayer->setAnchorPoint({0.5, 1});
    flapLayer->setPosition({35, 50});
    flip->addSublayer(flapLayer);
    root->addSublayer(flip);
    auto fold = ca::BasicAnimation::animationWithKeyPath("transform");
    fold->setFromValue(ca::Transform3D::identity());
    fold->setToValue(ca::Transform3D::makeRotation(-kPi / 2, 1, 0, 0));
    fold->setDuration(0.35);
    flapLayer->addAnimation(fold, "kFlipAnimationKey");
    // Half of 0.35, so the flap stands at 45 degrees and leans towards the viewer. Its top edge is
    // 35.4 above the hinge and as much nearer, and perspective puts it about 10 points below the
    // top of the digit.
    ns::Clock::advanceBy(0.175);

    auto img = host.snapshot();
    graphics_test_support::saveForLooking(img, "layers-sample-screen");
    EXPECT_TRUE(pixelIs(img, 20, 20, RGBA{0x53, 0xab, 0x3a, 255}));
    EXPECT_TRUE(pixelIs(img, 560, 280, kWhite));
    // Five points below the top of the digit, above the flap's edge at about 10, so the half
    // behind it shows. The next check, at 45 points, falls on the flap just above its hinge.
    EXPECT_TRUE(pixelIs(img, 2 * 185, 2 * 385, top));         // uncovered by the folding flap
    EXPECT_TRUE(pixelIs(img, 2 * 185, 2 * 425, flapColour));  // the flap, lower down
}

}  // namespace renderer_test
