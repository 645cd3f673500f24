/*
 * Provides a drawing context over plain pixel memory, either the caller's or its own. Where the
 * requested byte layout matches Cairo's and the memory is aligned, Cairo draws straight into those
 * bytes; otherwise a separate Cairo surface is used and Sync converts between the two. The
 * willDraw and didDraw hooks installed in the context's state, together with data(), decide when
 * bytes are imported or exported. Three flags drive this: external, handedOut and surfaceAhead.
 */
#include "cg/BitmapContext.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ContextInternal.h"
#include "ImageInternal.h"

namespace cg {

namespace bitmap_detail {

// Byte offsets of the four components within a pixel.
struct Layout {
    int a = 0, r = 0, g = 0, b = 0;
    bool opaque = false;
    bool gray = false;
    bool native = false;  // Cairo's own layout: draw straight into the caller's bytes
};

// Turns a colour space and bitmap info into byte positions, or nullopt for combinations that
// cannot be drawn. Gray is accepted only without alpha and in the default order; colour needs 8
// bits per component and premultiplied or skipped alpha.
std::optional<Layout> layoutFor(ColorSpace space, std::uint32_t info, std::size_t bpc) {
    if (bpc != 8) return std::nullopt;
    std::uint32_t alpha = info & BitmapAlphaInfoMask, order = info & BitmapByteOrderMask;
    if (space == ColorSpace::DeviceGray) {
        if (alpha != ImageAlphaNone || order != BitmapByteOrderDefault) return std::nullopt;
        Layout l;
        l.gray = l.opaque = true;
        return l;
    }
    if (order != BitmapByteOrderDefault && order != BitmapByteOrder32Little && order != BitmapByteOrder32Big)
        return std::nullopt;
    bool first;
    Layout l;
    switch (alpha) {
        case ImageAlphaPremultipliedFirst:
            first = true;
            break;
        case ImageAlphaPremultipliedLast:
            first = false;
            break;
        case ImageAlphaNoneSkipFirst:
            first = true, l.opaque = true;
            break;
        case ImageAlphaNoneSkipLast:
            first = false, l.opaque = true;
            break;
        default:
            return std::nullopt;  // straight alpha and alpha-only bitmaps are not drawable, as in CG
    }
    // The default order is big-endian: components in memory in the order named.
    bool little = order == BitmapByteOrder32Little;
    // Index 0 holds alpha's place, then red, green and blue. Alpha first in little order gives
    // a=3, r=2, g=1, b=0 in memory; alpha last in the default order gives r=0, g=1, b=2, a=3.
    int pos[4];  // a r g b as a 32-bit word, most significant first
    if (first)
        pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = 3;
    else
        pos[1] = 0, pos[2] = 1, pos[3] = 2, pos[0] = 3;
    // Little order stores the least significant byte first, so each place is mirrored: 0 becomes 3
    // and 1 becomes 2.
    if (little)
        for (int& p : pos) p = 3 - p;
    l.a = pos[0], l.r = pos[1], l.g = pos[2], l.b = pos[3];
    // Cairo's ARGB32/RGB24 are native-endian words with alpha in the top byte.
    if constexpr (std::endian::native == std::endian::little)
        l.native = l.b == 0 && l.g == 1 && l.r == 2 && l.a == 3;
    else
        l.native = l.a == 0 && l.r == 1 && l.g == 2 && l.b == 3;
    return l;
}

// Keeps the caller-visible bytes and Cairo's surface in step.
struct Sync {
    Layout layout;
    std::uint8_t* bytes = nullptr;
    bool ownsBytes = false;
    std::size_t width = 0, height = 0, bytesPerRow = 0;
    // Not an owning pointer: the context's State holds the reference that keeps the surface alive.
    cairo_surface_t* surface = nullptr;  // a separate surface unless native
    bool external = false;               // caller's memory: may change at any time
    bool handedOut = false;              // data() was called: bytes may have changed
    bool surfaceAhead = false;           // drawn since the last export

    ~Sync() {
        // Runs after the State has dropped the surface, because the hooks stored in that State
        // share ownership of this object. Caller's memory is left alone.
        if (ownsBytes) std::free(bytes);
    }

    // Overwrites the whole surface from the bytes, so drawing not yet exported would be lost;
    // willDraw exports first for that reason.
    void importBytes() {
        cairo_surface_flush(surface);
        unsigned char* d = cairo_image_surface_get_data(surface);
        auto stride = std::size_t(cairo_image_surface_get_stride(surface));
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* in = bytes + y * bytesPerRow;
            auto* out = reinterpret_cast<std::uint32_t*>(d + y * stride);
            if (layout.gray) {
                for (std::size_t x = 0; x < width; ++x) {
                    std::uint32_t v = in[x];
                    // Gray is spread to three equal channels with full alpha: 0x80 becomes
                    // 0xFF808080.
                    out[x] = 0xFF000000u | v << 16 | v << 8 | v;
                }
                continue;
            }
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t* p = in + 4 * x;
                // A skipped alpha byte may hold anything, so opaque layouts read it as 255.
                std::uint32_t a = layout.opaque ? 255 : p[layout.a];
                std::uint32_t r = p[layout.r], g = p[layout.g], b = p[layout.b];
                out[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        cairo_surface_mark_dirty(surface);
    }

    void exportBytes() {
        cairo_surface_flush(surface);
        const unsigned char* d = cairo_image_surface_get_data(surface);
        auto stride = std::size_t(cairo_image_surface_get_stride(surface));
        for (std::size_t y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(d + y * stride);
            std::uint8_t* out = bytes + y * bytesPerRow;
            if (layout.gray) {
                for (std::size_t x = 0; x < width; ++x) {
                    std::uint32_t px = in[x];
                    // The luma weights add up to 256, so a gray pixel comes back exactly as it
                    // went in: (77 + 150 + 29) * 128 >> 8 = 128. Pure red gives 77 * 255 >> 8 =
                    // 76.
                    out[x] = static_cast<std::uint8_t>(
                        (77 * ((px >> 16) & 0xFF) + 150 * ((px >> 8) & 0xFF) + 29 * (px & 0xFF)) >> 8);
                }
                continue;
            }
            for (std::size_t x = 0; x < width; ++x) {
                std::uint32_t px = in[x];
                std::uint8_t* p = out + 4 * x;
                // Skipped alpha is written as 0xFF, which replaces whatever the caller had in that
                // byte.
                p[layout.a] = layout.opaque ? 0xFF : static_cast<std::uint8_t>(px >> 24);
                p[layout.r] = static_cast<std::uint8_t>(px >> 16);
                p[layout.g] = static_cast<std::uint8_t>(px >> 8);
                p[layout.b] = static_cast<std::uint8_t>(px);
            }
        }
        // Bytes and surface now agree, so data() need not export again until the next drawing.
        surfaceAhead = false;
    }

    void willDraw() {
        if (layout.native) {
            // Cairo shares these bytes but cannot notice outside writes; marking the surface dirty
            // tells it to drop anything cached.
            if (external || handedOut) cairo_surface_mark_dirty(surface);
            handedOut = false;
            return;
        }
        if (external || handedOut) {
            if (surfaceAhead) exportBytes();  // never lose drawing that was not yet exported
            importBytes();
            // Memory owned here is read again only after another data() call, so a caller who
            // keeps the pointer must call data() once more before further writes.
            handedOut = false;
        }
    }

    void didDraw() {
        if (layout.native) return;
        surfaceAhead = true;
        // The caller may look at its own memory at any moment, so it is brought up to date after
        // each drawing. Owned memory waits for data(), which saves conversions.
        if (external) exportBytes();
    }
};

}  // namespace bitmap_detail

BitmapContext::BitmapContext(std::unique_ptr<State> state) : Context(std::move(state)) {}
BitmapContext::~BitmapContext() = default;

// Returns null for an unsupported layout, an empty or too large size, a row length too short for
// the width, or failed allocation. Memory passed in data stays the caller's and must outlive the
// context.
std::unique_ptr<BitmapContext> BitmapContext::create(void* data, std::size_t width, std::size_t height, std::size_t bpc,
                                                     std::size_t bytesPerRow, ColorSpace space, std::uint32_t info) {
    using namespace bitmap_detail;
    auto layout = layoutFor(space, info, bpc);
    if (!layout || width == 0 || height == 0 || width > 32767 || height > 32767) return nullptr;
    std::size_t bpp = layout->gray ? 1 : 4;
    // Zero asks for tightly packed rows: 10 pixels take 40 bytes in colour and 10 in gray.
    if (bytesPerRow == 0) bytesPerRow = width * bpp;
    if (bytesPerRow < width * bpp) return nullptr;

    auto sync = std::make_shared<Sync>();
    sync->layout = *layout;
    sync->width = width, sync->height = height, sync->bytesPerRow = bytesPerRow;
    if (data) {
        sync->bytes = static_cast<std::uint8_t*>(data);
        sync->external = true;
    } else {
        // calloc checks the product for overflow and starts the picture at zero.
        sync->bytes = static_cast<std::uint8_t*>(std::calloc(height, bytesPerRow));
        if (!sync->bytes) return nullptr;
        sync->ownsBytes = true;
    }
    cairo_format_t fmt = layout->opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    bool aligned = reinterpret_cast<std::uintptr_t>(sync->bytes) % 4 == 0 && bytesPerRow % 4 == 0;
    // Cairo wants a 4-byte aligned stride and reads whole words, so misaligned memory takes the
    // converting route even when its byte order matches.
    if (layout->native && !aligned) sync->layout.native = false;
    cairo_surface_t* surface;
    if (sync->layout.native) {
        surface = cairo_image_surface_create_for_data(sync->bytes, fmt, int(width), int(height), int(bytesPerRow));
    } else {
        surface = createSurface(fmt, int(width), int(height), false);  // filled from the bytes below
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    sync->surface = surface;
    if (!sync->layout.native) sync->importBytes();  // caller's bytes are the starting picture

    auto state = std::make_unique<State>(surface, width, height);
    cairo_surface_destroy(surface);  // the state holds its own reference
    cairo_matrix_t f;
    cairo_matrix_init(&f, 1, 0, 0, -1, 0, double(height));
    // Puts the origin at the bottom left: at height 100, y = 0 maps to device row 100 and y = 100
    // to row 0.
    cairo_set_matrix(state->cr, &f);
    // The hooks capture sync by shared pointer. sync_ is destroyed before the base class's state,
    // so without these references owned bytes would be freed while Cairo's surface still used
    // them.
    state->willDraw = [sync] { sync->willDraw(); };
    state->didDraw = [sync] { sync->didDraw(); };
    std::unique_ptr<BitmapContext> ctx(new BitmapContext(std::move(state)));
    ctx->width_ = width, ctx->height_ = height, ctx->bytesPerRow_ = bytesPerRow, ctx->bytesPerPixel_ = bpp;
    ctx->info_ = info, ctx->space_ = space;
    ctx->sync_ = std::move(sync);
    return ctx;
}

// Brings the bytes up to date before handing them out, then records that they may be changed so
// that the next willDraw reads them back.
std::uint8_t* BitmapContext::data() {
    auto* s = static_cast<bitmap_detail::Sync*>(sync_.get());
    if (s->layout.native) {
        cairo_surface_flush(s->surface);
    } else if (s->surfaceAhead) {
        s->exportBytes();
    }
    s->handedOut = true;
    return s->bytes;
}

}  // namespace cg
