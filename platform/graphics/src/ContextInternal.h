#pragma once
// The private side of cg::Context for the renderers: the Cairo context under
// a cg::Context, and contexts on surfaces that the caller owns (view backing
// stores, windows).
//
// Cairo's matrix maps user space to Cairo's device space (origin top-left).
// Core Graphics' CTM maps to a bottom-left device, so getCTM() is Cairo's
// matrix followed by the flip F = (1, 0, 0, -1, 0, pixelHeight).

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "cg/Context.h"

namespace cg {

struct Context::State {
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = nullptr;
    std::size_t pixelWidth = 0, pixelHeight = 0;

    struct Extra {
        ui::Color fill = ui::Color::blackColor();
        ui::Color stroke = ui::Color::blackColor();
        double alpha = 1;
        BlendMode blend = BlendMode::Normal;
        InterpolationQuality interpolation = InterpolationQuality::Default;
    };
    Extra extra;
    std::vector<Extra> saved;

    // Bitmap contexts keep their own pixel layout in step around each drawing.
    std::function<void()> willDraw;
    std::function<void()> didDraw;

    State(cairo_surface_t* s, std::size_t w, std::size_t h);
    ~State();
};

// The Cairo context that draws for ctx.
inline cairo_t* cairoContext(const Context& ctx) { return ctx.internalState().cr; }

// A context on the surface (which it references; its size is the image
// surface's size or the given size). topLeft: user space starts flipped with
// one unit per `scale` pixels (a view or an image context); otherwise the
// identity with Core Graphics' bottom-left origin.
std::unique_ptr<Context> makeSurfaceContext(cairo_surface_t* surface, std::size_t pixelWidth, std::size_t pixelHeight,
                                            double scale, bool topLeft);

// The Cairo operator for a blend mode, and whether it affects pixels outside the shape.
cairo_operator_t cairoOperator(BlendMode mode);
bool isUnboundedOperator(cairo_operator_t op);

// A source pattern for a colour (solid or tiled image); the colour's alpha is
// returned through alpha for patterns (Cairo patterns carry none).
cairo_pattern_t* createColorPattern(const ui::Color& c, double* alpha);

// Runs a drawing step with the bitmap hooks around it.
struct DrawScope {
    Context::State& s;
    explicit DrawScope(Context::State& st) : s(st) {
        if (s.willDraw) s.willDraw();
    }
    ~DrawScope() {
        if (s.didDraw) s.didDraw();
    }
};

}  // namespace cg
