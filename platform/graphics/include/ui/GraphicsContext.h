#pragma once
// UIKit's drawing functions: a stack of current contexts per thread, image
// contexts with the top-left origin in points at a scale, and the main
// screen's scale that a scale of 0 stands for.

#include "cg/Context.h"
#include "cg/Geometry.h"
#include "ui/Image.h"

namespace ui {

// The main screen's scale: 2 unless the screen set another.
double mainScreenScale();
void setMainScreenScale(double scale);

// Pushes a new image context of size points (pixels = ceil(points x scale));
// scale 0 means the main screen's scale. An opaque context starts black,
// another transparent.
void GraphicsBeginImageContextWithOptions(cg::Size size, bool opaque, double scale);
// Not opaque, scale 1.
inline void GraphicsBeginImageContext(cg::Size size) { GraphicsBeginImageContextWithOptions(size, false, 1); }
// The image of the current image context (a copy of its pixels at its
// scale); nullptr when the current context is not an image context.
ImagePtr GraphicsGetImageFromCurrentImageContext();
// Pops the current context when it is an image context.
void GraphicsEndImageContext();

// Pushes an image context of the image's pixel size and scale that starts
// with its pixels, top-left origin in points; when nothing else holds the
// image its pixels become the context's, without a copy. A null image pushes
// a 1 x 1 transparent context, so the pop stays balanced.
void GraphicsBeginImageContextWithImage(ImagePtr image);
// Pops the current image context and returns its pixels as an image, without
// the copy GraphicsGetImageFromCurrentImageContext makes; nullptr (and nothing
// popped) when the current context is not an image context.
ImagePtr GraphicsEndImageContextTakingImage();

// The current context of this thread, or nullptr.
cg::Context* GraphicsGetCurrentContext();
// Makes ctx current until the matching pop (the caller keeps it alive).
void GraphicsPushContext(cg::Context* ctx);
void GraphicsPopContext();

// UIRectFill: fills with the current context's fill colour.
void RectFill(const cg::Rect& r);

}  // namespace ui
