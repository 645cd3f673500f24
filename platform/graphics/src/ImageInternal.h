#pragma once
// The private side of cg::Image: its pixels are a Cairo image surface,
// premultiplied ARGB32 (or RGB24 for bitmaps without alpha), never written
// after the image is made.

#include <cairo.h>

#include <functional>

#include "cg/Image.h"

namespace cg {

struct ImageFactory {
    // Takes over the reference to the surface (an image surface).
    static ImageRef adopt(cairo_surface_t* surface);
    // A bitmap of w x h pixels (ARGB32 with alpha, else RGB24) whose pixels
    // decode() makes at their first use; what decode() fails to make, or
    // makes in another size or format, is a cleared bitmap.
    static ImageRef deferred(std::size_t w, std::size_t h, bool alpha, std::function<cairo_surface_t*()> decode);
};

inline cairo_surface_t* imageSurface(const Image& image) {
    return static_cast<cairo_surface_t*>(image.internalSurface());
}

// A new image surface (cleared when asked) whose memory comes from a small
// pool of reused large buffers.
cairo_surface_t* createSurface(cairo_format_t format, int width, int height, bool clear = true);

// A new image surface holding a copy of the surface's pixels (or of the given
// pixel rectangle), in the same format.
cairo_surface_t* copySurface(cairo_surface_t* source, int x = 0, int y = 0, int w = -1, int h = -1);

}  // namespace cg
