// Key paths of the animatable layer values, and the plane projection of layer geometry.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "LayerInternal.h"

namespace ca::layer_detail {

namespace values_detail {

// Maps whole key path strings to Props for parseKeyPath. The table is built on the first call and
// shared after that. "transform.rotation" and "transform.rotation.z" lead to the same Prop, so a
// bare rotation turns about z.
const std::unordered_map<std::string_view, Prop>& keyPaths() {
    // The keys are views, not copies, so each one must point at text that outlives the table, as
    // string literals do.
    static const std::unordered_map<std::string_view, Prop> m = {
        {"bounds", Prop::Bounds},
        {"bounds.origin", Prop::BoundsOrigin},
        {"bounds.origin.x", Prop::BoundsOriginX},
        {"bounds.origin.y", Prop::BoundsOriginY},
        {"bounds.size", Prop::BoundsSize},
        {"bounds.size.width", Prop::BoundsSizeWidth},
        {"bounds.size.height", Prop::BoundsSizeHeight},
        {"position", Prop::Position},
        {"position.x", Prop::PositionX},
        {"position.y", Prop::PositionY},
        {"anchorPoint", Prop::AnchorPoint},
        {"anchorPoint.x", Prop::AnchorPointX},
        {"anchorPoint.y", Prop::AnchorPointY},
        {"zPosition", Prop::ZPosition},
        {"transform", Prop::Transform},
        {"transform.rotation", Prop::TransformRotationZ},
        {"transform.rotation.x", Prop::TransformRotationX},
        {"transform.rotation.y", Prop::TransformRotationY},
        {"transform.rotation.z", Prop::TransformRotationZ},
        {"transform.scale", Prop::TransformScale},
        {"transform.scale.x", Prop::TransformScaleX},
        {"transform.scale.y", Prop::TransformScaleY},
        {"transform.scale.z", Prop::TransformScaleZ},
        {"transform.translation", Prop::TransformTranslation},
        {"transform.translation.x", Prop::TransformTranslationX},
        {"transform.translation.y", Prop::TransformTranslationY},
        {"transform.translation.z", Prop::TransformTranslationZ},
        {"sublayerTransform", Prop::SublayerTransform},
        {"opacity", Prop::Opacity},
        {"hidden", Prop::Hidden},
        {"backgroundColor", Prop::BackgroundColor},
        {"cornerRadius", Prop::CornerRadius},
        {"borderWidth", Prop::BorderWidth},
        {"borderColor", Prop::BorderColor},
        {"shadowColor", Prop::ShadowColor},
        {"shadowOpacity", Prop::ShadowOpacity},
        {"shadowRadius", Prop::ShadowRadius},
        {"shadowOffset", Prop::ShadowOffset},
        {"contentsRect", Prop::ContentsRect},
        {"fillColor", Prop::FillColor},
        {"strokeColor", Prop::StrokeColor},
        {"lineWidth", Prop::LineWidth},
        {"miterLimit", Prop::MiterLimit},
        {"strokeStart", Prop::StrokeStart},
        {"strokeEnd", Prop::StrokeEnd},
        {"lineDashPhase", Prop::LineDashPhase},
    };
    return m;
}

// A transform as scale, rotation about x then y then z, and translation
// (perspective entries kept as they are).
struct Parts {
    // The defaults describe the identity transform. Angles are in radians.
    double sx = 1, sy = 1, sz = 1;
    double rx = 0, ry = 0, rz = 0;
    double tx = 0, ty = 0, tz = 0;
};

// Undoes compose. With row vectors, the first three rows of a scaled rotation are the turned axes,
// each stretched by its own scale, so a row's length is that axis' scale. A length has no sign, so
// the scales read here are zero or more.
Parts parts(const Transform3D& m) {
    Parts p;
    p.sx = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12 + m.m13 * m.m13);
    p.sy = std::sqrt(m.m21 * m.m21 + m.m22 * m.m22 + m.m23 * m.m23);
    p.sz = std::sqrt(m.m31 * m.m31 + m.m32 * m.m32 + m.m33 * m.m33);
    // An axis scaled to almost nothing has no direction to read. Its ratios become 0 instead of a
    // division by zero, and atan2(0, 0) then gives an angle of 0 rather than NaN.
    auto div = [](double v, double s) { return s > 1e-12 ? v / s : 0.0; };
    const double r11 = div(m.m11, p.sx), r12 = div(m.m12, p.sx), r13 = div(m.m13, p.sx);
    const double r23 = div(m.m23, p.sy), r33 = div(m.m33, p.sz);
    // For rotations about x, y, z in that order the first row is (cos y cos z, cos y sin z, -sin
    // y), and the third column ends in sin x cos y and cos x cos y, which is where the three
    // angles come from. For example r11 = 0 and r12 = 1 give rz = pi/2. The clamp is needed
    // because rounding can push r13 just past 1, where asin returns NaN.
    p.ry = std::asin(std::clamp(-r13, -1.0, 1.0));
    p.rz = std::atan2(r12, r11);
    p.rx = std::atan2(r23, r33);
    // Translation is applied last, so the fourth row holds it free of scale and rotation and it
    // can be read directly.
    p.tx = m.m41, p.ty = m.m42, p.tz = m.m43;
    return p;
}

// Rebuilds a matrix from the parts. The order (scale, then x, y, z rotation, then translation)
// must stay the one that the formulas in parts() assume; otherwise setting one part would disturb
// the others.
Transform3D compose(const Parts& p, const Transform3D& original) {
    Transform3D r = concat(Transform3D::makeRotation(p.rx, 1, 0, 0),
                           concat(Transform3D::makeRotation(p.ry, 0, 1, 0), Transform3D::makeRotation(p.rz, 0, 0, 1)));
    // The scale goes in front of the rotation so that it stretches whole rows, the lengths that
    // parts() measures.
    r = concat(Transform3D::makeScale(p.sx, p.sy, p.sz), r);
    // The translation is assigned rather than concatenated, so it is neither turned nor scaled by
    // the rest.
    r.m41 = p.tx, r.m42 = p.ty, r.m43 = p.tz;
    // Parts has no fields for the perspective column, so it is carried over. An m34 of -0.002, for
    // instance, survives a change of "transform.rotation.y".
    r.m14 = original.m14, r.m24 = original.m24, r.m34 = original.m34, r.m44 = original.m44;
    return r;
}

// Stands in for an unset optional colour, so that reading one still gives a value of the colour
// kind that can be interpolated with another colour.
const ui::Color kNoColor = ui::Color::clearColor();

}  // namespace values_detail

// The match is exact, with no prefixes and no change of case. An unknown path gives Prop::None,
// for which getValue returns a default AnimationValue and setValue does nothing.
Prop parseKeyPath(std::string_view keyPath) {
    const auto& m = values_detail::keyPaths();
    auto it = m.find(keyPath);
    return it == m.end() ? Prop::None : it->second;
}

// A Prop that is already top-level, None included, comes back unchanged through the default. A new
// component Prop needs a case here, or it will count as a property of its own.
Prop rootProp(Prop p) {
    switch (p) {
        case Prop::BoundsOrigin:
        case Prop::BoundsOriginX:
        case Prop::BoundsOriginY:
        case Prop::BoundsSize:
        case Prop::BoundsSizeWidth:
        case Prop::BoundsSizeHeight:
            return Prop::Bounds;
        case Prop::PositionX:
        case Prop::PositionY:
            return Prop::Position;
        case Prop::AnchorPointX:
        case Prop::AnchorPointY:
            return Prop::AnchorPoint;
        case Prop::TransformRotationX:
        case Prop::TransformRotationY:
        case Prop::TransformRotationZ:
        case Prop::TransformScale:
        case Prop::TransformScaleX:
        case Prop::TransformScaleY:
        case Prop::TransformScaleZ:
        case Prop::TransformTranslation:
        case Prop::TransformTranslationX:
        case Prop::TransformTranslationY:
        case Prop::TransformTranslationZ:
            return Prop::Transform;
        default:
            return p;
    }
}

// This is a list of exceptions: a Prop added to the enum counts as animatable unless it is named
// here. Hidden has no states in between to show.
bool isImplicitlyAnimatable(Prop p) { return p != Prop::None && p != Prop::Hidden; }

// The kind returned for a Prop must be one that setValue accepts for the same Prop, because
// setValue silently skips other kinds and a value read here could then not be written back.
AnimationValue getValue(const State& s, Prop p) {
    using values_detail::parts;
    switch (p) {
        case Prop::None:
            return {};
        case Prop::Bounds:
            return s.bounds;
        case Prop::BoundsOrigin:
            return s.bounds.origin;
        case Prop::BoundsOriginX:
            return s.bounds.origin.x;
        case Prop::BoundsOriginY:
            return s.bounds.origin.y;
        case Prop::BoundsSize:
            return s.bounds.size;
        case Prop::BoundsSizeWidth:
            return s.bounds.size.width;
        case Prop::BoundsSizeHeight:
            return s.bounds.size.height;
        case Prop::Position:
            return s.position;
        case Prop::PositionX:
            return s.position.x;
        case Prop::PositionY:
            return s.position.y;
        case Prop::AnchorPoint:
            return s.anchorPoint;
        case Prop::AnchorPointX:
            return s.anchorPoint.x;
        case Prop::AnchorPointY:
            return s.anchorPoint.y;
        case Prop::ZPosition:
            return s.zPosition;
        case Prop::Transform:
            return s.transform;
        // The parts are worked out anew from the matrix on each read, so an angle comes back in
        // the range of atan2 or asin, not as it was set. A lone z rotation of 3pi/2 reads as
        // -pi/2, and the y angle stays within pi/2 either side of 0.
        case Prop::TransformRotationX:
            return parts(s.transform).rx;
        case Prop::TransformRotationY:
            return parts(s.transform).ry;
        case Prop::TransformRotationZ:
            return parts(s.transform).rz;
        // One number cannot hold three factors, so the x factor answers for the uniform scale:
        // factors of 2, 3 and 1 read as 2.
        case Prop::TransformScale:
        case Prop::TransformScaleX:
            return parts(s.transform).sx;
        case Prop::TransformScaleY:
            return parts(s.transform).sy;
        case Prop::TransformScaleZ:
            return parts(s.transform).sz;
        case Prop::TransformTranslation:
            // Covers x and y only; the z translation has its own Prop.
            return cg::Size{s.transform.m41, s.transform.m42};
        case Prop::TransformTranslationX:
            return s.transform.m41;
        case Prop::TransformTranslationY:
            return s.transform.m42;
        case Prop::TransformTranslationZ:
            return s.transform.m43;
        case Prop::SublayerTransform:
            return s.sublayerTransform;
        case Prop::Opacity:
            return s.opacity;
        case Prop::Hidden:
            // Given as a number so that it fits the value arithmetic. setValue turns it back into
            // a flag.
            return s.hidden ? 1.0 : 0.0;
        case Prop::BackgroundColor:
            return s.backgroundColor.value_or(values_detail::kNoColor);
        case Prop::CornerRadius:
            return s.cornerRadius;
        case Prop::BorderWidth:
            return s.borderWidth;
        case Prop::BorderColor:
            return s.borderColor;
        case Prop::ShadowColor:
            return s.shadowColor;
        case Prop::ShadowOpacity:
            return s.shadowOpacity;
        case Prop::ShadowRadius:
            return s.shadowRadius;
        case Prop::ShadowOffset:
            return s.shadowOffset;
        case Prop::ContentsRect:
            return s.contentsRect;
        case Prop::FillColor:
            return s.fillColor.value_or(values_detail::kNoColor);
        case Prop::StrokeColor:
            return s.strokeColor.value_or(values_detail::kNoColor);
        case Prop::LineWidth:
            return s.lineWidth;
        case Prop::MiterLimit:
            return s.miterLimit;
        case Prop::StrokeStart:
            return s.strokeStart;
        case Prop::StrokeEnd:
            return s.strokeEnd;
        case Prop::LineDashPhase:
            return s.lineDashPhase;
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new Prop lacks a case.
    return {};
}

void setValue(State& s, Prop p, const AnimationValue& v) {
    using values_detail::compose;
    using values_detail::parts;
    // One pointer per kind, tested before each use. A value of another kind leaves the pointer
    // null, and the state stays as it was.
    const double* d = v.get<double>();
    const cg::Point* pt = v.get<cg::Point>();
    const cg::Size* sz = v.get<cg::Size>();
    const cg::Rect* rc = v.get<cg::Rect>();
    const Transform3D* tf = v.get<Transform3D>();
    const ui::Color* col = v.get<ui::Color>();
    // Changes a single scale or rotation: takes the matrix apart, lets the callback replace its
    // field or fields, and puts the matrix together again. The current transform is also passed to
    // compose, which takes the perspective entries from it.
    auto withParts = [&](auto change) {
        if (!d) return;
        auto q = parts(s.transform);
        change(q, *d);
        s.transform = compose(q, s.transform);
    };
    switch (p) {
        case Prop::None:
            break;
        case Prop::Bounds:
            if (rc) s.bounds = *rc;
            break;
        case Prop::BoundsOrigin:
            if (pt) s.bounds.origin = *pt;
            break;
        case Prop::BoundsOriginX:
            if (d) s.bounds.origin.x = *d;
            break;
        case Prop::BoundsOriginY:
            if (d) s.bounds.origin.y = *d;
            break;
        case Prop::BoundsSize:
            if (sz) s.bounds.size = *sz;
            break;
        case Prop::BoundsSizeWidth:
            if (d) s.bounds.size.width = *d;
            break;
        case Prop::BoundsSizeHeight:
            if (d) s.bounds.size.height = *d;
            break;
        case Prop::Position:
            if (pt) s.position = *pt;
            break;
        case Prop::PositionX:
            if (d) s.position.x = *d;
            break;
        case Prop::PositionY:
            if (d) s.position.y = *d;
            break;
        case Prop::AnchorPoint:
            if (pt) s.anchorPoint = *pt;
            break;
        case Prop::AnchorPointX:
            if (d) s.anchorPoint.x = *d;
            break;
        case Prop::AnchorPointY:
            if (d) s.anchorPoint.y = *d;
            break;
        case Prop::ZPosition:
            if (d) s.zPosition = *d;
            break;
        case Prop::Transform:
            if (tf) s.transform = *tf;
            break;
        case Prop::TransformRotationX:
            withParts([](auto& q, double x) { q.rx = x; });
            break;
        case Prop::TransformRotationY:
            withParts([](auto& q, double x) { q.ry = x; });
            break;
        case Prop::TransformRotationZ:
            withParts([](auto& q, double x) { q.rz = x; });
            break;
        case Prop::TransformScale:
            // Sets all three axes, though the getter reads only x: writing 2 over factors of 2, 3
            // and 1 leaves 2, 2 and 2.
            withParts([](auto& q, double x) { q.sx = q.sy = q.sz = x; });
            break;
        case Prop::TransformScaleX:
            withParts([](auto& q, double x) { q.sx = x; });
            break;
        case Prop::TransformScaleY:
            withParts([](auto& q, double x) { q.sy = x; });
            break;
        case Prop::TransformScaleZ:
            withParts([](auto& q, double x) { q.sz = x; });
            break;
        case Prop::TransformTranslation:
            // Accepts a size, the kind getValue returns, or a point. The z translation in m43 is
            // kept, and no decomposition is needed because the fourth row stands alone.
            if (sz) s.transform.m41 = sz->width, s.transform.m42 = sz->height;
            if (pt) s.transform.m41 = pt->x, s.transform.m42 = pt->y;
            break;
        case Prop::TransformTranslationX:
            if (d) s.transform.m41 = *d;
            break;
        case Prop::TransformTranslationY:
            if (d) s.transform.m42 = *d;
            break;
        case Prop::TransformTranslationZ:
            if (d) s.transform.m43 = *d;
            break;
        case Prop::SublayerTransform:
            if (tf) s.sublayerTransform = *tf;
            break;
        case Prop::Opacity:
            if (d) s.opacity = *d;
            break;
        case Prop::Hidden:
            // The flag flips halfway: 0.49 leaves the layer visible and 0.5 hides it.
            if (d) s.hidden = *d >= 0.5;
            break;
        case Prop::BackgroundColor:
            // Writing a colour makes the optional set, even when the colour is the clear one that
            // getValue returned for an unset background.
            if (col) s.backgroundColor = *col;
            break;
        case Prop::CornerRadius:
            if (d) s.cornerRadius = *d;
            break;
        case Prop::BorderWidth:
            if (d) s.borderWidth = *d;
            break;
        case Prop::BorderColor:
            if (col) s.borderColor = *col;
            break;
        case Prop::ShadowColor:
            if (col) s.shadowColor = *col;
            break;
        case Prop::ShadowOpacity:
            if (d) s.shadowOpacity = *d;
            break;
        case Prop::ShadowRadius:
            if (d) s.shadowRadius = *d;
            break;
        case Prop::ShadowOffset:
            if (sz) s.shadowOffset = *sz;
            break;
        case Prop::ContentsRect:
            if (rc) s.contentsRect = *rc;
            break;
        case Prop::FillColor:
            if (col) s.fillColor = *col;
            break;
        case Prop::StrokeColor:
            if (col) s.strokeColor = *col;
            break;
        case Prop::LineWidth:
            if (d) s.lineWidth = *d;
            break;
        case Prop::MiterLimit:
            if (d) s.miterLimit = *d;
            break;
        case Prop::StrokeStart:
            if (d) s.strokeStart = *d;
            break;
        case Prop::StrokeEnd:
            if (d) s.strokeEnd = *d;
            break;
        case Prop::LineDashPhase:
            if (d) s.lineDashPhase = *d;
            break;
    }
}

// ---- Plane projection -------------------------------------------------------

Homography Homography::fromAffine(const cg::AffineTransform& t) {
    Homography h;
    // The third column keeps its default of 0, 0, 1, so W is 1 for each point and the map stays
    // affine.
    h.m[0][0] = t.a, h.m[0][1] = t.b;
    h.m[1][0] = t.c, h.m[1][1] = t.d;
    h.m[2][0] = t.tx, h.m[2][1] = t.ty;
    return h;
}

Homography Homography::flatten(const Transform3D& t) {
    Homography h;
    // Points of the plane have z = 0, so the third row of t adds nothing, and the fourth column
    // becomes W. For a layer at z = 100 under a sublayer transform whose only change is m34 =
    // -0.002, m44 is 1 - 0.2 = 0.8, and dividing by it enlarges the layer 1.25 times.
    h.m[0][0] = t.m11, h.m[0][1] = t.m12, h.m[0][2] = t.m14;
    h.m[1][0] = t.m21, h.m[1][1] = t.m22, h.m[1][2] = t.m24;
    h.m[2][0] = t.m41, h.m[2][1] = t.m42, h.m[2][2] = t.m44;
    return h;
}

Homography Homography::translation(double x, double y) {
    Homography h;
    h.m[2][0] = x, h.m[2][1] = y;
    return h;
}

Homography Homography::scale(double sx, double sy) {
    Homography h;
    h.m[0][0] = sx, h.m[1][1] = sy;
    return h;
}

Homography operator*(const Homography& a, const Homography& b) {
    Homography r;
    // The order matters: scale(2, 2) * translation(10, 0) takes x = 3 to 16, while the reverse
    // product takes it to 26.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

bool Homography::isAffine() const {
    const double w = m[2][2];
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(w > 0)) return false;
    // The map is affine when W does not depend on x or y. W need not be 1, so the tolerance is
    // relative to it, and affine() divides it out.
    return std::fabs(m[0][2]) <= 1e-12 * w && std::fabs(m[1][2]) <= 1e-12 * w;
}

cg::AffineTransform Homography::affine() const {
    // Precondition: isAffine() holds, since the x and y terms of W are dropped here. The entries
    // are divided by the constant W, so m[0][0] = 1 with W = 0.8 gives 1.25. A zero W is replaced
    // by 1 only to avoid the division by zero.
    const double w = m[2][2] != 0 ? m[2][2] : 1;
    return {m[0][0] / w, m[0][1] / w, m[1][0] / w, m[1][1] / w, m[2][0] / w, m[2][1] / w};
}

bool Homography::apply(cg::Point p, cg::Point& out) const {
    const double X = p.x * m[0][0] + p.y * m[1][0] + m[2][0];
    const double Y = p.x * m[0][1] + p.y * m[1][1] + m[2][1];
    const double W = p.x * m[0][2] + p.y * m[1][2] + m[2][2];
    // Refuses points behind the viewer, those so near W = 0 that the division would blow up, and
    // NaN. On false, out is left as it was.
    if (!(W > 1e-9)) return false;
    out = {X / W, Y / W};
    return true;
}

bool Homography::inverted(Homography& out) const {
    const auto& a = m;
    // The inverse is the matrix of cofactors, transposed, over the determinant. These three
    // cofactors of the first row serve twice: for the determinant and as the first column of the
    // result. The entries of m are still read while out is being written, so out must not be this
    // same object.
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    double scale = 0;
    for (const auto& row : a)
        for (double v : row) scale = std::max(scale, std::fabs(v));
    if (scale == 0 || std::fabs(det) <= 1e-14 * scale * scale * scale) return false;
    const double k = 1 / det;
    out.m[0][0] = c00 * k;
    out.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
    out.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
    out.m[1][0] = c01 * k;
    out.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
    out.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
    out.m[2][0] = c02 * k;
    out.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
    out.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
    return true;
}

cg::Rect Homography::mapRect(const cg::Rect& r0) const {
    if (r0.isNull()) return cg::Rect::null();
    // A rectangle with negative width or height is turned into its positive form first.
    const cg::Rect r = r0.standardized();
    const cg::Point corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Straight edges stay straight under the map, so with W positive at the four corners the
    // mapped corners bound the whole shape. The first corner seeds the box. Scaling (0, 0, 100,
    // 50) by 2 and then moving it by 10 in x gives (10, 0, 200, 100).
    for (int i = 0; i < 4; ++i) {
        cg::Point q;
        // With a corner behind the viewer, the visible part can reach to infinity and the
        // remaining corners do not bound it. A null result therefore does not mean that nothing is
        // visible.
        if (!apply(corners[i], q)) return cg::Rect::null();
        if (i == 0 || q.x < x0) x0 = q.x;
        if (i == 0 || q.y < y0) y0 = q.y;
        if (i == 0 || q.x > x1) x1 = q.x;
        if (i == 0 || q.y > y1) y1 = q.y;
    }
    return cg::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Homography::operator==(const Homography& o) const {
    // Exact comparison with no tolerance. Two matrices that differ by a common factor describe the
    // same map but compare unequal, and a matrix holding NaN is not equal even to itself.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != o.m[i][j]) return false;
    return true;
}

Transform3D localToParent3D(const State& s, const State* parent) {
    // The anchor point is a fraction of the bounds size, turned here into bounds coordinates.
    // Bounds of 100 by 50 at the origin with anchor (0.5, 0.5) give (50, 25); at position (200,
    // 100) an untransformed layer then moves by (150, 75).
    const double ax = s.bounds.origin.x + s.anchorPoint.x * s.bounds.size.width;
    const double ay = s.bounds.origin.y + s.anchorPoint.y * s.bounds.size.height;
    Transform3D m;
    // Gives what the general product below would give for an identity transform. The inline
    // localToParent repeats this sum without zPosition, which has no effect once flattened with no
    // sublayer transform, so the two must be changed together.
    if (s.transform.isIdentity()) {
        m = Transform3D::makeTranslation(s.position.x - ax, s.position.y - ay, s.zPosition);
    } else {
        // Brings the anchor to the origin, applies the transform there, then moves the origin to
        // the position. Scaling and turning thus pivot on the anchor, and zPosition is added after
        // the transform, so the transform does not scale or turn it.
        m = concat(Transform3D::makeTranslation(-ax, -ay, 0),
                   concat(s.transform, Transform3D::makeTranslation(s.position.x, s.position.y, s.zPosition)));
    }
    if (parent && !parent->sublayerTransform.isIdentity()) {
        // The sublayer transform pivots on the superlayer's anchor, (200, 150) for bounds of 400
        // by 300 at the origin with a centred anchor. Moving back by the same amount keeps the
        // result in the superlayer's bounds coordinates; its own position and transform play no
        // part here.
        const double px = parent->bounds.origin.x + parent->anchorPoint.x * parent->bounds.size.width;
        const double py = parent->bounds.origin.y + parent->anchorPoint.y * parent->bounds.size.height;
        m = concat(m, concat(Transform3D::makeTranslation(-px, -py, 0),
                             concat(parent->sublayerTransform, Transform3D::makeTranslation(px, py, 0))));
    }
    return m;
}

}  // namespace ca::layer_detail
