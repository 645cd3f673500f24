#pragma once
// The off-screen canvas the image helpers draw on: a non-opaque UIKit image
// context (top-left origin) that is current while the canvas lives.

#include "cg/Context.h"
#include "cg/Geometry.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

class ZelImageCanvas {
public:
    // Scale 0 is the main screen's.
    explicit ZelImageCanvas(cg::Size size, double scale = 1) {
        ui::GraphicsBeginImageContextWithOptions(size, false, scale);
        context_ = ui::GraphicsGetCurrentContext();
    }
    ~ZelImageCanvas() { ui::GraphicsEndImageContext(); }
    ZelImageCanvas(const ZelImageCanvas&) = delete;
    ZelImageCanvas& operator=(const ZelImageCanvas&) = delete;

    cg::Context& context() { return *context_; }
    ui::ImagePtr image() const { return ui::GraphicsGetImageFromCurrentImageContext(); }

private:
    cg::Context* context_ = nullptr;
};
