// The layer-tree renderer against hand-written Cairo and Pango drawing of the
// same screen (the physical limit here): a 320 x 568 frame at scale 2 with a
// header, eight shadowed, rounded cards, each with an icon, a badge and three
// texts drawn by drawing delegates (51 layers).
//
//   Raw/FullFrame         everything drawn once, as a program without layers would
//   Layers/FromScratch    a new tree and renderer: every backing store and shadow made
//   Layers/FullRedraw     a full frame with the caches warm
//   Raw/OneTextChanged    only the changed text's rectangle drawn again (clipped)
//   Layers/OneTextChanged one text changed, the renderer finds and redraws its rectangle

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "ca/Layer.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

namespace bench_render {

// Sizes are in points and kScale turns them into pixels, so both sides draw a 640 x 1136 pixel
// frame.
constexpr double kW = 320, kH = 568, kScale = 2;
constexpr int kCards = 8;

// y is the card's top edge in points from the top of the screen; the x position and size are fixed
// where the card is drawn.
struct Card {
    double y;
    std::string title, subtitle;
};

// Tops are 60 points apart and cards 52 high, which leaves gaps of 8; the last card runs from 496
// to 548, inside the 568-point frame. Both sides take their texts from here, so they draw the same
// strings. generation shifts the planned minute of each card.
std::vector<Card> cards(int generation = 0) {
    std::vector<Card> out;
    for (int i = 0; i < kCards; ++i)
        out.push_back({76.0 + i * 60, "CA15" + std::to_string(10 + i) + " 北京首都 → 上海虹桥",
                       "计划 08:" + std::to_string(10 + i + generation) + "  实际 09:05  T3 → T2"});
    return out;
}

// The icon: a rounded green square with a white bar, 36 x 36 points at 2x.
cairo_surface_t* makeIcon() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 72, 72);
    cairo_t* cr = cairo_create(s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 58, 14, 14, -M_PI / 2, 0);
    cairo_arc(cr, 58, 58, 14, 0, M_PI / 2);
    cairo_arc(cr, 14, 58, 14, M_PI / 2, M_PI);
    cairo_arc(cr, 14, 14, 14, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0x53 / 255.0, 0xab / 255.0, 0x3a / 255.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 30, 12, 12, 48);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Drawing must be finished before iconImage reads the pixels directly.
    cairo_surface_flush(s);
    return s;
}

// Passes cairo's own stride, since rows may be padded. The benchmarks destroy the surface only
// after their last render, so the pixels outlive every use whether or not the image copies them.
cg::ImageRef iconImage(cairo_surface_t* icon) {
    return cg::Image::createWithRGBA(72, 72, cairo_image_surface_get_data(icon),
                                     std::size_t(cairo_image_surface_get_stride(icon)), true);
}

// ---- Raw Cairo and Pango ------------------------------------------------------

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starts a path with no current point. Without it cairo_arc would first draw a line from any
    // point left behind, such as the one text() sets with cairo_move_to before the badge is drawn.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Three box blurs of an A8 surface (what a hand-written shadow needs too).
void blur(cairo_surface_t* s, double sigma) {
    // Pixels are read and written behind cairo's back from here on, so pending drawing is flushed
    // first and the surface is marked dirty at the end.
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    // The box reaches r pixels to each side and is never narrower than 3. For sigma 3 it is 7
    // pixels wide; three passes give a deviation of about 3.5, close to a Gaussian of that sigma.
    const int r = std::max(1, int(std::lround(sigma)));
    // One scratch line long enough for a row or a column, allocated once for all passes.
    std::vector<unsigned char> line(std::size_t(std::max(w, h)));
    // Blurs n pixels that lie step bytes apart: 1 along a row, the stride down a column. The line
    // is copied first because results overwrite the pixels that later sums still have to subtract.
    // A running sum keeps the cost per pixel the same for any radius.
    auto pass = [&](unsigned char* base, int n, int step) {
        for (int i = 0; i < n; ++i) line[std::size_t(i)] = base[std::ptrdiff_t(i) * step];
        // The window of pixel 0 holds pixels 0 to r; those before the edge count as zero.
        int sum = 0;
        for (int i = 0; i <= r && i < n; ++i) sum += line[std::size_t(i)];
        for (int i = 0; i < n; ++i) {
            // Always divides by the full width, so coverage fades towards the edges of the
            // surface. The sum is at most (2r + 1) * 255, so the result fits a byte.
            base[std::ptrdiff_t(i) * step] = static_cast<unsigned char>(sum / (2 * r + 1));
            // Slides the window on to pixel i + 1. With r = 3 and i = 3 it adds pixel 7 and drops
            // pixel 0, leaving 1 to 7 for pixel 4.
            if (i + r + 1 < n) sum += line[std::size_t(i + r + 1)];
            if (i - r >= 0) sum -= line[std::size_t(i - r)];
        }
    };
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y) pass(d + std::ptrdiff_t(y) * stride, w, 1);
        for (int x = 0; x < w; ++x) pass(d + x, h, stride);
    }
    cairo_surface_mark_dirty(s);
}

// Owns the Pango objects and the icon for a whole benchmark, so that font setup stays out of the
// timed loops.
struct Raw {
    PangoFontMap* map;
    PangoContext* context;
    PangoFontDescription *bold17, *bold15, *regular12, *regular10;
    cairo_surface_t* icon;

    Raw() {
        ui::Font::systemFontOfSize(12)->lineHeight();  // the program's fontconfig setup
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        context = pango_font_map_create_context(map);
        // At 72 dots per inch one font point is one user unit, so "Bold 17" is 17 points of the
        // frame before cairo's scale is applied.
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* o = cairo_font_options_create();
        // With hinting and metric rounding off, and glyph positions left unrounded below, text is
        // not fitted to the pixel grid.
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, o);
        cairo_font_options_destroy(o);
        pango_context_set_round_glyph_positions(context, FALSE);
        const std::string family = ui::Font::systemFontOfSize(12)->pangoFamily();
        bold17 = pango_font_description_from_string((family + " Bold 17").c_str());
        bold15 = pango_font_description_from_string((family + " Bold 15").c_str());
        regular12 = pango_font_description_from_string((family + " 12").c_str());
        regular10 = pango_font_description_from_string((family + " 10").c_str());
        icon = makeIcon();
    }
    ~Raw() {
        for (auto* f : {bold17, bold15, regular12, regular10}) pango_font_description_free(f);
        g_object_unref(context);
        g_object_unref(map);
        cairo_surface_destroy(icon);
    }

    // Lays the text out anew on each call. x and y give the top left corner of the layout, not the
    // baseline, and centring is within width.
    void text(cairo_t* cr, const std::string& s, PangoFontDescription* font, double x, double y, double width, double r,
              double g, double b, bool centred = false) {
        PangoLayout* l = pango_layout_new(context);
        pango_layout_set_font_description(l, font);
        pango_layout_set_text(l, s.c_str(), -1);
        // Pango wants widths in units of 1/1024 point: 200 points become 204,800.
        pango_layout_set_width(l, int(width * PANGO_SCALE));
        if (centred) pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_move_to(cr, x, y);
        // Gives the context cr's present scale before show_layout needs the glyphs.
        pango_cairo_update_context(cr, context);
        pango_cairo_show_layout(cr, l);
        g_object_unref(l);
    }

    // Builds the blurred mask anew for each card in each full frame; nothing is cached on this
    // side.
    void shadow(cairo_t* cr, double x, double y, double w, double h) {
        const double sigma = 1.5 * kScale;
        // The margin must hold the whole spread of the blur. Sigma is 3 pixels, so three passes of
        // radius 3 reach 9 pixels and m is 10; a 300 x 52 card gets a mask of 620 x 124.
        const int m = int(std::ceil(3 * sigma)) + 1;
        cairo_surface_t* mask =
            cairo_image_surface_create(CAIRO_FORMAT_A8, int(w * kScale) + 2 * m, int(h * kScale) + 2 * m);
        cairo_t* c = cairo_create(mask);
        roundedRect(c, m, m, w * kScale, h * kScale, 6 * kScale);
        cairo_fill(c);
        cairo_destroy(c);
        blur(mask, sigma);
        cairo_save(cr);
        // The mask is already in pixels, so the scale is dropped and the position multiplied by
        // hand. The card at y 76 puts its mask at 10, 144: one point lower than the card, less the
        // margin.
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_mask_surface(cr, mask, x * kScale - m, (y + 1) * kScale - m);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    }

    // The card's content; shadowed draws its shadow too.
    void card(cairo_t* cr, const Card& c, bool shadowed) {
        // The shadow goes first, as the white card must cover its middle.
        if (shadowed) shadow(cr, 10, c.y, 300, 52);
        cairo_set_source_rgb(cr, 1, 1, 1);
        roundedRect(cr, 10, c.y, 300, 52, 6);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, 18, c.y + 8);
        // Halving undoes the frame's scale of 2, so the 72-pixel icon is drawn pixel for pixel and
        // takes up 36 points.
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, icon, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        text(cr, c.title, bold15, 62, c.y + 6, 200, 0x27 / 255.0, 0x27 / 255.0, 0x27 / 255.0);
        text(cr, c.subtitle, regular12, 62, c.y + 28, 200, 0x99 / 255.0, 0x99 / 255.0, 0x99 / 255.0);
        cairo_set_source_rgb(cr, 0xf7 / 255.0, 0x18 / 255.0, 0x26 / 255.0);
        roundedRect(cr, 262, c.y + 16, 40, 20, 10);
        cairo_fill(cr);
        text(cr, "延误", regular10, 262, c.y + 19, 40, 1, 1, 1, true);
    }

    // Paints from back to front. The background covers the whole surface, so one surface can serve
    // frame after frame without being cleared.
    void frame(cairo_t* cr, const std::vector<Card>& cs) {
        cairo_set_source_rgb(cr, 0xee / 255.0, 0xee / 255.0, 0xef / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0x53 / 255.0, 0xab / 255.0, 0x3a / 255.0);
        cairo_rectangle(cr, 0, 0, kW, 64);
        cairo_fill(cr);
        text(cr, "航班动态", bold17, 0, 30, kW, 1, 1, 1, true);
        for (const auto& c : cs) card(cr, c, true);
    }
};

void BM_RawFullFrame(benchmark::State& state) {
    Raw raw;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kW * kScale), int(kH * kScale));
    const auto cs = cards();
    for (auto _ : state) {
        // A new context each frame starts from the identity matrix; on a kept one the scale would
        // multiply up.
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, kScale, kScale);
        raw.frame(cr, cs);
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    cairo_surface_destroy(s);
}
BENCHMARK(BM_RawFullFrame)->Unit(benchmark::kMillisecond);

// One frame of each side of OneTextChanged, out of line so that callgrind can
// count a frame alone (--toggle-collect=bench_render::*TextFrame*).
[[gnu::noinline]] void rawTextFrame(Raw& raw, cairo_surface_t* s, Card& c, int n) {
    // The minute runs from 10 to 59 and then starts over, so the text keeps its length and differs
    // from the frame before: n = 1 gives 08:11, n = 50 gives 08:10.
    c.subtitle = "计划 08:" + std::to_string(10 + (n % 50)) + "  实际 09:05  T3 → T2";
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kScale, kScale);
    // What a program that knows the change redraws: the text's rectangle.
    cairo_rectangle(cr, 62, c.y + 28, 200, 18);
    // The clip has to come before the paint, or white would cover the whole screen. The rectangle
    // lies inside the white card and ends at x 262, where the badge begins, so nothing else needs
    // drawing again.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    raw.text(cr, c.subtitle, raw.regular12, 62, c.y + 28, 200, 0x99 / 255.0, 0x99 / 255.0, 0x99 / 255.0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
}

void BM_RawOneTextChanged(benchmark::State& state) {
    Raw raw;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kW * kScale), int(kH * kScale));
    auto cs = cards();
    {
        // One untimed full frame, so that the timed ones change a text on a finished screen.
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, kScale, kScale);
        raw.frame(cr, cs);
        cairo_destroy(cr);
    }
    int n = 0;
    for (auto _ : state) rawTextFrame(raw, s, cs[3], ++n);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_RawOneTextChanged)->Unit(benchmark::kMicrosecond);

// ---- The layer tree -----------------------------------------------------------

ca::LayerPtr box(const cg::Rect& frame, std::optional<ui::Color> color, double radius = 0) {
    auto l = ca::Layer::create();
    l->setFrame(frame);
    l->setBackgroundColor(color);
    l->setCornerRadius(radius);
    return l;
}

// The delegate shares the string with the caller and reads it at each drawing. Whoever changes the
// string must also call setNeedsDisplay on the layer, which has no other way to notice.
ca::LayerPtr textLayer(const cg::Rect& frame, std::shared_ptr<std::string> text, ui::FontPtr font, ui::Color color,
                       bool centred = false) {
    auto l = ca::Layer::create();
    l->setFrame(frame);
    l->setContentsScale(kScale);
    ui::TextAttributes a{std::move(font), color};
    if (centred) {
        ui::ParagraphStyle p;
        p.alignment = ui::TextAlignment::Center;
        a.paragraphStyle = p;
    }
    l->setDrawingDelegate([text, a](ca::Layer& layer, cg::Context& ctx) {
        ui::drawText(ctx, ui::AttributedString(*text, a), layer.bounds());
    });
    return l;
}

// Both vectors are in card order: subtitles[i] is the string that subtitleLayers[i] draws.
struct Tree {
    ca::LayerPtr root;
    std::vector<std::shared_ptr<std::string>> subtitles;
    std::vector<ca::LayerPtr> subtitleLayers;
};

// Builds the screen that Raw::frame draws, with the same colours. Frames are relative to the
// parent layer: a title at 52, 6 in a card at x 10 lands on Raw's 62, c.y + 6. A change to the
// layout on one side has to be made on the other, or the comparison no longer holds.
Tree buildTree(const cg::ImageRef& icon) {
    Tree t;
    t.root = box(cg::Rect(0, 0, kW, kH), *ui::Color::fromHexString("#eeeeef"));
    t.root->addSublayer(box(cg::Rect(0, 0, kW, 64), *ui::Color::fromHexString("#53ab3a")));
    t.root->addSublayer(textLayer(cg::Rect(0, 30, kW, 30), std::make_shared<std::string>("航班动态"),
                                  ui::Font::boldSystemFontOfSize(17), ui::Color::whiteColor(), true));
    const auto grey27 = *ui::Color::fromHexString("#272727"), grey99 = *ui::Color::fromHexString("#999999");
    for (const auto& c : cards()) {
        auto card = box(cg::Rect(10, c.y, 300, 52), ui::Color::whiteColor(), 6);
        card->setShadowOpacity(0.25);
        // Raw blurs with a sigma of 1.5 points, half this radius, and uses the same opacity and
        // offset.
        card->setShadowRadius(3);
        card->setShadowOffset({0, 1});
        auto icon36 = box(cg::Rect(8, 8, 36, 36), std::nullopt);
        icon36->setContents(icon);
        icon36->setContentsScale(2);
        card->addSublayer(icon36);
        card->addSublayer(textLayer(cg::Rect(52, 6, 200, 20), std::make_shared<std::string>(c.title),
                                    ui::Font::boldSystemFontOfSize(15), grey27));
        auto sub = std::make_shared<std::string>(c.subtitle);
        auto subLayer = textLayer(cg::Rect(52, 28, 200, 18), sub, ui::Font::systemFontOfSize(12), grey99);
        card->addSublayer(subLayer);
        t.subtitles.push_back(sub);
        t.subtitleLayers.push_back(subLayer);
        auto badge = box(cg::Rect(252, 16, 40, 20), *ui::Color::fromHexString("#f71826"), 10);
        badge->addSublayer(textLayer(cg::Rect(0, 3, 40, 14), std::make_shared<std::string>("延误"),
                                     ui::Font::systemFontOfSize(10), ui::Color::whiteColor(), true));
        card->addSublayer(badge);
        t.root->addSublayer(card);
    }
    return t;
}

// Counts the layer itself and everything below it. Here that is the root, header and title, plus 6
// for each of 8 cards: 3 + 48 = 51.
std::size_t countLayers(const ca::Layer& l) {
    std::size_t n = 1;
    for (const auto& s : l.sublayers()) n += countLayers(*s);
    return n;
}

// Times the renderer's construction, its first render and its destruction. Building and freeing
// the tree is paused out, and each pass needs a new tree so that no layer brings along anything
// from an earlier render.
void BM_LayersFromScratch(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    cairo_surface_t* iconSurface = makeIcon();
    auto icon = iconImage(iconSurface);
    for (auto _ : state) {
        state.PauseTiming();
        Tree t = buildTree(icon);
        state.ResumeTiming();
        ca::Renderer r({kW, kH}, kScale);
        r.render(*t.root);
        benchmark::DoNotOptimize(r.pixels());
        state.PauseTiming();
        t = Tree();
        state.ResumeTiming();
    }
    state.counters["layers"] = double(countLayers(*buildTree(icon).root));
    cairo_surface_destroy(iconSurface);
}
BENCHMARK(BM_LayersFromScratch)->Unit(benchmark::kMillisecond);

void BM_LayersFullRedraw(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    cairo_surface_t* iconSurface = makeIcon();
    Tree t = buildTree(iconImage(iconSurface));
    ca::Renderer r({kW, kH}, kScale);
    // The first render fills the caches outside the timing.
    r.render(*t.root);
    for (auto _ : state) {
        // The tree does not change between passes, so a full frame has to be asked for each time.
        r.setNeedsFullRedraw();
        r.render(*t.root);
    }
    cairo_surface_destroy(iconSurface);
}
BENCHMARK(BM_LayersFullRedraw)->Unit(benchmark::kMillisecond);

// The counterpart of rawTextFrame, with the same text for the same n. The string is changed in
// place, then its layer marked, then the tree rendered; marking must come before the render for
// the new text to appear in this frame.
[[gnu::noinline]] void layerTextFrame(Tree& t, ca::Renderer& r, int n) {
    *t.subtitles[3] = "计划 08:" + std::to_string(10 + (n % 50)) + "  实际 09:05  T3 → T2";
    t.subtitleLayers[3]->setNeedsDisplay();
    r.render(*t.root);
}

void BM_LayersOneTextChanged(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    cairo_surface_t* iconSurface = makeIcon();
    Tree t = buildTree(iconImage(iconSurface));
    ca::Renderer r({kW, kH}, kScale);
    r.render(*t.root);
    int n = 0;
    for (auto _ : state) layerTextFrame(t, r, ++n);
    // The area of the last frame only. To compare, rawTextFrame clips to 200 x 18 points, which is
    // 400 x 36 = 14,400 pixels.
    state.counters["dirty_px"] = r.lastDirtyArea();
    cairo_surface_destroy(iconSurface);
}
BENCHMARK(BM_LayersOneTextChanged)->Unit(benchmark::kMicrosecond);

}  // namespace bench_render

BENCHMARK_MAIN();
