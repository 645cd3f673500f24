/*
 * Holds images as Cairo surfaces and creates them from raw pixels, from parts of other images, or
 * from a decoder that runs later. New pixel memory goes through createSurface, which recycles
 * large buffers in a process-wide, mutex-guarded pool; Cairo returns a buffer through release when
 * its surface dies. ImageFactory::adopt is the common last step that turns a surface into an image
 * or null. Pixels are stored premultiplied as 32-bit words, and reading converts them back to
 * straight RGBA.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "ImageInternal.h"

namespace cg {

// Takes over the caller's reference on every path, also on failure, so callers must not destroy s
// afterwards. Surfaces in an error state or without pixels give null.
ImageRef ImageFactory::adopt(cairo_surface_t* s) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (s) cairo_surface_destroy(s);
        return nullptr;
    }
    auto w = static_cast<std::size_t>(cairo_image_surface_get_width(s));
    auto h = static_cast<std::size_t>(cairo_image_surface_get_height(s));
    if (w == 0 || h == 0) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Other formats count as opaque, so readers ignore their top byte.
    bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    return ImageRef(new Image(s, w, h, alpha));
}

// Records size and alpha at once and leaves decoding for later, so the decoder's surface must
// match what is promised here. The limit of 32767 is the largest side Cairo's image surfaces take.
ImageRef ImageFactory::deferred(std::size_t w, std::size_t h, bool alpha, std::function<cairo_surface_t*()> decode) {
    if (w == 0 || h == 0 || w > 32767 || h > 32767 || !decode) return nullptr;
    auto* image = new Image(nullptr, w, h, alpha);
    image->deferred_ = std::make_unique<Image::Deferred>();
    image->deferred_->decode = [decode = std::move(decode)]() -> void* { return decode(); };
    return ImageRef(image);
}

// May run only once per image: decode is emptied below, and calling an empty std::function throws.
void Image::decodeDeferred() const {
    auto* s = static_cast<cairo_surface_t*>(deferred_->decode());
    const cairo_format_t format = hasAlpha_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // Callers rely on the promised size and format when they index pixels, so a surface that
    // differs in either is dropped as if decoding had failed.
    if (s && (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
              cairo_image_surface_get_format(s) != format ||
              std::size_t(cairo_image_surface_get_width(s)) != width_ ||
              std::size_t(cairo_image_surface_get_height(s)) != height_)) {
        cairo_surface_destroy(s);
        s = nullptr;
    }
    // A failed decode still leaves an image with the promised dimensions, so later readers need no
    // special case.
    if (!s) s = createSurface(format, int(width_), int(height_));
    deferred_->decode = nullptr;  // the encoded bytes go
    surface_ = s;
}

Image::~Image() {
    // A deferred image that was not decoded has no surface yet.
    if (surface_) cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
}

namespace cgimage_detail {

// Large pixel buffers are kept for reuse: handing them back to the system and
// faulting fresh pages in costs far more than drawing a frame.
struct Pool {
    // A 256 by 256 image at 4 bytes a pixel is exactly 262144 bytes, the smallest size pooled. At
    // most 8 buffers and 48 MiB wait for reuse.
    static constexpr std::size_t kMinBytes = 256 * 1024, kMaxPooled = 48u << 20, kMaxBuffers = 8;
    std::mutex mutex;
    std::vector<std::pair<std::size_t, void*>> free;
    std::size_t pooled = 0;
};

Pool& pool() {
    // Left allocated on purpose: surfaces destroyed during program exit can still hand their
    // buffers back.
    static Pool* p = new Pool;  // lives for the process
    return *p;
}

struct Buffer {
    void* data;
    std::size_t size;
};

// Takes the first pooled block of at least n and at most a quarter more: a request for 1000000
// bytes accepts up to 1250000. With clear false, the contents are leftovers from an earlier
// surface and must be overwritten. Returns null when memory runs out.
void* acquire(std::size_t n, bool clear) {
    if (n >= Pool::kMinBytes) {
        auto& p = pool();
        std::lock_guard lock(p.mutex);
        for (auto it = p.free.begin(); it != p.free.end(); ++it)
            if (it->first >= n && it->first <= n + n / 4) {
                void* d = it->second;
                p.pooled -= it->first;
                p.free.erase(it);
                if (clear) std::memset(d, 0, n);
                return d;
            }
    }
    return clear ? std::calloc(n, 1) : std::malloc(n);
}

// Cairo calls this when the surface goes away, on whichever thread that happens, hence the lock.
// The block joins the pool if both limits allow it, otherwise it is freed; the Buffer record goes
// either way.
void release(void* closure) {
    auto* b = static_cast<Buffer*>(closure);
    if (b->size >= Pool::kMinBytes) {
        auto& p = pool();
        std::lock_guard lock(p.mutex);
        if (p.free.size() < Pool::kMaxBuffers && p.pooled + b->size <= Pool::kMaxPooled) {
            p.free.emplace_back(b->size, b->data);
            p.pooled += b->size;
            delete b;
            return;
        }
    }
    std::free(b->data);
    delete b;
}

// Only the address matters: Cairo uses it as the key for the attached buffer.
cairo_user_data_key_t bufferKey;

}  // namespace cgimage_detail

// Returns a surface that the caller must destroy, and whose status it must check, since failure is
// reported there and not by null.
cairo_surface_t* createSurface(cairo_format_t fmt, int w, int h, bool clear) {
    int stride = cairo_format_stride_for_width(fmt, std::max(w, 1));
    std::size_t n = std::size_t(stride) * std::size_t(std::max(h, 1));
    void* pixels = w > 0 && h > 0 ? cgimage_detail::acquire(n, clear) : nullptr;
    // Empty sizes and failed allocation are left to Cairo, which returns a surface with its own
    // memory or one carrying an error status.
    if (!pixels) return cairo_image_surface_create(fmt, w, h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), fmt, w, h, stride);
    auto* b = new cgimage_detail::Buffer{pixels, n};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &cgimage_detail::bufferKey, b, cgimage_detail::release) !=
            CAIRO_STATUS_SUCCESS) {
        // Cairo has not taken charge of the buffer when attaching it fails, so it is released by
        // hand before falling back.
        cgimage_detail::release(b);
        cairo_surface_destroy(s);
        return cairo_image_surface_create(fmt, w, h);
    }
    return s;
}

// Copies a rectangle of pixels into a new surface. Negative w or h means up to the edge: a source
// 100 wide with x = 30 gives 70. The rectangle is not checked against the source, so callers must
// clip it first.
cairo_surface_t* copySurface(cairo_surface_t* src, int x, int y, int w, int h) {
    cairo_surface_flush(src);
    int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    if (w < 0) w = sw - x;
    if (h < 0) h = sh - y;
    cairo_format_t fmt = cairo_image_surface_get_format(src);
    // Every byte is written below, so the memory need not be cleared first.
    cairo_surface_t* dst = createSurface(fmt, w, h, false);
    if (cairo_surface_status(dst) != CAIRO_STATUS_SUCCESS) return dst;
    int bpp = fmt == CAIRO_FORMAT_A8 ? 1 : 4;
    const unsigned char* sp = cairo_image_surface_get_data(src);
    unsigned char* dp = cairo_image_surface_get_data(dst);
    int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    for (int r = 0; r < h; ++r)
        std::memcpy(dp + std::size_t(r) * ds, sp + std::size_t(r + y) * ss + std::size_t(x) * bpp,
                    std::size_t(w) * bpp);
    cairo_surface_mark_dirty(dst);
    return dst;
}

namespace cgimage_detail {
inline Image::RGBA unpremultiply(std::uint32_t px, bool alpha) {
    std::uint8_t a = alpha ? px >> 24 : 255;
    std::uint8_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    // Avoids dividing by zero below; a fully transparent pixel has no colour to recover.
    if (a == 0) return {0, 0, 0, 0};
    if (a == 255) return {r, g, b, 255};
    // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
    // The cap catches a component greater than its alpha.
    auto un = [a](std::uint8_t c) { return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
    return {un(r), un(g), un(b), a};
}
}  // namespace cgimage_detail

// Row 0 is the top row of the surface. Coordinates outside the image give a default RGBA.
Image::RGBA Image::pixelAt(std::size_t x, std::size_t y) const {
    if (x >= width_ || y >= height_) return {};
    auto* s = static_cast<cairo_surface_t*>(internalSurface());
    const unsigned char* row = cairo_image_surface_get_data(s) + y * std::size_t(cairo_image_surface_get_stride(s));
    std::uint32_t px;
    std::memcpy(&px, row + x * 4, 4);
    return cgimage_detail::unpremultiply(px, hasAlpha_);
}

// Gives straight-alpha bytes in the order r, g, b, a, whatever the machine's byte order, with rows
// packed at width * 4 and no stride padding.
std::vector<std::uint8_t> Image::copyRGBA() const {
    std::vector<std::uint8_t> out(width_ * height_ * 4);
    auto* s = static_cast<cairo_surface_t*>(internalSurface());
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto stride = std::size_t(cairo_image_surface_get_stride(s));
    for (std::size_t y = 0; y < height_; ++y) {
        const unsigned char* row = data + y * stride;
        for (std::size_t x = 0; x < width_; ++x) {
            std::uint32_t px;
            std::memcpy(&px, row + x * 4, 4);
            RGBA c = cgimage_detail::unpremultiply(px, hasAlpha_);
            std::uint8_t* o = &out[(y * width_ + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        }
    }
    return out;
}

ImageRef Image::createWithImageInRect(const Rect& rect) const {
    // Brought to whole pixels and cut to the image here, because copySurface trusts its arguments.
    // A rectangle wholly outside gives null.
    Rect r = rect.integral().intersection(Rect(0, 0, double(width_), double(height_)));
    if (r.isNull() || r.isEmpty()) return nullptr;
    return ImageFactory::adopt(copySurface(static_cast<cairo_surface_t*>(internalSurface()), int(r.minX()), int(r.minY()),
                                           int(r.width()), int(r.height())));
}

// Copies the caller's pixels, so rgba may be freed afterwards. bpr may exceed w * 4 for padded
// rows but not fall below it.
ImageRef Image::createWithRGBA(std::size_t w, std::size_t h, const std::uint8_t* rgba, std::size_t bpr,
                               bool premultiplied) {
    if (w == 0 || h == 0 || !rgba || bpr < w * 4) return nullptr;
    cairo_surface_t* s = createSurface(CAIRO_FORMAT_ARGB32, int(w), int(h), false);
    // adopt destroys the failed surface and returns null.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return ImageFactory::adopt(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    auto stride = std::size_t(cairo_image_surface_get_stride(s));
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = rgba + y * bpr;
        auto* out = reinterpret_cast<std::uint32_t*>(d + y * stride);
        if (premultiplied && std::endian::native == std::endian::little) {
            // Only red and blue change places: a loop the compiler widens.
            for (std::size_t x = 0; x < w; ++x) {
                std::uint32_t v;  // the bytes r, g, b, a as one little-endian word
                std::memcpy(&v, in + 4 * x, 4);
                // Bytes 11 22 33 44 (hex) load as 0x44332211; alpha and green stay in place, red
                // moves up and blue down, giving 0x44112233.
                out[x] = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
            }
            continue;
        }
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2], a = in[4 * x + 3];
            if (!premultiplied && a != 255) {
                // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
                // Alpha 255 would leave the value as it is, so it is skipped.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return ImageFactory::adopt(s);
}

}  // namespace cg
