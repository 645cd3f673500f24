/*
 * Keeps a stack of drawing contexts for each thread; drawing helpers use the top entry. Image
 * contexts are owned by their entry and die when popped, while contexts pushed by the caller are
 * only borrowed. The two kinds have separate pop functions, each of which does nothing when the
 * top entry is of the other kind, so begin/end and push/pop pairs must nest properly. Images leave
 * either as a snapshot or by handing over the surface itself.
 */
#include "ui/GraphicsContext.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "ContextInternal.h"
#include "ImageInternal.h"

namespace ui {

namespace graphics_context_detail {

// Atomic because all threads share this value, unlike the stack.
std::atomic<double>& screenScale() {
    static std::atomic<double> s{2.0};
    return s;
}

struct Entry {
    // For a borrowed entry, the caller must keep this context alive until it is popped.
    cg::Context* context;
    std::unique_ptr<cg::Context> owned;  // set for image contexts
    double scale = 1;
};

std::vector<Entry>& stack() {
    thread_local std::vector<Entry> s;
    return s;
}

// Pushes an image context drawing into the surface; takes the caller's reference.
void pushImageContext(cairo_surface_t* surface, std::size_t w, std::size_t h, double scale) {
    // The new context holds its own reference to the surface, so the one passed in is released
    // right after.
    auto ctx = cg::makeSurfaceContext(surface, w, h, scale, true);
    cairo_surface_destroy(surface);
    auto* raw = ctx.get();
    stack().push_back({raw, std::move(ctx), scale});
}

}  // namespace graphics_context_detail

double mainScreenScale() { return graphics_context_detail::screenScale().load(); }
void setMainScreenScale(double scale) {
    if (scale > 0) graphics_context_detail::screenScale().store(scale);
}

void GraphicsBeginImageContextWithOptions(cg::Size size, bool opaque, double scale) {
    if (scale <= 0) scale = mainScreenScale();
    // A hair below the next integer counts as that integer (sizes like 99.99999 from arithmetic).
    auto px = [&](double points) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-6))); };
    // Written as a negated comparison so that NaN sizes land here too.
    if (!(size.width > 0) || !(size.height > 0)) {
        // UIKit refuses these; keep the push and pop balanced with a 1 x 1 context.
        size = {1 / scale, 1 / scale};
    }
    // 10.2 points at scale 2 make 20.4 and round up to 21 pixels, but 20.0000001 stays 20 because
    // px first subtracts 1e-6.
    int w = px(size.width), h = px(size.height);
    graphics_context_detail::pushImageContext(
        cg::createSurface(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h), std::size_t(w), std::size_t(h), scale);
}

// Leaves the context on the stack, so drawing can go on afterwards.
ImagePtr GraphicsGetImageFromCurrentImageContext() {
    auto& st = graphics_context_detail::stack();
    if (st.empty() || !st.back().owned) return nullptr;
    auto img = st.back().context->createImage();
    if (!img) return nullptr;
    return Image::imageWithCGImage(std::move(img), st.back().scale, ImageOrientation::Up);
}

void GraphicsEndImageContext() {
    auto& st = graphics_context_detail::stack();
    if (!st.empty() && st.back().owned) st.pop_back();
}

// The pointer is taken by value: a caller must move its own in for the surface to be reused, since
// any other holder forces a copy.
void GraphicsBeginImageContextWithImage(ImagePtr image) {
    const cg::Image* bitmap = image ? image->CGImage().get() : nullptr;
    if (!bitmap) {
        GraphicsBeginImageContextWithOptions({1, 1}, false, 1);
        return;
    }
    auto* source = cg::imageSurface(*bitmap);
    // The sole holder lends its surface: the image is gone once the context owns it.
    const bool sole = image.use_count() == 1 && image->CGImage().use_count() == 1 &&
                      cairo_surface_get_reference_count(source) == 1;
    // Either branch yields one reference, which pushImageContext consumes. Copying keeps new
    // drawing out of an image others still hold.
    cairo_surface_t* s = sole ? cairo_surface_reference(source) : cg::copySurface(source);
    // Read before the reset, which may destroy the image.
    const double scale = image->scale();
    image.reset();
    graphics_context_detail::pushImageContext(s, std::size_t(cairo_image_surface_get_width(s)),
                                              std::size_t(cairo_image_surface_get_height(s)), scale);
}

ImagePtr GraphicsEndImageContextTakingImage() {
    auto& st = graphics_context_detail::stack();
    if (st.empty() || !st.back().owned) return nullptr;
    const cg::Context::State& state = st.back().owned->internalState();
    if (state.willDraw) state.willDraw();
    // This reference keeps the surface alive when pop_back destroys the context.
    cairo_surface_t* s = cairo_surface_reference(state.surface);
    const double scale = st.back().scale;
    st.pop_back();  // the context, its only other user, is gone
    cairo_surface_flush(s);
    // On this path the caller gets null, and the context has already been popped.
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return Image::imageWithCGImage(cg::ImageFactory::adopt(s), scale, ImageOrientation::Up);
}

cg::Context* GraphicsGetCurrentContext() {
    auto& st = graphics_context_detail::stack();
    return st.empty() ? nullptr : st.back().context;
}

void GraphicsPushContext(cg::Context* ctx) {
    // Null pushes nothing, so it must not be paired with a GraphicsPopContext, which could remove
    // an earlier borrowed entry.
    if (ctx) graphics_context_detail::stack().push_back({ctx, nullptr, 1});
}

void GraphicsPopContext() {
    auto& st = graphics_context_detail::stack();
    if (!st.empty() && !st.back().owned) st.pop_back();
}

void RectFill(const cg::Rect& r) {
    // Without a current context the fill is silently skipped.
    if (auto* c = GraphicsGetCurrentContext()) c->fillRect(r);
}

}  // namespace ui
