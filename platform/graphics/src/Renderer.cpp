/*
 * Draws a tree of layers into a Cairo image and repaints just the areas that changed.
 * Renderer::render runs fixed steps: displayTree lets layers fill their backing stores, update
 * works out where they lie on the device and collects damage, mergeDamage reduces that to a few
 * rectangles, and draw paints through them. Each step reads what the one before left in the
 * RenderData of a layer, which also holds cached bitmaps. Opaque fills and pixel-aligned pictures
 * can be written straight into the frame's memory, past Cairo. The same painting code serves
 * offscreen bitmaps and renderInContext, with a Pass that has no renderer.
 */
#include "ca/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZEL_RENDERER_AVX2 1
#endif

#include "ContextInternal.h"
#include "ImageInternal.h"
#include "LayerInternal.h"
#include "ca/ShapeLayer.h"
#include "ns/Clock.h"
#include "ui/GraphicsContext.h"

namespace ca {

namespace renderer_detail {

// An owned Cairo surface.
class Surface {
public:
    Surface() = default;
    // Takes over the caller's reference; the destructor or the next reset gives it back.
    explicit Surface(cairo_surface_t* s) : s_(s) {}
    Surface(Surface&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    Surface& operator=(Surface&& o) noexcept {
        if (this != &o) reset(std::exchange(o.s_, nullptr));
        return *this;
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { reset(); }
    // Drops the held reference before taking s. To put the same surface in again, the caller must
    // hold a second reference, as drawBackingStore does.
    void reset(cairo_surface_t* s = nullptr) {
        if (s_) cairo_surface_destroy(s_);
        s_ = s;
    }
    // The surface is lent; the caller must not destroy it.
    cairo_surface_t* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }
    int width() const { return s_ ? cairo_image_surface_get_width(s_) : 0; }
    int height() const { return s_ ? cairo_image_surface_get_height(s_) : 0; }

private:
    cairo_surface_t* s_ = nullptr;
};

// A rendering of a layer in its own coordinates: rect (points) at scale.
struct Offscreen {
    // Empty when the layer had nothing to draw; composite then paints nothing.
    Surface surface;
    // Widened to whole bitmap pixels by renderOffscreen, so it can be slightly larger than the
    // layer's box.
    cg::Rect rect = cg::Rect::null();
    double scale = 1;
};

// Everything that decides the pixels of a cached shape bitmap. drawShape redraws when one member
// differs, so a new property that changes the picture has to be added here. x, y, w and h are in
// pixels at scale.
struct ShapeKey {
    std::uint64_t version = 0;
    std::optional<ui::Color> fill, stroke;
    double lineWidth = 0, miterLimit = 0, strokeStart = 0, strokeEnd = 0, dashPhase = 0, scale = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ShapeKey&) const = default;
};

// Everything that decides the pixels of a cached shadow mask. Colour, opacity and offset are
// absent because drawShadow applies them while painting, so changing those keeps the mask. Members
// that do not belong to the shadow's source (path, rounded bounds or content) stay at their
// defaults.
struct ShadowKey {
    std::uint64_t generation = 0;  // content-shaped shadows
    std::optional<cg::Path> path;
    cg::Rect rect;  // the rounded bounds of an opaque layer
    double radius = 0;
    double sigma = 0, scale = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ShadowKey&) const = default;
};

// Largest side of an offscreen bitmap.
constexpr int kMaxSide = 8192;

// Scans of a row of ARGB words for ink (any word not zero).
struct InkScan {
    bool (*empty)(const std::uint32_t* p, int n);
    int (*first)(const std::uint32_t* p, int n);           // first ink in [0, n), else n
    int (*last)(const std::uint32_t* p, int from, int n);  // one past the last ink in [from, n), else from
};

bool emptyRow(const std::uint32_t* p, int n) {
    // Words are gathered without an early exit, which suits vectorizing and the mostly clear rows
    // this is asked about.
    std::uint32_t any = 0;
    for (int x = 0; x < n; ++x) any |= p[x];
    return any == 0;
}
int firstInk(const std::uint32_t* p, int n) {
    int x = 0;
    while (x < n && p[x] == 0) ++x;
    return x;
}
int lastInk(const std::uint32_t* p, int from, int n) {
    while (n > from && p[n - 1] == 0) --n;
    return n;
}

#ifdef ZEL_RENDERER_AVX2
bool haveAVX2() {
    // The processor is asked once and the answer kept. The functions marked for AVX2 below may run
    // only where this is true, since the rest of the program is not built for it.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Loads without alignment, as a scan can start at any column.
__attribute__((target("avx2"))) inline __m256i load8(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
// Bits of the eight words of v that are not zero.
__attribute__((target("avx2"))) inline unsigned inked8(__m256i v) {
    // The comparison sets the words that are zero, so its eight sign bits are inverted. With ink
    // in words 2 and 5 the result is 0x24.
    return ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, _mm256_setzero_si256())))) & 0xFF;
}
__attribute__((target("avx2"))) bool emptyRowAVX2(const std::uint32_t* p, int n) {
    __m256i any = _mm256_setzero_si256();
    int x = 0;
    // Four registers a round, then one, then single words; nothing beyond p + n is read.
    for (; x + 32 <= n; x += 32)
        any = _mm256_or_si256(any, _mm256_or_si256(_mm256_or_si256(load8(p + x), load8(p + x + 8)),
                                                   _mm256_or_si256(load8(p + x + 16), load8(p + x + 24))));
    for (; x + 8 <= n; x += 8) any = _mm256_or_si256(any, load8(p + x));
    return _mm256_testz_si256(any, any) && emptyRow(p + x, n - x);
}
__attribute__((target("avx2"))) int firstInkAVX2(const std::uint32_t* p, int n) {
    int x = 0;
    // The lowest set bit is the first inked word of the group; a remainder of fewer than eight
    // words goes to the plain scan.
    for (; x + 8 <= n; x += 8)
        if (const unsigned m = inked8(load8(p + x))) return x + __builtin_ctz(m);
    return x + firstInk(p + x, n - x);
}
__attribute__((target("avx2"))) int lastInkAVX2(const std::uint32_t* p, int from, int n) {
    // Steps back from the end in groups of eight. The highest set bit plus one is 32 minus the
    // leading zeros: mask 0x24 has 26 of them, giving 6, one past word 5.
    for (; n - 8 >= from; n -= 8)
        if (const unsigned m = inked8(load8(p + n - 8))) return n - 8 + 32 - __builtin_clz(m);
    return lastInk(p, from, n);
}
#endif

// The smallest box of pixels holding every pixel that is not all zero (null
// when there is none). A label's text rarely fills its layer: what lies
// outside this box need not be cleared, composited or redrawn below.
cg::Rect inkBox(cairo_surface_t* s) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (!data || w <= 0 || h <= 0) return cg::Rect::null();
#ifdef ZEL_RENDERER_AVX2
    // The set of scans is chosen on the first call and kept for the program's life.
    static const InkScan scan =
        haveAVX2() ? InkScan{emptyRowAVX2, firstInkAVX2, lastInkAVX2} : InkScan{emptyRow, firstInk, lastInk};
#else
    static const InkScan scan{emptyRow, firstInk, lastInk};
#endif
    auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride); };
    int y0 = 0, y1 = h;
    while (y0 < h && scan.empty(row(y0), w)) ++y0;
    // From here row y0 is known to hold ink, so the loop from the bottom can stop at y0 + 1 and
    // the box has at least one row.
    if (y0 == h) return cg::Rect::null();
    while (y1 > y0 + 1 && scan.empty(row(y1 - 1), w)) --y1;
    int x0 = w, x1 = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* p = row(y);
        // The columns are scanned only outside what is already known to be inside the box. Once a
        // row has set x0 = 20 and x1 = 31 in a width of 100, later rows look at 0 to 19 and 31 to
        // 99, and the work shrinks as the box grows.
        x0 = std::min(x0, scan.first(p, x0));
        x1 = std::max(x1, scan.last(p, x1, w));
    }
    return cg::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Premultiplied src over dst as pixman rounds it, channel by channel:
// min(255, s + (t + t / 256) / 256) with t = d * (255 - alpha(s)) + 128.
inline std::uint32_t overPixel(std::uint32_t s, std::uint32_t d) {
    // Example for one channel: s 64 with alpha 128 over d 200. ia is 127, t is 25400 + 128 =
    // 25528, (t * 257) >> 16 is 100, and the result is 164.
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = ((d >> shift) & 0xFF) * ia + 0x80;
        // The limit of 255 matters when a source channel is larger than its alpha, which would
        // otherwise carry into the next channel.
        out |= std::min<std::uint32_t>(255, ((s >> shift) & 0xFF) + ((t * 257) >> 16)) << shift;
    }
    return out;
}

#ifdef ZEL_RENDERER_AVX2
// overPixel for eight pixels at once.
__attribute__((target("avx2"))) inline __m256i overEightAVX2(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), c80 = _mm256_set1_epi16(0x80), c101 = _mm256_set1_epi16(0x101),
                  cff = _mm256_set1_epi16(0xFF);
    // Bytes are widened to 16 bits. Unpacking works within each 128-bit half, and the pack at the
    // end does too, so the pixels come back in their own places.
    const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    // Each pixel's alpha is spread over its four channels; the exclusive or with 0xFF turns it
    // into 255 - alpha.
    const __m256i alo = _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF), cff);
    const __m256i ahi = _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF), cff);
    // d * (255 - alpha) + 128 is at most 65153 and so fits 16 bits. The high half of its product
    // with 0x101 equals (t * 257) >> 16 of overPixel.
    const __m256i rlo =
        _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), alo), c80), c101);
    const __m256i rhi =
        _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ahi), c80), c101);
    // The saturating byte add is the min(255, ...) of the single-pixel form.
    return _mm256_adds_epu8(s, _mm256_packus_epi16(rlo, rhi));
}

// The same, eight pixels at a time; clear groups are skipped, opaque ones
// copied. onColor: every dst pixel is taken to be color, and is not read
// (clear groups then become the colour).
template <bool onColor>
__attribute__((target("avx2"))) void overRowAVX2(std::uint32_t* dst, const std::uint32_t* src, int n,
                                                 std::uint32_t color = 0) {
    const __m256i ones = _mm256_set1_epi32(-1), rgb = _mm256_set1_epi32(0x00FFFFFF),
                  solid = _mm256_set1_epi32(int(color));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        __m256i* out = reinterpret_cast<__m256i*>(dst + x);
        // A clear source leaves dst as it is. With onColor the colour still has to be written,
        // because dst has not received it yet.
        if (_mm256_testz_si256(s, s)) {
            if (onColor) _mm256_storeu_si256(out, solid);
            continue;
        }
        // Filling in the colour bits leaves just the alphas to test: the word is all ones when
        // alpha is 255. An opaque source replaces whatever lies below, so dst need not be read.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(s, rgb), ones)) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = onColor ? solid : _mm256_loadu_si256(out);
        _mm256_storeu_si256(out, overEightAVX2(s, d));
    }
    // The row ended on a group of eight, so there is no tail to handle.
    if (x == n) return;
    // The last one to seven pixels at once, through copies (nothing past the row is touched).
    alignas(32) std::uint32_t tailSrc[8] = {}, tailDst[8] = {};
    const int left = n - x;
    std::memcpy(tailSrc, src + x, std::size_t(left) * 4);
    const __m256i s = _mm256_load_si256(reinterpret_cast<const __m256i*>(tailSrc));
    // Mirrors the skip in the loop: with onColor a clear tail must still be stored as the colour.
    if (!onColor && _mm256_testz_si256(s, s)) return;
    if (onColor)
        std::fill_n(tailDst, left, color);
    else
        std::memcpy(tailDst, dst + x, std::size_t(left) * 4);
    const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(tailDst));
    _mm256_store_si256(reinterpret_cast<__m256i*>(tailDst), overEightAVX2(s, d));
    std::memcpy(dst + x, tailDst, std::size_t(left) * 4);
}

#endif

// Whether overRow can run here (else Cairo composites).
bool fastOver() {
#ifdef ZEL_RENDERER_AVX2
    // oweFill and overIntoFrame ask this before they use the direct path.
    return haveAVX2();
#else
    return false;
#endif
}

// src over a row of n dst pixels, premultiplied ARGB words (over color
// when it is given: dst is not read then).
inline void overRow(std::uint32_t* dst, const std::uint32_t* src, int n, std::optional<std::uint32_t> color) {
#ifdef ZEL_RENDERER_AVX2
    // The processor is not checked here; callers must have had true from fastOver.
    if (color)
        overRowAVX2<true>(dst, src, n, *color);
    else
        overRowAVX2<false>(dst, src, n);
#else
    for (int x = 0; x < n; ++x)
        if (color)
            dst[x] = overPixel(src[x], *color);
        else if (src[x])
            dst[x] = overPixel(src[x], dst[x]);
#endif
}

}  // namespace renderer_detail

namespace layer_detail {

// What the renderer keeps with a layer between frames. ensure creates it on first use. A renderer
// id of 0 means that no renderer has drawn the layer, or that it was taken out since.
struct RenderData {
    // Where the layer was in the last frame of the renderer that drew it.
    std::uint64_t renderer = 0;
    // The layer's change counters as they stood at the last update; a difference tells that
    // something changed.
    std::uint64_t generation = 0, subtreeGeneration = 0, maskGeneration = 0;
    // From the layer's coordinates to the frame's pixels, as of the last update.
    Homography toDevice;
    // Boxes in device pixels, cut to the frame. subtreeBox is what must be repainted if the layer
    // moves or goes away.
    cg::Rect ownBox = cg::Rect::null(), subtreeBox = cg::Rect::null();
    bool visible = false, animating = false, subtreeAnimating = false;
    // The frame for which presentation was worked out. Compared with the Pass's frame, it shows
    // whether the cached state may be used.
    std::uint64_t presentationFrame = 0;
    bool hasPresentation = false;
    State presentation;

    // Caches.
    renderer_detail::Surface backing;
    // Pixels per point of the backing store; it is lower than contentsScale when the size limit
    // applied.
    double backingScale = 1;
    cg::Rect backingInk = cg::Rect::null();  // pixels of the backing store that are not clear
    renderer_detail::Surface shape;
    renderer_detail::ShapeKey shapeKey;
    renderer_detail::Surface shadow;
    renderer_detail::ShadowKey shadowKey;
    renderer_detail::Offscreen raster;
    // The subtree's change counter when raster was drawn.
    std::uint64_t rasterGeneration = 0;
    std::optional<ui::Color> fillColor;  // the background colour fillPixel is of
    std::uint32_t fillPixel = 0;
};

// Defined after RenderData so that the delete sees the full type and releases its surfaces.
void RenderDataDeleter::operator()(RenderData* d) const { delete d; }

}  // namespace layer_detail

// The state behind one Renderer. Layers refer to it by id through the registry, never by pointer.
struct Renderer::Impl {
    std::uint64_t id = 0;
    renderer_detail::Surface frame;
    ui::Color background;
    // True at first, so the first frame covers everything.
    bool fullRedraw = true;
    // Device boxes of layers taken out since the last frame. layerRemoved adds them, and render
    // takes them over.
    std::vector<cg::Rect> pendingDamage;
    std::uint64_t frameNo = 0;
};

namespace renderer_detail {

using layer_detail::Access;
using layer_detail::Homography;
using layer_detail::RenderData;
using layer_detail::State;

// Live renderers by id. A layer can outlive the renderer that drew it, so layerRemoved looks the
// id up here and finds nothing for one that is gone.
std::unordered_map<std::uint64_t, Renderer::Impl*>& registry() {
    static std::unordered_map<std::uint64_t, Renderer::Impl*> r;
    return r;
}

std::uint64_t nextRendererId() {
    static std::uint64_t n = 0;
    // Ids start at 1, which leaves 0 free to mean no renderer.
    return ++n;
}

// Gives the layer's RenderData, created empty when there is none.
RenderData& ensure(Layer& l) {
    auto& p = Access::render(l);
    if (!p) p.reset(new RenderData);
    return *p;
}

// One drawing pass: the main frame of a renderer (r set), or an offscreen
// rendering / renderInContext (r null).
struct Pass {
    // Null turns off what depends on the frame: the damage clip, cached presentation states and
    // direct pixel writes.
    Renderer::Impl* r = nullptr;
    // One time for the whole pass, so that animations are sampled at the same instant.
    double now = 0;
    double scale = 1;
    // True draws the model values and leaves animations and transitions out, as renderInContext
    // wants.
    bool model = false;
    std::uint64_t frame = 0;
    std::vector<cg::Rect> clip;  // device pixels, main pass only
    // Counts the layers drawn; offscreen passes add their counts to the pass that started them.
    std::size_t drawn = 0;
    // The topmost opaque layer over the whole clip: what lies below it is not drawn.
    const Layer* cover = nullptr;
    // False until draw comes to the cover. Until then, layers that do not lead to it are skipped.
    bool reached = true;
    cg::Rect frameRect = cg::Rect::null();
    // The device box the ancestors' masks leave, and whether each of them is a
    // rectangle on whole pixels (then a pixel-exact image may go straight in).
    cg::Rect maskBox = cg::Rect::infinite();
    // Turns false under a rounded, turned or fractional mask. Pictures then go through Cairo,
    // whose clip smooths the edge.
    bool maskExact = true;
    // An opaque colour the damage (within maskBox then) still owes the frame:
    // the next picture that goes straight into the frame is put over it in the
    // same pass, so each pixel is written once and not read; anything else
    // that draws pays it first.
    struct OwedFill {
        bool owed = false;
        std::uint32_t pixel = 0;
        // The mask in force when the fill was owed. It is kept apart from Pass::maskBox, which may
        // have narrowed by the time the fill is paid.
        cg::Rect maskBox = cg::Rect::infinite();
    } owed;
};

// Null counts as nothing here, so a running box can start as null.
inline cg::Rect unite(const cg::Rect& a, const cg::Rect& b) {
    if (a.isNull()) return b;
    if (b.isNull()) return a;
    return a.unionWith(b);
}

// A pattern colour counts as visible without a look at its alpha.
inline bool visibleColor(const std::optional<ui::Color>& c) { return c && (c->isPattern() || c->alpha() > 0); }
inline bool visibleColor(const ui::Color& c) { return c.isPattern() || c.alpha() > 0; }

inline bool hasShadow(const State& s) { return s.shadowOpacity > 0 && visibleColor(s.shadowColor); }
// A layer that masks to its bounds clips its own shadow away.
inline bool drawsShadow(const Layer& l, const State& s) { return hasShadow(s) && !l.masksToBounds(); }
// The radius spans two standard deviations; a negative radius gives a hard shadow.
inline double shadowSigma(const State& s) { return std::max(0.0, s.shadowRadius) / 2; }

inline bool hasImage(const Layer& l) { return Access::displays(l) || l.contents() != nullptr; }

inline double clampedRadius(const cg::Rect& b, double r) {
    // At most half the shorter side: a radius of 30 on 100 by 40 becomes 20.
    return std::clamp(r, 0.0, std::min(b.width(), b.height()) / 2);
}

// Pixels of the device per point of the layer (the mean scale of the map).
inline double deviceScale(const Homography& h, double fallback) {
    // In perspective the scale differs from point to point, so the caller's fallback is used.
    if (!h.isAffine()) return fallback;
    const auto a = h.affine();
    // The root of the area factor: scaled by 2 across and 8 down, the result is 4. The limits keep
    // cached bitmaps from becoming empty or huge.
    const double s = std::sqrt(std::fabs(a.a * a.d - a.b * a.c));
    return std::clamp(s, 0.05, 16.0);
}

// Replaces the context's matrix instead of adding to it; h already runs all the way to the device.
// The map must be affine.
void setMatrix(cairo_t* cr, const Homography& h) {
    const auto a = h.affine();
    cairo_matrix_t m;
    cairo_matrix_init(&m, a.a, a.b, a.c, a.d, a.tx, a.ty);
    cairo_set_matrix(cr, &m);
}

void roundedRect(cairo_t* cr, const cg::Rect& r0, double radius) {
    const cg::Rect r = r0.standardized();
    radius = clampedRadius(r, radius);
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Without a new subpath the first arc would be joined by a line to the current point, which
    // would spoil the two nested outlines of a border.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path with a colour (a pattern colour tiles its image).
void fillWithColor(cairo_t* cr, const ui::Color& c, double alpha) {
    if (!c.isPattern()) {
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * alpha);
        cairo_fill(cr);
        return;
    }
    // A pattern has its own opacity, handed back in a, and cairo_fill takes none. So the path
    // becomes a clip, the pattern is painted through it, and the restore lifts the clip again.
    double a = 1;
    cairo_pattern_t* p = cg::createColorPattern(c, &a);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, a * alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// Where contents of the natural size (points) go in the bounds.
cg::Rect gravityRect(const cg::Rect& b, cg::Size n, ContentsGravity g) {
    const double w = b.width(), h = b.height(), x = b.minX(), y = b.minY();
    auto centred = [&](double cw, double ch) { return cg::Rect(x + (w - cw) / 2, y + (h - ch) / 2, cw, ch); };
    switch (g) {
        case ContentsGravity::Resize:
            return b.standardized();
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            // A picture without a size has no proportions to keep. Written this way, the test
            // catches NaN too.
            if (!(n.width > 0) || !(n.height > 0)) return b.standardized();
            // Example: 20 by 20 in bounds of 100 by 50 gives factors 5 and 2.5. Fitting takes 2.5
            // and ends at 50 by 50; filling takes 5 and ends at 100 by 100, reaching 25 past the
            // top and the bottom.
            const double sx = w / n.width, sy = h / n.height;
            const double s = g == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            return centred(n.width * s, n.height * s);
        }
        case ContentsGravity::Center:
            return centred(n.width, n.height);
        // y grows downwards here, so the top edge is at the smallest y. From Center on, the
        // picture keeps its natural size and may reach past the bounds.
        case ContentsGravity::Top:
            return {x + (w - n.width) / 2, y, n.width, n.height};
        case ContentsGravity::Bottom:
            return {x + (w - n.width) / 2, y + h - n.height, n.width, n.height};
        case ContentsGravity::Left:
            return {x, y + (h - n.height) / 2, n.width, n.height};
        case ContentsGravity::Right:
            return {x + w - n.width, y + (h - n.height) / 2, n.width, n.height};
        case ContentsGravity::TopLeft:
            return {x, y, n.width, n.height};
        case ContentsGravity::TopRight:
            return {x + w - n.width, y, n.width, n.height};
        case ContentsGravity::BottomLeft:
            return {x, y + h - n.height, n.width, n.height};
        case ContentsGravity::BottomRight:
            return {x + w - n.width, y + h - n.height, n.width, n.height};
    }
    return b.standardized();
}

// The image the layer shows (backing store or contents), its pixel part and scale.
struct ImageSource {
    // Lent by the layer's cache or its image, and valid while those keep it.
    cairo_surface_t* surface = nullptr;
    cg::Rect part;  // pixels
    double scale = 1;
};

bool imageSource(const Layer& l, const State& st, ImageSource& out) {
    if (Access::displays(l)) {
        const RenderData* rd = Access::renderData(l);
        // A layer that draws itself shows nothing until its backing store exists; its contents are
        // not used in its place.
        if (!rd || !rd->backing) return false;
        out.surface = rd->backing.get();
        out.scale = rd->backingScale;
    } else if (l.contents()) {
        out.surface = cg::imageSurface(*l.contents());
        out.scale = l.contentsScale();
    } else {
        return false;
    }
    const double pw = cairo_image_surface_get_width(out.surface), ph = cairo_image_surface_get_height(out.surface);
    // contentsRect is in fractions of the image: (0.5, 0, 0.5, 1) of 200 by 100 pixels is the part
    // (100, 0, 100, 100).
    const cg::Rect cr = st.contentsRect.standardized();
    out.part = cg::Rect(cr.minX() * pw, cr.minY() * ph, cr.width() * pw, cr.height() * ph);
    return out.part.size.width > 0 && out.part.size.height > 0;
}

cg::Rect imageRect(const Layer& l, const State& st, const ImageSource& src) {
    // Pixels divided by the scale give points, so a 200 pixel part at scale 2 is laid out 100
    // points wide.
    const cg::Size natural{src.part.size.width / src.scale, src.part.size.height / src.scale};
    return gravityRect(st.bounds, natural, l.contentsGravity());
}

// Whether the image's pixels land one for one on whole device pixels through m
// (the layer's coordinates to the device).
bool pixelExact(const ImageSource& src, const cg::Rect& dest, const Homography& m) {
    // Turned or mirrored maps fail, and so do pictures stretched by even a fraction of a pixel.
    if (!m.isAffine()) return false;
    const auto a = m.affine();
    if (a.b != 0 || a.c != 0) return false;
    auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
    // Sizes must match and the corner must fall on a pixel boundary. At scale 2, a 200 pixel part
    // shown 100 points wide at x = 10.5 starts at pixel 21 and passes; at x = 10.25 it starts at
    // 20.5 and does not.
    return std::fabs(a.a * dest.width() - src.part.size.width) < 1e-6 &&
           std::fabs(a.d * dest.height() - src.part.size.height) < 1e-6 && whole(a.a * dest.minX() + a.tx) &&
           whole(a.d * dest.minY() + a.ty) && whole(src.part.origin.x) && whole(src.part.origin.y);
}

// The part of the destination that the backing store's ink covers, when its
// pixels land one for one (the rest is clear and draws nothing); else dest.
cg::Rect inkedPart(const Layer& l, const ImageSource& src, const cg::Rect& dest, const Homography* m) {
    // With scaling or a fractional offset, filtering would spread ink past its box, so the full
    // destination counts.
    if (!m || !Access::displays(l) || !pixelExact(src, dest, *m)) return dest;
    const RenderData* rd = Access::renderData(l);
    // backingInk describes the backing store and no other surface.
    if (!rd || rd->backing.get() != src.surface) return dest;
    const cg::Rect ink = rd->backingInk.intersection(src.part);
    // Null tells the caller that the picture draws nothing at all, which is different from dest.
    if (ink.isNull() || ink.isEmpty()) return cg::Rect::null();
    // Points per pixel, to bring the ink box from image pixels into the layer's coordinates.
    const double kx = dest.width() / src.part.size.width, ky = dest.height() / src.part.size.height;
    return cg::Rect(dest.minX() + (ink.minX() - src.part.minX()) * kx,
                    dest.minY() + (ink.minY() - src.part.minY()) * ky, ink.width() * kx, ink.height() * ky);
}

// What the layer itself draws, in its coordinates (null when nothing). With
// the map to the device, a backing store drawn pixel for pixel counts only
// its ink.
cg::Rect ownLocalBox(const Layer& l, const State& st, bool withShadow, const Homography* toDevice = nullptr) {
    const cg::Rect bounds = st.bounds.standardized();
    cg::Rect box = cg::Rect::null();
    // A background or a border reaches exactly to the bounds.
    if (visibleColor(st.backgroundColor) || (st.borderWidth > 0 && visibleColor(st.borderColor))) box = bounds;
    ImageSource src;
    if (imageSource(l, st, src)) {
        cg::Rect r = inkedPart(l, src, imageRect(l, st, src), toDevice);
        // Contents may overflow the bounds under the gravities that do not resize, unless the
        // layer masks them.
        if (!r.isNull()) box = unite(box, l.masksToBounds() ? r.intersection(bounds) : r);
    }
    if (Access::isShape(l)) {
        cg::Rect r = Access::shape(l).shapeBounds(st);
        box = unite(box, l.masksToBounds() ? r.intersection(bounds) : r);
    }
    if (withShadow && drawsShadow(l, st)) {
        // The shadow is measured from its path, or from what was gathered so far, or from the
        // bounds when the layer draws nothing itself.
        cg::Rect base = l.shadowPath() ? l.shadowPath()->boundingBox() : (box.isNull() ? bounds : box);
        if (!base.isNull()) {
            // Three standard deviations take in practically all of the blur; one more point covers
            // rounding.
            const double reach = 3 * shadowSigma(st) + 1;
            box = unite(box, base.offsetBy(st.shadowOffset.width, st.shadowOffset.height).insetBy(-reach, -reach));
        }
    }
    return box;
}

// The result may refer to the layer's model, its RenderData or scratch, so scratch must live as
// long as the reference is used.
const State& stateFor(const Layer& l, const Pass& p, std::optional<State>& scratch) {
    const State& model = Access::model(l);
    if (p.model) return model;
    if (p.r) {
        const RenderData* rd = Access::renderData(l);
        // update has already worked out this layer's state for this frame.
        if (rd && rd->renderer == p.r->id && rd->presentationFrame == p.frame)
            return rd->hasPresentation ? rd->presentation : model;
    }
    // Reached by offscreen passes, and in the main pass by layers that update left alone as
    // unchanged. Without animations the model is the answer.
    if (!Access::animated(l)) return model;
    return Access::presentation(l, p.now, scratch.emplace()) ? *scratch : model;
}

// Whether the list order is the drawing order (no zPosition puts one later).
bool inListOrder(const Layer& l) {
    const auto& subs = l.sublayers();
    // Equal positions are in order, since ties keep the list order.
    for (std::size_t i = 1; i < subs.size(); ++i)
        if (subs[i]->zPosition() < subs[i - 1]->zPosition()) return false;
    return true;
}

// Sublayers in drawing order: by zPosition, ties in list order.
std::vector<Layer*> drawingOrder(const Layer& l) {
    std::vector<Layer*> out;
    const auto& subs = l.sublayers();
    out.reserve(subs.size());
    bool sorted = true;
    for (const auto& s : subs) {
        if (!out.empty() && s->zPosition() < out.back()->zPosition()) sorted = false;
        out.push_back(s.get());
    }
    // The sort must be stable, or layers with equal zPosition would swap places from one frame to
    // the next.
    if (!sorted)
        std::stable_sort(out.begin(), out.end(), [](Layer* a, Layer* b) { return a->zPosition() < b->zPosition(); });
    return out;
}

// Calls f with each sublayer in drawing order, without making a list in the usual case.
template <class F>
void forEachInDrawingOrder(const Layer& l, F&& f) {
    if (inListOrder(l)) {
        for (const auto& c : l.sublayers()) f(c.get());
        return;
    }
    for (Layer* c : drawingOrder(l)) f(c);
}

// The layer and its sublayers in its own coordinates.
cg::Rect localSubtreeBox(const Layer& l, const State& st, const Pass& p, bool withShadow = true) {
    // withShadow applies to this layer alone; the sublayers are measured with theirs. drawShadow
    // passes false, because a shadow is not cast by itself.
    cg::Rect box = ownLocalBox(l, st, withShadow);
    cg::Rect kids = cg::Rect::null();
    for (const auto& c : l.sublayers()) {
        std::optional<State> scratch;
        const State& cs = stateFor(*c, p, scratch);
        // The negated comparison skips a NaN opacity too.
        if (cs.hidden || !(cs.opacity > 0)) continue;
        const cg::Rect cb = localSubtreeBox(*c, cs, p);
        if (cb.isNull()) continue;
        cg::Rect mapped = layer_detail::localToParent(cs, &st).mapRect(cb);
        // When the map gives no box, a wide margin around the parent's bounds stands in, so that
        // the sublayer is not cut off.
        if (mapped.isNull()) mapped = st.bounds.standardized().insetBy(-4096, -4096);  // behind the viewer
        kids = unite(kids, mapped);
    }
    // Masking cuts the sublayers; the layer's own box was already cut in ownLocalBox.
    if (l.masksToBounds() && !kids.isNull()) kids = kids.intersection(st.bounds.standardized());
    return unite(box, kids);
}

// Whether the shadow takes its shape from what the layer and its sublayers
// draw; not so with a shadow path, nor for an opaque background that covers
// all there is (the usual card), whose shadow is its rounded bounds.
bool opaqueAndBounded(const Layer& l, const State& st, const Pass& p) {
    const auto& bg = st.backgroundColor;
    if (!bg || bg->isPattern() || bg->alpha() < 1) return false;
    const cg::Rect bounds = st.bounds.standardized();
    const cg::Rect all = localSubtreeBox(l, st, p, false);
    // Half a point of overhang is tolerated, so that rounding in a sublayer's frame does not cost
    // a full content shadow.
    return all.isNull() || bounds.insetBy(-0.5, -0.5).contains(all);
}

bool shadowFollowsContent(const Layer& l, const State& st, const Pass& p) {
    return !l.shadowPath() && !opaqueAndBounded(l, st, p);
}

// A local rectangle's box on the device, in whole pixels. Drawn straight on,
// nothing reaches past the pixels the rectangle touches (smoothed edges stay
// inside them); turned or in perspective, a margin covers the sampling.
cg::Rect deviceBox(const cg::Rect& local, const Homography& h, const cg::Rect& frame) {
    if (local.isNull()) return cg::Rect::null();
    cg::Rect r = h.mapRect(local);
    // A rectangle that cannot be mapped may appear anywhere, so the whole frame is assumed.
    if (r.isNull()) return frame;
    const bool straight = h.isAffine() && h.affine().b == 0 && h.affine().c == 0;
    if (!straight) r = r.insetBy(-1.5, -1.5);
    if (r.isNull()) return r;
    // Rounded outwards to whole pixels, so damage never cuts a pixel in two.
    r = r.integral();
    // A null frame means no limit, as for groups in offscreen passes.
    if (!frame.isNull()) r = r.intersection(frame);
    return r;
}

bool intersectsClip(const cg::Rect& box, const Pass& p) {
    if (box.isNull() || box.isEmpty()) return false;
    for (const auto& c : p.clip)
        if (box.intersects(c)) return true;
    return false;
}

void clipToDevice(cairo_t* cr, const cg::Rect& r) {
    // A null box asks for no clipping, not for an empty clip.
    if (r.isNull()) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
    // The path keeps its device position when the matrix comes back. The clip is set after the
    // restore, since a restore would undo it.
    cairo_restore(cr);
    cairo_clip(cr);
}

// ---- Blur -------------------------------------------------------------------

// Three box blurs approximating a Gaussian of sigma pixels, on an A8 surface.
void blurAlpha(cairo_surface_t* s, double sigma) {
    // A blur this small would hardly change a pixel.
    if (sigma < 0.3) return;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int n = 3;
    // The box width whose three passes have the variance of the Gaussian. It is seldom a whole odd
    // number, so m passes take the odd width below it and the others the one above. For sigma 2 it
    // is 4.12: wl 3, wu 5, m 2, hence radii 1, 1 and 2.
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    const int m = int(std::lround((12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4)));
    int radii[3];
    for (int i = 0; i < n; ++i) radii[i] = ((i < m ? wl : wu) - 1) / 2;
    // One scratch line, long enough for a row or a column: a pass writes over its input while the
    // window still needs the old values.
    std::vector<unsigned char> line(std::size_t(std::max(w, h)));
    auto pass = [&](unsigned char* base, int count, int step, int r) {
        if (r <= 0) return;
        // The divisor stays the full width at the ends as well, so beyond the edge counts as
        // transparent and the shadow fades out there.
        const int size = 2 * r + 1;
        for (int i = 0; i < count; ++i) line[std::size_t(i)] = base[std::ptrdiff_t(i) * step];
        int sum = 0;
        // The window for position 0 holds elements 0 to r. From then on, each step adds the one
        // entering and takes away the one leaving, so the cost does not depend on r.
        for (int i = 0; i <= r && i < count; ++i) sum += line[std::size_t(i)];
        for (int i = 0; i < count; ++i) {
            // Adding half the width rounds to nearest; with r = 1, a single 3 among zeros becomes
            // 1, 1, 1.
            base[std::ptrdiff_t(i) * step] = static_cast<unsigned char>((sum + size / 2) / size);
            const int add = i + r + 1, drop = i - r;
            if (add < count) sum += line[std::size_t(add)];
            if (drop >= 0) sum -= line[std::size_t(drop)];
        }
    };
    for (int k = 0; k < n; ++k) {
        // A box blur splits into rows and columns; for a column the step from one element to the
        // next is the stride.
        for (int y = 0; y < h; ++y) pass(data + std::ptrdiff_t(y) * stride, w, 1, radii[k]);
        for (int x = 0; x < w; ++x) pass(data + x, h, stride, radii[k]);
    }
    cairo_surface_mark_dirty(s);
}

// ---- Drawing ----------------------------------------------------------------

void draw(cairo_t* cr, Layer& l, const Homography& parentH, const State* parentState, Pass& p);
void drawAt(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p);
// own is false for an ancestor of the cover: shadow, background, picture and shape are hidden
// below the cover and left out. The sublayers and the border are still painted, since they can lie
// above it.
void paintContent(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p, double alpha, bool withShadow,
                  bool own = true);

// The part of a damage rectangle an owed fill covers.
cg::Rect owedRect(const cg::Rect& damage, const Pass& p) {
    // The infinite box stands for no mask and is tested for, not intersected with.
    return p.owed.maskBox.isInfinite() ? damage : damage.intersection(p.owed.maskBox);
}

// Writes rows of the main frame inside r (pixels): the colour, and src over
// it (or over what is there, without a colour) inside over, a part of r.
void putRows(Pass& p, const cg::Rect& r, const cg::Rect& over, const unsigned char* src, int srcStride,
             std::optional<std::uint32_t> color) {
    // Needs a main pass, r and over on whole pixels inside the frame, and src at the pixel for the
    // top left corner of over. The callers flush the frame first.
    cairo_surface_t* dst = p.r->frame.get();
    unsigned char* d = cairo_image_surface_get_data(dst);
    const int ds = cairo_image_surface_get_stride(dst);
    const int x0 = int(r.minX()), x1 = int(r.maxX());
    const bool blends = !over.isNull() && !over.isEmpty();
    // With nothing to blend, the empty row range makes inOver false throughout, and src is not
    // touched.
    const int ox0 = blends ? int(over.minX()) : x1, ox1 = blends ? int(over.maxX()) : x1;
    const int oy0 = blends ? int(over.minY()) : 0, oy1 = blends ? int(over.maxY()) : 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(d + std::ptrdiff_t(y) * ds);
        const bool inOver = y >= oy0 && y < oy1;
        if (color) {
            // The colour goes left and right of over, and overRow writes the middle with the
            // colour already taken in, so each pixel is stored once. With r from 0 to 100 and over
            // from 20 to 60, the colour fills 0 to 20 and 60 to 100.
            std::fill(row + x0, row + (inOver ? ox0 : x1), *color);
            if (inOver) std::fill(row + ox1, row + x1, *color);
        }
        if (inOver)
            overRow(row + ox0, reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(y - oy0) * srcStride),
                    ox1 - ox0, color);
    }
    // Tells Cairo that the memory changed behind its back.
    cairo_surface_mark_dirty_rectangle(dst, x0, int(r.minY()), x1 - x0, int(r.height()));
}

// Fills the damage with the colour owed, if any.
void payOwedFill(Pass& p) {
    // Whatever paints through Cairo calls this first, or the fill would later land on top of the
    // new drawing.
    if (!p.owed.owed) return;
    p.owed.owed = false;
    // Cairo has to finish its pending drawing before the memory is written directly.
    cairo_surface_flush(p.r->frame.get());
    for (const auto& c : p.clip) {
        const cg::Rect r = owedRect(c, p);
        if (!r.isNull() && !r.isEmpty()) putRows(p, r, cg::Rect::null(), nullptr, 0, p.owed.pixel);
    }
}

// The frame's pixel of an opaque colour, as Cairo fills with it.
std::uint32_t framePixel(const ui::Color& c) {
    std::uint32_t pixel = 0;
    // Cairo itself paints one pixel, so the colour is rounded exactly as in an ordinary fill and
    // no seam shows between the two ways.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel), CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing ends Cairo's use of the local variable before the function returns.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    return pixel;
}

// Instead of filling the damage with the layer's background now, owes it,
// when the fill is opaque and lands on whole pixels of the main frame.
bool oweFill(cairo_t* cr, Layer& l, const ui::Color& c, double alpha, Pass& p) {
    // Call this only when the damage lies inside the layer's shape, as clipInside finds out,
    // because the fill covers the damage and not the bounds. False means that nothing was done and
    // the caller must fill.
    if (!p.r || !p.maskExact || !fastOver() || alpha < 1 || c.isPattern() || c.alpha() < 1) return false;
    // Inside a group or another target the pixels do not belong to the frame, and the fill has to
    // go there.
    if (cairo_get_group_target(cr) != p.r->frame.get() || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    RenderData& rd = ensure(l);
    // The converted pixel is kept with the layer, so framePixel runs again only when the colour
    // changes.
    if (!rd.fillColor || !(*rd.fillColor == c)) {
        rd.fillColor = c;
        rd.fillPixel = framePixel(c);
    }
    // An earlier debt may reach further than the present mask, so it is painted and not simply
    // replaced.
    payOwedFill(p);
    p.owed = {true, rd.fillPixel, p.maskBox};
    return true;
}

// Puts the part fill (user space, pixel for pixel through ctm; the source
// pixel of device pixel (x, y) is (x, y) + shift) over the main frame inside
// the damage, without Cairo: the same pixels, at a fraction of the cost. A
// fill owed is put in with it.
bool overIntoFrame(cairo_t* cr, cairo_surface_t* src, const cg::Rect& fill, const cairo_matrix_t& ctm, int shiftX,
                   int shiftY, Pass& p) {
    // A false result leaves the frame and the debt untouched, and drawImage goes on through Cairo.
    if (!p.r || !p.maskExact || !fastOver()) return false;
    cairo_surface_t* dst = p.r->frame.get();
    if (cairo_get_group_target(cr) != dst || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    // Rows are blended as ARGB words, so both surfaces must be of that format, and the map may not
    // turn.
    if (cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_format(dst) != CAIRO_FORMAT_ARGB32 || ctm.xy != 0 || ctm.yx != 0)
        return false;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(src, &ox, &oy);
    // A device offset would shift the source pixels against the positions computed here.
    if (ox != 0 || oy != 0) return false;
    const double x0 = ctm.xx * fill.minX() + ctm.x0, x1 = ctm.xx * fill.maxX() + ctm.x0;
    const double y0 = ctm.yy * fill.minY() + ctm.y0, y1 = ctm.yy * fill.maxY() + ctm.y0;
    auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
    // An edge inside a pixel needs smoothing, which the row copy cannot do.
    if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return false;
    // The last two boxes keep reads inside the source and writes inside the frame. Device pixel
    // -shiftX is source column 0: with shiftX = -21 the image begins at device column 21.
    cg::Rect area = cg::Rect(std::round(std::min(x0, x1)), std::round(std::min(y0, y1)), std::round(std::fabs(x1 - x0)),
                             std::round(std::fabs(y1 - y0)))
                        .intersection(cg::Rect(-shiftX, -shiftY, cairo_image_surface_get_width(src),
                                               cairo_image_surface_get_height(src)))
                        .intersection(p.frameRect);
    if (!p.maskBox.isInfinite()) area = area.intersection(p.maskBox);
    // The picture is outside the mask or the frame. It counts as drawn, but the debt must not get
    // lost.
    if (area.isNull() || area.isEmpty()) {
        payOwedFill(p);
        return true;
    }
    cairo_surface_flush(src);
    cairo_surface_flush(dst);
    const unsigned char* s = cairo_image_surface_get_data(src);
    const int ss = cairo_image_surface_get_stride(src);
    // With a colour, dst is not read; the pixels it holds are stale until this fill arrives.
    const std::optional<std::uint32_t> color = p.owed.owed ? std::optional(p.owed.pixel) : std::nullopt;
    for (const auto& c : p.clip) {
        const cg::Rect r = area.intersection(c);
        const bool blends = !r.isNull() && !r.isEmpty();
        // With a debt the whole owed area of this damage rectangle is written, also where the
        // picture does not reach. Without one, just the picture's part is.
        const cg::Rect under = color ? owedRect(c, p) : r;
        if (under.isNull() || under.isEmpty()) continue;
        const cg::Rect over = blends ? r.intersection(under) : cg::Rect::null();
        // The first source pixel for over, 4 bytes to a pixel; putRows moves on from there by the
        // stride.
        const unsigned char* from =
            blends ? s + std::ptrdiff_t(int(over.minY()) + shiftY) * ss + std::ptrdiff_t(int(over.minX()) + shiftX) * 4
                   : nullptr;
        putRows(p, under, over, from, ss, color);
    }
    // Each damage rectangle has received its fill in the loop above.
    p.owed.owed = false;
    return true;
}

void drawImage(cairo_t* cr, const Layer& l, const State& st, double alpha, Pass& p) {
    ImageSource src;
    if (!imageSource(l, st, src)) return;
    const cg::Rect dest = imageRect(l, st, src);
    // An empty destination would make the scale factors below infinite.
    if (!(dest.width() > 0) || !(dest.height() > 0)) return;
    cairo_matrix_t m;
    // A Cairo pattern matrix leads from user space to the image. A 200 pixel part shown 100 points
    // wide at x = 10 gives factor 2 and offset -20, so x = 10 reads pixel 0 and x = 110 pixel 200.
    const double sx = src.part.size.width / dest.width(), sy = src.part.size.height / dest.height();
    cairo_matrix_init(&m, sx, 0, 0, sy, src.part.origin.x - dest.minX() * sx, src.part.origin.y - dest.minY() * sy);
    // Pixel for pixel (the usual backing store): the plain copy, which pixman does fastest.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_t toPattern = m;
    // The inverse of the context's matrix, followed by m, leads from device to image pixels. The
    // draw is exact when that is a shift by whole pixels; a matrix without an inverse counts as
    // not exact.
    cairo_matrix_t inv = ctm;
    const bool exact = cairo_matrix_invert(&inv) == CAIRO_STATUS_SUCCESS && [&] {
        cairo_matrix_multiply(&toPattern, &inv, &m);
        auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
        return std::fabs(toPattern.xx - 1) < 1e-9 && std::fabs(toPattern.yy - 1) < 1e-9 && toPattern.xy == 0 &&
               toPattern.yx == 0 && whole(toPattern.x0) && whole(toPattern.y0);
    }();
    // Pixel for pixel, the clear part of a backing store adds nothing.
    cg::Rect fill = dest;
    if (exact) {
        const Homography toDevice = Homography::fromAffine({ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0});
        // Nothing inked means nothing to draw. A fill owed then stays owed, and a later picture
        // may still take it.
        fill = inkedPart(l, src, dest, &toDevice);
        // What goes straight into the frame needs no pattern.
        if (fill.isNull() || (alpha >= 1 && overIntoFrame(cr, src.surface, fill, ctm, int(std::lround(toPattern.x0)),
                                                          int(std::lround(toPattern.y0)), p)))
            return;
    }
    // The direct way was not taken, so the fill must be in the frame before Cairo paints on it.
    payOwedFill(p);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src.surface);
    cairo_pattern_set_matrix(pat, &m);
    // When scaling, edge pixels are repeated outwards, or filtering would blend the border with
    // transparency. An exact copy reads no neighbours and needs neither that nor the filter.
    cairo_pattern_set_extend(pat, exact ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_new_path(cr);
    cairo_rectangle(cr, fill.minX(), fill.minY(), fill.width(), fill.height());
    cairo_set_source(cr, pat);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        // cairo_fill takes no opacity, so the rectangle becomes a clip and the picture is painted
        // through it.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(pat);
}

void drawShape(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p, double alpha) {
    // Paid even if the shape turns out empty; this layer's background may be the one owed.
    payOwedFill(p);
    const ShapeLayer& shape = Access::shape(l);
    const cg::Rect box = shape.shapeBounds(st);
    if (box.isNull() || box.isEmpty()) return;
    const double s = deviceScale(h, p.scale);
    ShapeKey key{shape.shapeVersion(), st.fillColor,     st.strokeColor,
                 st.lineWidth,         st.miterLimit,    st.strokeStart,
                 st.strokeEnd,         st.lineDashPhase, s};
    // Rounded outwards to pixels: x from 1.3 to 10.2 at scale 2 is 2.6 to 20.4, so key.x is 2 and
    // key.w 19.
    key.x = int(std::floor(box.minX() * s));
    key.y = int(std::floor(box.minY() * s));
    key.w = std::clamp(int(std::ceil(box.maxX() * s)) - key.x, 1, kMaxSide);
    key.h = std::clamp(int(std::ceil(box.maxY() * s)) - key.y, 1, kMaxSide);
    RenderData& rd = ensure(l);
    // Moving the layer about changes neither the key nor the bitmap, so an unchanged shape is just
    // composited again.
    if (!rd.shape || !(rd.shapeKey == key)) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.w, key.h);
        {
            // The inner scope ends the drawing context before the surface is flushed and cached.
            auto ctx = cg::makeSurfaceContext(surf, std::size_t(key.w), std::size_t(key.h), s, true);
            // Puts the shape's box at the bitmap's corner, as the shape draws in the layer's own
            // coordinates.
            ctx->translateCTM(-key.x / s, -key.y / s);
            shape.drawShape(*ctx, st);
        }
        cairo_surface_flush(surf);
        rd.shape.reset(surf);
        rd.shapeKey = key;
    }
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(rd.shape.get());
    cairo_matrix_t m;
    // From the layer's coordinates to the bitmap: times s, less the key's origin. The context's
    // matrix is still h, set in paintContent.
    cairo_matrix_init(&m, s, 0, 0, s, -key.x, -key.y);
    cairo_pattern_set_matrix(pat, &m);
    cairo_new_path(cr);
    cairo_rectangle(cr, key.x / s, key.y / s, key.w / s, key.h / s);
    cairo_set_source(cr, pat);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(pat);
}

void drawShadow(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p, double alpha) {
    const double s = deviceScale(h, p.scale);
    // Blurred in device pixels, so the shadow is as soft at scale 2 as at scale 1.
    const double sigma = shadowSigma(st) * s;
    const bool fromPath = l.shadowPath().has_value();
    // The shape comes from the shadow path, or from what the layer and its sublayers draw, or, for
    // an opaque card, from the rounded bounds. The last is cheapest, as its key survives changes
    // inside the card.
    const bool fromContent = !fromPath && !opaqueAndBounded(l, st, p);
    const cg::Rect bounds = st.bounds.standardized();
    const cg::Rect box = fromPath      ? l.shadowPath()->boundingBox()
                         : fromContent ? localSubtreeBox(l, st, p, false)
                                       : bounds;
    if (box.isNull() || box.isEmpty()) return;
    // Room for the blur to run out: sigma 4 gives 13 pixels on each side.
    const int margin = int(std::ceil(3 * sigma)) + 1;
    ShadowKey key;
    key.sigma = sigma;
    key.scale = s;
    if (fromPath) key.path = l.shadowPath();
    if (!fromPath && !fromContent) {
        key.rect = bounds;
        key.radius = clampedRadius(bounds, st.cornerRadius);
    }
    key.x = int(std::floor(box.minX() * s)) - margin;
    key.y = int(std::floor(box.minY() * s)) - margin;
    key.w = std::clamp(int(std::ceil(box.maxX() * s)) + margin - key.x, 1, kMaxSide);
    key.h = std::clamp(int(std::ceil(box.maxY() * s)) + margin - key.y, 1, kMaxSide);
    RenderData& rd = ensure(l);
    bool contentChanging = false;
    if (fromContent) {
        key.generation = Access::subtreeGeneration(l);
        // A running animation changes the content without necessarily changing the key, so the
        // mask is then drawn anew each time.
        contentChanging = Access::animating(l, p.now) || (rd.renderer && rd.subtreeAnimating);
    }
    if (!rd.shadow || contentChanging || !(rd.shadowKey == key)) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, key.w, key.h);
        cairo_t* c = cairo_create(mask);
        // Products of maps apply from left to right: scale to pixels first, then shift the box to
        // the mask's corner.
        const Homography toMask = Homography::scale(s, s) * Homography::translation(-key.x, -key.y);
        if (fromPath) {
            setMatrix(c, toMask);
            cg::Path path = *l.shadowPath();
            for (const auto& e : path.elements()) {
                switch (e.type) {
                    case cg::PathElementType::MoveToPoint:
                        cairo_move_to(c, e.points[0].x, e.points[0].y);
                        break;
                    case cg::PathElementType::AddLineToPoint:
                        cairo_line_to(c, e.points[0].x, e.points[0].y);
                        break;
                    case cg::PathElementType::AddQuadCurveToPoint: {
                        double x0, y0;
                        // The current point is the quadratic's start, needed to raise it to the
                        // cubic that Cairo takes.
                        cairo_get_current_point(c, &x0, &y0);
                        const auto q = e.points[0], e1 = e.points[1];
                        cairo_curve_to(c, x0 + 2.0 / 3 * (q.x - x0), y0 + 2.0 / 3 * (q.y - y0),
                                       e1.x + 2.0 / 3 * (q.x - e1.x), e1.y + 2.0 / 3 * (q.y - e1.y), e1.x, e1.y);
                        break;
                    }
                    case cg::PathElementType::AddCurveToPoint:
                        cairo_curve_to(c, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                                       e.points[2].y);
                        break;
                    case cg::PathElementType::CloseSubpath:
                        cairo_close_path(c);
                        break;
                }
            }
            cairo_set_source_rgba(c, 0, 0, 0, 1);
            cairo_fill(c);
        } else if (!fromContent) {
            setMatrix(c, toMask);
            roundedRect(c, bounds, key.radius);
            cairo_set_source_rgba(c, 0, 0, 0, 1);
            cairo_fill(c);
        } else {
            // A copy of the pass without renderer and clip: the whole content is wanted here, not
            // just the damaged part of it.
            Pass sub = p;
            sub.r = nullptr;
            sub.scale = s;
            sub.clip.clear();
            // Painted without this layer's shadow, which would lead straight back into this
            // function. The target holds alpha alone, so colours drop out.
            paintContent(c, l, st, toMask, sub, 1, false);
        }
        cairo_destroy(c);
        // Blurred after the context is gone and before the mask is cached; a later hit in the
        // cache uses it as it is.
        blurAlpha(mask, sigma);
        rd.shadow.reset(mask);
        rd.shadowKey = key;
    }
    const ui::Color& col = st.shadowColor;
    cairo_save(cr);
    setMatrix(cr, h);
    cairo_set_source_rgba(cr, col.red(), col.green(), col.blue(),
                          std::clamp(col.alpha() * st.shadowOpacity, 0.0, 1.0) * alpha);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(rd.shadow.get());
    cairo_matrix_t m;
    // The offset is subtracted because the matrix leads from the layer to the mask; on screen the
    // shadow moves by +shadowOffset.
    cairo_matrix_init(&m, s, 0, 0, s, -key.x - st.shadowOffset.width * s, -key.y - st.shadowOffset.height * s);
    cairo_pattern_set_matrix(pat, &m);
    // Paints the single colour set above through the mask's alpha.
    cairo_mask(cr, pat);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

// Whether the main pass's damage lies wholly inside the rounded bounds (straight on the device).
bool clipInside(const Pass& p, const Homography& h, const cg::Rect& bounds, double radius) {
    // Answers false when in doubt; paintContent then fills the real outline.
    if (!p.r || p.clip.empty() || !h.isAffine()) return false;
    const auto a = h.affine();
    if (a.b != 0 || a.c != 0) return false;
    // A rounded corner comes no further in than 1 - 1/sqrt 2, about 0.293 of the radius, along
    // each side. A rectangle inset by 0.3 of it therefore lies wholly inside the shape.
    const cg::Rect inner = bounds.insetBy(0.3 * radius, 0.3 * radius);
    if (inner.isNull()) return false;
    // One pixel less on each side keeps clear of the smoothed edge.
    const cg::Rect dev = h.mapRect(inner).insetBy(1, 1);
    if (dev.isNull()) return false;
    for (const auto& c : p.clip)
        if (!dev.contains(c)) return false;
    return true;
}

void paintContent(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p, double alpha, bool withShadow,
                  bool own) {
    // Paints from back to front: shadow, background, picture, shape, sublayers, border.
    // Background, shadow and border lie outside the masking clip; the picture, the shape and the
    // sublayers lie inside it.
    const cg::Rect bounds = st.bounds.standardized();
    const double radius = clampedRadius(bounds, st.cornerRadius);
    // A cover hides its own shadow: its opaque background lies over it all.
    if (own && withShadow && drawsShadow(l, st) && p.cover != &l) drawShadow(cr, l, st, h, p, alpha);
    // Set again after the shadow, which works in a save and restore of its own.
    setMatrix(cr, h);
    if (own && visibleColor(st.backgroundColor)) {
        cairo_new_path(cr);
        if (clipInside(p, h, bounds, radius)) {
            // The damage lies inside the shape: filling it is the same and cheaper than the curves.
            if (!oweFill(cr, l, *st.backgroundColor, alpha, p)) {
                cairo_save(cr);
                // The damage rectangles are in device pixels, so the layer's matrix must not apply
                // to them.
                cairo_identity_matrix(cr);
                for (const auto& c : p.clip) cairo_rectangle(cr, c.minX(), c.minY(), c.width(), c.height());
                fillWithColor(cr, *st.backgroundColor, alpha);
                cairo_restore(cr);
            }
        } else {
            roundedRect(cr, bounds, radius);
            fillWithColor(cr, *st.backgroundColor, alpha);
        }
    }
    const bool clip = l.masksToBounds();
    // What the ancestors left is put back after the sublayers, since the layer's siblings use the
    // same Pass.
    const cg::Rect outerMaskBox = p.maskBox;
    const bool outerMaskExact = p.maskExact;
    if (clip) {
        cairo_save(cr);
        cairo_new_path(cr);
        roundedRect(cr, bounds, radius);
        cairo_clip(cr);
        // A turned layer has no straight box on the device, and null sends it to the Cairo clip
        // alone.
        const cg::Rect dev =
            h.isAffine() && h.affine().b == 0 && h.affine().c == 0 ? h.mapRect(bounds) : cg::Rect::null();
        auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
        // Square corners on whole pixels can be kept to by cutting rectangles, so direct writes
        // stay possible below. Otherwise maskExact turns them off until the outer value is
        // restored.
        if (radius <= 0 && !dev.isNull() && whole(dev.minX()) && whole(dev.minY()) && whole(dev.maxX()) &&
            whole(dev.maxY()))
            p.maskBox = p.maskBox.isInfinite() ? dev.integral() : p.maskBox.intersection(dev.integral());
        else
            p.maskExact = false;
    }
    if (own) {
        drawImage(cr, l, st, alpha, p);
        if (Access::isShape(l)) drawShape(cr, l, st, h, p, alpha);
    }
    if (!l.sublayers().empty()) {
        // The state goes along because the sublayers' positions depend on this layer's bounds as
        // well as its map.
        forEachInDrawingOrder(l, [&](Layer* c) { draw(cr, *c, h, &st, p); });
    }
    payOwedFill(p);  // when no picture took it
    if (clip) {
        cairo_restore(cr);
        p.maskBox = outerMaskBox;
        p.maskExact = outerMaskExact;
    }
    if (st.borderWidth > 0 && visibleColor(st.borderColor)) {
        setMatrix(cr, h);
        cairo_new_path(cr);
        // Even-odd filling leaves out the inner outline, so just the ring between the two is
        // painted.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(cr, bounds, radius);
        const cg::Rect inner = bounds.insetBy(st.borderWidth, st.borderWidth);
        // The inner corner is rounder by the border's width less: radius 10 and width 3 give 7. If
        // the border is too wide to leave an inside, the whole shape is filled.
        if (!inner.isNull()) roundedRect(cr, inner, std::max(0.0, radius - st.borderWidth));
        fillWithColor(cr, st.borderColor, alpha);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

// The content, cut by the mask layer when there is one.
void paintMasked(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p) {
    // Opacity is left to the callers, which apply it to the finished result.
    Layer* mask = l.mask().get();
    if (!mask) {
        paintContent(cr, l, st, h, p, 1, true);
        return;
    }
    // Content and mask are drawn into separate groups, and the content is then painted through the
    // mask's alpha. A hidden mask leaves its group empty, and nothing shows.
    cairo_push_group(cr);
    paintContent(cr, l, st, h, p, 1, true);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group(cr);
    // No fill is owed at this point, as drawAt pays before a masked layer. That matters for the
    // copy: payOwedFill needs r whenever something is owed.
    Pass sub = p;
    sub.r = nullptr;
    sub.clip.clear();
    // The mask is placed in this layer's coordinates, with no parent state.
    draw(cr, *mask, h, nullptr, sub);
    p.drawn += sub.drawn;
    cairo_pattern_t* alphaMask = cairo_pop_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, alphaMask);
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(alphaMask);
}

// Draws the layer (with shadow and mask, without its opacity) into a bitmap of its own.
bool renderOffscreen(Layer& l, const State& st, double scale, Pass& p, Offscreen& out) {
    cg::Rect box = localSubtreeBox(l, st, p);
    // Nothing to draw: out is left alone, and the caller decides what an absent picture means.
    if (box.isNull() || box.isEmpty()) return false;
    scale = std::clamp(scale, 0.05, 16.0);
    // A box too large for a bitmap is drawn more coarsely instead of being cut: 10000 points at
    // scale 2 come down to 0.8192.
    if (box.width() * scale > kMaxSide || box.height() * scale > kMaxSide)
        scale = kMaxSide / std::max(box.width(), box.height());
    // The corner is moved out to a whole pixel, and the 1e-6 below keeps rounding from adding an
    // empty row or column.
    const double x0 = std::floor(box.minX() * scale) / scale, y0 = std::floor(box.minY() * scale) / scale;
    const int w = std::max(1, int(std::ceil((box.maxX() - x0) * scale - 1e-6)));
    const int hgt = std::max(1, int(std::ceil((box.maxY() - y0) * scale - 1e-6)));
    out.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt));
    out.rect = cg::Rect(x0, y0, w / scale, hgt / scale);
    out.scale = scale;
    cairo_t* c = cairo_create(out.surface.get());
    // No renderer and no damage clip: the picture may be kept and shown again, so it has to be
    // complete.
    Pass sub = p;
    sub.r = nullptr;
    sub.scale = scale;
    sub.clip.clear();
    // Shift the box's corner to the origin, then scale to pixels.
    paintMasked(c, l, st, Homography::translation(-x0, -y0) * Homography::scale(scale, scale), sub);
    p.drawn += sub.drawn;
    cairo_destroy(c);
    cairo_surface_flush(out.surface.get());
    return true;
}

// Samples src (premultiplied ARGB words) through m, which maps destination
// pixels to source pixels, bilinearly; outside the source is transparent.
// Done here in doubles: pixman's 16.16 fixed point breaks down for the small
// perspective terms of a layer turned in depth.
void warpProjective(const unsigned char* src, int sw, int sh, int sstride, unsigned char* dst, int dw, int dh,
                    int dstride, const Homography& m) {
    auto texel = [&](int x, int y) -> std::uint32_t {
        // Samples just past the edge blend with transparency, which gives the turned layer a soft
        // outline.
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        std::uint32_t v;
        std::memcpy(&v, src + std::ptrdiff_t(y) * sstride + std::ptrdiff_t(x) * 4, 4);
        return v;
    };
    for (int y = 0; y < dh; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(y) * dstride);
        // Positions are taken at pixel centres; the matching 0.5 is taken off again in the source
        // below.
        const double py = y + 0.5;
        for (int x = 0; x < dw; ++x) {
            const double px = x + 0.5;
            const double W = px * m.m[0][2] + py * m.m[1][2] + m.m[2][2];
            // Not in front of the viewer; the pixel stays clear, as the new bitmap is.
            if (!(W > 1e-9)) continue;
            const double u = (px * m.m[0][0] + py * m.m[1][0] + m.m[2][0]) / W - 0.5;
            const double v = (px * m.m[0][1] + py * m.m[1][1] + m.m[2][1]) / W - 0.5;
            // One pixel beyond the source is let through for the soft edge. It also keeps u and v
            // in the range of int before the conversion.
            if (!(u > -1 && v > -1 && u < sw && v < sh)) continue;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const unsigned fx = unsigned((u - x0) * 256), fy = unsigned((v - y0) * 256);
            const std::uint32_t t00 = texel(x0, y0), t10 = texel(x0 + 1, y0), t01 = texel(x0, y0 + 1),
                                t11 = texel(x0 + 1, y0 + 1);
            // Fractions in 256ths, so the four weights add up to 65536. Halfway between two pixels
            // of a row, fx is 128 and w00 and w10 are 32768 each.
            const unsigned w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                                   ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
                // Half a unit is added for rounding; 255 * 65536 plus that still fits 32 bits.
                out |= std::uint32_t((c + 32768) >> 16) << shift;
            }
            row[x] = out;
        }
    }
}

// Paints a bitmap of a layer through the map h (its local coordinates to the device).
void composite(cairo_t* cr, const Offscreen& off, const Homography& h, double alpha) {
    if (!off.surface || !(alpha > 0)) return;
    const int w = off.surface.width(), hgt = off.surface.height();
    // From bitmap pixels to points, to the picture's place in the layer, to the device.
    const Homography g =
        Homography::scale(1 / off.scale, 1 / off.scale) * Homography::translation(off.rect.minX(), off.rect.minY()) * h;
    // Cairo can do an affine map itself; perspective goes on to warpProjective.
    if (g.isAffine()) {
        cairo_save(cr);
        setMatrix(cr, g);
        cairo_set_source_surface(cr, off.surface.get(), 0, 0);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, w, hgt);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        return;
    }
    // Projective: warp into a bitmap over the device area it covers.
    const cg::Point corners[4] = {{0, 0}, {double(w), 0}, {double(w), double(hgt)}, {0, double(hgt)}};
    cg::Point q[4];
    for (int i = 0; i < 4; ++i)
        if (!g.apply(corners[i], q[i])) return;  // partly behind the viewer
    // The shoelace sum gives twice the area, and its sign just tells which side faces the viewer.
    // Below half a pixel the map is close to having no inverse.
    double area = 0;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (std::fabs(area) / 2 < 0.5) return;  // edge-on
    cg::Rect box = g.mapRect(cg::Rect(0, 0, w, hgt));
    double cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The clip, read in device pixels, bounds the warp, so parts that would not show are not
    // computed.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    box = box.intersection(cg::Rect(cx0, cy0, cx1 - cx0, cy1 - cy0));
    if (box.isNull() || box.isEmpty()) return;
    box = box.integral();
    const int dw = int(box.width()), dh = int(box.height());
    if (dw <= 0 || dh <= 0 || dw > kMaxSide || dh > kMaxSide) return;
    Homography inv;
    if (!g.inverted(inv)) return;
    // From a pixel of the warped bitmap to the device, and then back to the source picture.
    const Homography m = Homography::translation(box.minX(), box.minY()) * inv;
    Surface warped(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh));
    cairo_surface_flush(off.surface.get());
    warpProjective(cairo_image_surface_get_data(off.surface.get()), w, hgt,
                   cairo_image_surface_get_stride(off.surface.get()), cairo_image_surface_get_data(warped.get()), dw,
                   dh, cairo_image_surface_get_stride(warped.get()), m);
    cairo_surface_mark_dirty(warped.get());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, warped.get(), box.minX(), box.minY());
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Whether the layer paints nothing of its own but its picture (if it has
// one), and its sublayers, if any, straight into what is below.
bool picturesOnly(const Layer& l, const State& st) {
    // A translucent layer with sublayers is excluded, because it is drawn as a group and not
    // straight into the frame.
    return !l.mask() && !visibleColor(st.backgroundColor) && !(st.borderWidth > 0 && visibleColor(st.borderColor)) &&
           !drawsShadow(l, st) && !Access::isShape(l) && (st.opacity >= 1 || l.sublayers().empty());
}

// Whether the layer paints at most one thing (so its opacity can go straight into that paint).
bool singlePaint(const Layer& l, const State& st) {
    // With two paints in the same place, each at half opacity, the lower would shine through the
    // upper and cover 75 percent together. Such a layer needs a group.
    if (!l.sublayers().empty() || l.mask()) return false;
    int n = 0;
    if (visibleColor(st.backgroundColor)) ++n;
    if (st.borderWidth > 0 && visibleColor(st.borderColor)) ++n;
    if (drawsShadow(l, st)) ++n;
    if (hasImage(l)) ++n;
    if (Access::isShape(l)) ++n;
    return n <= 1;
}

cg::Rect subtreeDeviceBox(Layer& l, const State& st, const Homography& h, const Pass& p) {
    if (p.r) {
        const RenderData* rd = Access::renderData(l);
        // Already known from update in this frame; otherwise it is measured, without the frame as
        // a limit.
        if (rd && rd->renderer == p.r->id && rd->presentationFrame == p.frame) return rd->subtreeBox;
    }
    return deviceBox(localSubtreeBox(l, st, p), h, cg::Rect::null());
}

void drawTransition(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p,
                    const layer_detail::AttachedAnimation& entry, double q) {
    // The old picture is the Offscreen that capturePicture made. The type is lost on the way, so
    // the two functions must agree on it.
    const auto& before = *static_cast<const Offscreen*>(entry.transitionFrom.get());
    const auto& tr = static_cast<const Transition&>(*entry.animation);
    // The new picture is drawn again in each frame, so changes during the transition show. If the
    // layer is empty, composite skips it.
    Offscreen after;
    renderOffscreen(l, st, deviceScale(h, p.scale), p, after);
    const cg::Rect bounds = st.bounds.standardized();
    const double w = bounds.width(), ht = bounds.height();
    // Offsets in points at progress q. FromRight at q = 0.25 and width 100 puts the new picture at
    // 75 and the old one at -25, edge to edge.
    double nx = 0, ny = 0, ox = 0, oy = 0;  // where the new and the old pictures are
    switch (tr.subtype()) {
        case TransitionSubtype::FromRight:
            nx = (1 - q) * w, ox = -q * w;
            break;
        case TransitionSubtype::FromTop:
            ny = -(1 - q) * ht, oy = q * ht;
            break;
        case TransitionSubtype::FromBottom:
            ny = (1 - q) * ht, oy = -q * ht;
            break;
        default:
            nx = -(1 - q) * w, ox = q * w;
            break;
    }
    cairo_save(cr);
    clipToDevice(cr, subtreeDeviceBox(l, st, h, p));
    // Pictures that slide are cut at the layer's bounds; a fade stays in place and keeps its
    // shadow.
    if (tr.type() != TransitionType::Fade && h.isAffine()) {
        setMatrix(cr, h);
        cairo_new_path(cr);
        cairo_rectangle(cr, bounds.minX(), bounds.minY(), w, ht);
        cairo_clip(cr);
    }
    // The two pictures are put together in a group first, so the layer's opacity applies once to
    // the result.
    cairo_push_group(cr);
    auto at = [&](double dx, double dy) { return Homography::translation(dx, dy) * h; };
    switch (tr.type()) {
        case TransitionType::Fade:
            composite(cr, before, h, 1 - q);
            // Adding makes the weights 1 - q and q sum to one, so what is the same in both stays
            // as it was. Painting one over the other at q = 0.5 would leave just 75 percent.
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            composite(cr, after, h, q);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        // Push moves both pictures; MoveIn slides the new one over the old, and Reveal slides the
        // old one off the new.
        case TransitionType::Push:
            composite(cr, before, at(ox, oy), 1);
            composite(cr, after, at(nx, ny), 1);
            break;
        case TransitionType::MoveIn:
            composite(cr, before, h, 1);
            composite(cr, after, at(nx, ny), 1);
            break;
        case TransitionType::Reveal:
            composite(cr, after, h, 1);
            composite(cr, before, at(ox, oy), 1);
            break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, st.opacity);
    cairo_restore(cr);
}

// Draws a layer whose state and map are known, in one of five ways: as a transition, from its
// rasterized bitmap, through a perspective warp, straight on, or as a group.
void drawAt(cairo_t* cr, Layer& l, const State& st, const Homography& h, Pass& p) {
    ++p.drawn;
    if (!p.model) {
        double q = 0;
        if (const auto* tr = Access::transition(l, p.now, q)) {
            payOwedFill(p);
            drawTransition(cr, l, st, h, p, *tr, q);
            return;
        }
    }
    // A fill owed goes on to a picture only through layers that draw nothing else.
    if (p.owed.owed && !(picturesOnly(l, st) && !l.shouldRasterize() && h.isAffine())) payOwedFill(p);
    if (l.shouldRasterize()) {
        RenderData& rd = ensure(l);
        const double scale = l.rasterizationScale();
        // While the content moves, or when model values are wanted, the kept bitmap may show the
        // wrong state, so it is drawn again.
        const bool changing = Access::animating(l, p.now) || (rd.renderer && rd.subtreeAnimating) || p.model;
        if (!rd.raster.surface || changing || rd.rasterGeneration != Access::subtreeGeneration(l) ||
            rd.raster.scale != scale) {
            // An empty layer leaves an empty picture, so that an older one is not shown instead.
            if (!renderOffscreen(l, st, scale, p, rd.raster)) rd.raster = Offscreen();
            rd.rasterGeneration = Access::subtreeGeneration(l);
        }
        // The bitmap is kept without opacity, which is applied here.
        composite(cr, rd.raster, h, st.opacity);
        return;
    }
    // Cairo cannot draw in perspective, so layer and sublayers are flattened into one bitmap that
    // composite warps.
    if (!h.isAffine()) {
        Offscreen off;
        if (renderOffscreen(l, st, p.scale, p, off)) composite(cr, off, h, st.opacity);
        return;
    }
    // A group is needed for a mask, and for opacity over several paints. The others draw directly,
    // which saves a bitmap.
    const bool group = l.mask() || (st.opacity < 1 && !singlePaint(l, st));
    cairo_save(cr);
    if (!group) {
        paintContent(cr, l, st, h, p, std::min(1.0, st.opacity), true);
    } else {
        // Cairo makes a group as large as the clip, so the clip is narrowed first.
        clipToDevice(cr, subtreeDeviceBox(l, st, h, p));
        cairo_push_group(cr);
        paintMasked(cr, l, st, h, p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, st.opacity);
    }
    cairo_restore(cr);
}

void draw(cairo_t* cr, Layer& l, const Homography& parentH, const State* parentState, Pass& p) {
    if (p.r) {
        const RenderData* rd = Access::renderData(l);
        // Nothing of the layer or its sublayers touches the damage. A null box counts as outside.
        if (rd && rd->renderer == p.r->id && !intersectsClip(rd->subtreeBox, p)) return;
    }
    std::optional<State> scratch;
    const State& st = stateFor(l, p, scratch);
    if (st.hidden || !(st.opacity > 0)) return;
    // The layer's own map applies first, then its parent's.
    const Homography h = layer_detail::localToParent(st, parentState) * parentH;
    if (!p.reached) {
        if (&l == p.cover) {
            p.reached = true;
        } else {
            // Walks up from the cover to see whether this layer contains it.
            bool above = false;  // an ancestor of the cover: its sublayers lead there
            for (const Layer* a = p.cover->superlayer(); a && !above; a = a->superlayer()) above = a == &l;
            if (!above) return;  // wholly below the cover
            ++p.drawn;
            cairo_save(cr);
            // Just the way to the cover: the layer itself is hidden, but its later sublayers and
            // its border are not. findCover passes through plain layers alone, so neither a group
            // nor an opacity gets lost here.
            paintContent(cr, l, st, h, p, 1, false, false);
            cairo_restore(cr);
            return;
        }
    }
    drawAt(cr, l, st, h, p);
}

// Where an axis-aligned, opaque layer surely covers the device (its rounded corners left out).
cg::Rect opaqueDeviceRect(const State& st, const Homography& h) {
    const auto& bg = st.backgroundColor;
    // A null result means that nothing can be promised, even if the layer does cover something.
    if (!bg || bg->isPattern() || bg->alpha() < 1) return cg::Rect::null();
    const auto a = h.affine();
    if (a.b != 0 || a.c != 0 || !(a.a > 0) || !(a.d > 0)) return cg::Rect::null();
    const cg::Rect b = st.bounds.standardized();
    // The same 0.3 of the radius as in clipInside keeps the rounded corners out.
    const double inset = 0.3 * clampedRadius(b, st.cornerRadius);
    cg::Rect r = b.insetBy(inset, inset);
    if (r.isNull()) return r;
    // One pixel less all round leaves the smoothed edges out.
    r = h.mapRect(r).insetBy(1, 1);
    return r;
}

// The last layer in drawing order that is opaque over all of target, found
// through plain layers only (no group opacity, mask, rasterizing, transition
// or turn out of the plane); clip is what the ancestors' masks leave.
const Layer* findCover(Layer& l, const cg::Rect& target, const cg::Rect& clip, Pass& p, const Layer* found) {
    // Works on what update stored for this frame, so it must run after it.
    const RenderData* rd = Access::renderData(l);
    if (!rd || rd->renderer != p.r->id || !rd->visible || !rd->subtreeBox.intersects(target)) return found;
    std::optional<State> scratch;
    const State& st = stateFor(l, p, scratch);
    // A leaf without an opaque background covers nothing (a map's thousands of pins).
    const auto& bg = st.backgroundColor;
    if (l.sublayers().empty() && !(bg && !bg->isPattern() && bg->alpha() >= 1)) return found;
    // Through such a layer the sublayers are not drawn straight and opaque into the frame, so
    // neither it nor they can be the cover.
    if (st.opacity < 1 || l.mask() || l.shouldRasterize() || !rd->toDevice.isAffine()) return found;
    double q = 0;
    if (Access::transition(l, p.now, q)) return found;
    const Homography& h = rd->toDevice;
    const cg::Rect opaque = opaqueDeviceRect(st, h);
    // A later layer takes the place of an earlier one, so the topmost is left in the end.
    if (!opaque.isNull() && opaque.intersection(clip).contains(target)) found = &l;
    cg::Rect inner = clip;
    if (l.masksToBounds()) {
        const auto a = h.affine();
        const cg::Rect b = st.bounds.standardized();
        const double inset = 0.3 * clampedRadius(b, st.cornerRadius);
        const bool straight = a.b == 0 && a.c == 0;
        // A turned mask leaves no straight rectangle; null ends the search below this layer, but
        // the layer itself may remain the cover.
        inner = straight ? inner.intersection(h.mapRect(b.insetBy(inset, inset))) : cg::Rect::null();
        if (inner.isNull()) return found;
    }
    forEachInDrawingOrder(l, [&](Layer* c) { found = findCover(*c, target, inner, p, found); });
    return found;
}

// ---- Change tracking --------------------------------------------------------

// Whether nothing in the layer's subtree changed since the renderer drew it.
bool drawnAsIs(const Layer& l, std::uint64_t renderer) {
    const RenderData* rd = Access::renderData(l);
    // Renderer 0 never counts as having drawn, so capturePicture and renderInContext go through
    // the whole tree.
    return renderer && rd && rd->renderer == renderer && rd->subtreeGeneration == Access::subtreeGeneration(l);
}

void displayTree(Layer& l, std::uint64_t renderer) {
    // Unchanged subtrees are passed over, so a quiet frame does not visit them.
    if (drawnAsIs(l, renderer)) return;
    l.displayIfNeeded();
    if (l.mask()) displayTree(*l.mask(), renderer);
    // Drawing code may change the tree: a child is held while it draws, and
    // when the list changed, all of the new list is gone through (again).
    // (A layer taken out meanwhile leaves an empty place in subs.)
    const auto& subs = l.sublayers();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        if (!subs[i] || drawnAsIs(*subs[i], renderer)) continue;
        // A strong reference: the child's drawing code could take it out of the tree and drop the
        // last other one.
        const LayerPtr child = subs[i];
        displayTree(*child, renderer);
        if (i >= subs.size() || subs[i] != child) {
            // A copy of the list, because subs refers to the live one, which may change again.
            const auto now = l.sublayers();
            for (const auto& s : now) displayTree(*s, renderer);
            return;
        }
    }
}

struct Update {
    cg::Rect box = cg::Rect::null();
    bool animating = false;
};

// Brings a subtree's RenderData up to date, adds changed areas to damage and returns the subtree's
// device box. forced tells that an ancestor changed, which can move or hide what lies below
// without touching its counters.
Update update(Layer& l, const Homography& parentH, const State* parentState, bool forced, Pass& p,
              std::vector<cg::Rect>& damage) {
    RenderData& rd = ensure(l);
    const bool mine = rd.renderer == p.r->id;
    const std::uint64_t gen = Access::generation(l), subGen = Access::subtreeGeneration(l);
    const std::uint64_t maskGen = l.mask() ? Access::subtreeGeneration(*l.mask()) : 0;
    // New to this renderer: boxes left by another one mean nothing in this frame and must not
    // become damage.
    if (!mine) {
        rd.renderer = p.r->id;
        rd.ownBox = rd.subtreeBox = cg::Rect::null();
        rd.visible = false;
        rd.generation = 0;
    } else if (!forced && rd.generation == gen && rd.subtreeGeneration == subGen && rd.maskGeneration == maskGen &&
               !rd.subtreeAnimating) {
        // Nothing changed and nothing is moving, so the stored box still holds and the sublayers
        // need no visit.
        return {rd.subtreeBox, false};
    }
    rd.hasPresentation = Access::presentation(l, p.now, rd.presentation);
    rd.presentationFrame = p.frame;
    const State& st = rd.hasPresentation ? rd.presentation : Access::model(l);
    double q = 0;
    const bool anim = Access::animating(l, p.now) || Access::transition(l, p.now, q) != nullptr;
    const Homography h = layer_detail::localToParent(st, parentState) * parentH;
    const bool visible = !st.hidden && st.opacity > 0;
    // Such a shadow changes with the sublayers, so a change among them has to repaint this layer
    // too.
    const bool contentShadow = drawsShadow(l, st) && shadowFollowsContent(l, st, p);
    // Whether the whole subtree is repainted, and not just the sublayers that changed. A layer
    // that was animating in the last frame counts once more, to show its final state.
    const bool self = forced || !mine || rd.generation != gen || anim || rd.animating || !(h == rd.toDevice) ||
                      visible != rd.visible || rd.maskGeneration != maskGen ||
                      (contentShadow && rd.subtreeGeneration != subGen);
    cg::Rect own = cg::Rect::null(), sub = cg::Rect::null();
    bool subAnimating = anim;
    // Below a hidden layer nothing is visited; its old box is still damaged, as self is true when
    // visibility changes.
    if (visible) {
        // In perspective the layer is drawn as one flattened picture, so its box is that of the
        // whole subtree.
        own = h.isAffine() ? deviceBox(ownLocalBox(l, st, true, &h), h, p.frameRect)
                           : deviceBox(localSubtreeBox(l, st, p), h, p.frameRect);
        cg::Rect kids = cg::Rect::null();
        for (const auto& c : l.sublayers()) {
            // self is handed down as forced, so sublayers follow when this layer moves.
            const Update u = update(*c, h, &st, self, p, damage);
            kids = unite(kids, u.box);
            subAnimating = subAnimating || u.animating;
        }
        if (l.masksToBounds() && !kids.isNull())
            kids = kids.intersection(deviceBox(st.bounds.standardized(), h, p.frameRect));
        sub = unite(own, kids);
    }
    if (self) {
        // Both the old place and the new one: a box that moves from x = 10 to x = 50 must be wiped
        // at 10 and drawn at 50.
        if (!rd.subtreeBox.isNull()) damage.push_back(rd.subtreeBox);
        if (!sub.isNull()) damage.push_back(sub);
    }
    // Stored last, since the comparisons above need the values of the frame before.
    rd.generation = gen;
    rd.subtreeGeneration = subGen;
    rd.maskGeneration = maskGen;
    rd.toDevice = h;
    rd.ownBox = own;
    rd.subtreeBox = sub;
    rd.visible = visible;
    rd.animating = anim;
    rd.subtreeAnimating = subAnimating;
    return {sub, subAnimating};
}

// Few whole-pixel rectangles inside the frame covering the damage: those
// within 4 pixels of each other are joined (again as they grow), and more
// than 16 become one. Each rectangle is joined into the few kept so far, so
// that the thousands a dragged map of planes brings cost a pass each.
std::vector<cg::Rect> mergeDamage(const std::vector<cg::Rect>& in, const cg::Rect& frame) {
    constexpr std::size_t kMost = 16, kGiveUp = 64;
    std::vector<cg::Rect> out;
    cg::Rect all = cg::Rect::null();
    for (const auto& r0 : in) {
        if (r0.isNull() || r0.isEmpty()) continue;
        // Rounded outwards and cut to the frame, as direct writes rely on whole pixels inside it.
        cg::Rect r = r0.integral().intersection(frame);
        if (r.isNull() || r.isEmpty()) continue;
        all = all.isNull() ? r : all.unionWith(r);
        // With this many the result is the single box anyway, so just all keeps growing and the
        // joining is saved.
        if (out.size() > kGiveUp) continue;  // one rectangle in the end anyway
        for (std::size_t k = 0; k < out.size();) {
            // Spans 0 to 10 and 13 to 20 are joined, as the first reaches 14 when grown by 4.
            if (out[k].insetBy(-4, -4).intersects(r)) {
                r = r.unionWith(out[k]);
                out.erase(out.begin() + std::ptrdiff_t(k));
                // The rectangles kept end up apart from each other. Drawing relies on it: a
                // translucent picture blended in two overlapping ones would be applied twice.
                k = 0;  // grown: what it now reaches
            } else {
                ++k;
            }
        }
        out.push_back(r);
    }
    if (out.size() > kMost) out = {all};
    return out;
}

}  // namespace renderer_detail

// ---- Renderer ---------------------------------------------------------------

Renderer::Renderer(cg::Size size, double scale, ui::Color background)
    : size_(size), scale_(scale > 0 ? scale : 1), impl_(std::make_unique<Impl>()) {
    // Part pixels are rounded up, and an empty size still gives one pixel. The 1e-6 keeps rounding
    // errors from adding one.
    pixelWidth_ = std::size_t(std::max(1.0, std::ceil(std::max(0.0, size.width) * scale_ - 1e-6)));
    pixelHeight_ = std::size_t(std::max(1.0, std::ceil(std::max(0.0, size.height) * scale_ - 1e-6)));
    impl_->id = renderer_detail::nextRendererId();
    impl_->background = background;
    impl_->frame.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pixelWidth_), int(pixelHeight_)));
    cairo_t* cr = cairo_create(impl_->frame.get());
    // Replaces the pixels, so a translucent background is stored as it is and not blended.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, background.red(), background.green(), background.blue(), background.alpha());
    cairo_paint(cr);
    cairo_destroy(cr);
    // The map holds a plain pointer; the destructor must take it out again.
    renderer_detail::registry()[impl_->id] = impl_.get();
}

Renderer::~Renderer() { renderer_detail::registry().erase(impl_->id); }

bool Renderer::render(Layer& root) { return render(root, cg::Rect::null()); }

bool Renderer::render(Layer& root, const cg::Rect& dirty) {
    using namespace renderer_detail;
    Impl& im = *impl_;
    // Counted up first, so the number is at least 1 and does not match the 0 in a new RenderData.
    ++im.frameNo;
    Pass p;
    p.r = &im;
    p.now = ns::Clock::mediaTime();
    p.scale = scale_;
    p.frame = im.frameNo;
    p.frameRect = cg::Rect(0, 0, double(pixelWidth_), double(pixelHeight_));
    // Must come before the damage is collected: drawing changes ink boxes and may take layers out,
    // which adds to pendingDamage.
    displayTree(root, im.id);
    std::vector<cg::Rect> damage = std::move(im.pendingDamage);
    im.pendingDamage.clear();
    if (im.fullRedraw) damage.push_back(p.frameRect);
    // The caller gives points, while damage is kept in device pixels.
    if (!dirty.isNull())
        damage.push_back(cg::Rect(dirty.origin.x * scale_, dirty.origin.y * scale_, dirty.size.width * scale_,
                                  dirty.size.height * scale_));
    const Homography base = Homography::scale(scale_, scale_);
    // Runs even when the whole frame is damaged, since draw and findCover read the boxes it
    // stores.
    update(root, base, nullptr, im.fullRedraw, p, damage);
    im.fullRedraw = false;
    p.clip = mergeDamage(damage, p.frameRect);
    lastDirty_ = p.clip;
    // Nothing changed: the frame stays as it is and is not counted.
    if (p.clip.empty()) {
        lastLayersDrawn_ = 0;
        return false;
    }
    cairo_t* cr = cairo_create(im.frame.get());
    cairo_new_path(cr);
    // The damage becomes Cairo's clip, so ordinary painting cannot touch pixels outside it.
    for (const auto& r : p.clip) cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr);
    // A cover has to hide all of the damage, which is looked for with a single rectangle only.
    if (p.clip.size() == 1) {
        p.cover = findCover(root, p.clip[0], cg::Rect::infinite(), p, nullptr);
        p.reached = p.cover == nullptr;
    }
    if (!p.cover) {  // an opaque cover paints every pixel anyway
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        const ui::Color& bg = im.background;
        cairo_set_source_rgba(cr, bg.red(), bg.green(), bg.blue(), bg.alpha());
        cairo_paint(cr);
        // Back to blending; the direct writes refuse to run under another operator.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    draw(cr, root, base, nullptr, p);
    payOwedFill(p);
    cairo_destroy(cr);
    cairo_surface_flush(im.frame.get());
    // Includes the layers drawn into offscreen bitmaps on the way.
    lastLayersDrawn_ = p.drawn;
    ++frames_;
    return true;
}

// Makes the same comparisons as the start of update for the root, without changing anything.
// Changes further down show in the root's subtree counter.
bool Renderer::needsRender(const Layer& root) const {
    using layer_detail::Access;
    if (impl_->fullRedraw || !impl_->pendingDamage.empty()) return true;
    const layer_detail::RenderData* rd = Access::renderData(root);
    if (!rd || rd->renderer != impl_->id) return true;
    if (rd->subtreeAnimating || rd->generation != Access::generation(root) ||
        rd->subtreeGeneration != Access::subtreeGeneration(root))
        return true;
    return root.mask() && rd->maskGeneration != Access::subtreeGeneration(*root.mask());
}

// The next render repaints the whole frame and has update visit the visible layers again.
void Renderer::setNeedsFullRedraw() { impl_->fullRedraw = true; }

ui::ImagePtr Renderer::snapshot() const {
    // A copy, so that later frames do not change a picture already handed out.
    cairo_surface_t* copy = cg::copySurface(impl_->frame.get());
    auto img = cg::ImageFactory::adopt(copy);
    if (!img) return nullptr;
    return ui::Image::imageWithCGImage(std::move(img), scale_);
}

// Points into the live frame: the next render writes over it, and it goes away with the renderer.
const std::uint8_t* Renderer::pixels() const { return cairo_image_surface_get_data(impl_->frame.get()); }

std::size_t Renderer::bytesPerRow() const { return std::size_t(cairo_image_surface_get_stride(impl_->frame.get())); }

double Renderer::lastDirtyArea() const {
    // In pixels. The rectangles do not overlap, so their areas simply add up.
    double a = 0;
    for (const auto& r : lastDirty_) a += r.width() * r.height();
    return a;
}

// ---- Hooks for the layers ---------------------------------------------------

namespace render_internal {

void drawBackingStore(Layer& layer) {
    using namespace renderer_detail;
    RenderData& rd = ensure(layer);
    // The model's bounds, not the animated ones, so a bounds animation stretches one bitmap
    // instead of redrawing it in each step.
    const cg::Rect b = Access::model(layer).bounds.standardized();
    double cs = layer.contentsScale();
    // Beyond the bitmap limit the scale is lowered and kept in backingScale, so the picture still
    // fills the layer.
    if (b.width() * cs > kMaxSide || b.height() * cs > kMaxSide) cs = kMaxSide / std::max(b.width(), b.height());
    const int w = int(std::ceil(b.width() * cs - 1e-6)), h = int(std::ceil(b.height() * cs - 1e-6));
    if (w <= 0 || h <= 0) {
        rd.backing.reset();
        rd.backingInk = cg::Rect::null();
        return;
    }
    cairo_surface_t* s = nullptr;
    // The old store is kept if its size fits. It takes an extra reference, because the reset
    // further down drops the one held before.
    if (rd.backing && rd.backing.width() == w && rd.backing.height() == h) {
        // Same size: draw into the old store, cleared (only its ink is not clear).
        s = cairo_surface_reference(rd.backing.get());
        const cg::Rect ink = rd.backingInk;
        if (!ink.isNull() && !ink.isEmpty()) {
            cairo_surface_flush(s);
            unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            const int x0 = int(ink.minX()), y0 = int(ink.minY()), n = int(ink.width()), rows = int(ink.height());
            // Wipes the inked rows alone; for a short text in a wide layer that is a small part of
            // the store.
            for (int y = y0; y < y0 + rows; ++y)
                std::memset(data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x0) * 4, 0, std::size_t(n) * 4);
            cairo_surface_mark_dirty(s);
        }
    } else {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    {
        auto ctx = cg::makeSurfaceContext(s, std::size_t(w), std::size_t(h), cs, true);
        ctx->translateCTM(-b.minX(), -b.minY());
        // Makes the context the current one for drawing code that asks for it, until the matching
        // pop.
        ui::GraphicsPushContext(ctx.get());
        layer.drawInContext(*ctx);
        ui::GraphicsPopContext();
    }
    // inkBox reads the memory directly, so the drawing has to be finished.
    cairo_surface_flush(s);
    rd.backing.reset(s);
    rd.backingScale = cs;
    // The tight box is used when measuring damage, when drawing and at the next wipe, so it must
    // match the store exactly.
    rd.backingInk = inkBox(s);
}

std::shared_ptr<void> capturePicture(Layer& layer) {
    using namespace renderer_detail;
    // Backing stores must be filled before the picture is taken; 0 visits the whole tree.
    displayTree(layer, 0);
    Pass p;
    p.now = ns::Clock::mediaTime();
    p.scale = ui::mainScreenScale();
    std::optional<State> scratch;
    const State& st = stateFor(layer, p, scratch);
    auto off = std::make_shared<Offscreen>();
    // An empty layer still gives an Offscreen, without a surface, so a transition from nothing
    // works. The shared pointer remembers how to delete it.
    if (!renderOffscreen(layer, st, p.scale, p, *off)) off->rect = cg::Rect::null();
    return off;
}

void layerRemoved(Layer& layer) {
    using namespace renderer_detail;
    RenderData* rd = Access::renderData(layer);
    // No renderer has drawn it, so there is nothing to wipe off a frame.
    if (!rd || !rd->renderer) return;
    auto it = registry().find(rd->renderer);
    // The layer will be out of the tree at the next update and cannot report its old place itself.
    if (it != registry().end() && !rd->subtreeBox.isNull()) it->second->pendingDamage.push_back(rd->subtreeBox);
    // If it is added again, it counts as new and its whole box is damaged.
    rd->renderer = 0;
}

void renderInContext(Layer& layer, cg::Context& ctx) {
    using namespace renderer_detail;
    displayTree(layer, 0);
    const State& st = Access::model(layer);
    if (st.hidden || !(st.opacity > 0)) return;
    cg::DrawScope scope(ctx.internalState());
    cairo_t* cr = cg::cairoContext(ctx);
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The context's own map becomes the base, so the drawing lands where the caller's coordinates
    // say.
    const Homography base = Homography::fromAffine({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0});
    Pass p;
    p.now = ns::Clock::mediaTime();
    p.model = true;
    p.scale = deviceScale(base, 1);
    // Calls drawAt and not draw, so the layer's own position and transform are left out and its
    // bounds' coordinates are the context's.
    drawAt(cr, layer, st, base, p);
    cairo_restore(cr);
}

}  // namespace render_internal
}  // namespace ca
