#pragma once
// CGContext: a drawing context with Core Graphics' state and operations.
//
// Coordinates follow Core Graphics: getCTM() maps user space to the device
// space of the bitmap with its origin at the bottom-left. A cg::BitmapContext
// made directly starts with the identity (origin bottom-left, y up); the
// context of ui::GraphicsBeginImageContext and of a view starts flipped and
// scaled (origin top-left, y down, one unit per point), as on iOS.

#include <cstdint>
#include <memory>
#include <vector>

#include "cg/AffineTransform.h"
#include "cg/Geometry.h"
#include "cg/Image.h"
#include "cg/Path.h"
#include "ui/Color.h"

namespace cg {

enum class LineCap : std::uint8_t { Butt = 0, Round, Square };
enum class LineJoin : std::uint8_t { Miter = 0, Round, Bevel };
enum class PathDrawingMode : std::uint8_t { Fill = 0, EOFill, Stroke, FillStroke, EOFillStroke };
enum class InterpolationQuality : std::uint8_t { Default = 0, None, Low, Medium, High };

// CGBlendMode, Core Graphics' values. PlusDarker draws as Normal.
enum class BlendMode : std::uint8_t {
    Normal = 0,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    XOR,
    PlusDarker,
    PlusLighter,
};

// CGGradient in the RGB space: colours at locations 0..1 (evenly spread when none are given).
struct Gradient {
    std::vector<ui::Color> colors;
    std::vector<double> locations;
};

enum GradientDrawingOptions : unsigned {
    GradientDrawsBeforeStartLocation = 1,
    GradientDrawsAfterEndLocation = 2,
};

class Context {
public:
    struct State;  // defined in src/ContextInternal.h
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Size of the device in pixels.
    std::size_t pixelWidth() const;
    std::size_t pixelHeight() const;

    // Graphics state: CTM, clip, colours, line settings, alpha, blend mode.
    void saveGState();
    void restoreGState();

    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double angle);
    void concatCTM(const AffineTransform& t);
    AffineTransform getCTM() const;

    void setFillColor(const ui::Color& c);
    void setStrokeColor(const ui::Color& c);
    void setRGBFillColor(double r, double g, double b, double a) { setFillColor(ui::Color::colorWithRed(r, g, b, a)); }
    void setRGBStrokeColor(double r, double g, double b, double a) {
        setStrokeColor(ui::Color::colorWithRed(r, g, b, a));
    }
    void setGrayFillColor(double w, double a) { setFillColor(ui::Color::colorWithWhite(w, a)); }
    void setGrayStrokeColor(double w, double a) { setStrokeColor(ui::Color::colorWithWhite(w, a)); }
    const ui::Color& fillColor() const;
    const ui::Color& strokeColor() const;

    void setLineWidth(double w);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // No lengths: solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAlpha(double alpha);
    double alpha() const;
    void setBlendMode(BlendMode mode);
    void setShouldAntialias(bool on);
    void setInterpolationQuality(InterpolationQuality q);

    // The current path, in user space at the time of each call (not part of the graphics state).
    void beginPath();
    void moveToPoint(double x, double y);
    void addLineToPoint(double x, double y);
    void addCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void addQuadCurveToPoint(double cx, double cy, double x, double y);
    void addArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise);
    void addArcToPoint(double x1, double y1, double x2, double y2, double radius);
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addLines(const std::vector<Point>& points);
    void addPath(const Path& path);
    void closePath();
    bool isPathEmpty() const;
    Point getPathCurrentPoint() const;
    Rect getPathBoundingBox() const;
    // The current path in user space.
    Path copyPath() const;

    // These consume the current path.
    void fillPath();
    void eoFillPath();
    void strokePath();
    void drawPath(PathDrawingMode mode);
    void clip();
    void eoClip();

    void fillRect(const Rect& r);
    void fillRects(const std::vector<Rect>& rects);
    void strokeRect(const Rect& r);
    void strokeRectWithWidth(const Rect& r, double width);
    // Sets the pixels to transparent (black in an opaque context), whatever the blend mode.
    void clearRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    // Pairs of points, each pair one segment.
    void strokeLineSegments(const std::vector<Point>& points);

    void clipToRect(const Rect& r);
    void clipToRects(const std::vector<Rect>& rects);
    // In user space; null when everything is clipped away.
    Rect getClipBoundingBox() const;

    // CGContextDrawImage: the image's top row at the rectangle's max y, so it
    // stands upright when y runs up (a bitmap context) and upside down in a
    // flipped (top-left) context, as on iOS.
    void drawImage(const Rect& rect, const Image& image);
    // Tiles from the rectangle's origin, each tile the rectangle's size, across the clip.
    void drawTiledImage(const Rect& rect, const Image& image);

    void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options = 0);
    void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter, double endRadius,
                            unsigned options = 0);

    // CGBitmapContextCreateImage: a copy of the pixels.
    ImageRef createImage() const;

    // The private side (src/ContextInternal.h) reaches the state through this.
    State& internalState() const { return *state_; }

protected:
    explicit Context(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

}  // namespace cg
