#include "TextSystem.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "ns/Bundle.h"
#include "ns/Log.h"
#include "ns/String.h"

namespace ui::text {

namespace text_detail {

std::recursive_mutex& mutex() {
    static std::recursive_mutex m;
    return m;
}

bool fileExists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// resources/fonts.conf: the bundle, then the source tree, then beside the executable.
std::string findFontsConf() {
    if (const char* r = std::getenv("ZELVANE_RESOURCES"); r && *r && fileExists(std::string(r) + "/fonts.conf"))
        return std::string(r) + "/fonts.conf";
    if (const char* s = std::getenv("ZELVANE_SOURCE_DIR");
        s && *s && fileExists(std::string(s) + "/resources/fonts.conf"))
        return std::string(s) + "/resources/fonts.conf";
    std::string bundled = ns::Bundle::mainBundle()->resourcePath() + "/fonts.conf";
    if (fileExists(bundled)) return bundled;
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (auto d = dir; !ec && !d.empty(); d = d.parent_path()) {
        auto c = d / "resources" / "fonts.conf";
        if (fileExists(c.string())) return c.string();
        if (d == d.root_path()) break;
    }
    return {};
}

struct System {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::unordered_map<std::string, bool> known;
};

System& system() {
    static System* sys = [] {
        auto* s = new System;
        std::string conf = findFontsConf();
        if (!conf.empty())
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        else
            ns::logWarning("text: resources/fonts.conf not found; using the system's fonts\n");
        // fontconfig reads FONTCONFIG_FILE once, here, before Pango's own start-up
        // thread can; the font map then uses this current configuration.
        if (!FcInit()) ns::logWarning("text: fontconfig did not start\n");
        s->config = FcConfigGetCurrent();
        s->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        s->context = pango_font_map_create_context(s->fontMap);
        pango_cairo_context_set_resolution(s->context, 72);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(s->context, o);
        cairo_font_options_destroy(o);
        pango_context_set_round_glyph_positions(s->context, FALSE);
        pango_context_set_language(s->context, pango_language_from_string("zh-cn"));
        pango_context_set_base_dir(s->context, PANGO_DIRECTION_LTR);
        return s;
    }();
    return *sys;
}

// Compares as fontconfig compares family names: ignoring blanks and ASCII case.
bool sameName(const FcChar8* a, std::string_view b) {
    if (!a) return false;
    auto fold = [](auto first, auto last) {
        std::string out;
        for (; first != last; ++first) {
            char c = static_cast<char>(*first);
            if (c == ' ') continue;
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return out;
    };
    std::string_view as(reinterpret_cast<const char*>(a));
    return fold(as.begin(), as.end()) == fold(b.begin(), b.end());
}

PangoWeight pangoWeight(double w) {
    if (w <= -0.7) return PANGO_WEIGHT_ULTRALIGHT;
    if (w <= -0.5) return PANGO_WEIGHT_THIN;
    if (w <= -0.2) return PANGO_WEIGHT_LIGHT;
    if (w < 0.15) return PANGO_WEIGHT_NORMAL;
    if (w < 0.27) return PANGO_WEIGHT_MEDIUM;
    if (w < 0.35) return PANGO_WEIGHT_SEMIBOLD;
    if (w < 0.5) return PANGO_WEIGHT_BOLD;
    if (w < 0.6) return PANGO_WEIGHT_ULTRABOLD;
    return PANGO_WEIGHT_HEAVY;
}

// UTF-8 byte offset of every UTF-16 index (and of the end).
std::vector<unsigned> utf16ToByte(const std::string& s) {
    std::vector<unsigned> map;
    map.reserve(s.size() + 1);
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        map.push_back(unsigned(i));
        if (n == 4) map.push_back(unsigned(i));  // the second unit of a surrogate pair starts the same character
        i += n;
    }
    map.push_back(unsigned(s.size()));
    return map;
}

// Whether Pango may put a hyphen after the character: one of a script other
// than Common, Han, Hangul, Hiragana and Katakana, or a soft hyphen.
bool hyphenatesAfter(gunichar wc) {
    if (wc < 0x80) return (wc | 0x20) >= 'a' && (wc | 0x20) <= 'z';
    if (wc >= 0x4E00 && wc <= 0x9FFF) return false;  // the common ideographs
    if (wc == 0x00AD) return true;
    switch (g_unichar_get_script(wc)) {
        case G_UNICODE_SCRIPT_COMMON:
        case G_UNICODE_SCRIPT_HAN:
        case G_UNICODE_SCRIPT_HANGUL:
        case G_UNICODE_SCRIPT_HIRAGANA:
        case G_UNICODE_SCRIPT_KATAKANA:
            return false;
        default:
            return true;
    }
}

// The longest stretch of characters between spaces and line ends that holds
// one after which Pango may put a hyphen (0 when there is none). Pango breaks
// inside such a stretch only when it is wider than the line.
std::size_t longestHyphenatable(std::string_view s) {
    std::size_t longest = 0, run = 0;
    bool hyphenates = false;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        gunichar wc = g_utf8_get_char_validated(p, end - p);
        if (wc == gunichar(-1) || wc == gunichar(-2)) {
            wc = 0xFFFD;
            ++p;
        } else {
            p = g_utf8_next_char(p);
        }
        if (wc == ' ' || wc == '\t' || wc == '\n' || wc == '\r' || wc == 0x3000) {
            if (hyphenates) longest = std::max(longest, run);
            run = 0;
            hyphenates = false;
            continue;
        }
        ++run;
        hyphenates = hyphenates || hyphenatesAfter(wc);
    }
    return hyphenates ? std::max(longest, run) : longest;
}

guint16 c16(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

}  // namespace text_detail

std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(text_detail::mutex()); }

PangoContext* context() { return text_detail::system().context; }

bool isKnownFontName(std::string_view name) {
    auto l = lock();
    auto& sys = text_detail::system();
    std::string key(name);
    if (auto it = sys.known.find(key); it != sys.known.end()) return it->second;
    bool known = false;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.c_str()));
    FcConfigSubstitute(sys.config, p, FcMatchPattern);
    FcChar8* first = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &first) == FcResultMatch && !text_detail::sameName(first, name)) {
        known = true;  // fonts.conf maps it
    } else {
        FcDefaultSubstitute(p);
        FcResult res;
        if (FcPattern* m = FcFontMatch(sys.config, p, &res)) {
            FcChar8* v = nullptr;
            for (int i = 0; !known && FcPatternGetString(m, FC_FAMILY, i, &v) == FcResultMatch; ++i)
                known = text_detail::sameName(v, name);
            for (int i = 0; !known && FcPatternGetString(m, FC_FULLNAME, i, &v) == FcResultMatch; ++i)
                known = text_detail::sameName(v, name);
            if (!known && FcPatternGetString(m, FC_POSTSCRIPT_NAME, 0, &v) == FcResultMatch)
                known = text_detail::sameName(v, name);
            FcPatternDestroy(m);
        }
    }
    FcPatternDestroy(p);
    sys.known.emplace(std::move(key), known);
    return known;
}

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.pangoFamily().c_str());
    pango_font_description_set_weight(d, text_detail::pangoWeight(font.weight()));
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

Laid::~Laid() {
    if (layout) g_object_unref(layout);
}

namespace text_detail {

// UTF-16 units a layout can need to show all it may: a server can send a
// text of any length, and shaping all of it for two lines freezes the screen.
// With a width and a line or height limit, the lines that fit cannot hold
// more than a generous count per line (a tenth of the smallest font's size
// per character); head and middle truncation and one line per paragraph need
// the whole text up to the hard bound.
std::size_t shownLength(const AttributedString& text, const LayoutRequest& request, LineBreakMode mode) {
    std::size_t keep = kMaxLaidOutLength;
    const bool fromStart = mode != LineBreakMode::ByTruncatingHead && mode != LineBreakMode::ByTruncatingMiddle;
    if (request.width > 0 && fromStart && !request.paragraphsSingleLine) {
        double smallest = 0;
        for (const auto& run : text.runs())
            if (run.attributes.font && (smallest == 0 || run.attributes.font->pointSize() < smallest))
                smallest = run.attributes.font->pointSize();
        if (smallest <= 0) smallest = 12;
        std::size_t lines = 0;
        if (request.singleLine) lines = 1;
        if (request.maxLines > 0) lines = lines ? std::min<std::size_t>(lines, request.maxLines) : request.maxLines;
        if (request.height > 0) {
            const auto byHeight = static_cast<std::size_t>(std::ceil(request.height / (smallest * 0.5))) + 1;
            lines = lines ? std::min(lines, byHeight) : byHeight;
        }
        if (lines > 0) {
            const double perLine = std::ceil(request.width / (smallest * 0.1)) + 2;
            keep = std::min<double>(double(keep), double(lines) * perLine + 64);
        }
    }
    return keep;
}

// The text's first units with their attributes (a surrogate pair is not split).
AttributedString prefix(const AttributedString& text, std::size_t units) {
    const std::string& s = text.string();
    const auto map = utf16ToByte(s);
    AttributedString out;
    for (const auto& run : text.runs()) {
        const std::size_t a = run.range.location, b = std::min(run.range.end(), units);
        if (b <= a) break;
        const unsigned b0 = map[std::min(a, map.size() - 1)], b1 = map[std::min(b, map.size() - 1)];
        if (b1 > b0) out.append(std::string_view(s).substr(b0, b1 - b0), run.attributes);
    }
    return out;
}

}  // namespace text_detail

void layOut(const AttributedString& whole, const LayoutRequest& request, Laid& out) {
    const ParagraphStyle firstStyle = whole.attributesAtIndex(0).paragraphStyle.value_or(ParagraphStyle{});
    const std::size_t shown =
        text_detail::shownLength(whole, request, request.useModeOf ? firstStyle.lineBreakMode : request.mode);
    std::optional<AttributedString> cut;
    if (whole.length() > shown) cut = text_detail::prefix(whole, shown);
    const AttributedString& text = cut ? *cut : whole;
    PangoLayout* layout = pango_layout_new(context());
    out.layout = layout;
    const std::string& s = text.string();
    pango_layout_set_text(layout, s.data(), int(s.size()));

    TextAttributes first = text.attributesAtIndex(0);
    ParagraphStyle para = first.paragraphStyle.value_or(ParagraphStyle{});
    FontPtr defaultFont = first.font ? first.font : Font::fontWithName("Helvetica", 12);
    if (!defaultFont) defaultFont = Font::systemFontOfSize(12);
    PangoFontDescription* base = describe(*defaultFont);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);

    // One solid colour and no decoration: the colour goes to the source when drawn.
    const auto& runs = text.runs();
    const bool oneInk = !runs.empty() && std::all_of(runs.begin(), runs.end(), [&](const auto& run) {
        const TextAttributes& a = run.attributes;
        return a.foregroundColor && !a.foregroundColor->isPattern() &&
               *a.foregroundColor == *runs.front().attributes.foregroundColor && !a.backgroundColor &&
               !(a.underlineStyle && *a.underlineStyle != UnderlineStyleNone) &&
               !(a.strikethroughStyle && *a.strikethroughStyle != 0);
    });
    if (oneInk) {
        const Color& c = *runs.front().attributes.foregroundColor;
        out.inked = true;
        out.ink[0] = text_detail::c16(c.red()) / 65535.;
        out.ink[1] = text_detail::c16(c.green()) / 65535.;
        out.ink[2] = text_detail::c16(c.blue()) / 65535.;
        out.ink[3] = std::max<guint16>(1, text_detail::c16(c.alpha())) / 65535.;
    }
    LineBreakMode mode = request.useModeOf ? para.lineBreakMode : request.mode;
    bool truncating = mode == LineBreakMode::ByTruncatingHead || mode == LineBreakMode::ByTruncatingMiddle ||
                      mode == LineBreakMode::ByTruncatingTail;
    out.clip = mode == LineBreakMode::ByClipping;
    bool oneLinePerParagraph = request.singleLine || (request.paragraphsSingleLine && (truncating || out.clip));

    PangoAttrList* attrs = pango_attr_list_new();
    bool anyAttribute = false;
    // Lines break without hyphens. Forbidding them costs a pass over the
    // breaks, so only texts where one could go get the attribute: wrapped
    // lines with a stretch of a hyphenating script that may not fit a line
    // (two ems a character is more than any glyph takes).
    if (request.width > 0 && !oneLinePerParagraph) {
        if (const std::size_t n = text_detail::longestHyphenatable(s)) {
            double em = 0, kern = 0;
            for (const auto& run : runs) {
                em = std::max(em, (run.attributes.font ? run.attributes.font : defaultFont)->pointSize());
                kern = std::max(kern, std::fabs(run.attributes.kern.value_or(0)));
            }
            const double widest = double(n) * (2 * em + kern) + std::fabs(para.firstLineHeadIndent);
            if (widest >= request.width) {
                pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
                anyAttribute = true;
            }
        }
    }
    // Byte offsets of UTF-16 indices; a run over the whole text needs no map.
    std::vector<unsigned> map;
    const std::size_t units = text.length();
    auto at = [&](std::size_t i16) -> unsigned {
        if (i16 == 0) return 0;
        if (i16 >= units) return unsigned(s.size());
        if (map.empty()) map = text_detail::utf16ToByte(s);
        return map[std::min(i16, map.size() - 1)];
    };
    for (const auto& run : text.runs()) {
        unsigned b0 = at(run.range.location), b1 = at(run.range.end());
        if (b1 <= b0) continue;
        auto put = [&](PangoAttribute* a) {
            anyAttribute = true;
            a->start_index = b0;
            a->end_index = b1;
            pango_attr_list_insert(attrs, a);
        };
        const TextAttributes& a = run.attributes;
        FontPtr f = a.font ? a.font : defaultFont;
        // The layout's own font needs no attribute (each one costs itemizing and drawing).
        if (f != defaultFont && !(*f == *defaultFont)) {
            PangoFontDescription* d = describe(*f);
            put(pango_attr_font_desc_new(d));
            pango_font_description_free(d);
        }
        if (f->hasMonospacedDigits()) put(pango_attr_font_features_new("tnum=1"));
        if (a.foregroundColor && !a.foregroundColor->isPattern() && !oneInk) {
            const Color& c = *a.foregroundColor;
            put(pango_attr_foreground_new(text_detail::c16(c.red()), text_detail::c16(c.green()),
                                          text_detail::c16(c.blue())));
            put(pango_attr_foreground_alpha_new(std::max<guint16>(1, text_detail::c16(c.alpha()))));
        }
        if (a.backgroundColor && !a.backgroundColor->isPattern() && a.backgroundColor->alpha() > 0) {
            const Color& c = *a.backgroundColor;
            put(pango_attr_background_new(text_detail::c16(c.red()), text_detail::c16(c.green()),
                                          text_detail::c16(c.blue())));
            put(pango_attr_background_alpha_new(std::max<guint16>(1, text_detail::c16(c.alpha()))));
        }
        if (a.underlineStyle && *a.underlineStyle != UnderlineStyleNone) {
            int u = *a.underlineStyle & 0xF;
            put(pango_attr_underline_new(u == UnderlineStyleDouble ? PANGO_UNDERLINE_DOUBLE : PANGO_UNDERLINE_SINGLE));
            if (a.underlineColor && !a.underlineColor->isPattern()) {
                const Color& c = *a.underlineColor;
                put(pango_attr_underline_color_new(text_detail::c16(c.red()), text_detail::c16(c.green()),
                                                   text_detail::c16(c.blue())));
            }
        }
        if (a.strikethroughStyle && *a.strikethroughStyle != 0) put(pango_attr_strikethrough_new(TRUE));
        if (a.kern && *a.kern != 0) put(pango_attr_letter_spacing_new(int(std::lround(*a.kern * PANGO_SCALE))));
        if (a.baselineOffset && *a.baselineOffset != 0)
            put(pango_attr_rise_new(int(std::lround(*a.baselineOffset * PANGO_SCALE))));
    }
    if (anyAttribute) pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    switch (para.alignment) {
        case TextAlignment::Center:
            pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::Right:
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
            break;
        case TextAlignment::Justified:
            pango_layout_set_justify(layout, TRUE);
            break;
        default:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            break;
    }
    if (para.lineSpacing > 0) pango_layout_set_spacing(layout, int(std::lround(para.lineSpacing * PANGO_SCALE)));
    if (para.firstLineHeadIndent != 0)
        pango_layout_set_indent(layout, int(std::lround(para.firstLineHeadIndent * PANGO_SCALE)));

    // Character wrapping breaks where the line-break rules allow as word
    // wrapping does: between ideographs, never inside a Latin word or a time,
    // never before closing punctuation; only a word longer than a line breaks
    // inside.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (request.singleLine) pango_layout_set_single_paragraph_mode(layout, TRUE);
    // To the nearest Pango unit: a width that frame arithmetic left a hair
    // under its text's (21.999999999999993 for 22) still holds the text.
    if (request.width > 0 && !(oneLinePerParagraph && !truncating))
        pango_layout_set_width(layout, int(std::lround(request.width * PANGO_SCALE)));
    if (truncating && request.width > 0) {
        // Pango truncates to a height: that of the lines that fit both limits,
        // measured before ellipsizing (which alone keeps one line a paragraph).
        int height = -1;
        if (!oneLinePerParagraph && (request.maxLines > 0 || request.height > 0)) {
            int fit = 0, bottom = 0, last = 0;
            PangoLayoutIter* probe = pango_layout_get_iter(layout);
            do {
                PangoRectangle r;
                pango_layout_iter_get_line_extents(probe, nullptr, &r);
                bool ok = (request.maxLines <= 0 || fit < request.maxLines) &&
                          (request.height <= 0 || r.y + r.height <= int(request.height * PANGO_SCALE) + 1 || fit == 0);
                if (!ok) break;
                ++fit;
                bottom = r.y + r.height;
                last = r.height;
            } while (pango_layout_iter_next_line(probe));
            pango_layout_iter_free(probe);
            // Pango ends at the line after which two more lines would not fit, so
            // half a line of room marks the last kept line.
            height = fit < pango_layout_get_line_count(layout) ? bottom + last / 2 : INT_MAX;
        } else if (!oneLinePerParagraph) {
            height = INT_MAX;
        }
        pango_layout_set_height(layout, height);
        pango_layout_set_ellipsize(layout, mode == LineBreakMode::ByTruncatingHead     ? PANGO_ELLIPSIZE_START
                                           : mode == LineBreakMode::ByTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                       : PANGO_ELLIPSIZE_END);
    }

    // Keep the lines that fit the limits (Pango already dropped those it truncated).
    int total = pango_layout_get_line_count(layout);
    out.totalLines = total;
    out.truncated = pango_layout_is_ellipsized(layout);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    int kept = 0;
    double maxW = 0, bottom = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle lineLogical;
        pango_layout_line_get_extents(line, nullptr, &lineLogical);
        double lineBottom = double(logical.y + logical.height) / PANGO_SCALE;
        bool fits = (request.maxLines <= 0 || kept < request.maxLines) &&
                    (request.height <= 0 || lineBottom <= request.height + 1e-6 || kept == 0);
        if (!fits) break;
        ++kept;
        bottom = lineBottom;
        double w = double(lineLogical.width) / PANGO_SCALE;
        if (pango_layout_get_indent(layout) > 0 && kept == 1)
            w += double(pango_layout_get_indent(layout)) / PANGO_SCALE;
        maxW = std::max(maxW, w);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    if (kept < total || cut) out.truncated = true;
    if (s.empty()) kept = 0;
    out.keptLines = kept;
    out.width = maxW;
    out.height = s.empty() ? 0 : bottom;
    if (out.clip && request.width > 0) out.width = std::min(out.width, request.width);
}

void show(cairo_t* cr, const Laid& laid, double x, double y, double alpha, double clipWidth) {
    if (!laid.layout || laid.keptLines == 0) return;
    cairo_save(cr);
    bool clipLines = laid.keptLines < laid.totalLines;
    if (clipLines || (laid.clip && clipWidth > 0)) {
        double w = laid.clip && clipWidth > 0 ? clipWidth : 1e7;
        double left = laid.clip && clipWidth > 0 ? x : x - 1e6;
        cairo_new_path(cr);
        cairo_rectangle(cr, left, y - 1e6, w + (left < x ? 1e6 : 0), 1e6 + (clipLines ? laid.height : 1e7));
        cairo_clip(cr);
    }
    if (alpha < 1) cairo_push_group(cr);
    if (laid.inked) cairo_set_source_rgba(cr, laid.ink[0], laid.ink[1], laid.ink[2], laid.ink[3]);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, laid.layout);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

}  // namespace ui::text

#if defined(__SANITIZE_ADDRESS__)
// Pango 1.50's fontconfig font map loses some of the patterns it builds
// (fonts and fontsets it had already made); not ours to free, so not reported.
// fontconfig has no frame pointers, so the quick unwinder stops inside it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpangoft2-1.0.so\nleak:libfontconfig.so\n"; }
// A program a test runs must keep its standard error to what a person reads.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
