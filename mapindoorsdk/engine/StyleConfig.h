#pragma once
// Layer entries of the index file and their style entries: every key with
// its missing value, colour texts, and the style array a layer loads by.

#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/Config.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

// "r g b a" or "r,g,b,a", 0 ... 255 each: red, green and blue 0 and alpha 255
// when missing from a short text; an empty text is all zeros.
Vec4f ParseColor(const std::string& text);

class StyleConfig : public Config {
public:
    using Config::Config;
    // "color", parsed once.
    Vec4f GetColor();
    // "linecolor", parsed at every call.
    Vec4f GetLineColor();
    // "fontcolor", into the same field as "color" and parsed only while that
    // is unparsed: an entry used by a point layer gives its font colour.
    Vec4f GetFontColor();
    int GetIconType() const { return config::intValue(value, "icontype"); }
    std::string GetIconName() const { return config::text(value, "iconname"); }

    Vec4f color;
    bool colorParsed = false;
    Vec4f lineColor;
    bool lineColorParsed = false;
};

class StyleArrayConfig : public Config {
public:
    explicit StyleArrayConfig(const Json::Value& v) { StyleArrayConfig::SetValue(v); }
    // One item per element of a non-empty array; nothing otherwise.
    void SetValue(const Json::Value& v) override;
    StyleConfig* GetItem(int index) { return items[std::size_t(index)].get(); }

    int count = 0;
    std::vector<std::unique_ptr<StyleConfig>> items;
};

class LayerConfig : public Config {
public:
    LayerConfig() = default;
    explicit LayerConfig(const Json::Value& v) : Config(v) {}
    // Copies the value only.
    LayerConfig(const LayerConfig& other) : Config(other) {}
    LayerConfig& operator=(const LayerConfig& other) {
        value = other.value;
        styleArray.reset();
        return *this;
    }

    // Built from "style" on the first call, then kept.
    StyleArrayConfig* GetStyleArray();
    const Json::Value& GetStyle() const { return config::get(value, "style"); }
    void SetStyle(const Json::Value& style) { config::slot(value, "style") = style; }

    unsigned GetNewLine() const { return config::uintValue(value, "newline") & 0xff; }
    bool GetShadow() const { return config::boolean(value, "shadow"); }

    void SetName(const std::string& v) { config::slot(value, "name") = v; }
    void SetField(const std::string& v) { config::slot(value, "field") = v; }
    void SetRender(bool v) { config::slot(value, "render") = v; }
    void SetShadow(int v) { config::slot(value, "shadow") = v; }
    void SetShadowX(double v) { config::slot(value, "shadowx") = v; }
    void SetShadowY(double v) { config::slot(value, "shadowy") = v; }
    void SetFillText(int v) { config::slot(value, "filltext") = v; }
    void SetNewLine(int v) { config::slot(value, "newline") = v; }
    void SetHeight(double v) { config::slot(value, "height") = v; }
    void SetShowType(unsigned v) { config::slot(value, "showtype") = v; }
    void SetShowField(const std::string& v) { config::slot(value, "showfield") = v; }
    void appSetConfigVisible(int v) { config::slot(value, "visible") = v; }
    void SetMinScale(double v) { config::slot(value, "minscale") = v; }
    void SetMaxScale(double v) { config::slot(value, "maxscale") = v; }

    std::unique_ptr<StyleArrayConfig> styleArray;
};

}  // namespace indoor
