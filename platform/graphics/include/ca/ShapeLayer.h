#pragma once
// CAShapeLayer: a layer that fills and strokes a path in its own coordinates
// (the path may reach outside the bounds), above its background and contents
// and below its sublayers. strokeStart and strokeEnd cut the stroke to a
// part of the path's length.

#include <memory>
#include <vector>

#include "ca/Layer.h"
#include "cg/Context.h"
#include "cg/Path.h"

namespace ca {

enum class FillRule : std::uint8_t { NonZero, EvenOdd };

class ShapeLayer;
using ShapeLayerPtr = std::shared_ptr<ShapeLayer>;

class ShapeLayer : public Layer {
    ZEL_OBJECT(ShapeLayer, Layer)
public:
    ShapeLayer();

    // An empty path draws nothing.
    const cg::Path& path() const { return path_; }
    void setPath(cg::Path p);
    // None: no fill (opaque black by default).
    const std::optional<ui::Color>& fillColor() const { return model().fillColor; }
    void setFillColor(std::optional<ui::Color> c);
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule r);
    // None: no stroke (the default).
    const std::optional<ui::Color>& strokeColor() const { return model().strokeColor; }
    void setStrokeColor(std::optional<ui::Color> c);
    double lineWidth() const { return model().lineWidth; }
    void setLineWidth(double w);
    double miterLimit() const { return model().miterLimit; }
    void setMiterLimit(double m);
    cg::LineCap lineCap() const { return lineCap_; }
    void setLineCap(cg::LineCap c);
    cg::LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(cg::LineJoin j);
    // Empty: solid.
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(std::vector<double> pattern);
    double lineDashPhase() const { return model().lineDashPhase; }
    void setLineDashPhase(double p);
    // Fractions of the path's length, 0..1.
    double strokeStart() const { return model().strokeStart; }
    void setStrokeStart(double s);
    double strokeEnd() const { return model().strokeEnd; }
    void setStrokeEnd(double e);

    // Draws the shape with these values (the renderer passes the presentation
    // values) into ctx, in the layer's coordinates.
    void drawShape(cg::Context& ctx, const layer_detail::State& values) const;
    // The area the shape covers, stroke included, in the layer's coordinates; null when it draws nothing.
    cg::Rect shapeBounds(const layer_detail::State& values) const;
    // Changes with every change of the path or the line settings that are not animated.
    std::uint64_t shapeVersion() const { return shapeVersion_; }

protected:
    void copySettingsTo(Layer& other) const override;

private:
    void shapeChanged();

    cg::Path path_;
    FillRule fillRule_ = FillRule::NonZero;
    cg::LineCap lineCap_ = cg::LineCap::Butt;
    cg::LineJoin lineJoin_ = cg::LineJoin::Miter;
    std::vector<double> lineDashPattern_;
    std::uint64_t shapeVersion_ = 1;
};

}  // namespace ca
