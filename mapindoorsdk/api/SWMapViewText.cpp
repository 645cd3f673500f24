// Pango and Cairo stand in for Core Text here: the outline is the glyphs'
// path stroked at 15 % of the font size, then filled.
#include "mapindoorsdk/api/SWMapViewText.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "mapindoorsdk/engine/Dictionary.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

namespace sw_text {

namespace text_detail {

constexpr double kFontSize = 25;

ui::FontPtr font() {
    static ui::FontPtr f = ui::Font::fontWithName("Helvetica-Bold", kFontSize);
    return f;
}

// A font map of our own on the configuration the graphics layer set up
// (its first measurement starts fontconfig with the program's fonts.conf).
PangoContext* context() {
    static PangoContext* ctx = [] {
        (void)ui::sizeWithFont("A", *font());
        PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        PangoContext* c = pango_font_map_create_context(map);
        g_object_unref(map);
        pango_cairo_context_set_resolution(c, 72);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        pango_context_set_language(c, pango_language_from_string("zh-cn"));
        return c;
    }();
    return ctx;
}

PangoLayout* layoutOf(char32_t c) {
    PangoLayout* layout = pango_layout_new(context());
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font() ? font()->pangoFamily().c_str() : "DejaVu Sans");
    pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(d, kFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    const std::string s = indoor::toUtf8(std::u32string(1, c));
    pango_layout_set_text(layout, s.data(), int(s.size()));
    return layout;
}

std::mutex& lock() {
    static std::mutex m;
    return m;
}

}  // namespace text_detail

float measure(char32_t c) {
    using namespace text_detail;
    std::lock_guard guard(lock());
    PangoLayout* layout = layoutOf(c);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return float(double(logical.width) / PANGO_SCALE);
}

std::vector<std::uint8_t> render(char32_t c, int width, int height) {
    using namespace text_detail;
    if (width <= 0 || height <= 0) return {};
    std::lock_guard guard(lock());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        ns::logDebug("Memory not allocated!\n");
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        ns::logDebug("Context not created!\n");
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    PangoLayout* layout = layoutOf(c);
    // One baseline for every character, as a line of text has, whichever
    // face (Latin or Chinese) draws it.
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(cr, 1, height * 0.8 - baseline);
    pango_cairo_layout_path(cr, layout);
    // Stroke width -15: the outline is 15 % of the font size, and the glyph is filled too.
    cairo_set_line_width(cr, kFontSize * 0.15);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo's ARGB32 is premultiplied BGRA in native order; RGBA bytes out.
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            o[0] = std::uint8_t(p >> 16);
            o[1] = std::uint8_t(p >> 8);
            o[2] = std::uint8_t(p);
            o[3] = std::uint8_t(p >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace sw_text
