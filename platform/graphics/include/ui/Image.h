#pragma once
// UIImage: an immutable picture made of a cg::Image, a scale (pixels per
// point) and an orientation, optionally with cap insets (drawn nine-sliced)
// or a list of frames (an animated image). Shared by std::shared_ptr; nil is
// nullptr.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cg/Context.h"
#include "cg/Geometry.h"
#include "cg/Image.h"
#include "ns/Data.h"
#include "ns/Object.h"
#include "ui/EdgeInsets.h"

namespace ui {

// UIImageOrientation, UIKit's values.
enum class ImageOrientation : std::uint8_t {
    Up = 0,
    Down,
    Left,
    Right,
    UpMirrored,
    DownMirrored,
    LeftMirrored,
    RightMirrored
};
enum class ImageResizingMode : std::uint8_t { Tile = 0, Stretch = 1 };
// UIImageRenderingMode, UIKit's values. A template image is drawn as its
// shape (alpha) filled with the tint colour by the views that tint
// (image views, system buttons, tab and bar items); Automatic lets the view
// choose, AlwaysOriginal keeps the colours.
enum class ImageRenderingMode : std::uint8_t { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

class Image;
using ImagePtr = std::shared_ptr<Image>;

class Image : public ns::Object {
    ZEL_OBJECT(Image, ns::Object)
public:
    // The bundle's image (resources/images): name with or without extension
    // (png when none); the @2x file is preferred on a 2x screen, then the
    // plain one, then @3x. Cached; nullptr when no file decodes. A PNG is
    // decoded when first drawn or read (its size comes from its header); one
    // broken past its header draws cleared (transparent, black without alpha).
    static ImagePtr imageNamed(std::string_view name);
    // The scale comes from an @2x or @3x suffix of the file name.
    static ImagePtr imageWithContentsOfFile(const std::string& path);
    // PNG, JPEG and GIF (an animated image when it has several frames); no
    // other format, since the size of these alone is bounded before they are
    // decoded. JPEG orientation (EXIF) is kept as the image's orientation.
    static ImagePtr imageWithData(const ns::Data& data, double scale = 1);
    static ImagePtr imageWithCGImage(cg::ImageRef image, double scale = 1,
                                     ImageOrientation orientation = ImageOrientation::Up);
    // Frames drawn one after the other over duration seconds; size and scale of the first.
    static ImagePtr animatedImageWithImages(const std::vector<ImagePtr>& images, double duration);

    // Points: pixels / scale, width and height swapped for the left and right orientations.
    cg::Size size() const;
    double scale() const { return scale_; }
    ImageOrientation imageOrientation() const { return orientation_; }
    const cg::ImageRef& CGImage() const { return cgImage_; }
    // The bitmap's own size in pixels.
    cg::Size pixelSize() const;

    // Resizable images: caps in points stay as they are, the middle stretches (or tiles).
    ImagePtr resizableImageWithCapInsets(const EdgeInsets& insets,
                                         ImageResizingMode mode = ImageResizingMode::Stretch) const;
    // The legacy form: right cap = width - left - 1, bottom cap = height - top - 1
    // (so one point stretches); a zero cap makes that direction stretch whole.
    ImagePtr stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    ImageResizingMode resizingMode() const { return resizingMode_; }
    long leftCapWidth() const { return static_cast<long>(capInsets_.left); }
    long topCapHeight() const { return static_cast<long>(capInsets_.top); }
    bool isResizable() const { return resizable_; }

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    // The same picture with the mode (caps, frames and scale kept).
    ImagePtr imageWithRenderingMode(ImageRenderingMode mode) const;

    // Frames of an animated image (empty for a still one) and its duration in seconds.
    const std::vector<ImagePtr>& images() const { return images_; }
    double duration() const { return duration_; }

    // Drawing into the current UIKit context (ui::GraphicsGetCurrentContext),
    // upright in its top-left coordinates, orientation applied.
    void drawInRect(const cg::Rect& rect) const;
    void drawInRect(const cg::Rect& rect, cg::BlendMode mode, double alpha) const;
    void drawAtPoint(cg::Point p) const;
    void drawAtPoint(cg::Point p, cg::BlendMode mode, double alpha) const;
    void drawAsPatternInRect(const cg::Rect& rect) const;
    // The same into a given context.
    void drawInContext(cg::Context& ctx, const cg::Rect& rect, cg::BlendMode mode = cg::BlendMode::Normal,
                       double alpha = 1) const;

    // Copies (each a new image).
    // Grey: (77 R + 150 G + 29 B) >> 8 on every pixel, alpha kept; pure red gives 76.
    ImagePtr grayscaleCopy() const;
    // Turned about its centre by angle (positive is clockwise on screen) on a
    // canvas the size of the turned bounding box, same scale.
    ImagePtr imageRotatedByRadians(double angle) const;
    // Drawn into a canvas of size points at scale (0: the main screen's scale).
    ImagePtr imageScaledToSize(cg::Size size, double scale = 0) const;
    // Rounded corners of cornerSize pixels inside a transparent border of borderSize pixels.
    ImagePtr roundedCornerImage(int cornerSize, int borderSize) const;
    // The pixel rectangle cut out, same scale and orientation; nullptr when empty.
    ImagePtr imageCroppedToPixelRect(const cg::Rect& rect) const;
    // Upright pixels (orientation Up), same scale.
    ImagePtr imageWithUpOrientation() const;

private:
    cg::ImageRef cgImage_;
    double scale_ = 1;
    ImageOrientation orientation_ = ImageOrientation::Up;
    EdgeInsets capInsets_{};
    ImageResizingMode resizingMode_ = ImageResizingMode::Stretch;
    bool resizable_ = false;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    std::vector<ImagePtr> images_;
    double duration_ = 0;
};

// How hard a PNG is squeezed: Small as UIKit writes them; Fast for pictures
// written often and only looked at (screen shots): no row filters and the
// fastest deflate, several times faster, about as small on flat screens and
// larger on photographs. Both hold the same pixels.
enum class PNGCompression { Small, Fast };

// UIImagePNGRepresentation: the bitmap as stored (orientation not applied, as UIKit).
std::optional<ns::Data> ImagePNGRepresentation(const Image& image, PNGCompression compression = PNGCompression::Small);
inline std::optional<ns::Data> ImagePNGRepresentation(const ImagePtr& image,
                                                      PNGCompression compression = PNGCompression::Small) {
    return image ? ImagePNGRepresentation(*image, compression) : std::nullopt;
}
// UIImageJPEGRepresentation at quality 0..1: upright pixels, alpha dropped
// (premultiplied colour, so transparent areas turn black).
std::optional<ns::Data> ImageJPEGRepresentation(const Image& image, double quality);
inline std::optional<ns::Data> ImageJPEGRepresentation(const ImagePtr& image, double quality) {
    return image ? ImageJPEGRepresentation(*image, quality) : std::nullopt;
}

}  // namespace ui
