#pragma once
// The map's perspective camera: where it stands, how gestures and commands
// move it, and how screen pixels and ground metres convert. Everything is in
// local metres; the view matrix looks from (eye - centre) at the origin, so
// drawing programs subtract the centre from their vertices.

#include <cstddef>
#include <limits>
#include <memory>

#include "mapindoorsdk/engine/Mat4.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Camera {
public:
    // Twice the half extent of the sphere's circumference: the zoom-out limit.
    static constexpr double kMaxDistance = 60112525.028367594;
    static constexpr double kMinDistance = 25;

    float fieldOfView = 53;
    float aspect = 0;
    float nearDistance = 0;
    float farDistance = 0;
    int width = 0, height = 0;
    bool changed = false;
    std::unique_ptr<Mat4> projection, view;
    std::unique_ptr<Vec3f> eye, center, up;
    float maxPitch = 1.0471975803375244f;
    float pitch = 0;

    void setup(int w, int h);
    void resize(int w, int h);
    float getResolution() const;
    // For a tile level.
    float getResolutionForLevel(int level) const;
    float getDistance() const;
    // The heading in [0, 2 pi): west is pi / 2.
    float getRotation() const;
    float getPitch() const { return pitch; }
    // How far out a ray that meets no ground in sight stops, in camera distances.
    static constexpr double kFarReach = 20;

    // Ground offset (metres) from the centre of what a screen pixel shows,
    // through the perspective, tilt and turn of the frame.
    Vec2f screenToOffset(int x, int y) const;
    // The pixel a ground offset is drawn at: the inverse of screenToOffset.
    void offsetToScreen(double dx, double dy, int* x, int* y) const;
    // The pixel box of points in local metres (their heights included) as
    // they are drawn; false without points or a frame.
    bool screenBox(const Vec3f* points, std::size_t count, Envelope& box) const;
    void zoomBy(float k);
    void zoomToDistance(float d);
    void moveBy(const Vec3f& v);
    void moveTo(float x, float y);
    // A drag of a pixels across and b down: turns by a and tilts by b;
    // false when the tilt part was refused.
    bool turnAndTilt(float a, float b);
    void rotateBy(float angle);
    void setPitch(float p);
    void fitBounds(double minX, double minY, double maxX, double maxY);
    // Frames the box: straight down at its middle, turned to the heading,
    // from the height at which the box fills the view's width or height
    // less a margin (kFrameFill of it); fitBounds without a viewport.
    void frameBounds(double minX, double minY, double maxX, double maxY, float heading);
    static constexpr double kFrameFill = 0.9;
    // The farthest a zoom-out goes: a map bounds it to its extent.
    double maxZoomOut = std::numeric_limits<double>::infinity();

    // The zoom level of the current distance, 1 ... 18.
    int zoomLevel() const;

private:
    struct D3 {
        double x = 0, y = 0, z = 0;
    };
    struct Axes {
        D3 e, f, s, u;
        double t = 0, aspect = 0, ground = 0, distance = 0;
    };
    bool frameAxes(Axes& a) const;
    // The pixel of an offset from the centre, in the frame's axes.
    void pixelOf(const Axes& a, double dx, double dy, double dz, double* x, double* y) const;
    void rebuildView();
    void rebuildProjection();
};

// Angle at the origin between two directions, in doubles.
double angleBetween(const Vec3f& a, const Vec3f& b);

}  // namespace indoor
