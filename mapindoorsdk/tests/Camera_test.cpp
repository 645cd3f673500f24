// The camera and its matrix helpers: poses, limits and pixel conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Mat4.h"
#include "mapindoorsdk/engine/Projection.h"

namespace indoor_camera_test {

using indoor::Camera;
using indoor::Mat4;
constexpr double kR = 20037508.3427892;

TEST(Mat4, FrustumRotationAndLookAt) {
    Mat4 m;
    indoor::SetFrustum(m, -1, 1, -1, 1, 1, 3);
    EXPECT_FLOAT_EQ(m.at(2, 2), -2);
    EXPECT_FLOAT_EQ(m.at(2, 3), -3);
    EXPECT_FLOAT_EQ(m.at(3, 2), -1);
    indoor::SetFrustum(m, -1, 1, -1, 1, 1, std::numeric_limits<double>::infinity());
    EXPECT_FLOAT_EQ(m.at(2, 2), -1);
    EXPECT_FLOAT_EQ(m.at(2, 3), -2);

    const auto q = indoor::QuatFromAxisAngle(0, 0, 0, 1.2);
    EXPECT_EQ(q.w, 1);
    indoor::SetRotation(m, 0, 0, 1, M_PI / 2);
    const auto v = indoor::transformVector(m, {1, 0, 0});
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);

    indoor::SetLookAt(m, 0, 0, 10, 0, 0, 0, 0, 1, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m.at(r, c), r == c ? 1 : 0);
    EXPECT_FLOAT_EQ(m.at(2, 3), -10);
    EXPECT_FLOAT_EQ(m.at(3, 3), 1);
}

// A camera set up on a 640 x 1008 pixel viewport and framed on a box.
Camera framed(double diagonalBox = 1000) {
    Camera c;
    c.setup(640, 1008);
    c.resize(640, 1008);
    c.fitBounds(-diagonalBox / 2, 0, diagonalBox / 2, 0);
    c.changed = false;
    return c;
}

TEST(Camera, SetupFitAndLevel) {
    Camera c;
    c.setup(640, 1008);
    EXPECT_NEAR(c.getDistance(), kR / std::tan(26.5 * M_PI / 180), 10);
    EXPECT_EQ(c.zoomLevel(), 1);
    EXPECT_EQ(c.getRotation(), 0);
    EXPECT_EQ(c.getPitch(), 0);
    EXPECT_FALSE(c.changed);

    c.fitBounds(0, 0, 300, 400);
    EXPECT_FLOAT_EQ(c.eye->z, 500);
    EXPECT_FLOAT_EQ(c.center->x, 150);
    EXPECT_FLOAT_EQ(c.center->y, 200);
    EXPECT_EQ(c.getRotation(), 0);
    EXPECT_TRUE(c.changed);
    // Halving the distance raises the level by one.
    const int level = c.zoomLevel();
    c.zoomBy(0.5f);
    EXPECT_FLOAT_EQ(c.getDistance(), 250);
    EXPECT_EQ(c.zoomLevel(), level + 1);
}

// Zoom factors and distances the camera refuses.
TEST(Camera, ZoomLimits) {
    struct Case {
        double start;
        float factor;
        bool moves;
    };
    const Case cases[] = {
        {1000, 0.5f, true}, {1000, 0.05f, false}, {1000, 11, false}, {1000, 1, false},
        {25, 0.5f, false},  {25, 2, true},        {6.1e7, 2, false}, {6.1e7, 0.5f, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.start) + " x " + std::to_string(k.factor));
        Camera c = framed(k.start);
        const float before = c.getDistance();
        c.zoomBy(k.factor);
        EXPECT_EQ(c.getDistance() != before, k.moves);
        EXPECT_EQ(c.changed, k.moves);
    }
}

TEST(Camera, ScreenAndGroundConvertBothWays) {
    Camera c = framed();
    const auto middle = c.screenToOffset(320, 504);
    EXPECT_EQ(middle.x, 0);
    EXPECT_EQ(middle.y, 0);
    const float res = c.getResolution();
    EXPECT_NEAR(res, 1000 / std::tan(26.5 * M_PI / 180) / (2 * 1008), 1e-4);
    // Ten pixels right of the middle, as the perspective draws the ground.
    const double drawn = 2 * 1000 * std::tan(26.5 * M_PI / 180) / 1008;
    const auto right = c.screenToOffset(330, 504);
    EXPECT_NEAR(right.x, 10 * drawn, 1e-3);
    EXPECT_NEAR(right.y, 0, 1e-3);
    int x = 0, y = 0;
    // Back to the pixel, up to the truncation.
    c.offsetToScreen(right.x, right.y, &x, &y);
    EXPECT_NEAR(x, 330, 1);
    EXPECT_EQ(y, 504);
    // Turned a quarter to the west: a pixel right of centre lies north.
    c.rotateBy(float(M_PI / 2));
    EXPECT_NEAR(c.getRotation(), M_PI / 2, 1e-5);
    const auto north = c.screenToOffset(330, 504);
    EXPECT_NEAR(north.x, 0, 1e-3);
    EXPECT_NEAR(north.y, 10 * drawn, 1e-3);
    c.offsetToScreen(north.x, north.y, &x, &y);
    EXPECT_NEAR(x, 330, 1);
    EXPECT_NEAR(y, 504, 1);
}

// Tilted and turned, a ground point's pixel is where the view and projection
// matrices draw it, and the pixel's ground point is the point again.
TEST(Camera, GroundAndPixelsRoundTripAtEveryTilt) {
    const float pitches[] = {0, 0.3f, 0.6f, float(M_PI / 3)};
    const float turns[] = {0, 1.1f};
    const double points[][2] = {{0, 0}, {120, 80}, {-200, 150}, {60, -90}, {-30, 260}};
    for (float pitch : pitches)
        for (float turn : turns) {
            Camera c = framed();
            c.rotateBy(turn);
            c.setPitch(pitch);
            for (const auto& g : points) {
                SCOPED_TRACE(std::to_string(pitch) + " " + std::to_string(turn) + " at " + std::to_string(g[0]) +
                             "," + std::to_string(g[1]));
                int x = 0, y = 0;
                c.offsetToScreen(g[0], g[1], &x, &y);
                // The drawn pixel: clip = projection x view x (point - centre).
                const double p[4] = {g[0] - c.center->x, g[1] - c.center->y, -c.center->z, 1};
                double v[4] = {}, clip[4] = {};
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 4; ++k) v[r] += double(c.view->at(r, k)) * p[k];
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 4; ++k) clip[r] += double(c.projection->at(r, k)) * v[k];
                const double px = (clip[0] / clip[3] + 1) / 2 * 640, py = (1 - clip[1] / clip[3]) / 2 * 1008;
                EXPECT_NEAR(x, px, 1.0);
                EXPECT_NEAR(y, py, 1.0);
                // Back to the ground, within what one pixel there covers.
                const auto back = c.screenToOffset(x, y);
                const auto nextX = c.screenToOffset(x + 1, y), nextY = c.screenToOffset(x, y + 1);
                const double pixelSize = std::max(std::hypot(nextX.x - back.x, nextX.y - back.y),
                                                  std::hypot(nextY.x - back.x, nextY.y - back.y));
                EXPECT_LT(std::hypot(back.x - g[0], back.y - g[1]), pixelSize) << pixelSize;
            }
            // A ray above the horizon stops at the far reach instead of behind the eye.
            if (pitch > 1) {
                const auto far = c.screenToOffset(0, 0);
                EXPECT_LE(std::hypot(far.x, far.y), Camera::kFarReach * c.getDistance() * 1.01);
            }
        }
}

TEST(Camera, PitchAndTurnLimits) {
    Camera c = framed();
    c.setPitch(-1);
    EXPECT_EQ(c.getPitch(), 0);
    c.setPitch(2);
    EXPECT_NEAR(c.getPitch(), M_PI / 3, 1e-5);
    EXPECT_NEAR(c.getDistance(), 1000, 0.1);

    // A tilt past 60 degrees is refused while the turn part still applies.
    Camera t = framed();
    t.setPitch(1.0f);
    t.changed = false;
    const float pitch = t.getPitch();
    EXPECT_FALSE(t.turnAndTilt(10, 100));
    EXPECT_EQ(t.getPitch(), pitch);
    EXPECT_NEAR(t.getRotation(), 10 * 0.015f, 1e-4);
    // Tilting the other way past the vertical is refused too.
    Camera u = framed();
    EXPECT_FALSE(u.turnAndTilt(0, -10));
    EXPECT_EQ(u.getPitch(), 0);
    EXPECT_TRUE(u.turnAndTilt(0, 10));
    EXPECT_NEAR(u.getPitch(), 0.15, 1e-4);

    Camera r = framed();
    r.rotateBy(0);
    EXPECT_FALSE(r.changed);
    r.moveBy({std::nanf(""), 0, 0});
    EXPECT_FALSE(r.changed);
    EXPECT_FLOAT_EQ(r.center->x, 0);
}

TEST(Projection, RoundTripsAndOrigin) {
    indoor::setProjectionOrigin(116.61, 40.052);
    const auto zero = indoor::lonLatToLocal(116.61, 40.052);
    EXPECT_NEAR(zero.x, 0, 1e-6);
    EXPECT_NEAR(zero.y, 0, 1e-6);
    const auto p = indoor::lonLatToLocal(116.62, 40.05);
    const auto back = indoor::localToLonLat(p.x, p.y);
    EXPECT_NEAR(back.x, 116.62, 1e-9);
    EXPECT_NEAR(back.y, 40.05, 1e-9);
    const auto world = indoor::localToMercator(p.x, p.y);
    const auto local = indoor::mercatorToLocal(world.x, world.y);
    EXPECT_NEAR(local.x, p.x, 1e-6);
}

}  // namespace indoor_camera_test
