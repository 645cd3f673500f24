/*
 * Works out what an animation does to a layer's state at a given time. phaseAt turns the time into
 * an iteration and an eased progress; applyAnimation takes that phase, picks the basic or the
 * keyframe path, and writes the resulting value into the State through setValue. Blending, adding,
 * subtracting and measuring go through visitors that choose by the kinds of the two values.
 * Additive animations, and basic ones with an end left open, read the State they then write, so
 * for them the order of application matters.
 */
#include "ca/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "LayerInternal.h"
#include "ns/Clock.h"

namespace ca {

ZEL_DEFINE_CLASS_NAMED(Animation, "CAAnimation")
ZEL_DEFINE_CLASS_NAMED(PropertyAnimation, "CAPropertyAnimation")
ZEL_DEFINE_CLASS_NAMED(BasicAnimation, "CABasicAnimation")
ZEL_DEFINE_CLASS_NAMED(KeyframeAnimation, "CAKeyframeAnimation")
ZEL_DEFINE_CLASS_NAMED(Transition, "CATransition")

double CurrentMediaTime() { return ns::Clock::mediaTime(); }

// ---- Timing functions -------------------------------------------------------

MediaTimingFunction MediaTimingFunction::functionWithName(TimingFunctionName name) {
    switch (name) {
        case TimingFunctionName::Linear:
            return MediaTimingFunction();
        case TimingFunctionName::EaseIn:
            return MediaTimingFunction(0.42, 0, 1, 1);
        case TimingFunctionName::EaseOut:
            return MediaTimingFunction(0, 0, 0.58, 1);
        case TimingFunctionName::EaseInEaseOut:
            return MediaTimingFunction(0.42, 0, 0.58, 1);
        case TimingFunctionName::Default:
            return MediaTimingFunction(0.25, 0.1, 0.25, 1);
    }
    return MediaTimingFunction();
}

MediaTimingFunction MediaTimingFunction::functionWithControlPoints(double c1x, double c1y, double c2x, double c2y) {
    // x must stay monotonic for the curve to be a function of time.
    return MediaTimingFunction(std::clamp(c1x, 0.0, 1.0), c1y, std::clamp(c2x, 0.0, 1.0), c2y);
}

// The ends of the curve are fixed, so just the two inner points are stored; an index outside 0 to
// 2 gives the end point.
cg::Point MediaTimingFunction::controlPointAtIndex(int index) const {
    switch (index) {
        case 0:
            return {0, 0};
        case 1:
            return {c1x_, c1y_};
        case 2:
            return {c2x_, c2y_};
        default:
            return {1, 1};
    }
}

// Finds the curve parameter t whose x equals the given time, then returns y at that t. On the
// ease-in curve (0.42, 0, 1, 1), t = 0.5 lies at x = 0.6575 and y = 0.5, so solve(0.6575) gives
// 0.5. Newton's method runs first and bisection takes over when it does not settle.
double MediaTimingFunction::solve(double x) const {
    // Written as a negation so that NaN ends here too and gives 0.
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    if (c1x_ == c1y_ && c2x_ == c2y_) return x;  // the diagonal: linear
    // B(t) = ((a t + b) t + c) t per axis.
    const double cx = 3 * c1x_, bx = 3 * (c2x_ - c1x_) - cx, ax = 1 - cx - bx;
    const double cy = 3 * c1y_, by = 3 * (c2y_ - c1y_) - cy, ay = 1 - cy - by;
    auto curveX = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
    auto slopeX = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
    constexpr double eps = 1e-12;
    double t = x;
    bool solved = false;
    for (int i = 0; i < 8; ++i) {
        const double err = curveX(t) - x;
        if (std::fabs(err) < eps) {
            solved = true;
            break;
        }
        const double d = slopeX(t);
        // Dividing by a nearly flat slope would throw t far away, so the search is left to
        // bisection.
        if (std::fabs(d) < 1e-9) break;
        t -= err / d;
        // x(t) is known to rise only within 0..1, so a step that leaves this range is given up.
        if (t < 0 || t > 1) break;
    }
    if (!solved) {
        // Bisection always converges: x(t) rises from 0 to 1.
        double lo = 0, hi = 1;
        // Newton may have left t outside 0..1, so bisection starts again from the first guess.
        t = x;
        for (int i = 0; i < 100; ++i) {
            const double v = curveX(t);
            if (std::fabs(v - x) < eps) break;
            if (v < x)
                lo = t;
            else
                hi = t;
            t = (lo + hi) / 2;
        }
    }
    return ((ay * t + by) * t + cy) * t;
}

// ---- Animations -------------------------------------------------------------

double Animation::activeDuration() const {
    // A repeat duration wins over a repeat count and is not doubled by autoreversing. Otherwise a
    // duration of 2 with autoreverse is a cycle of 4, and a count of 1.5 makes it 6.
    if (repeatDuration_ > 0) return repeatDuration_;
    const double cycle = effectiveDuration() * (autoreverses_ ? 2 : 1);
    if (repeatCount_ > 0) {
        // Returned directly, since infinity times a cycle of zero would be NaN.
        if (std::isinf(repeatCount_)) return std::numeric_limits<double>::infinity();
        return repeatCount_ * cycle;
    }
    return cycle;
}

// The copy() methods rely on this for the shared timing settings, so a setting added to Animation
// must be added here or copies lose it.
void Animation::copySettingsTo(Animation& o) const {
    o.beginTime_ = beginTime_;
    o.duration_ = duration_;
    o.speed_ = speed_;
    o.timeOffset_ = timeOffset_;
    o.repeatCount_ = repeatCount_;
    o.repeatDuration_ = repeatDuration_;
    o.autoreverses_ = autoreverses_;
    o.removedOnCompletion_ = removedOnCompletion_;
    o.fillMode_ = fillMode_;
    o.timingFunction_ = timingFunction_;
    o.delegate_ = delegate_;
}

AnimationPtr Animation::copy() const {
    auto a = Animation::create();
    copySettingsTo(*a);
    return a;
}

void PropertyAnimation::copySettingsTo(PropertyAnimation& o) const {
    // The timing settings come from the base version, so a subclass's copy() needs one call here
    // and then adds its own fields.
    Animation::copySettingsTo(o);
    o.keyPath_ = keyPath_;
    o.additive_ = additive_;
    o.cumulative_ = cumulative_;
}

AnimationPtr PropertyAnimation::copy() const {
    auto a = PropertyAnimation::create();
    copySettingsTo(*a);
    return a;
}

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(std::string keyPath) {
    auto a = BasicAnimation::create();
    a->setKeyPath(std::move(keyPath));
    return a;
}

AnimationPtr BasicAnimation::copy() const {
    auto a = BasicAnimation::create();
    copySettingsTo(*a);
    a->from_ = from_;
    a->to_ = to_;
    a->by_ = by_;
    return a;
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(std::string keyPath) {
    auto a = KeyframeAnimation::create();
    a->setKeyPath(std::move(keyPath));
    return a;
}

AnimationPtr KeyframeAnimation::copy() const {
    auto a = KeyframeAnimation::create();
    copySettingsTo(*a);
    a->values_ = values_;
    a->path_ = path_;
    a->keyTimes_ = keyTimes_;
    a->timingFunctions_ = timingFunctions_;
    a->calculationMode_ = calculationMode_;
    a->rotationMode_ = rotationMode_;
    return a;
}

AnimationPtr Transition::copy() const {
    auto a = Transition::create();
    Animation::copySettingsTo(*a);
    a->type_ = type_;
    a->subtype_ = subtype_;
    a->startProgress_ = startProgress_;
    a->endProgress_ = endProgress_;
    return a;
}

// ---- Value arithmetic -------------------------------------------------------

namespace animation_detail {

// A transform taken apart: translation, scale, rotation (a unit quaternion
// x, y, z, w) and the perspective column.
struct Decomposed {
    // The defaults are the parts of the identity transform, so a fresh value recomposes to no
    // change.
    double t[3] = {0, 0, 0};
    double s[3] = {1, 1, 1};
    double q[4] = {0, 0, 0, 1};
    double p[4] = {0, 0, 0, 1};
};

// Splits a matrix into parts that can each be interpolated on their own, which keeps a rotation a
// rotation halfway; blending the raw elements would shrink the picture. Translation is the fourth
// row, scale the length of each of the first three rows, and rotation what is left once those rows
// have unit length.
inline Decomposed decompose(const Transform3D& m) {
    Decomposed d;
    d.t[0] = m.m41, d.t[1] = m.m42, d.t[2] = m.m43;
    d.p[0] = m.m14, d.p[1] = m.m24, d.p[2] = m.m34, d.p[3] = m.m44;
    double r[3][3] = {{m.m11, m.m12, m.m13}, {m.m21, m.m22, m.m23}, {m.m31, m.m32, m.m33}};
    for (int i = 0; i < 3; ++i) d.s[i] = std::sqrt(r[i][0] * r[i][0] + r[i][1] * r[i][1] + r[i][2] * r[i][2]);
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                       r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    // A quaternion cannot hold a mirroring, so a negative determinant is moved into the x scale.
    // scale(1, -1, 1) becomes scale (-1, 1, 1) with a half turn about z, which is the same matrix.
    if (det < 0) d.s[0] = -d.s[0];
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d.s[i]) > 1e-12) {
            for (int j = 0; j < 3; ++j) r[i][j] /= d.s[i];
        } else {
            // A row scaled to nothing has no direction left, and dividing by its length would give
            // NaN; the identity row stands in.
            for (int j = 0; j < 3; ++j) r[i][j] = i == j ? 1 : 0;
        }
    }
    // Rows are for row vectors; the quaternion formulas take the column form c = r^T.
    auto c = [&](int i, int j) { return r[j][i]; };
    const double trace = c(0, 0) + c(1, 1) + c(2, 2);
    double x, y, z, w;
    // Each branch divides by a number built from the largest of w, x, y and z, so it stays well
    // away from zero. The identity has trace 3, hence k = 0.25 and w = 1.
    if (trace > 0) {
        const double k = 0.5 / std::sqrt(trace + 1);
        w = 0.25 / k;
        x = (c(2, 1) - c(1, 2)) * k;
        y = (c(0, 2) - c(2, 0)) * k;
        z = (c(1, 0) - c(0, 1)) * k;
    } else if (c(0, 0) > c(1, 1) && c(0, 0) > c(2, 2)) {
        const double k = 2 * std::sqrt(std::max(0.0, 1 + c(0, 0) - c(1, 1) - c(2, 2)));
        w = (c(2, 1) - c(1, 2)) / k;
        x = 0.25 * k;
        y = (c(0, 1) + c(1, 0)) / k;
        z = (c(0, 2) + c(2, 0)) / k;
    } else if (c(1, 1) > c(2, 2)) {
        const double k = 2 * std::sqrt(std::max(0.0, 1 + c(1, 1) - c(0, 0) - c(2, 2)));
        w = (c(0, 2) - c(2, 0)) / k;
        x = (c(0, 1) + c(1, 0)) / k;
        y = 0.25 * k;
        z = (c(1, 2) + c(2, 1)) / k;
    } else {
        const double k = 2 * std::sqrt(std::max(0.0, 1 + c(2, 2) - c(0, 0) - c(1, 1)));
        w = (c(1, 0) - c(0, 1)) / k;
        x = (c(0, 2) + c(2, 0)) / k;
        y = (c(1, 2) + c(2, 1)) / k;
        z = 0.25 * k;
    }
    // Rounding, or rows that are not quite at right angles, can leave the length off 1, while
    // recompose expects a unit quaternion.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n > 0) d.q[0] = x / n, d.q[1] = y / n, d.q[2] = z / n, d.q[3] = w / n;
    return d;
}

// The reverse of decompose: c is the column form of the rotation, so row i of the matrix is column
// i of c times scale i. The translation row and the perspective column go back as they were taken.
inline Transform3D recompose(const Decomposed& d) {
    const double x = d.q[0], y = d.q[1], z = d.q[2], w = d.q[3];
    const double c[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)},
    };
    Transform3D m;
    m.m11 = d.s[0] * c[0][0], m.m12 = d.s[0] * c[1][0], m.m13 = d.s[0] * c[2][0];
    m.m21 = d.s[1] * c[0][1], m.m22 = d.s[1] * c[1][1], m.m23 = d.s[1] * c[2][1];
    m.m31 = d.s[2] * c[0][2], m.m32 = d.s[2] * c[1][2], m.m33 = d.s[2] * c[2][2];
    m.m41 = d.t[0], m.m42 = d.t[1], m.m43 = d.t[2];
    m.m14 = d.p[0], m.m24 = d.p[1], m.m34 = d.p[2], m.m44 = d.p[3];
    return m;
}

inline void slerp(const double a[4], const double b0[4], double t, double out[4]) {
    double b[4] = {b0[0], b0[1], b0[2], b0[3]};
    double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q are the same rotation, so one is negated when they point apart; without this the
    // blend would turn the long way round.
    if (dot < 0) {
        for (double& v : b) v = -v;
        dot = -dot;
    }
    double ka, kb;
    // For nearly equal rotations sin(theta) approaches zero and the exact weights lose their
    // precision. Plain linear weights are close enough there, and the normalisation below restores
    // the unit length.
    if (dot > 0.9995) {
        ka = 1 - t;
        kb = t;
    } else {
        const double theta = std::acos(std::min(1.0, dot));
        const double s = std::sin(theta);
        ka = std::sin((1 - t) * theta) / s;
        kb = std::sin(t * theta) / s;
    }
    double n = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = ka * a[i] + kb * b[i];
        n += out[i] * out[i];
    }
    n = std::sqrt(n);
    if (n > 0)
        for (int i = 0; i < 4; ++i) out[i] /= n;
}

inline Transform3D interpolateTransform(const Transform3D& a, const Transform3D& b, double t) {
    // Equal transforms skip the round trip through the parts, so no rounding error creeps into a
    // value that does not change.
    if (a == b) return a;
    const Decomposed da = decompose(a), db = decompose(b);
    Decomposed r;
    for (int i = 0; i < 3; ++i) {
        r.t[i] = da.t[i] + (db.t[i] - da.t[i]) * t;
        r.s[i] = da.s[i] + (db.s[i] - da.s[i]) * t;
    }
    // The perspective column is blended element by element, like translation and scale; only the
    // rotation needs slerp.
    for (int i = 0; i < 4; ++i) r.p[i] = da.p[i] + (db.p[i] - da.p[i]) * t;
    slerp(da.q, db.q, t, r.q);
    return recompose(r);
}

inline ui::Color rgba(const ui::Color& c) { return ui::Color::colorWithRed(c.red(), c.green(), c.blue(), c.alpha()); }

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Lerp {
    double t;
    AnimationValue operator()(double a, double b) const { return lerp(a, b, t); }
    AnimationValue operator()(cg::Point a, cg::Point b) const {
        return cg::Point{lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
    }
    AnimationValue operator()(cg::Size a, cg::Size b) const {
        return cg::Size{lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
    }
    AnimationValue operator()(const cg::Rect& a, const cg::Rect& b) const {
        return cg::Rect(lerp(a.origin.x, b.origin.x, t), lerp(a.origin.y, b.origin.y, t),
                        lerp(a.size.width, b.size.width, t), lerp(a.size.height, b.size.height, t));
    }
    AnimationValue operator()(const Transform3D& a, const Transform3D& b) const {
        return interpolateTransform(a, b, t);
    }
    AnimationValue operator()(const ui::Color& a, const ui::Color& b) const {
        // An image pattern has no components to blend, so the colour switches from a to b at the
        // halfway point.
        if (a.isPattern() || b.isPattern()) return t < 0.5 ? a : b;
        return ui::Color::colorWithRed(lerp(a.red(), b.red(), t), lerp(a.green(), b.green(), t),
                                       lerp(a.blue(), b.blue(), t), lerp(a.alpha(), b.alpha(), t));
    }
    // Catches two different kinds and kinds without an overload above. The result is b whatever t
    // is, so such a value jumps to its target at once.
    template <class A, class B>
    AnimationValue operator()(const A&, const B& b) const {
        return AnimationValue(b);
    }
    AnimationValue operator()(std::monostate, std::monostate) const { return {}; }
    // With an empty target there is nothing to move towards, so a stays.
    template <class A>
    AnimationValue operator()(const A& a, std::monostate) const {
        return AnimationValue(a);
    }
};

// a + k * b.
struct AddScaled {
    double k;
    AnimationValue operator()(double a, double b) const { return a + k * b; }
    AnimationValue operator()(cg::Point a, cg::Point b) const { return cg::Point{a.x + k * b.x, a.y + k * b.y}; }
    AnimationValue operator()(cg::Size a, cg::Size b) const {
        return cg::Size{a.width + k * b.width, a.height + k * b.height};
    }
    AnimationValue operator()(const cg::Rect& a, const cg::Rect& b) const {
        return cg::Rect(a.origin.x + k * b.origin.x, a.origin.y + k * b.origin.y, a.size.width + k * b.size.width,
                        a.size.height + k * b.size.height);
    }
    AnimationValue operator()(const Transform3D& a, const Transform3D& b) const {
        // Matrices add by composition: b (k times) first, then a; k < 0 uses the inverse.
        long n = std::lround(k);
        Transform3D step = n < 0 ? b.inverted() : b;
        Transform3D r = a;
        // Composition needs a whole number of steps, so k is rounded: 2.6 applies b three times
        // and 0.4 not at all. The cap of 1000 bounds the work when a long-running animation
        // reaches a high iteration.
        for (long i = 0; i < std::labs(n) && i < 1000; ++i) r = concat(step, r);
        return r;
    }
    AnimationValue operator()(const ui::Color& a, const ui::Color& b) const {
        // Patterns cannot be added, so the base colour stays as it is.
        if (a.isPattern() || b.isPattern()) return a;
        return ui::Color::colorWithRed(a.red() + k * b.red(), a.green() + k * b.green(), a.blue() + k * b.blue(),
                                       a.alpha() + k * b.alpha());
    }
    // Values of different kinds cannot be added, so the base a is returned unchanged, where Lerp
    // would return b.
    template <class A, class B>
    AnimationValue operator()(const A& a, const B&) const {
        return AnimationValue(a);
    }
    AnimationValue operator()(std::monostate, std::monostate) const { return {}; }
};

struct Subtract {
    // The inverse goes on the right so that adding the result to b gives a back: add composes the
    // step first, then b, and b's inverse cancels against b. This holds when b can be inverted.
    AnimationValue operator()(const Transform3D& a, const Transform3D& b) const { return concat(a, b.inverted()); }
    template <class A, class B>
    AnimationValue operator()(const A& a, const B& b) const {
        // Both values are wrapped again so that AddScaled picks the overload, with k = -1;
        // different kinds therefore give a.
        return std::visit(AddScaled{-1}, AnimationValue(a).storage(), AnimationValue(b).storage());
    }
    template <class B>
    AnimationValue operator()(std::monostate, const B&) const {
        return {};
    }
};

// Measures how far apart two key values are, so that paced keyframes can share out their time. The
// unit depends on the kind, which does no harm as the caller uses only the ratios between
// distances.
struct Distance {
    double operator()(double a, double b) const { return std::fabs(a - b); }
    double operator()(cg::Point a, cg::Point b) const { return std::hypot(a.x - b.x, a.y - b.y); }
    double operator()(cg::Size a, cg::Size b) const { return std::hypot(a.width - b.width, a.height - b.height); }
    double operator()(const cg::Rect& a, const cg::Rect& b) const {
        return std::sqrt(std::pow(a.origin.x - b.origin.x, 2) + std::pow(a.origin.y - b.origin.y, 2) +
                         std::pow(a.size.width - b.size.width, 2) + std::pow(a.size.height - b.size.height, 2));
    }
    double operator()(const Transform3D& a, const Transform3D& b) const {
        const double p[16] = {a.m11, a.m12, a.m13, a.m14, a.m21, a.m22, a.m23, a.m24,
                              a.m31, a.m32, a.m33, a.m34, a.m41, a.m42, a.m43, a.m44};
        const double q[16] = {b.m11, b.m12, b.m13, b.m14, b.m21, b.m22, b.m23, b.m24,
                              b.m31, b.m32, b.m33, b.m34, b.m41, b.m42, b.m43, b.m44};
        double s = 0;
        // All 16 elements weigh the same, so a translation in points easily outweighs a rotation,
        // whose elements stay within -1..1.
        for (int i = 0; i < 16; ++i) s += (p[i] - q[i]) * (p[i] - q[i]);
        return std::sqrt(s);
    }
    double operator()(const ui::Color& a, const ui::Color& b) const {
        return std::sqrt(std::pow(a.red() - b.red(), 2) + std::pow(a.green() - b.green(), 2) +
                         std::pow(a.blue() - b.blue(), 2) + std::pow(a.alpha() - b.alpha(), 2));
    }
    template <class A, class B>
    double operator()(const A&, const B&) const {
        // Values that cannot be compared count as no distance; when every step does, the paced
        // mode falls back to even spacing.
        return 0;
    }
};

}  // namespace animation_detail

namespace layer_detail {

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    return std::visit(animation_detail::Lerp{t}, a.storage(), b.storage());
}

AnimationValue addScaled(const AnimationValue& a, const AnimationValue& b, double k) {
    return std::visit(animation_detail::AddScaled{k}, a.storage(), b.storage());
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) { return addScaled(a, b, 1); }

AnimationValue subtract(const AnimationValue& a, const AnimationValue& b) {
    return std::visit(animation_detail::Subtract{}, a.storage(), b.storage());
}

double distance(const AnimationValue& a, const AnimationValue& b) {
    return std::visit(animation_detail::Distance{}, a.storage(), b.storage());
}

// ---- Timing -----------------------------------------------------------------

double endTime(const Animation& a, double begin) {
    const double active = a.activeDuration();
    // An animation that stands still or runs backwards never reaches its end; the negated test
    // puts a NaN speed in the same group.
    if (std::isinf(active) || !(a.speed() > 0)) return std::numeric_limits<double>::infinity();
    // This solves the local time formula of phaseAt for the moment when it equals the active
    // duration. With begin 10, active 4, offset 1 and speed 2 the end is 10 + 3 / 2 = 11.5.
    return begin + (active - a.timeOffset()) / a.speed();
}

// Maps time t to a local time, then to a segment of one duration and a position u within it. The
// returned phase is active only while the animation has a value to show; started and finished are
// reported apart from that, so an animation can be finished and still active through its fill
// mode.
Phase phaseAt(const Animation& a, double begin, double t) {
    Phase ph;
    const double d = a.effectiveDuration();
    const double total = a.activeDuration();
    double local = (t - begin) * a.speed() + a.timeOffset();
    if (a.speed() == 0) local = a.timeOffset();
    const FillMode fill = a.fillMode();
    if (local < 0) {
        // Before the start only a backwards fill shows anything: it holds the first frame, and
        // started stays false.
        if (fill != FillMode::Backwards && fill != FillMode::Both) return ph;
        local = 0;
    } else {
        ph.started = true;
    }
    bool atEnd = false;
    if (local >= total) {
        ph.finished = true;
        // finished is already set here, so an animation without a forwards fill reports its end
        // and yet shows nothing.
        if (fill != FillMode::Forwards && fill != FillMode::Both) return ph;
        atEnd = true;
    }
    ph.active = true;
    double segment, u;
    if (atEnd) {
        // Where the last (possibly partial) segment ends.
        const double segments = total / d;
        // A whole number of repeats must end at u = 1 of the last segment, not at u = 0 of one
        // more. Three segments give segment 2 and u = 1; one and a half give segment 1 and u =
        // 0.5.
        segment = std::max(0.0, std::ceil(segments) - 1);
        u = segments - segment;
    } else {
        segment = std::floor(local / d);
        u = (local - segment * d) / d;
    }
    u = std::clamp(u, 0.0, 1.0);
    if (a.autoreverses()) {
        // With autoreverse the odd segments run back, and two segments make one iteration. At
        // duration 2 and local time 2.5, segment 1 has u = 0.25, which turns into 0.75 in
        // iteration 0.
        const bool back = std::fmod(segment, 2.0) >= 1;
        ph.iteration = std::floor(segment / 2);
        if (back) u = 1 - u;
    } else {
        ph.iteration = segment;
    }
    // Easing comes after the reversal, so the way back passes through the same values as the way
    // out.
    ph.progress = a.timingFunction() ? a.timingFunction()->solve(u) : u;
    return ph;
}

// ---- Applying ---------------------------------------------------------------

namespace apply_detail {

// Settles the two ends from whichever of from, to and by are set, then blends them at the phase's
// progress. When from and to are both given, by is ignored; a missing end is filled from the value
// s holds at the call.
void applyBasic(const BasicAnimation& a, const Phase& ph, State& s) {
    const Prop p = parseKeyPath(a.keyPath());
    // A key path that names no known property leaves the state untouched.
    if (p == Prop::None) return;
    const AnimationValue current = getValue(s, p);
    const AnimationValue &f = a.fromValue(), &t = a.toValue(), &b = a.byValue();
    AnimationValue from, to;
    if (f && t) {
        from = f, to = t;
    } else if (f && b) {
        from = f, to = add(f, b);
    } else if (b && t) {
        from = subtract(t, b), to = t;
    } else if (f) {
        from = f, to = current;
    } else if (t) {
        from = current, to = t;
    } else if (b) {
        from = current, to = add(current, b);
    } else {
        return;
    }
    AnimationValue v = interpolate(from, to, ph.progress);
    // Each finished iteration adds the whole distance once more. From 0 to 10, at progress 0.5 of
    // iteration 2, the value is 5 + 2 * 10 = 25.
    if (a.isCumulative() && ph.iteration > 0) v = addScaled(v, subtract(to, from), ph.iteration);
    if (a.isAdditive()) v = add(current, v);
    setValue(s, p, v);
}

// Keyframe times: the given ones when they fit, else evenly spread.
std::vector<double> keyTimesFor(const KeyframeAnimation& a, std::size_t count) {
    const auto& kt = a.keyTimes();
    // Key times are taken all or none: a list of the wrong length is dropped as a whole. Five
    // entries then become 0, 0.25, 0.5, 0.75 and 1.
    if (kt.size() == count) return kt;
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = count > 1 ? double(i) / double(count - 1) : 0;
    return out;
}

// One segment per path element (a close is a line back to its start),
// flattened, with lengths.
struct PathSegment {
    // points and lengths run in parallel and must keep the same size, since at() uses one index
    // for both.
    std::vector<cg::Point> points;
    std::vector<double> lengths;  // cumulative, lengths[0] = 0
    double length() const { return lengths.empty() ? 0 : lengths.back(); }
    cg::Point at(double along, double* angle) const {
        if (points.size() < 2) {
            if (angle) *angle = 0;
            return points.empty() ? cg::Point{} : points[0];
        }
        std::size_t i = std::upper_bound(lengths.begin(), lengths.end(), along) - lengths.begin();
        // Keeps i - 1 and i valid at both ends, including a distance at or beyond the full length.
        // With lengths 0, 3, 7 and along = 5, i is 2 and u is 0.5.
        i = std::clamp<std::size_t>(i, 1, points.size() - 1);
        const double l0 = lengths[i - 1], l1 = lengths[i];
        // Repeated points make a piece of no length, which would divide by zero.
        const double u = l1 > l0 ? std::clamp((along - l0) / (l1 - l0), 0.0, 1.0) : 0;
        const cg::Point a = points[i - 1], b = points[i];
        if (angle) *angle = std::atan2(b.y - a.y, b.x - a.x);
        return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
    }
};

std::vector<PathSegment> pathSegments(const cg::Path& path) {
    std::vector<PathSegment> out;
    cg::Point cur{}, start{};
    bool haveCurrent = false;
    for (const auto& e : path.elements()) {
        if (e.type == cg::PathElementType::MoveToPoint) {
            cur = start = e.points[0];
            haveCurrent = true;
            // A move makes no segment, so it takes up no time and no key time entry; the animation
            // jumps across the gap.
            continue;
        }
        cg::Path one;
        // Each element is flattened as a path of its own, so it needs a move to where the previous
        // one ended, or to the origin when nothing came before.
        one.moveTo(haveCurrent ? cur : cg::Point{});
        switch (e.type) {
            case cg::PathElementType::AddLineToPoint:
                one.lineTo(e.points[0]);
                cur = e.points[0];
                break;
            case cg::PathElementType::AddQuadCurveToPoint:
                one.addQuadCurve(e.points[0], e.points[1]);
                cur = e.points[1];
                break;
            case cg::PathElementType::AddCurveToPoint:
                one.addCurve(e.points[0], e.points[1], e.points[2]);
                cur = e.points[2];
                break;
            case cg::PathElementType::CloseSubpath:
                one.lineTo(start);
                // Drawing after a close goes on from the start of the subpath.
                cur = start;
                break;
            default:
                break;
        }
        haveCurrent = true;
        PathSegment seg;
        for (const auto& poly : one.flattened(0.05))
            for (const auto& pt : poly.points) seg.points.push_back(pt);
        // The new entries are zero, which sets lengths[0]; the loop adds up the rest.
        seg.lengths.resize(seg.points.size());
        for (std::size_t i = 1; i < seg.points.size(); ++i)
            seg.lengths[i] = seg.lengths[i - 1] +
                             std::hypot(seg.points[i].x - seg.points[i - 1].x, seg.points[i].y - seg.points[i - 1].y);
        out.push_back(std::move(seg));
    }
    return out;
}

// Index of the segment that holds p among n segments at key times kt (n + 1 entries).
std::size_t segmentAt(const std::vector<double>& kt, double p, double& u) {
    // kt needs at least two entries, or the unsigned n would be zero or wrap round. Progress past
    // the last key time stays in the last segment. With kt 0, 0.25, 1 and p = 0.5, the index is 1
    // and u is 1/3.
    const std::size_t n = kt.size() - 1;
    std::size_t i = 0;
    while (i + 1 < n && p >= kt[i + 1]) ++i;
    const double span = kt[i + 1] - kt[i];
    // Two equal key times leave no span to divide by, so the value goes straight to the end of
    // that segment.
    u = span > 0 ? std::clamp((p - kt[i]) / span, 0.0, 1.0) : 1;
    return i;
}

// Picks a path segment and a distance along it, and writes the point found there. Progress within
// a segment is measured by length, so the speed along a curve is even unless a timing function
// changes it.
void applyPath(const KeyframeAnimation& a, const Phase& ph, Prop p, State& s) {
    const auto segs = pathSegments(*a.path());
    if (segs.empty()) return;
    const std::size_t n = segs.size();
    double total = 0;
    for (const auto& sg : segs) total += sg.length();
    std::size_t index = 0;
    double along = 0;
    const CalculationMode mode = a.calculationMode();
    if (mode == CalculationMode::Paced || mode == CalculationMode::CubicPaced) {
        // Paced modes spread progress over the total length and use neither key times nor timing
        // functions. With segments of 30 and 10, progress 0.8 is a target of 32, which lies 2 into
        // the second.
        double target = ph.progress * total, acc = 0;
        index = n - 1;
        for (std::size_t i = 0; i < n; ++i) {
            if (target <= acc + segs[i].length() || i == n - 1) {
                index = i;
                along = target - acc;
                break;
            }
            acc += segs[i].length();
        }
    } else {
        // n segments have n + 1 ends, so a path takes one key time more than it has segments.
        const auto kt = keyTimesFor(a, n + 1);
        double u = 0;
        index = segmentAt(kt, ph.progress, u);
        // Discrete mode stands at the start of each segment and shows the final point only at full
        // progress. A timing function applied next changes nothing, as solve keeps 0 and 1.
        if (mode == CalculationMode::Discrete) u = ph.progress >= 1 ? 1 : 0;
        // Segments beyond the end of the list of timing functions run linearly.
        if (index < a.timingFunctions().size()) u = a.timingFunctions()[index].solve(u);
        along = u * segs[index].length();
    }
    double angle = 0;
    cg::Point pt = segs[index].at(along, &angle);
    AnimationValue v = pt;
    if (a.isCumulative() && ph.iteration > 0) {
        cg::Point first = segs.front().points.empty() ? cg::Point{} : segs.front().points.front();
        cg::Point last = segs.back().points.empty() ? cg::Point{} : segs.back().points.back();
        // The next iteration starts where the last one ended: a path from (0, 0) to (100, 0) is
        // shifted by 200 in iteration 2.
        v = addScaled(v, cg::Point{last.x - first.x, last.y - first.y}, ph.iteration);
    }
    if (a.isAdditive()) v = add(getValue(s, p), v);
    setValue(s, p, v);
    if (a.rotationMode() != RotationMode::None) {
        if (a.rotationMode() == RotationMode::AutoReverse) angle += std::numbers::pi;
        // The turn towards the path's heading comes first and the existing transform after it, so
        // a scale or rotation already there is kept. This changes the transform whichever property
        // the key path names.
        s.transform = concat(Transform3D::makeRotation(angle, 0, 0, 1), s.transform);
    }
}

void applyKeyframe(const KeyframeAnimation& a, const Phase& ph, State& s) {
    const Prop p = parseKeyPath(a.keyPath());
    if (p == Prop::None) return;
    // A path that is not empty takes precedence, and the values are then not looked at.
    if (a.path() && !a.path()->isEmpty()) {
        applyPath(a, ph, p, s);
        return;
    }
    const auto& vals = a.values();
    if (vals.empty()) return;
    const std::size_t n = vals.size();
    AnimationValue v;
    const CalculationMode mode = a.calculationMode();
    if (n == 1) {
        v = vals[0];
    } else if (mode == CalculationMode::Discrete) {
        // n values each hold from their key time; with n + 1 key times the last ends at 1.
        const auto& kt = a.keyTimes();
        std::size_t i = 0;
        if (kt.size() == n || kt.size() == n + 1) {
            while (i + 1 < n && ph.progress >= kt[i + 1]) ++i;
        } else {
            // Without fitting key times the values share the time equally. With three values,
            // progress 0.5 gives index 1; progress 1 gives 3, which the minimum brings back to 2.
            i = std::min<std::size_t>(n - 1, std::size_t(ph.progress * double(n)));
        }
        v = vals[i];
    } else if (mode == CalculationMode::Paced || mode == CalculationMode::CubicPaced) {
        std::vector<double> kt(n, 0);
        double total = 0;
        // Builds running distances, which the next line turns into key times. Values 0, 10, 40
        // give 0, 0.25, 1, so progress 0.5 is a third of the way from 10 to 40, that is 20:
        // constant speed.
        for (std::size_t i = 1; i < n; ++i) kt[i] = total += distance(vals[i - 1], vals[i]);
        for (auto& k : kt) k = total > 0 ? k / total : 0;
        // When no value differs measurably from the next, even spacing replaces key times that
        // would all be zero.
        if (total <= 0)
            for (std::size_t i = 0; i < n; ++i) kt[i] = double(i) / double(n - 1);
        double u = 0;
        std::size_t i = segmentAt(kt, ph.progress, u);
        v = interpolate(vals[i], vals[i + 1], u);
    } else {
        // The remaining modes blend linearly between two neighbouring values, shaped by the timing
        // function of that segment if there is one.
        const auto kt = keyTimesFor(a, n);
        double u = 0;
        std::size_t i = segmentAt(kt, ph.progress, u);
        if (i < a.timingFunctions().size()) u = a.timingFunctions()[i].solve(u);
        v = interpolate(vals[i], vals[i + 1], u);
    }
    // The shift per iteration is last value minus first, and it must come before the additive
    // step, which puts the result on top of the current value.
    if (a.isCumulative() && ph.iteration > 0) v = addScaled(v, subtract(vals.back(), vals.front()), ph.iteration);
    if (a.isAdditive()) v = add(getValue(s, p), v);
    setValue(s, p, v);
}

}  // namespace apply_detail

void applyAnimation(const Animation& a, const Phase& ph, State& s) {
    // An inactive phase leaves the state alone, so an animation outside its time and without a
    // fill has no effect.
    if (!ph.active) return;
    // Other kinds of animation, such as Transition, match neither cast and change nothing here.
    if (auto* b = dynamic_cast<const BasicAnimation*>(&a)) {
        apply_detail::applyBasic(*b, ph, s);
    } else if (auto* k = dynamic_cast<const KeyframeAnimation*>(&a)) {
        apply_detail::applyKeyframe(*k, ph, s);
    }
}

}  // namespace layer_detail
}  // namespace ca
