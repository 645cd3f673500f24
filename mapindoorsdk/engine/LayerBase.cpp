#include "mapindoorsdk/engine/LayerBase.h"

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Layers.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "mapindoorsdk/engine/Projection.h"

namespace indoor {

LayerBase::LayerBase(Map* m, const Json::Value& entry) : map(m), entryConfig(entry), config(entry) {}

LayerBase::LayerBase(Map* m) : map(m) {}

LayerBase::~LayerBase() = default;

void LayerBase::Init() {
    const auto& v = config.value;
    const Point2d lo = lonLatToLocal(config::real(v, "xmin"), config::real(v, "ymin"));
    const Point2d hi = lonLatToLocal(config::real(v, "xmax"), config::real(v, "ymax"));
    extent.minX = lo.x;
    extent.minY = lo.y;
    extent.maxX = hi.x;
    extent.maxY = hi.y;
    name = config::text(v, "name");
    layerName = config::text(v, "layername");
    if (GetType() == 0) return;
    inheritStyle();
    extent.maxZ = float(config::real(config.value, "maxscale"));
    extent.minZ = float(config::real(config.value, "minscale"));
    visible = config::boolean(config.value, "visible");
}

void LayerBase::inheritStyle() {
    if (!map || !map->styleLayers) return;
    for (const auto& style : map->styleLayers->items) {
        const std::string prefix = config::text(style->config.value, "name");
        if (layerName.compare(0, prefix.size(), prefix) != 0) continue;
        const Json::Value& s = style->config.value;
        LayerConfig& c = config;
        c.SetName(config::text(s, "name"));
        c.SetField(config::text(s, "field"));
        c.SetRender(config::boolean(s, "render"));
        c.SetShadow(style->config.GetShadow() ? 1 : 0);
        c.SetShadowX(float(config::real(s, "shadowx")));
        c.SetShadowY(float(config::real(s, "shadowy")));
        c.SetFillText(config::boolean(s, "filltext") ? 1 : 0);
        c.SetNewLine(int(style->config.GetNewLine()));
        c.SetHeight(config::real(s, "height"));
        c.SetShowType(config::uintValue(s, "showtype"));
        c.SetShowField(config::text(s, "showfield"));
        c.appSetConfigVisible(config::boolean(s, "visible") ? 1 : 0);
        c.SetMinScale(float(config::real(s, "minscale")));
        c.SetMaxScale(float(config::real(s, "maxscale")));
        c.SetRender(config::boolean(s, "render"));
        c.SetStyle(config::get(s, "style"));
        return;
    }
}

void LayerBase::viewTest(const Envelope& view) {
    const bool overlaps =
        view.minX <= extent.maxX && view.maxX >= extent.minX && view.minY <= extent.maxY && view.maxY >= extent.minY;
    bool inScale = false;
    if (map && map->camera && map->camera->eye) {
        const float eyeHeight = map->camera->eye->z;
        const float minScale = float(config::real(config.value, "minscale"));
        const float maxScale = float(config::real(config.value, "maxscale"));
        inScale = eyeHeight > minScale && eyeHeight < maxScale;
    }
    shown = visible && overlaps && inScale;
}

void LayerBase::UpdateView(const Envelope& viewBox) { viewTest(viewBox); }

void LayerBase::Draw() {
    if (!loaded || !collection) return;
    if (!collection->isInitialised()) collection->initialise(map);
    if (collection->isKind("PointCollection"))
        static_cast<PointCollection*>(collection.get())->drawIcons();
    else if (collection->isKind("LineStringCollection"))
        collection->draw();
}

void LayerBase::DrawShadow() {
    if (!loaded || !collection) return;
    if (!collection->isInitialised()) collection->initialise(map);
    collection->drawExtra();
}

void LayerBase::SetObject(Object* object) {
    if (object) object->modified = true;
    delete object;
}

}  // namespace indoor
