#pragma once
// A screen without a window: a root layer of the screen's size on an opaque
// black frame, rendered when asked and written out as PNG. The size and scale
// come from the settings ("screen.width", "screen.height", "screen.scale";
// 320 x 568 at 2 by default) unless given.

#include <memory>
#include <string>

#include "ca/Layer.h"
#include "ca/Renderer.h"
#include "cg/Geometry.h"
#include "ns/Error.h"
#include "ui/Image.h"

namespace ca {

class HeadlessHost {
public:
    // The screen the settings describe.
    HeadlessHost();
    HeadlessHost(cg::Size size, double scale);

    // Bounds (0, 0, width, height), placed at the screen's origin.
    const LayerPtr& rootLayer() const { return root_; }
    cg::Size size() const { return renderer_.size(); }
    double scale() const { return renderer_.scale(); }

    bool needsRender() const { return renderer_.needsRender(*root_); }
    // Commits the implicit transaction and renders what changed; whether anything was drawn.
    bool renderIfNeeded();
    // The frame as it is now (rendered first if needed).
    ui::ImagePtr snapshot();
    // The frame as PNG (rendered first if needed); the file is replaced atomically.
    bool writePNG(const std::string& path, ns::Error* error = nullptr);

    Renderer& renderer() { return renderer_; }

private:
    Renderer renderer_;
    LayerPtr root_;
};

}  // namespace ca
