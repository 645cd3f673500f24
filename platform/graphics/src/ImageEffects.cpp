#include "ui/ImageEffects.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "ImageInternal.h"

namespace ui {
namespace image_effects_detail {

// One box pass down the columns of bytes (n a row), a whole row of running
// sums at a time, so memory is read in order and the inner loop vectorises.
// Acc is 16 bits wide while a box of 255 fits (the rounding offset
// included), else 32; inv is 65536 / box size rounded down, so a full box of
// 255 stays 255.
template <class Acc, class Inv>
void boxColumns(const std::uint8_t* src, int sstride, std::uint8_t* dst, int dstride, int n, int h, int k, Inv inv,
                Acc* acc) {
    const auto box = Acc(2 * k + 1), bias = Acc(box / 2);
    auto row = [&](int i) { return src + std::ptrdiff_t(std::clamp(i, 0, h - 1)) * sstride; };
    const std::uint8_t* first = row(0);
    for (int j = 0; j < n; ++j) acc[j] = Acc(Acc(k + 1) * first[j] + bias);
    for (int i = 1; i <= k; ++i) {
        const std::uint8_t* r = row(i);
        for (int j = 0; j < n; ++j) acc[j] = Acc(acc[j] + r[j]);
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* o = dst + std::ptrdiff_t(y) * dstride;
        const std::uint8_t* add = row(y + k + 1);
        const std::uint8_t* sub = row(y - k);
        for (int j = 0; j < n; ++j) {
            const Acc a = acc[j];
            // Both factors 16 bits wide: one high-half multiply per lane.
            o[j] = std::uint8_t((std::uint32_t(a) * inv) >> 16);
            acc[j] = Acc(a + add[j] - sub[j]);
        }
    }
}

// Three passes down the columns of n bytes a row, from px through tmp and back.
void threeColumnPasses(std::uint8_t* px, int stride, std::uint8_t* tmp, int tstride, int n, int h, int k) {
    const std::uint32_t inv = 65536u / std::uint32_t(2 * k + 1);
    if (2 * k + 1 <= 255) {
        const auto inv16 = std::uint16_t(inv);
        std::vector<std::uint16_t> acc(static_cast<std::size_t>(n));
        boxColumns(px, stride, tmp, tstride, n, h, k, inv16, acc.data());
        boxColumns(tmp, tstride, px, stride, n, h, k, inv16, acc.data());
        boxColumns(px, stride, tmp, tstride, n, h, k, inv16, acc.data());
    } else {
        std::vector<std::uint32_t> acc(static_cast<std::size_t>(n));
        boxColumns(px, stride, tmp, tstride, n, h, k, inv, acc.data());
        boxColumns(tmp, tstride, px, stride, n, h, k, inv, acc.data());
        boxColumns(px, stride, tmp, tstride, n, h, k, inv, acc.data());
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(px + std::ptrdiff_t(y) * stride, tmp + std::ptrdiff_t(y) * tstride, std::size_t(n));
}

// dst (h rows of w pixels) = src (w rows of h pixels) turned over its
// diagonal, in tiles, reading along the source rows.
void transpose(const std::uint8_t* src, int sstride, std::uint8_t* dst, int dstride, int w, int h) {
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int y1 = std::min(h, y0 + kTile), x1 = std::min(w, x0 + kTile);
            for (int x = x0; x < x1; ++x) {
                const auto* s = reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(x) * sstride);
                for (int y = y0; y < y1; ++y)
                    reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(y) * dstride)[x] = s[y];
            }
        }
}

// The saturation matrix (Rec. 709 luminance) on premultiplied pixels, colours
// kept within 0 and their alpha, and then a premultiplied tint laid over
// them (a clear tint leaves them). Floats, so that the loop vectorises.
void saturateAndTint(unsigned char* pixels, int w, int h, int stride, double saturation, const float tint[4]) {
    const float lr = 0.2126f, lg = 0.7152f, lb = 0.0722f, s = float(saturation);
    const float m00 = lr + (1 - lr) * s, m01 = lg - lg * s, m02 = lb - lb * s;
    const float m10 = lr - lr * s, m11 = lg + (1 - lg) * s, m12 = lb - lb * s;
    const float m20 = lr - lr * s, m21 = lg - lg * s, m22 = lb + (1 - lb) * s;
    const float keep = 1 - tint[3], tr = tint[0] * 255, tg = tint[1] * 255, tb = tint[2] * 255, ta = tint[3] * 255;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = row[x];
            const float a = float(px >> 24), r = float((px >> 16) & 0xFF), g = float((px >> 8) & 0xFF),
                        b = float(px & 0xFF);
            const float nr = std::min(std::max(m00 * r + m01 * g + m02 * b, 0.0f), a);
            const float ng = std::min(std::max(m10 * r + m11 * g + m12 * b, 0.0f), a);
            const float nb = std::min(std::max(m20 * r + m21 * g + m22 * b, 0.0f), a);
            const auto out = [](float v) { return std::uint32_t(int(v + 0.5f)); };
            row[x] =
                out(a * keep + ta) << 24 | out(nr * keep + tr) << 16 | out(ng * keep + tg) << 8 | out(nb * keep + tb);
        }
    }
}

// The picture's pixels as a new ARGB32 surface (opaque bitmaps gain alpha 255).
cairo_surface_t* argbCopy(cairo_surface_t* src) {
    if (cairo_image_surface_get_format(src) == CAIRO_FORMAT_ARGB32) return cg::copySurface(src);
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* s = cg::createSurface(CAIRO_FORMAT_ARGB32, w, h, false);
    cairo_t* c = cairo_create(s);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, src, 0, 0);
    cairo_paint(c);
    cairo_destroy(c);
    return s;
}

}  // namespace image_effects_detail

void boxBlurPixels(unsigned char* pixels, int width, int height, int stride, int boxSize) {
    using namespace image_effects_detail;
    if (!pixels || width <= 0 || height <= 0 || boxSize <= 1) return;
    const int k = (boxSize | 1) / 2;
    // Down the columns, then the same on the picture turned over its
    // diagonal (which blurs across the rows), and turned back.
    const int n = width * 4, tn = height * 4;
    const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(height);
    // Kept: fresh pages of this size cost as much as a pass.
    thread_local std::vector<std::uint8_t> tmp, turned;
    if (tmp.size() < size) tmp.resize(size);
    if (turned.size() < size) turned.resize(size);
    threeColumnPasses(pixels, stride, tmp.data(), n, n, height, k);
    transpose(pixels, stride, turned.data(), tn, height, width);
    threeColumnPasses(turned.data(), tn, tmp.data(), tn, tn, width, k);
    transpose(turned.data(), tn, pixels, stride, width, height);
}

ImagePtr applyBlurWithRadius(const Image& image, double radius, const std::optional<Color>& tintColor,
                             double saturationDeltaFactor, const ImagePtr& maskImage) {
    using namespace image_effects_detail;
    ImagePtr up = image.imageOrientation() == ImageOrientation::Up ? nullptr : image.imageWithUpOrientation();
    const Image& src = up ? *up : image;
    if (!src.CGImage() || src.CGImage()->width() == 0 || src.CGImage()->height() == 0) return nullptr;
    cairo_surface_t* original = cg::imageSurface(*src.CGImage());
    cairo_surface_flush(original);
    const int w = cairo_image_surface_get_width(original), h = cairo_image_surface_get_height(original);

    cairo_surface_t* effect = argbCopy(original);
    if (cairo_surface_status(effect) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(effect);
        return nullptr;
    }
    unsigned char* px = cairo_image_surface_get_data(effect);
    const int stride = cairo_image_surface_get_stride(effect);
    const double pixels = radius * src.scale();
    if (pixels >= 1) {
        // Three boxes of this size have the spread of a Gaussian of that radius.
        const int box = int(std::floor(pixels * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
        boxBlurPixels(px, w, h, stride, box);
    }

    cairo_pattern_t* mask = nullptr;
    if (maskImage && maskImage->CGImage()) {
        cairo_surface_t* ms = cg::imageSurface(*maskImage->CGImage());
        mask = cairo_pattern_create_for_surface(ms);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, double(cairo_image_surface_get_width(ms)) / w,
                                double(cairo_image_surface_get_height(ms)) / h);
        cairo_pattern_set_matrix(mask, &m);
    }

    const bool tinted = tintColor && !tintColor->isPattern() && tintColor->alpha() > 0;
    // Without a mask the tint goes into the same pass as the saturation.
    float tint[4] = {0, 0, 0, 0};
    if (tinted && !mask) {
        const float a = float(tintColor->alpha());
        tint[0] = float(tintColor->red()) * a, tint[1] = float(tintColor->green()) * a;
        tint[2] = float(tintColor->blue()) * a, tint[3] = a;
    }
    if (std::fabs(saturationDeltaFactor - 1) > 1e-6 || tint[3] > 0)
        saturateAndTint(px, w, h, stride, saturationDeltaFactor, tint);
    cairo_surface_mark_dirty(effect);

    cairo_surface_t* out = effect;
    if (mask) {
        // Outside the mask the picture stays as it was.
        out = argbCopy(original);
        cairo_t* c = cairo_create(out);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(c, effect, 0, 0);
        cairo_mask(c, mask);
        if (tinted) {
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            cairo_set_source_rgba(c, tintColor->red(), tintColor->green(), tintColor->blue(), tintColor->alpha());
            cairo_mask(c, mask);
        }
        cairo_destroy(c);
        cairo_surface_destroy(effect);
        cairo_pattern_destroy(mask);
    }
    cairo_surface_flush(out);
    return Image::imageWithCGImage(cg::ImageFactory::adopt(out), src.scale());
}

}  // namespace ui
