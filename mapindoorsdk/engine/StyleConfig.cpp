#include "mapindoorsdk/engine/StyleConfig.h"

#include <cstdlib>

namespace indoor {

namespace style_detail {

// Leading decimal digits with an optional sign; anything else reads as 0.
long decimal(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000; ++i) v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

std::size_t separator(const std::string& s, std::size_t from) {
    if (from >= s.size()) return std::string::npos;
    std::size_t p = s.find(' ', from);
    if (p == std::string::npos) p = s.find(',', from);
    return p;
}

}  // namespace style_detail

Vec4f ParseColor(const std::string& text) {
    using namespace style_detail;
    if (text.empty()) return {};
    std::string parts[4];
    std::size_t start = 0;
    int n = 0;
    std::size_t p = separator(text, 1);
    while (n < 3 && p != std::string::npos) {
        parts[n++] = text.substr(start, p - start);
        start = p + 1;
        p = separator(text, start);
    }
    parts[n++] = text.substr(start);
    const float r = float(double(decimal(parts[0])) / 255.0);
    const float g = n > 1 ? float(double(decimal(parts[1])) / 255.0) : 0;
    const float b = n > 2 ? float(double(decimal(parts[2])) / 255.0) : 0;
    const float a = n > 3 ? float(decimal(parts[3])) / 255.0f : 1.0f;
    return {r, g, b, a};
}

Vec4f StyleConfig::GetColor() {
    if (!colorParsed) {
        color = ParseColor(config::text(value, "color"));
        colorParsed = true;
    }
    return color;
}

Vec4f StyleConfig::GetLineColor() {
    lineColor = ParseColor(config::text(value, "linecolor"));
    return lineColor;
}

Vec4f StyleConfig::GetFontColor() {
    if (!colorParsed) {
        color = ParseColor(config::text(value, "fontcolor"));
        colorParsed = true;
    }
    return color;
}

void StyleArrayConfig::SetValue(const Json::Value& v) {
    value = v;
    items.clear();
    count = 0;
    if (!v.isArray() || v.empty()) return;
    for (const auto& e : v) items.push_back(std::make_unique<StyleConfig>(e));
    count = int(items.size());
}

StyleArrayConfig* LayerConfig::GetStyleArray() {
    if (!styleArray) styleArray = std::make_unique<StyleArrayConfig>(config::get(value, "style"));
    return styleArray.get();
}

}  // namespace indoor
