/*
 * Implements a Core Graphics style drawing context on top of Cairo. Cairo's cr holds the path,
 * matrix, clip, line settings and operator, while state_->extra holds what Cairo has no matching
 * slot for: separate fill and stroke colours, the global alpha and the interpolation quality. Path
 * methods build up Cairo's current path, and the painting methods consume it through paint(),
 * which combines colour, alpha and blend mode. Images and gradients instead become Cairo patterns
 * painted through a clip. Methods that change pixels hold a DrawScope on the state while they
 * work.
 */
#include "cg/Context.h"

#include <cmath>

#include "ContextInternal.h"
#include "ImageInternal.h"
#include "ui/Image.h"

namespace cg {

namespace context_detail {

// Core Graphics' device is bottom-left; Cairo's is top-left.
inline cairo_matrix_t flip(double h) {
    cairo_matrix_t f;
    // Maps y to h - y: at h = 100, y = 30 becomes 70. Applying it twice gives y back, which getCTM
    // relies on.
    cairo_matrix_init(&f, 1, 0, 0, -1, 0, h);
    return f;
}

inline cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    // Both types list their members column by column, so a, b, c, d go in as xx, yx, xy, yy
    // without swapping b and c.
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

inline cairo_filter_t filterFor(InterpolationQuality q) {
    switch (q) {
        case InterpolationQuality::None:
            return CAIRO_FILTER_NEAREST;
        case InterpolationQuality::Low:
            return CAIRO_FILTER_BILINEAR;
        case InterpolationQuality::High:
            return CAIRO_FILTER_BEST;
        default:
            return CAIRO_FILTER_GOOD;
    }
}

// Adds nothing but a public constructor, through which makeSurfaceContext can build a context
// around a ready State.
class SurfaceContext : public Context {
public:
    explicit SurfaceContext(std::unique_ptr<State> s) : Context(std::move(s)) {}
};

}  // namespace context_detail

// Takes a reference of its own, so the creator may destroy its handle straight afterwards, as
// BitmapContext::create does.
Context::State::State(cairo_surface_t* s, std::size_t w, std::size_t h) : surface(s), pixelWidth(w), pixelHeight(h) {
    cairo_surface_reference(surface);
    cr = cairo_create(surface);
}

Context::State::~State() {
    // The drawing context goes before the surface it draws on.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

Context::Context(std::unique_ptr<State> state) : state_(std::move(state)) {
    // Cairo starts with a line width of 2, where Core Graphics starts with 1.
    cairo_set_line_width(state_->cr, 1);
    cairo_set_miter_limit(state_->cr, 10);
    cairo_set_fill_rule(state_->cr, CAIRO_FILL_RULE_WINDING);
}

Context::~Context() = default;

std::unique_ptr<Context> makeSurfaceContext(cairo_surface_t* surface, std::size_t w, std::size_t h, double scale,
                                            bool topLeft) {
    // For image surfaces a missing size is read from the surface itself; other surface types keep
    // the size passed in. The height matters later, because getCTM flips around it.
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE && (w == 0 || h == 0)) {
        w = static_cast<std::size_t>(cairo_image_surface_get_width(surface));
        h = static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    }
    auto state = std::make_unique<Context::State>(surface, w, h);
    // A top-left context keeps Cairo's own direction and only scales points to pixels: at scale 2,
    // point (10, 5) lands on pixel (20, 10). The other branch flips y and does not use scale.
    if (topLeft) {
        cairo_scale(state->cr, scale, scale);
    } else {
        cairo_matrix_t f = context_detail::flip(static_cast<double>(h));
        cairo_set_matrix(state->cr, &f);
    }
    return std::make_unique<context_detail::SurfaceContext>(std::move(state));
}

// Maps each blend mode to a Cairo operator; a value outside the enum falls through to plain
// source-over.
cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal:
            return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight:
            return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion:
            return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Hue:
            return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::Saturation:
            return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::Color:
            return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::Luminosity:
            return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::Clear:
            return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy:
            return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn:
            return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut:
            return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR:
            return CAIRO_OPERATOR_XOR;
        // Cairo has no counterpart for this mode, so it draws like Normal.
        case BlendMode::PlusDarker:
            return CAIRO_OPERATOR_OVER;
        case BlendMode::PlusLighter:
            return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// These operators also change the destination outside the drawn shape: with IN, everything the
// shape does not cover is erased. paint() uses the answer to confine fills with a clip.
bool isUnboundedOperator(cairo_operator_t op) {
    return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
           op == CAIRO_OPERATOR_DEST_ATOP;
}

// Returns a new pattern that the caller must destroy. A solid colour carries its alpha inside the
// pattern and reports 1; an image pattern cannot, so its opacity comes back through alpha for the
// caller to apply. A pattern colour without a usable image falls through to its plain components.
cairo_pattern_t* createColorPattern(const ui::Color& c, double* alpha) {
    if (c.isPattern() && c.patternImage() && c.patternImage()->CGImage()) {
        const auto& img = *c.patternImage();
        cairo_pattern_t* p = cairo_pattern_create_for_surface(imageSurface(*img.CGImage()));
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        // One tile per image point size, upright in top-left user space.
        cairo_matrix_t m;
        // Pattern matrices go from user space to pattern space, so a scale of 2 makes a tile 40
        // pixels wide cover 20 units.
        cairo_matrix_init_scale(&m, img.scale(), img.scale());
        cairo_pattern_set_matrix(p, &m);
        *alpha = c.alpha();
        return p;
    }
    *alpha = 1;
    return cairo_pattern_create_rgba(c.red(), c.green(), c.blue(), c.alpha());
}

std::size_t Context::pixelWidth() const { return state_->pixelWidth; }
std::size_t Context::pixelHeight() const { return state_->pixelHeight; }

// Two stacks move together, Cairo's for its own settings and saved for extra. Pushing one without
// the other would bring back mismatched state at the next restore.
void Context::saveGState() {
    cairo_save(state_->cr);
    state_->saved.push_back(state_->extra);
}

void Context::restoreGState() {
    // The guard also protects Cairo: a cairo_restore without its save puts cr into a lasting error
    // state, after which it draws nothing.
    if (state_->saved.empty()) return;  // unbalanced restore: ignored, as Core Graphics does
    cairo_restore(state_->cr);
    state_->extra = state_->saved.back();
    state_->saved.pop_back();
}

void Context::translateCTM(double tx, double ty) { cairo_translate(state_->cr, tx, ty); }
void Context::scaleCTM(double sx, double sy) {
    if (sx == 0 || sy == 0) return;  // Cairo cannot hold a singular matrix
    cairo_scale(state_->cr, sx, sy);
}
void Context::rotateCTM(double angle) { cairo_rotate(state_->cr, angle); }
void Context::concatCTM(const AffineTransform& t) {
    // A zero determinant means the matrix cannot be inverted, for instance a = 1, b = 2, c = 2, d
    // = 4. Passing it on would put cr into an error state, so the call is ignored.
    if (t.a * t.d - t.b * t.c == 0) return;
    cairo_matrix_t m = context_detail::toCairo(t);
    cairo_transform(state_->cr, &m);
}

// Cairo's matrix ends in top-left device space; flipping afterwards expresses it in bottom-left
// space. A fresh bottom-left context has just the flip as its matrix, and the two cancel to the
// identity. A top-left context at scale 2 and 100 pixels high reports (2, 0, 0, -2, 0, 100).
AffineTransform Context::getCTM() const {
    cairo_matrix_t m, f = context_detail::flip(static_cast<double>(state_->pixelHeight)), r;
    cairo_get_matrix(state_->cr, &m);
    cairo_matrix_multiply(&r, &m, &f);
    return {r.xx, r.yx, r.xy, r.yy, r.x0, r.y0};
}

// Cairo has one current source for both filling and stroking, so the two colours wait in extra
// until paint() picks one.
void Context::setFillColor(const ui::Color& c) { state_->extra.fill = c; }
void Context::setStrokeColor(const ui::Color& c) { state_->extra.stroke = c; }
const ui::Color& Context::fillColor() const { return state_->extra.fill; }
const ui::Color& Context::strokeColor() const { return state_->extra.stroke; }

// A negative width is treated as 0.
void Context::setLineWidth(double w) { cairo_set_line_width(state_->cr, std::max(0.0, w)); }
void Context::setLineCap(LineCap cap) {
    cairo_set_line_cap(state_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                   : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
}
void Context::setLineJoin(LineJoin join) {
    cairo_set_line_join(state_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                    : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
}
void Context::setMiterLimit(double limit) { cairo_set_miter_limit(state_->cr, limit); }
void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    bool any = false;
    for (double l : lengths) any = any || l > 0;
    // Cairo treats a dash array of only zeros as an error, so a list with no positive length, or
    // an empty one, turns dashing off and gives a solid line.
    if (!any) {
        cairo_set_dash(state_->cr, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(state_->cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}
// Kept outside Cairo, which has no global alpha; each painting method multiplies it in.
void Context::setAlpha(double alpha) { state_->extra.alpha = std::clamp(alpha, 0.0, 1.0); }
double Context::alpha() const { return state_->extra.alpha; }
void Context::setBlendMode(BlendMode mode) {
    // Recorded in both places; saveGState and restoreGState cover both, so they stay equal.
    state_->extra.blend = mode;
    cairo_set_operator(state_->cr, cairoOperator(mode));
}
void Context::setShouldAntialias(bool on) {
    cairo_set_antialias(state_->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
// Takes effect when the next pattern is made, since Cairo keeps the filter on the pattern and not
// on the context.
void Context::setInterpolationQuality(InterpolationQuality q) { state_->extra.interpolation = q; }

void Context::beginPath() { cairo_new_path(state_->cr); }
void Context::moveToPoint(double x, double y) { cairo_move_to(state_->cr, x, y); }
void Context::addLineToPoint(double x, double y) {
    // Without a current point the call is ignored. Cairo alone would treat the line as a move and
    // start a subpath there.
    if (!cairo_has_current_point(state_->cr)) return;
    cairo_line_to(state_->cr, x, y);
}
void Context::addCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!cairo_has_current_point(state_->cr)) return;
    cairo_curve_to(state_->cr, c1x, c1y, c2x, c2y, x, y);
}
void Context::addQuadCurveToPoint(double cx, double cy, double x, double y) {
    if (!cairo_has_current_point(state_->cr)) return;
    double x0, y0;
    cairo_get_current_point(state_->cr, &x0, &y0);
    // Cairo has only cubic curves. Each cubic control point lies two thirds of the way from an end
    // point to the quadratic one: from (0, 0) through (30, 60) to (60, 0) they are (20, 40) and
    // (40, 40).
    cairo_curve_to(state_->cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

namespace context_detail {
// Feeds path elements to Cairo; the first move becomes a line when Cairo has a current point.
void emit(cairo_t* cr, const Path& p, bool joinFirstMove) {
    // Only the very first element can be joined to the existing path; later moves start new
    // subpaths as usual. Arcs ask for joining, while addPath and addEllipseInRect do not.
    bool first = true;
    for (const auto& e : p.elements()) {
        switch (e.type) {
            case PathElementType::MoveToPoint:
                if (first && joinFirstMove && cairo_has_current_point(cr))
                    cairo_line_to(cr, e.points[0].x, e.points[0].y);
                else
                    cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case PathElementType::AddLineToPoint:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case PathElementType::AddQuadCurveToPoint: {
                double x0, y0;
                // The quadratic's start point is not stored in the element, so it is taken from
                // Cairo after the preceding elements have been emitted.
                cairo_get_current_point(cr, &x0, &y0);
                const Point c = e.points[0], q = e.points[1];
                cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), q.x + 2.0 / 3 * (c.x - q.x),
                               q.y + 2.0 / 3 * (c.y - q.y), q.x, q.y);
                break;
            }
            case PathElementType::AddCurveToPoint:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case PathElementType::CloseSubpath:
                cairo_close_path(cr);
                break;
        }
        first = false;
    }
}
}  // namespace context_detail

// Built as a Path first so that angles and direction mean the same here as in Path. With a current
// point, a straight line leads to the start of the arc.
void Context::addArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) {
    Path p;
    p.addArc({x, y}, radius, startAngle, endAngle, clockwise);
    context_detail::emit(state_->cr, p, true);
}

void Context::addArcToPoint(double x1, double y1, double x2, double y2, double radius) {
    if (!cairo_has_current_point(state_->cr)) return;
    double x0, y0;
    cairo_get_current_point(state_->cr, &x0, &y0);
    Path p;
    // The arc depends on the direction from the current point to the first corner, so the
    // temporary path must begin there. On emitting, this move becomes a zero-length line and the
    // subpath goes on unbroken.
    p.moveTo(x0, y0);
    p.addArcToPoint({x1, y1}, {x2, y2}, radius);
    context_detail::emit(state_->cr, p, true);
}

void Context::addRect(const Rect& r) {
    // Standardized so that rectangles with negative sizes run in the same direction as the others;
    // the winding rule in fillRects and clipToRects depends on that.
    Rect s = r.standardized();
    cairo_rectangle(state_->cr, s.origin.x, s.origin.y, s.size.width, s.size.height);
}
void Context::addEllipseInRect(const Rect& r) { context_detail::emit(state_->cr, Path::withEllipseInRect(r), false); }
void Context::addLines(const std::vector<Point>& pts) {
    // The first point starts a new subpath and the rest extend it; an empty list adds nothing.
    for (size_t i = 0; i < pts.size(); ++i)
        i == 0 ? cairo_move_to(state_->cr, pts[i].x, pts[i].y) : cairo_line_to(state_->cr, pts[i].x, pts[i].y);
}
void Context::addPath(const Path& path) { context_detail::emit(state_->cr, path, false); }
void Context::closePath() { cairo_close_path(state_->cr); }
// Judged by the current point, which Cairo lacks when no path has been started or the last one was
// consumed.
bool Context::isPathEmpty() const { return !cairo_has_current_point(state_->cr); }
Point Context::getPathCurrentPoint() const {
    double x = 0, y = 0;
    if (cairo_has_current_point(state_->cr)) cairo_get_current_point(state_->cr, &x, &y);
    return {x, y};
}
Rect Context::getPathBoundingBox() const {
    // The null rectangle tells an absent path from one that merely has no area.
    if (isPathEmpty()) return Rect::null();
    return copyPath().boundingBox();
}

// Reads the path back in user space under the present matrix, so changing the matrix after
// building the path changes the numbers returned. The path itself stays in the context.
Path Context::copyPath() const {
    Path out;
    cairo_path_t* p = cairo_copy_path(state_->cr);
    // Each entry is a header followed by its points, and length counts both: a curve takes 4
    // slots, a close only 1. Stepping by length moves from header to header.
    for (int i = 0; i < p->num_data; i += p->data[i].header.length) {
        const cairo_path_data_t* d = &p->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                out.moveTo(d[1].point.x, d[1].point.y);
                break;
            case CAIRO_PATH_LINE_TO:
                out.lineTo(d[1].point.x, d[1].point.y);
                break;
            case CAIRO_PATH_CURVE_TO:
                out.addCurve({d[1].point.x, d[1].point.y}, {d[2].point.x, d[2].point.y}, {d[3].point.x, d[3].point.y});
                break;
            case CAIRO_PATH_CLOSE_PATH:
                out.closeSubpath();
                break;
        }
    }
    cairo_path_destroy(p);
    return out;
}

namespace context_detail {

// Fills (or strokes) the current path with a colour under the context's
// alpha and blend mode. preserve keeps the path.
void paint(Context::State& s, const ui::Color& color, bool stroke, bool evenOdd, bool preserve) {
    cairo_t* cr = s.cr;
    double extraAlpha = 1;
    cairo_pattern_t* src = createColorPattern(color, &extraAlpha);
    double alpha = s.extra.alpha;
    if (!color.isPattern()) {
        // Fold the context's alpha into the solid colour.
        cairo_pattern_destroy(src);
        // Colour alpha 0.5 under context alpha 0.5 gives a solid source at 0.25. With alpha then
        // set to 1, ordinary solid colours take the direct route below.
        src = cairo_pattern_create_rgba(color.red(), color.green(), color.blue(), color.alpha() * alpha);
        alpha = 1;
    } else {
        // An image pattern has no alpha of its own, so its opacity and the context's are
        // multiplied and applied when painting.
        alpha *= extraAlpha;
    }
    cairo_pattern_set_filter(src, filterFor(s.extra.interpolation));
    // Set before branching because cairo_clip uses the fill rule as well as cairo_fill.
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_operator_t op = cairo_get_operator(cr);
    bool unbounded = isUnboundedOperator(op);
    // Needed when a pattern must be faded, or when the operator would reach outside a filled
    // shape. Other cases can use Cairo's fill or stroke directly.
    if (alpha < 1 || (unbounded && !stroke)) {
        // Through a clip (fills) or a group (strokes) so that alpha and the
        // operator act only where the shape is.
        cairo_save(cr);
        if (!stroke) {
            // cairo_clip consumes the path, and cairo_restore does not bring it back, as the path
            // is not part of the saved state. A caller that still needs to stroke gets it from
            // this copy.
            cairo_path_t* keep = preserve ? cairo_copy_path(cr) : nullptr;
            cairo_clip(cr);
            cairo_set_source(cr, src);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            if (keep) {
                // Appended only after the restore, when the temporary clip is gone and the matrix
                // matches the one the copy was taken under.
                cairo_append_path(cr, keep);
                cairo_path_destroy(keep);
            }
        } else {
            // The stroke is drawn into a temporary layer with plain source-over, then the layer is
            // painted once at the wanted alpha. Popping the group also brings back the blend
            // operator that was set before it.
            cairo_push_group(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_source(cr, src);
            cairo_stroke_preserve(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            // Drops the path that stroke_preserve kept, so both routes leave the same state
            // behind.
            if (!preserve) cairo_new_path(cr);
        }
    } else {
        cairo_set_source(cr, src);
        if (stroke)
            preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
        else
            preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    }
    // Cairo holds its own reference to the source it was given, so releasing this one is fine even
    // while it is still set.
    cairo_pattern_destroy(src);
}

}  // namespace context_detail

// Uses the non-zero winding rule and, like the other path painting calls, leaves the current path
// empty.
void Context::fillPath() {
    DrawScope d(*state_);
    context_detail::paint(*state_, state_->extra.fill, false, false, false);
}
void Context::eoFillPath() {
    DrawScope d(*state_);
    context_detail::paint(*state_, state_->extra.fill, false, true, false);
}
void Context::strokePath() {
    DrawScope d(*state_);
    context_detail::paint(*state_, state_->extra.stroke, true, false, false);
}
void Context::drawPath(PathDrawingMode mode) {
    DrawScope d(*state_);
    bool eo = mode == PathDrawingMode::EOFill || mode == PathDrawingMode::EOFillStroke;
    switch (mode) {
        case PathDrawingMode::Fill:
        case PathDrawingMode::EOFill:
            context_detail::paint(*state_, state_->extra.fill, false, eo, false);
            break;
        case PathDrawingMode::Stroke:
            context_detail::paint(*state_, state_->extra.stroke, true, false, false);
            break;
        case PathDrawingMode::FillStroke:
        case PathDrawingMode::EOFillStroke:
            // The fill keeps the path for the stroke that follows. Filling first leaves the inner
            // half of the line visible on top of the fill.
            context_detail::paint(*state_, state_->extra.fill, false, eo, true);
            context_detail::paint(*state_, state_->extra.stroke, true, false, false);
            break;
    }
}

void Context::clip() {
    // Set explicitly because paint() leaves its own rule in cr: after eoFillPath, a clip would
    // otherwise be even-odd. The new clip is intersected with the old one and consumes the path;
    // only a restore widens it again.
    cairo_set_fill_rule(state_->cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(state_->cr);
}
void Context::eoClip() {
    cairo_set_fill_rule(state_->cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(state_->cr);
}

void Context::fillRect(const Rect& r) {
    // Starts afresh, so a path the caller was building is discarded; the other rectangle and
    // ellipse shortcuts do the same.
    cairo_new_path(state_->cr);
    addRect(r);
    fillPath();
}
void Context::fillRects(const std::vector<Rect>& rects) {
    cairo_new_path(state_->cr);
    // The rectangles form one path filled once, so under a half-transparent colour their overlaps
    // are not painted twice. Because they share one direction, the winding rule fills the overlaps
    // too.
    for (const auto& r : rects) addRect(r);
    fillPath();
}
void Context::strokeRect(const Rect& r) {
    cairo_new_path(state_->cr);
    addRect(r);
    strokePath();
}
void Context::strokeRectWithWidth(const Rect& r, double width) {
    // Cairo's own save is enough here: the line width lives in cr, and nothing in extra changes.
    cairo_save(state_->cr);
    setLineWidth(width);
    strokeRect(r);
    cairo_restore(state_->cr);
}
void Context::clearRect(const Rect& r) {
    DrawScope d(*state_);
    cairo_t* cr = state_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    addRect(r);
    // Makes the area transparent regardless of fill colour, alpha and blend mode, though still
    // within the clip. The restore brings the previous operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}
void Context::fillEllipseInRect(const Rect& r) {
    cairo_new_path(state_->cr);
    addEllipseInRect(r);
    fillPath();
}
void Context::strokeEllipseInRect(const Rect& r) {
    cairo_new_path(state_->cr);
    addEllipseInRect(r);
    strokePath();
}
void Context::strokeLineSegments(const std::vector<Point>& pts) {
    cairo_new_path(state_->cr);
    // Points are taken in pairs, each a separate line: five points give two segments and the last
    // is ignored. The i + 1 form also copes with an empty list, where size() - 1 would wrap
    // around.
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        cairo_move_to(state_->cr, pts[i].x, pts[i].y);
        cairo_line_to(state_->cr, pts[i + 1].x, pts[i + 1].y);
    }
    strokePath();
}

void Context::clipToRect(const Rect& r) {
    cairo_new_path(state_->cr);
    addRect(r);
    clip();
}
void Context::clipToRects(const std::vector<Rect>& rects) {
    cairo_new_path(state_->cr);
    // Clips to the union of the rectangles. An empty list leaves an empty path, and clipping to
    // that shuts out all later drawing.
    for (const auto& r : rects) addRect(r);
    clip();
}
Rect Context::getClipBoundingBox() const {
    double x0, y0, x1, y1;
    // The extents are in user space, so they follow the current matrix. An empty clip gives a box
    // without area, reported as the null rectangle.
    cairo_clip_extents(state_->cr, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return Rect::null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace context_detail {
// Paints pattern within the rectangle under the context's alpha and blend mode.
void paintPatternInRect(Context::State& s, cairo_pattern_t* pattern, const Rect& r, double extraAlpha) {
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_new_path(cr);
    Rect q = r.standardized();
    cairo_rectangle(cr, q.origin.x, q.origin.y, q.size.width, q.size.height);
    // Painting through a clip lets alpha apply in one step and keeps operators such as IN from
    // touching anything outside the rectangle. The surrounding save and restore removes the clip
    // and the source again.
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, s.extra.alpha * extraAlpha);
    cairo_restore(cr);
}
}  // namespace context_detail

void Context::drawImage(const Rect& rect, const Image& image) {
    Rect r = rect.standardized();
    // Besides having nothing to draw, an empty rectangle would divide by zero in the matrix below.
    if (r.isEmpty()) return;
    DrawScope d(*state_);
    double w = static_cast<double>(image.width()), h = static_cast<double>(image.height());
    cairo_pattern_t* p = cairo_pattern_create_for_surface(imageSurface(image));
    // When scaling, the filter samples slightly beyond the image; repeating the edge pixels there
    // prevents borders that fade to transparent.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, context_detail::filterFor(state_->extra.interpolation));
    // User space to pixels: the image's top row at max y.
    cairo_matrix_t m;
    // For a 200 by 100 image in the rectangle (10, 20, 100, 50), x maps to 2x - 20 and y to 140 -
    // 2y. So the top edge y = 70 reads row 0, and the bottom edge y = 20 reaches row 100.
    cairo_matrix_init(&m, w / r.size.width, 0, 0, -h / r.size.height, -r.origin.x * w / r.size.width,
                      r.maxY() * h / r.size.height);
    cairo_pattern_set_matrix(p, &m);
    context_detail::paintPatternInRect(*state_, p, r, 1);
    cairo_pattern_destroy(p);
}

void Context::drawTiledImage(const Rect& rect, const Image& image) {
    Rect r = rect.standardized();
    if (r.isEmpty()) return;
    DrawScope d(*state_);
    double w = static_cast<double>(image.width()), h = static_cast<double>(image.height());
    cairo_pattern_t* p = cairo_pattern_create_for_surface(imageSurface(image));
    // The rectangle gives the size and position of one tile, not the area painted: copies repeat
    // from it in both directions.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, context_detail::filterFor(state_->extra.interpolation));
    cairo_matrix_t m;
    cairo_matrix_init(&m, w / r.size.width, 0, 0, -h / r.size.height, -r.origin.x * w / r.size.width,
                      r.maxY() * h / r.size.height);
    cairo_pattern_set_matrix(p, &m);
    cairo_t* cr = state_->cr;
    cairo_save(cr);
    cairo_set_source(cr, p);
    // Covers the whole current clip, so callers limit the tiling by clipping beforehand.
    cairo_paint_with_alpha(cr, state_->extra.alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

namespace context_detail {
void addStops(cairo_pattern_t* p, const Gradient& g) {
    size_t n = g.colors.size();
    for (size_t i = 0; i < n; ++i) {
        // Missing locations are spread evenly over the range: three colours without any land at 0,
        // 0.5 and 1. A single colour sits at 0, which also avoids dividing by n - 1 = 0.
        double loc = i < g.locations.size() ? g.locations[i] : (n > 1 ? double(i) / double(n - 1) : 0);
        const auto& c = g.colors[i];
        cairo_pattern_add_color_stop_rgba(p, loc, c.red(), c.green(), c.blue(), c.alpha());
    }
}
}  // namespace context_detail

// Paints across the whole current clip and does not use the current path as a shape; callers clip
// first to shape the result.
void Context::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    if (g.colors.empty()) return;
    DrawScope d(*state_);
    cairo_t* cr = state_->cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    context_detail::addStops(p, g);
    bool before = options & GradientDrawsBeforeStartLocation, after = options & GradientDrawsAfterEndLocation;
    // Cairo can extend a gradient on both sides or on neither. Without extension, the area beyond
    // the end points is transparent.
    cairo_pattern_set_extend(p, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    if (before != after) {
        // Only one side extends: clip away the other half-plane.
        double dx = end.x - start.x, dy = end.y - start.y;
        // The clip begins at the end that must not extend and covers the side towards the other
        // one. For a gradient from (0, 0) to (10, 0) drawn only before its start, the edge is at x
        // = 10 and the kept side runs towards negative x.
        Point edge = before ? end : start;
        // A rectangle a million units deep stands in for the half-plane, since Cairo clips only to
        // finite paths.
        double big = 1e6;
        double nx = -dy, ny = dx, len = std::hypot(dx, dy);
        // Coinciding end points have no direction to normalise, so the clip is skipped instead of
        // dividing by zero.
        if (len > 0) {
            nx /= len, ny /= len;
            double ux = dx / len * big, uy = dy / len * big;
            double sgn = before ? -1 : 1;
            cairo_new_path(cr);
            // The first two points lie on the line through the edge, at right angles to the
            // gradient; the next two are moved along the gradient, with sgn choosing the side.
            cairo_move_to(cr, edge.x + nx * big, edge.y + ny * big);
            cairo_line_to(cr, edge.x - nx * big, edge.y - ny * big);
            cairo_line_to(cr, edge.x - nx * big + sgn * ux, edge.y - ny * big + sgn * uy);
            cairo_line_to(cr, edge.x + nx * big + sgn * ux, edge.y + ny * big + sgn * uy);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
    }
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, state_->extra.alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// Colours run from the circle around c0 to the one around c1. As with the linear form, the paint
// reaches the whole clip, and the context's alpha applies on top of the alpha in the stops.
void Context::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, unsigned options) {
    if (g.colors.empty()) return;
    DrawScope d(*state_);
    cairo_t* cr = state_->cr;
    cairo_pattern_t* p = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    context_detail::addStops(p, g);
    cairo_pattern_set_extend(p, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, state_->extra.alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// Returns a snapshot: the pixels are copied, so later drawing does not show in the image.
ImageRef Context::createImage() const {
    if (state_->willDraw) state_->willDraw();  // a bitmap brings in what was written through data()
    cairo_surface_flush(state_->surface);
    // Only image surfaces have pixel memory for copySurface to read; other kinds give null.
    if (cairo_surface_get_type(state_->surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    return ImageFactory::adopt(copySurface(state_->surface));
}

}  // namespace cg
