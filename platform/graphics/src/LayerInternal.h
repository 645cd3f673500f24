#pragma once
// Shared by the layer, animation, transaction and renderer sources: key paths
// and value arithmetic, the plane projection of layer geometry, the private
// side of ca::Layer, and the animation driver.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ca/Animation.h"
#include "ca/Layer.h"

namespace ca {

class ShapeLayer;

namespace layer_detail {

// ---- Key paths ------------------------------------------------------------

enum class Prop : std::uint8_t {
    None,
    Bounds,
    BoundsOrigin,
    BoundsOriginX,
    BoundsOriginY,
    BoundsSize,
    BoundsSizeWidth,
    BoundsSizeHeight,
    Position,
    PositionX,
    PositionY,
    AnchorPoint,
    AnchorPointX,
    AnchorPointY,
    ZPosition,
    Transform,
    TransformRotationX,
    TransformRotationY,
    TransformRotationZ,
    TransformScale,
    TransformScaleX,
    TransformScaleY,
    TransformScaleZ,
    TransformTranslation,
    TransformTranslationX,
    TransformTranslationY,
    TransformTranslationZ,
    SublayerTransform,
    Opacity,
    Hidden,
    BackgroundColor,
    CornerRadius,
    BorderWidth,
    BorderColor,
    ShadowColor,
    ShadowOpacity,
    ShadowRadius,
    ShadowOffset,
    ContentsRect,
    FillColor,
    StrokeColor,
    LineWidth,
    MiterLimit,
    StrokeStart,
    StrokeEnd,
    LineDashPhase,
};

Prop parseKeyPath(std::string_view keyPath);
// The top-level property a key path changes ("position.x" -> Position).
Prop rootProp(Prop p);
// Whether a change of the property animates implicitly.
bool isImplicitlyAnimatable(Prop p);
AnimationValue getValue(const State& s, Prop p);
// Skips a value of the wrong kind.
void setValue(State& s, Prop p, const AnimationValue& v);

// ---- Value arithmetic -----------------------------------------------------
// Mismatched kinds give b (interpolate) or a (the others).

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
AnimationValue add(const AnimationValue& a, const AnimationValue& b);
AnimationValue subtract(const AnimationValue& a, const AnimationValue& b);
// a + k * b.
AnimationValue addScaled(const AnimationValue& a, const AnimationValue& b, double k);
double distance(const AnimationValue& a, const AnimationValue& b);

// ---- Plane projection -----------------------------------------------------

// A projective map of the plane for row vectors: [x y 1] * m = [X Y W].
struct Homography {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Homography fromAffine(const cg::AffineTransform& t);
    // The z = 0 plane through t, flattened (z dropped).
    static Homography flatten(const Transform3D& t);
    static Homography translation(double x, double y);
    static Homography scale(double sx, double sy);

    bool isAffine() const;
    cg::AffineTransform affine() const;
    bool apply(cg::Point p, cg::Point& out) const;
    // W of the point; <= 0 means behind the viewer.
    double w(cg::Point p) const { return p.x * m[0][2] + p.y * m[1][2] + m[2][2]; }
    bool inverted(Homography& out) const;
    // The bounding box of the mapped rectangle; null when a corner is behind the viewer.
    cg::Rect mapRect(const cg::Rect& r) const;
    bool operator==(const Homography& o) const;
};

// a first, then b.
Homography operator*(const Homography& a, const Homography& b);

// The 3-D map from a layer's bounds coordinates into its superlayer's bounds
// coordinates (the superlayer's sublayer transform included when given).
Transform3D localToParent3D(const State& s, const State* parent);
inline Homography localToParent(const State& s, const State* parent) {
    if (s.transform.isIdentity() && (!parent || parent->sublayerTransform.isIdentity())) {
        // The usual layer: a move, the same numbers the 3-D map gives.
        const double ax = s.bounds.origin.x + s.anchorPoint.x * s.bounds.size.width;
        const double ay = s.bounds.origin.y + s.anchorPoint.y * s.bounds.size.height;
        return Homography::translation(s.position.x - ax, s.position.y - ay);
    }
    return Homography::flatten(localToParent3D(s, parent));
}

// ---- Animation timing -----------------------------------------------------

struct Phase {
    bool active = false;    // shows a value (running, or filled)
    bool finished = false;  // past its end
    bool started = false;   // its begin has come
    double progress = 0;    // 0..1 within the cycle, timing function applied
    double iteration = 0;   // whole cycles done (for cumulative values)
};
// The phase of an animation that began at begin, at layer time t.
Phase phaseAt(const Animation& a, double begin, double t);
// The layer time at which the animation ends (infinite when never).
double endTime(const Animation& a, double begin);
// Applies one animation to the values at a phase.
void applyAnimation(const Animation& a, const Phase& ph, State& s);

// ---- The private side of Layer --------------------------------------------

struct Access {
    static const State& model(const Layer& l) { return l.model_; }
    static Layer* maskOwner(const Layer& l) { return l.maskOwner_; }
    static bool displays(const Layer& l) { return l.displays_; }
    static bool isShape(const Layer& l) { return l.isShapeLayer_; }
    static const ShapeLayer& shape(const Layer& l);
    static std::uint64_t generation(const Layer& l) { return l.generation_; }
    static std::uint64_t subtreeGeneration(const Layer& l) { return l.subtreeGeneration_; }
    static std::vector<AttachedAnimation>& animations(Layer& l) { return l.animations_; }
    static const std::vector<AttachedAnimation>& animations(const Layer& l) { return l.animations_; }
    static std::unique_ptr<RenderData, RenderDataDeleter>& render(Layer& l) { return l.render_; }
    static RenderData* renderData(const Layer& l) { return l.render_.get(); }
    static void changed(Layer& l) { l.changed(); }
    static void clearNeedsDisplay(Layer& l) { l.needsDisplay_ = false; }

    // The layer's time for the clock's time t.
    static double localTime(const Layer& l, double t);
    // The clock time for the layer's time t; infinite when a speed on the way is 0.
    static double globalTime(const Layer& l, double t);
    // The presentation values at the clock's time t; false (and out
    // untouched) when no animation changes anything.
    static bool presentation(const Layer& l, double t, State& out);
    // Whether any animation is attached (else the model is what shows).
    static bool animated(const Layer& l) { return !l.animations_.empty(); }
    // Whether an animation may still change what the layer shows after time t.
    static bool animating(const Layer& l, double t);
    // The running transition at time t, with its progress 0..1.
    static const AttachedAnimation* transition(const Layer& l, double t, double& progress);
};

}  // namespace layer_detail

// ---- The animation driver -------------------------------------------------
// Delivers starts and stops on the main run loop at the times they happen.

namespace animation_driver {
// The layer's animations changed: schedule its events again.
void layerChanged(Layer& layer);
// A stopped animation (removed or replaced): its delegate hears finished NO at the next turn.
void stopped(layer_detail::AttachedAnimation entry, bool finished);
}  // namespace animation_driver

// ---- Transactions, as the layers and the driver need them ----------------

namespace transaction_internal {
// The completion groups that animations added now belong to.
std::vector<std::shared_ptr<void>> currentGroups();
// One animation of the groups ended.
void animationEnded(const std::vector<std::shared_ptr<void>>& groups);
}  // namespace transaction_internal

// ---- Rendering hooks used by the layers ----------------------------------

namespace render_internal {
// Draws the layer's backing store (display()).
void drawBackingStore(Layer& layer);
// The layer as it looks now (model values, sublayers included), for a transition.
std::shared_ptr<void> capturePicture(Layer& layer);
// The layer leaves its tree: what it covered on screen must be redrawn.
void layerRemoved(Layer& layer);
void renderInContext(Layer& layer, cg::Context& ctx);
}  // namespace render_internal

}  // namespace ca
