// One 320 x 568 frame at scale 2 with about forty elements (text labels,
// images, rounded rectangles), drawn through our Core Graphics / UIKit
// stand-ins and drawn the same way with Cairo and Pango directly.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "cg/Context.h"
#include "ui/BezierPath.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/StringDrawing.h"

namespace bench_graphics_detail {

// Shared by both frame benchmarks, so they draw the same number of cards.
constexpr int kCards = 6;

ui::ImagePtr makeIcon() {
    // 30 points at scale 2 give 60 x 60 pixels. The context is not opaque, which keeps the corners
    // outside the rounded path transparent.
    ui::GraphicsBeginImageContextWithOptions({30, 30}, false, 2);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::fromRGB(0x53ab3a));
    c->addPath(ui::BezierPath::bezierPathWithRoundedRect(cg::Rect(0, 0, 30, 30), 8).CGPath());
    c->fillPath();
    // The image has to be taken while the context is still current, before it is ended.
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

// Gives CA1500 to CA1505 for the six cards.
std::string flightNo(int i) { return "CA150" + std::to_string(i); }
const char* kRoute = "北京首都 T3 → 上海虹桥 T2";
const char* kStatus = "计划 08:30";

// Fonts, icon and text attributes are made once before the loop. A pass covers opening the bitmap,
// drawing, taking the image and closing the context.
void BM_FrameThroughOurApi(benchmark::State& state) {
    auto font = ui::Font::systemFontOfSize(15);
    auto small = ui::Font::systemFontOfSize(13);
    auto bold = ui::Font::boldSystemFontOfSize(17);
    auto impact = ui::Font::fontWithName("Impact", 20);
    auto icon = makeIcon();
    ui::TextAttributes title{bold, ui::Color::whiteColor()};
    ui::ParagraphStyle centred;
    centred.alignment = ui::TextAlignment::Center;
    title.paragraphStyle = centred;
    ui::TextAttributes number{impact, ui::Color::fromRGB(0x454545)};
    ui::TextAttributes route{font, ui::Color::fromRGB(0x484848)};
    for (auto _ : state) {
        ui::GraphicsBeginImageContextWithOptions({320, 568}, true, 2);
        auto* c = ui::GraphicsGetCurrentContext();
        c->setFillColor(ui::Color::fromRGB(0xeeeeef));
        c->fillRect(cg::Rect(0, 0, 320, 568));
        c->setFillColor(ui::Color::fromRGB(0x53ab3a));
        c->fillRect(cg::Rect(0, 0, 320, 64));
        ui::drawInRect("航班动态", cg::Rect(0, 30, 320, 24), title);
        for (int i = 0; i < kCards; ++i) {
            // Cards are 70 high and 80 apart, leaving gaps of 10. The last starts at 476 and ends
            // at 546, inside the 568 of the screen.
            double y = 76 + i * 80;
            c->setFillColor(ui::Color::whiteColor());
            // Filling uses up the current path, so each card adds its own just before the fill.
            c->addPath(ui::BezierPath::bezierPathWithRoundedRect(cg::Rect(10, y, 300, 70), 6).CGPath());
            c->fillPath();
            icon->drawInRect(cg::Rect(20, y + 20, 30, 30));
            ui::drawInRect(flightNo(i), cg::Rect(60, y + 8, 120, 24), number);
            ui::drawInRect(kRoute, cg::Rect(60, y + 36, 200, 20), route);
            // Built anew for each card, as the other version builds a new layout and attribute
            // list for each.
            ui::AttributedString status(kStatus, {small, ui::Color::fromRGB(0x999999)});
            // The range counts characters: the first two turn red and the time after them stays
            // grey.
            status.addForegroundColor(ui::Color::fromRGB(0xf71826), {0, 2});
            status.drawInRect(cg::Rect(230, y + 12, 70, 20));
            c->setFillColor(ui::Color::fromRGB(0xcdcdce));
            // Half a point is exactly one pixel at scale 2.
            c->fillRect(cg::Rect(60, y + 32, 240, 0.5));
        }
        auto img = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        benchmark::DoNotOptimize(img);
    }
    // The six are card, icon, number, route, status and line. With the background, the green bar
    // and the title, a frame has 39 elements.
    state.SetLabel("6 cards x 6 elements + header");
}
BENCHMARK(BM_FrameThroughOurApi)->Unit(benchmark::kMillisecond);

// The same frame with Cairo and Pango by hand: one Pango context, a layout per
// label, paths and sources set directly.
void BM_FrameRawCairoPango(benchmark::State& state) {
    ui::Font::systemFontOfSize(15)->lineHeight();  // the same fontconfig set-up as ours
    PangoFontMap* fm = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // At 72 dots per inch a point equals one drawing unit, so font sizes are not scaled up.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fm), 72);
    PangoContext* pc = pango_font_map_create_context(fm);
    cairo_font_options_t* o = cairo_font_options_create();
    // Hinting is off for both shapes and metrics, so glyph widths are not rounded to whole pixels
    // and text keeps its proportions under the scale of 2.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pc, o);
    // The Pango context has taken its own copy of the options, so they can go now.
    cairo_font_options_destroy(o);
    auto desc = [](const char* s) { return pango_font_description_from_string(s); };
    PangoFontDescription* font = desc("Zelvane System 15px");
    PangoFontDescription* small = desc("Zelvane System 13px");
    PangoFontDescription* bold = desc("Zelvane System Bold 17px");
    PangoFontDescription* impact = desc("Impact 20px");
    // Sized in pixels, 30 points at scale 2. A new image surface starts fully transparent, which
    // leaves the corners clear.
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    {
        cairo_t* ic = cairo_create(icon);
        cairo_set_source_rgb(ic, 0x53 / 255.0, 0xab / 255.0, 0x3a / 255.0);
        // Starts without a current point, so no stray line leads into the first arc. Each later
        // arc is joined to the one before by a straight edge, and the fill closes the shape.
        cairo_new_sub_path(ic);
        // The 8 point radius of makeIcon() in pixels.
        double r = 16;
        cairo_arc(ic, 60 - r, r, r, -M_PI / 2, 0);
        cairo_arc(ic, 60 - r, 60 - r, r, 0, M_PI / 2);
        cairo_arc(ic, r, 60 - r, r, M_PI / 2, M_PI);
        cairo_arc(ic, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_fill(ic);
        cairo_destroy(ic);
    }
    // Draws one label with its top left at x, y, using a new layout each time. The colour arrives
    // as a double, which holds any 24-bit value exactly, and is turned back into an integer before
    // its channels are split.
    auto text = [&](cairo_t* cr, const char* s, PangoFontDescription* d, double x, double y, double w, double rgb,
                    bool centre = false) {
        PangoLayout* l = pango_layout_new(pc);
        pango_layout_set_font_description(l, d);
        pango_layout_set_text(l, s, -1);
        // Pango counts widths in 1/1024 of a unit, so 200 becomes 204800. Wrapping and centring
        // both depend on this width.
        pango_layout_set_width(l, int(w * PANGO_SCALE));
        // Breaks between words where possible, and inside a word that is too long for the line.
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        if (centre) pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        unsigned v = unsigned(rgb);
        cairo_set_source_rgb(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, l);
        // Released after each label, or every pass would leave its layouts behind.
        g_object_unref(l);
    };
    auto hex = [](cairo_t* cr, unsigned v) {
        cairo_set_source_rgb(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0);
    };
    for (auto _ : state) {
        // The pixel size of 320 x 568 points at scale 2, without alpha, to match the opaque
        // context of the other benchmark.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 1136);
        cairo_t* cr = cairo_create(s);
        // From here on coordinates are in points, so the numbers are the same as in the other
        // version.
        cairo_scale(cr, 2, 2);
        hex(cr, 0xeeeeef);
        cairo_paint(cr);
        hex(cr, 0x53ab3a);
        cairo_rectangle(cr, 0, 0, 320, 64);
        cairo_fill(cr);
        text(cr, "航班动态", bold, 0, 30, 320, 0xffffff, true);
        for (int i = 0; i < kCards; ++i) {
            double y = 76 + i * 80, r = 6;
            hex(cr, 0xffffff);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 310 - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, 310 - r, y + 70 - r, r, 0, M_PI / 2);
            cairo_arc(cr, 10 + r, y + 70 - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, 10 + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_fill(cr);
            // Keeps the shift and the scale of the icon from reaching the labels and the line
            // drawn after it.
            cairo_save(cr);
            cairo_translate(cr, 20, y + 20);
            // Cancels the frame's scale of 2, so the 60 pixel icon covers 30 points, one icon
            // pixel to one frame pixel.
            cairo_scale(cr, 0.5, 0.5);
            cairo_set_source_surface(cr, icon, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            text(cr, flightNo(i).c_str(), impact, 60, y + 8, 120, 0x454545);
            text(cr, kRoute, font, 60, y + 36, 200, 0x484848);
            // Two colours in one label, as the attributed status.
            PangoLayout* l = pango_layout_new(pc);
            pango_layout_set_font_description(l, small);
            pango_layout_set_text(l, kStatus, -1);
            pango_layout_set_width(l, 70 * PANGO_SCALE);
            PangoAttrList* attrs = pango_attr_list_new();
            // Pango takes 16 bits per channel, so each byte is doubled: 0xf7 becomes 0xf7f7.
            PangoAttribute* red = pango_attr_foreground_new(0xf7f7, 0x1818, 0x2626);
            red->start_index = 0;
            // Pango ranges count UTF-8 bytes and leave out the end. The two Chinese characters
            // take three bytes each, so 6 covers the same text as the range {0, 2} above.
            red->end_index = 6;
            // The list takes over the attribute, so red is not freed separately.
            pango_attr_list_insert(attrs, red);
            pango_layout_set_attributes(l, attrs);
            // The layout holds its own reference to the list.
            pango_attr_list_unref(attrs);
            // The colour for the text that the red attribute does not cover.
            hex(cr, 0x999999);
            cairo_move_to(cr, 230, y + 12);
            pango_cairo_show_layout(cr, l);
            g_object_unref(l);
            hex(cr, 0xcdcdce);
            cairo_rectangle(cr, 60, y + 32, 240, 0.5);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Our version copies the pixels into an image; so does this one.
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 1136);
        cairo_t* cc = cairo_create(copy);
        cairo_set_source_surface(cc, s, 0, 0);
        cairo_paint(cc);
        cairo_destroy(cc);
        benchmark::DoNotOptimize(copy);
        cairo_surface_destroy(copy);
        // Both surfaces are freed in every pass, so their allocation and release count towards the
        // frame's time.
        cairo_surface_destroy(s);
    }
    // The descriptions and the icon served every pass, so they are released only after the loop.
    for (auto* d : {font, small, bold, impact}) pango_font_description_free(d);
    cairo_surface_destroy(icon);
    g_object_unref(pc);
    g_object_unref(fm);
}
BENCHMARK(BM_FrameRawCairoPango)->Unit(benchmark::kMillisecond);

// Measuring a wrapped Chinese label, the commonest text call of a layout pass.
void BM_MeasureWrappedChinese(benchmark::State& state) {
    // Built once, so each pass measures the identical string at a width of 100, and a result kept
    // from an earlier pass can be used again.
    ui::AttributedString s("温馨提示：请您于航班起飞前两小时到达机场，办理乘机手续。",
                           {ui::Font::systemFontOfSize(14)});
    for (auto _ : state) benchmark::DoNotOptimize(ui::measureText(s, 100));
}
BENCHMARK(BM_MeasureWrappedChinese)->Unit(benchmark::kMicrosecond);

// The same with a new text every time, so that every call lays the text out.
void BM_MeasureWrappedChineseUncached(benchmark::State& state) {
    // Kept outside the loop, so the font lookup is not timed.
    auto font = ui::Font::systemFontOfSize(14);
    long n = 0;
    for (auto _ : state) {
        // The growing number makes each text differ from the last. Building the string is part of
        // the measured time here, unlike in the benchmark above.
        ui::AttributedString s("温馨提示：请您于航班起飞前两小时到达机场，办理乘机手续。" + std::to_string(n++),
                               {font});
        benchmark::DoNotOptimize(ui::measureText(s, 100));
    }
}
BENCHMARK(BM_MeasureWrappedChineseUncached)->Unit(benchmark::kMicrosecond);

}  // namespace bench_graphics_detail

BENCHMARK_MAIN();
