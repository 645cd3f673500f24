#pragma once
// The base of every layer: its configuration entry and working copy (with
// the settings inherited from its style layer), its extent and scales, the
// view test, and the collection it draws.

#include <cstdint>
#include <memory>
#include <string>

#include "mapindoorsdk/engine/LayerCollection.h"
#include "mapindoorsdk/engine/StyleConfig.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Map;

class LayerBase {
public:
    LayerBase(Map* map, const Json::Value& entry);
    explicit LayerBase(Map* map);
    LayerBase(const LayerBase&) = delete;
    LayerBase& operator=(const LayerBase&) = delete;
    virtual ~LayerBase();

    // 0 style, 1 point, 2 line, 3 polygon, 7 overlay, 8 route, 10 tiles.
    virtual int GetType() const = 0;
    virtual unsigned GetShowType() const { return config::uintValue(config.value, "showtype"); }
    virtual void Init();
    virtual void Draw();
    virtual void DrawShadow();
    virtual Object* HitTest(double x, double y) {
        (void)x;
        (void)y;
        return nullptr;
    }
    virtual Object* GetObjectByFID(std::int32_t fid) {
        (void)fid;
        return nullptr;
    }
    // Takes the object.
    virtual void SetObject(Object* object);
    // styleText: JSON whose "style" replaces the layer's styles; null for its own.
    virtual void Load(const char* styleText) { (void)styleText; }
    virtual void ClearSelection() {}
    virtual void UpdateView(const Envelope& viewBox);
    virtual bool IsShown() const { return shown; }
    virtual void DrawLabels() {}

    // Whether the working configuration says "visible" (what the lists test).
    bool configVisible() const { return config::boolean(config.value, "visible"); }

    Map* map;
    Config entryConfig;
    bool shown = true;
    bool visible = false;
    LayerConfig config;
    std::string name;
    std::string layerName;
    Envelope extent;
    bool loaded = false;
    std::unique_ptr<LayerCollection> collection;

protected:
    // The view test: the extent on screen and the eye strictly between the scales.
    void viewTest(const Envelope& viewBox);
    // Takes the settings of the first style layer whose name prefixes the table name.
    void inheritStyle();
};

}  // namespace indoor
