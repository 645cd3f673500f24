/*
 * Turns PNG, JPEG and GIF bytes into bitmaps and bitmaps into PNG or JPEG bytes. Decoding reads
 * the picture's size from the header and refuses what is out of bounds before a decoder allocates
 * for it; PNG then goes to Cairo and the other two to gdk-pixbuf. A PNG can also be checked now
 * and decoded later, in which case the image keeps the encoded bytes alive. Fast PNG encoding
 * drives libpng directly, with Cairo's writer as the fallback.
 */
#include "ImageCodec.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "ImageInternal.h"

namespace ui::codec {

namespace codec_detail {

// A cursor over bytes it does not own; they must outlive the decode that reads through it.
struct Reader {
    const std::uint8_t* p;
    std::size_t left;
};

cairo_status_t readPNG(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // Cairo expects exactly the length it asked for, so a stream that is cut short fails here
    // instead of being read past its end.
    if (length > r->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->p, length);
    r->p += length;
    r->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePNG(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<ns::Data*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool withinBounds(std::uint64_t w, std::uint64_t h) {
    // Each side is tested before the product, so a picture one pixel wide and too tall is refused
    // even if its pixel count would pass.
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The size a JPEG stream's frame header gives, or nothing when none is found.
std::optional<std::pair<std::uint32_t, std::uint32_t>> jpegSize(const std::uint8_t* b, std::size_t n) {
    // Starts after the two-byte start marker, which the caller has checked, and steps from marker
    // to marker. The loop condition guarantees that a marker and its length can be read.
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[i + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so this moves on by one byte and
        // looks again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone with no length field; reading one would misplace the walk.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The length includes its own two bytes, so less than 2 is malformed. A length of 16 moves
        // on by 18, counting the marker.
        std::size_t len = std::size_t(b[i + 2]) << 8 | b[i + 3];
        if (len < 2) return std::nullopt;
        // The three excluded values lie in the same range but are not frame headers: 0xC4 and 0xCC
        // define tables and 0xC8 is reserved.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return std::nullopt;
            // The header stores the height before the width, both with the high byte first; the
            // pair returns the width first.
            return std::pair{std::uint32_t(b[i + 7]) << 8 | b[i + 8], std::uint32_t(b[i + 5]) << 8 | b[i + 6]};
        }
        // The frame header must come before the scan data, so reaching the scan or the end of the
        // image means there is no size to find.
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        i += 2 + len;
    }
    return std::nullopt;
}

// Counts the frames of a GIF stream (gdk-pixbuf does not say how many there are).
std::size_t gifFrameCount(const std::uint8_t* b, std::size_t n) {
    if (n < 13) return 0;
    // Skips the 6-byte signature and the 7-byte screen descriptor. The low three bits of the
    // packed byte give the size of the global colour table: 7 means 2^8 = 256 entries of 3 bytes,
    // 768 in all.
    std::size_t i = 13;
    if (b[10] & 0x80) i += 3u * (1u << ((b[10] & 7) + 1));
    // Steps over a chain of length-prefixed blocks up to the empty one that ends it. False means
    // the data ran out first; i may then lie past n, so it must not be used to index without a
    // check.
    auto skipBlocks = [&]() {
        while (i < n) {
            std::size_t len = b[i++];
            if (len == 0) return true;
            i += len;
        }
        return false;
    };
    std::size_t frames = 0;
    while (i < n) {
        std::uint8_t tag = b[i++];
        if (tag == 0x3B) break;
        if (tag == 0x21) {
            if (i >= n) break;
            ++i;  // label
            if (!skipBlocks()) break;
        } else if (tag == 0x2C) {
            // The descriptor has nine bytes after its tag, the last of which says whether a local
            // colour table follows.
            if (i + 9 > n) break;
            std::uint8_t packed = b[i + 8];
            i += 9;
            if (packed & 0x80) i += 3u * (1u << ((packed & 7) + 1));
            ++i;  // LZW code size
            // Counted before the data blocks are walked, so a last frame that is cut short still
            // counts towards the pixel limit.
            ++frames;
            if (!skipBlocks()) break;
        } else {
            break;
        }
    }
    return frames;
}

// Copies the pixels into a new surface, so the result does not depend on the pixbuf's life. Cairo
// wants colour premultiplied by alpha, while gdk-pixbuf keeps it plain.
cg::ImageRef fromPixbuf(GdkPixbuf* pb) {
    int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
    int nch = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    bool alpha = gdk_pixbuf_get_has_alpha(pb);
    if (gdk_pixbuf_get_bits_per_sample(pb) != 8 || nch < 3) return nullptr;
    const guchar* src = gdk_pixbuf_read_pixels(pb);
    cairo_surface_t* s = cg::createSurface(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h, false);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return cg::ImageFactory::adopt(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    int ds = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const guchar* in = src + std::size_t(y) * stride;
        auto* out = reinterpret_cast<std::uint32_t*>(d + std::size_t(y) * ds);
        for (int x = 0; x < w; ++x, in += nch) {
            std::uint32_t r = in[0], g = in[1], b = in[2], a = alpha ? in[3] : 255;
            if (a != 255) {
                // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) /
                // 255 = 100.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return cg::ImageFactory::adopt(s);
}

ImageOrientation fromExif(const char* value) {
    // Only a string of exactly one character is looked up; null, empty or longer text counts as
    // up. "6" gives Right, a picture to be shown turned a quarter clockwise.
    if (!value || !value[0] || value[1]) return ImageOrientation::Up;
    switch (value[0]) {
        case '2':
            return ImageOrientation::UpMirrored;
        case '3':
            return ImageOrientation::Down;
        case '4':
            return ImageOrientation::DownMirrored;
        case '5':
            return ImageOrientation::LeftMirrored;
        case '6':
            return ImageOrientation::Right;
        case '7':
            return ImageOrientation::RightMirrored;
        case '8':
            return ImageOrientation::Left;
        default:
            return ImageOrientation::Up;
    }
}

// A format whose header we do not read is bounded once the loader knows its
// size: it is asked for one pixel instead, and the result is thrown away.
void boundPreparedSize(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
    if (withinBounds(std::uint64_t(std::max(width, 0)), std::uint64_t(std::max(height, 0)))) return;
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
}

std::optional<Decoded> decodeWithPixbuf(const std::uint8_t* bytes, std::size_t size) {
    // Only GIF and JPEG, whose size is read here first: other loaders size
    // their buffers from what the file claims before anything can bound it
    // (a BMP's header length alone makes its loader ask for gigabytes).
    const bool gif = std::memcmp(bytes, "GIF8", 4) == 0;
    // Reading the first bytes without a check relies on decode having refused anything shorter
    // than 8 bytes.
    const bool jpeg = bytes[0] == 0xFF && bytes[1] == 0xD8;
    if (gif) {
        if (size < 13) return std::nullopt;
        // GIF stores sizes with the low byte first: 0x40 0x01 is 320.
        const std::uint64_t w = bytes[6] | bytes[7] << 8, h = bytes[8] | bytes[9] << 8;
        // Frames come out at full canvas size, so the limit applies to all of them together: 100
        // frames of 1000 by 1000 count as 100 million pixels. A count of 0 is taken as 1.
        if (!withinBounds(w, h) || w * h * std::max<std::size_t>(gifFrameCount(bytes, size), 1) > kMaxAnimationPixels)
            return std::nullopt;
    } else if (jpeg) {
        auto wh = jpegSize(bytes, size);
        if (!wh || !withinBounds(wh->first, wh->second)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    // The signal handler writes to this flag during the write and close calls below, so it must
    // live as long as the loader is in use.
    bool refused = false;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(boundPreparedSize), &refused);
    GError* err = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, bytes, size, &err);
    if (err) g_clear_error(&err);
    // Close stands on the left of the && so that it runs even after a failed write; gdk-pixbuf
    // wants a loader closed before its last reference goes.
    ok = gdk_pixbuf_loader_close(loader, &err) && ok;
    if (err) g_clear_error(&err);
    ok = ok && !refused;
    std::optional<Decoded> out;
    GdkPixbufAnimation* anim = ok ? gdk_pixbuf_loader_get_animation(loader) : nullptr;
    if (anim && !gdk_pixbuf_animation_is_static_image(anim)) {
        std::size_t count = gifFrameCount(bytes, size);
        if (count > 1) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GTimeVal t{0, 0};
            // The iterator runs on a made-up clock that starts at zero and is moved on by each
            // frame's delay, so no real time passes.
            GdkPixbufAnimationIter* it = gdk_pixbuf_animation_get_iter(anim, &t);
            Decoded d;
            for (std::size_t i = 0; i < count && i < 1000; ++i) {
                GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(it);
                if (!frame) break;
                // The iterator owns the frame and may reuse it after advancing, so its pixels are
                // copied first.
                auto img = fromPixbuf(frame);
                if (!img) break;
                int delay = gdk_pixbuf_animation_iter_get_delay_time(it);
                d.frames.push_back(std::move(img));
                // Delays arrive in milliseconds: 50 becomes 0.05 seconds, while zero or less is
                // recorded as 0.1. A negative delay means the frame stays for good, so the loop
                // ends after it.
                d.delays.push_back(delay > 0 ? delay / 1000.0 : 0.1);
                if (delay < 0) break;
                t.tv_usec += static_cast<glong>(delay) * 1000;
                // Carries whole seconds out of the microseconds: 700000 plus a delay of 400 ms is
                // 1100000, which becomes 1 second and 100000.
                t.tv_sec += t.tv_usec / 1000000;
                t.tv_usec %= 1000000;
                gdk_pixbuf_animation_iter_advance(it, &t);
            }
            g_object_unref(it);
            G_GNUC_END_IGNORE_DEPRECATIONS
            if (!d.frames.empty()) out = std::move(d);
        }
    }
    // Reached by still pictures and by animations that gave no frames. The loader owns this
    // pixbuf, so it is not released here and must be read before the loader is.
    if (!out && ok) {
        if (GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader)) {
            if (auto img = fromPixbuf(pb)) {
                Decoded d;
                d.frames.push_back(std::move(img));
                d.orientation = fromExif(gdk_pixbuf_get_option(pb, "orientation"));
                out = std::move(d);
            }
        }
    }
    g_object_unref(loader);
    return out;
}

// PNG for pictures written often (screen shots): no row filters and the fastest
// deflate, about four times faster than Cairo's writer on a screen and about
// as small, since screens are mostly flat colour. Pixels and colour type are
// those Cairo writes: RGB when every pixel is opaque, else RGBA with the
// colour unpremultiplied. Nothing for other surface formats.
struct PngSink {
    ns::Data* out;
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}

void pngFlush(png_structp) {}

// libpng does not allow its error handler to return. The jump lands at the setjmp in writeFastPNG,
// which frees the structures.
[[noreturn]] void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngWarning(png_structp, png_const_charp) {}

bool opaqueARGB(const unsigned char* data, int w, int h, int stride) {
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Rows converted to PNG bytes before they reach libpng, so no state needs
// to survive a longjmp but what the caller frees.
struct PngRows {
    const unsigned char* data;
    int width, height, stride;
    bool alpha;
    // Must be sized by the caller before convert runs, at 3 bytes per pixel or 4 with alpha,
    // because convert writes through a bare pointer.
    std::vector<png_byte> row;

    void convert(int y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        png_byte* o = row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = in[x];
            const std::uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            if (!alpha) {
                *o++ = png_byte(r), *o++ = png_byte(g), *o++ = png_byte(b);
                continue;
            }
            const std::uint32_t a = px >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero. For the others, a / 2 rounds: 100 at alpha 128 gives (25500 +
            // 64) / 128 = 199. The result fits a byte because a premultiplied colour does not
            // exceed its alpha.
            if (a == 0) {
                *o++ = 0, *o++ = 0, *o++ = 0, *o++ = 0;
            } else {
                *o++ = png_byte((r * 255 + a / 2) / a);
                *o++ = png_byte((g * 255 + a / 2) / a);
                *o++ = png_byte((b * 255 + a / 2) / a);
                *o++ = png_byte(a);
            }
        }
    }
};

bool writeFastPNG(PngRows& rows, ns::Data& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngSink sink{&out};
    // A libpng error in any later call comes back here with a nonzero value. What out holds by
    // then is incomplete, and encodeFastPNG drops it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(rows.width), png_uint_32(rows.height), 8,
                 rows.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 0xFF;
    png_set_bKGD(png, info, &white);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    // Writes the header and the chunks set so far, so the colour type, background, filter and
    // level have to be set before it.
    png_write_info(png, info);
    for (int y = 0; y < rows.height; ++y) {
        rows.convert(y);
        png_write_row(png, rows.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<ns::Data> encodeFastPNG(cairo_surface_t* s) {
    // Finishes pending drawing, so that the memory read below holds the final pixels.
    cairo_surface_flush(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    PngRows rows{cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                 cairo_image_surface_get_stride(s), false, {}};
    if (!rows.data || rows.width <= 0 || rows.height <= 0) return std::nullopt;
    // Only ARGB32 is searched for transparency: the top byte of an RGB24 pixel is unused and says
    // nothing.
    rows.alpha = format == CAIRO_FORMAT_ARGB32 && !opaqueARGB(rows.data, rows.width, rows.height, rows.stride);
    rows.row.resize(std::size_t(rows.width) * (rows.alpha ? 4 : 3));
    ns::Data out;
    // Half a byte per pixel is just a starting size, 500000 bytes for 1000 by 1000; the vector
    // grows if the picture needs more.
    out.reserve(std::size_t(rows.width) * std::size_t(rows.height) / 2);
    if (!writeFastPNG(rows, out)) return std::nullopt;
    return out;
}

}  // namespace codec_detail

std::optional<Decoded> decode(const std::uint8_t* bytes, std::size_t size) {
    // The minimum of 8 covers the signature comparison here and the first bytes decodeWithPixbuf
    // looks at.
    if (!bytes || size < 8 || size > kMaxBytes) return std::nullopt;
    static const std::uint8_t kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the 8-byte signature come the chunk's length and then its type at offset 12, with the
    // width at 16 and the height at 20, so 24 bytes are needed to read both.
    if (std::memcmp(bytes, kPNG, 8) == 0) {
        // The first chunk is the header, with the size.
        if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0 ||
            !codec_detail::withinBounds(codec_detail::be32(bytes + 16), codec_detail::be32(bytes + 20)))
            return std::nullopt;
        codec_detail::Reader r{bytes, size};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(codec_detail::readPNG, &r);
        if (auto img = cg::ImageFactory::adopt(s)) {
            Decoded d;
            d.frames.push_back(std::move(img));
            return d;
        }
        return std::nullopt;
    }
    return codec_detail::decodeWithPixbuf(bytes, size);
}

// Checks the header and finds out about alpha without decoding any pixels. Null sends the caller
// to the ordinary decoder; damage further into the stream shows up only when the picture is
// decoded.
cg::ImageRef deferredPNG(std::shared_ptr<const ns::Data> bytes) {
    static const std::uint8_t kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes) return nullptr;
    const std::uint8_t* b = bytes->data();
    const std::size_t n = bytes->size();
    // The 33 bytes are the signature and the complete header chunk: 8 + 4 + 4 + 13 + 4.
    if (n < 33 || n > kMaxBytes || std::memcmp(b, kPNG, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return nullptr;
    const std::uint32_t w = codec_detail::be32(b + 16), h = codec_detail::be32(b + 20);
    if (!codec_detail::withinBounds(w, h)) return nullptr;
    // Cairo gives alpha to grey + alpha and RGBA pictures, and to any with a
    // transparency chunk (which comes before the first IDAT).
    const std::uint8_t colourType = b[25];
    bool alpha = colourType == 4 || colourType == 6;
    for (std::size_t at = 8; !alpha && at + 8 <= n;) {
        const std::uint32_t length = codec_detail::be32(b + at);
        if (std::memcmp(b + at + 4, "IDAT", 4) == 0 || std::memcmp(b + at + 4, "IEND", 4) == 0) break;
        if (std::memcmp(b + at + 4, "tRNS", 4) == 0) alpha = true;
        // A length beyond the stream ends the walk before it is added. Otherwise a chunk takes 12
        // bytes besides its data, for length, type and checksum: the header's 13 bytes move the
        // walk from 8 to 33.
        if (length > n) break;
        at += 12 + std::size_t(length);
    }
    // The closure shares ownership of the bytes, so they last until the decode. It makes a new
    // Reader on each call and so always starts from the first byte.
    return cg::ImageFactory::deferred(w, h, alpha, [bytes = std::move(bytes)]() -> cairo_surface_t* {
        codec_detail::Reader r{bytes->data(), bytes->size()};
        return cairo_image_surface_create_from_png_stream(codec_detail::readPNG, &r);
    });
}

std::optional<ns::Data> encodePNG(const cg::Image& image, PNGCompression compression) {
    // The fast encoder gives nothing for surface formats it does not handle or when libpng fails;
    // Cairo's writer then takes over.
    if (compression == PNGCompression::Fast)
        if (auto fast = codec_detail::encodeFastPNG(cg::imageSurface(image))) return fast;
    ns::Data out;
    if (cairo_surface_write_to_png_stream(cg::imageSurface(image), codec_detail::writePNG, &out) !=
        CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return out;
}

std::optional<ns::Data> encodeJPEG(const cg::Image& image, double quality) {
    int w = int(image.width()), h = int(image.height());
    // JPEG has no alpha, so the pixbuf has three bytes per pixel. The premultiplied colours are
    // copied as they are, which makes transparent parts look as if laid over black.
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    if (!pb) return std::nullopt;
    cairo_surface_t* s = cg::imageSurface(image);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int ds = cairo_image_surface_get_stride(s), ps = gdk_pixbuf_get_rowstride(pb);
    guchar* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * ds);
        guchar* out = px + std::size_t(y) * ps;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = (in[x] >> 16) & 0xFF;
            out[3 * x + 1] = (in[x] >> 8) & 0xFF;
            out[3 * x + 2] = in[x] & 0xFF;
        }
    }
    // Quality is limited to 0 to 1 and passed on as a whole percentage in text: 0.85 becomes "85",
    // and 3 becomes "100".
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    std::string qs = std::to_string(q);
    char* keys[] = {const_cast<char*>("quality"), nullptr};
    // The option arrays end in null and point into qs, which must stay unchanged until the save is
    // done.
    char* values[] = {qs.data(), nullptr};
    gchar* buf = nullptr;
    gsize len = 0;
    GError* err = nullptr;
    bool ok = gdk_pixbuf_save_to_bufferv(pb, &buf, &len, "jpeg", keys, values, &err);
    if (err) g_clear_error(&err);
    g_object_unref(pb);
    if (!ok) return std::nullopt;
    // The buffer was allocated by GLib, so it is copied out and then released with g_free.
    ns::Data out(reinterpret_cast<std::uint8_t*>(buf), reinterpret_cast<std::uint8_t*>(buf) + len);
    g_free(buf);
    return out;
}

}  // namespace ui::codec
