#pragma once
// The text system under ui::Font and the string drawing: one fontconfig
// configuration (resources/fonts.conf), one Pango font map at 72 dpi without
// hinting, and one Pango context for measuring and drawing. Pango's objects
// are not thread-safe, so every use holds lock().

#include <pango/pangocairo.h>

#include <mutex>
#include <string_view>

#include "ui/AttributedString.h"
#include "ui/Font.h"

namespace ui::text {

std::unique_lock<std::recursive_mutex> lock();
// Initialises fontconfig and Pango on first use.
PangoContext* context();

// Whether fonts.conf maps the name or an installed face carries it.
bool isKnownFontName(std::string_view name);

// A new description (the caller frees it).
PangoFontDescription* describe(const Font& font);

// How a layout wraps, cuts and truncates.
struct LayoutRequest {
    double width = 0;                                    // <= 0: no wrapping width
    double height = 0;                                   // <= 0: no height limit
    int maxLines = 0;                                    // <= 0: no line limit
    bool singleLine = false;                             // one line, hard breaks shown as spaces
    bool paragraphsSingleLine = false;                   // each paragraph one line (TextKit's truncating modes)
    bool useModeOf = true;                               // take the line-break mode from the text's paragraph style
    LineBreakMode mode = LineBreakMode::ByWordWrapping;  // when !useModeOf
};

struct Laid {
    PangoLayout* layout = nullptr;  // owned
    double width = 0, height = 0;   // of the kept lines
    int keptLines = 0, totalLines = 0;
    bool truncated = false;
    bool clip = false;  // the line-break mode clips instead of truncating
    // A text all in one plain colour draws in it as the source (as Pango
    // would set it) instead of through colour attributes.
    bool inked = false;
    double ink[4] = {0, 0, 0, 1};
    ~Laid();
    Laid() = default;
    Laid(const Laid&) = delete;
    Laid& operator=(const Laid&) = delete;
};

// No layout shapes more than this many UTF-16 units of a text; with limits
// on lines or height it shapes only what those lines can hold.
inline constexpr std::size_t kMaxLaidOutLength = 10000;

// Lays out the text (call with lock() held).
void layOut(const AttributedString& text, const LayoutRequest& request, Laid& out);
// Draws a laid-out text with its top-left at (x, y) in the context's user
// space (call with lock() held).
void show(cairo_t* cr, const Laid& laid, double x, double y, double alpha, double clipWidth);

}  // namespace ui::text
