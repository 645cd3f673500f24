#pragma once
// The layer-tree renderer: draws a tree with Cairo into a frame of its own
// (premultiplied ARGB, top row first) at a scale, at the clock's current
// time (presentation values).
//
// It redraws only what changed since its last frame: it keeps each layer's
// place on screen from the last frame, compares it with the new one, and
// redraws the union of the old and new areas of every layer that changed
// (a property, its drawing, an animation, a layer added or removed). A
// layer's own drawing (backing store, shape) and blurred shadow are cached
// until they change.
//
// One renderer per tree: a layer drawn by two renderers is redrawn in full by each.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ca/Layer.h"
#include "cg/Context.h"
#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/Image.h"

namespace ca {

class Renderer {
public:
    // A frame of size points at scale pixels a point (at least 1 x 1 pixel),
    // filled with the background colour.
    Renderer(cg::Size size, double scale, ui::Color background = ui::Color::clearColor());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    cg::Size size() const { return size_; }
    double scale() const { return scale_; }
    std::size_t pixelWidth() const { return pixelWidth_; }
    std::size_t pixelHeight() const { return pixelHeight_; }

    // Brings the frame up to date with root (placed by its own geometry in
    // the frame's point coordinates). Returns whether anything was drawn.
    bool render(Layer& root);
    // The same, and redraws dirty (points) whatever changed.
    bool render(Layer& root, const cg::Rect& dirty);
    // Whether render(root) would draw anything.
    bool needsRender(const Layer& root) const;
    // The next render draws the whole frame.
    void setNeedsFullRedraw();

    // The frame as an image at the renderer's scale (a copy).
    ui::ImagePtr snapshot() const;
    // The frame's pixels: premultiplied ARGB in native 32-bit words, top row first.
    const std::uint8_t* pixels() const;
    std::size_t bytesPerRow() const;

    // What the last render drew: rectangles in pixels, their area, and the
    // layers it visited to draw.
    const std::vector<cg::Rect>& lastDirtyRects() const { return lastDirty_; }
    double lastDirtyArea() const;
    std::size_t lastLayersDrawn() const { return lastLayersDrawn_; }
    std::uint64_t frameCount() const { return frames_; }

    struct Impl;

private:
    cg::Size size_;
    double scale_;
    std::size_t pixelWidth_, pixelHeight_;
    std::unique_ptr<Impl> impl_;
    std::vector<cg::Rect> lastDirty_;
    std::size_t lastLayersDrawn_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace ca
