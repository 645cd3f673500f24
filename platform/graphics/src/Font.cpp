/*
 * Creates font objects and measures their vertical metrics through Pango on first use. The factory
 * functions all end in make, which fills a fresh object, and the variants derived from an existing
 * font copy its fields instead of altering it. The metric getters go through loadMetrics, which
 * takes the text system's lock, asks a process-wide cache keyed by the Pango description, and
 * stores the result in the font so that later calls return early.
 */
#include "ui/Font.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "TextSystem.h"

namespace ui {

ZEL_DEFINE_CLASS(Font)

namespace font_detail {
// fonts.conf resolves this family to the system face.
constexpr const char* kSystemFamily = "Zelvane System";

struct Metrics {
    double ascent, descent;
};

// Shared by all threads, so use it only while holding text::lock(), as loadMetrics does.
std::unordered_map<std::string, Metrics>& metricsCache() {
    static std::unordered_map<std::string, Metrics> m;
    return m;
}
}  // namespace font_detail

FontPtr Font::make(std::string name, std::string family, std::string pangoFamily, double size, double weight,
                   bool italic, bool mono) {
    auto f = create();
    f->name_ = std::move(name);
    f->family_ = std::move(family);
    f->pangoFamily_ = std::move(pangoFamily);
    // Zero, negative and NaN sizes all fail this test and become 12.
    f->size_ = size > 0 ? size : 12;
    f->weight_ = weight;
    f->italic_ = italic;
    f->monoDigits_ = mono;
    return f;
}

FontPtr Font::systemFontOfSize(double size) { return systemFontOfSize(size, FontWeight::Regular); }
FontPtr Font::boldSystemFontOfSize(double size) { return systemFontOfSize(size, FontWeight::Bold); }
FontPtr Font::italicSystemFontOfSize(double size) {
    return make("System-Italic", "System", font_detail::kSystemFamily, size, FontWeight::Regular, true, false);
}

FontPtr Font::systemFontOfSize(double size, double weight) {
    // Only the name is bucketed: a weight between Regular and Bold is called System-Medium, yet
    // the exact weight is still passed on to make.
    const char* name = weight >= FontWeight::Bold     ? "System-Bold"
                       : weight > FontWeight::Regular ? "System-Medium"
                       : weight < FontWeight::Regular ? "System-Light"
                                                      : "System";
    return make(name, "System", font_detail::kSystemFamily, size, weight, false, false);
}

FontPtr Font::monospacedDigitSystemFontOfSize(double size, double weight) {
    FontPtr f = systemFontOfSize(size, weight);
    // Changing the font in place is fine here because make has just created it and nobody else
    // holds it.
    f->monoDigits_ = true;
    return f;
}

FontPtr Font::fontWithName(std::string_view name, double size) {
    if (name.empty() || !text::isKnownFontName(name)) return nullptr;
    std::string n(name);
    // "Foo-Bold" gives family "Foo", while the full name goes on as the Pango family and the
    // weight stays Regular.
    auto dash = n.find('-');
    std::string family = dash == std::string::npos ? n : n.substr(0, dash);
    return make(n, family, n, size, FontWeight::Regular, false, false);
}

FontPtr Font::fontWithSize(double size) const {
    return make(name_, family_, pangoFamily_, size, weight_, italic_, monoDigits_);
}

FontPtr Font::fontWithMonospacedDigits() const {
    return make(name_, family_, pangoFamily_, size_, weight_, italic_, true);
}

void Font::loadMetrics() const {
    auto l = text::lock();
    // Tested under the lock, so two threads asking for the same font cannot both fill its fields.
    if (metricsLoaded_) return;
    PangoFontDescription* d = text::describe(*this);
    char* key = pango_font_description_to_string(d);
    auto& cache = font_detail::metricsCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Estimate that stands if Pango loads no font: size 20 gives ascent 18 and descent 5. It
        // is cached too, so the load is not retried for that key.
        font_detail::Metrics m{size_ * 0.9, size_ * 0.25};
        if (PangoFont* font = pango_context_load_font(text::context(), d)) {
            PangoFontMetrics* pm = pango_font_get_metrics(font, nullptr);
            m.ascent = double(pango_font_metrics_get_ascent(pm)) / PANGO_SCALE;
            m.descent = double(pango_font_metrics_get_descent(pm)) / PANGO_SCALE;
            pango_font_metrics_unref(pm);
            g_object_unref(font);
        }
        it = cache.emplace(key, m).first;
    }
    // The map holds its own std::string copy of the key, so Pango's string can be freed while the
    // iterator stays in use.
    g_free(key);
    pango_font_description_free(d);
    ascender_ = it->second.ascent;
    // Descent is cached as a distance but exposed with its sign flipped: 18 and 5 give descender
    // -5 and line height 23.
    descender_ = -it->second.descent;
    lineHeight_ = it->second.ascent + it->second.descent;
    metricsLoaded_ = true;
}

double Font::ascender() const {
    loadMetrics();
    return ascender_;
}
double Font::descender() const {
    loadMetrics();
    return descender_;
}
double Font::lineHeight() const {
    loadMetrics();
    return lineHeight_;
}

void startTextSystem() {
    auto l = text::lock();
    text::context();
}

}  // namespace ui
