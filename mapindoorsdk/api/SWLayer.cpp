/*
 * Answers questions about one map layer by passing them to the indoor engine. A layer is known by
 * its building, floor and layer indexes, and isBaseLayer() decides in each call whether the
 * base-layer or the floor-layer engine function is used. Name, visibility and search count are
 * asked afresh each time, with the last answer kept in a member. Search results arrive as text,
 * which is cleaned, parsed as JSON and wrapped. The factory asks the engine for the layer's type
 * before it builds the matching subclass.
 */
#include "mapindoorsdk/api/SWLayer.h"

#include "mapindoorsdk/api/SWCPlusToOc.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/Objects.h"
#include "ns/Json.h"

ZEL_DEFINE_CLASS(SWLayer)
ZEL_DEFINE_CLASS(SWPointLayer)
ZEL_DEFINE_CLASS(SWLineStringLayer)
ZEL_DEFINE_CLASS(SWPolygonLayer)

std::shared_ptr<SWLayer> SWLayer::createWithIndex(long layer, const std::shared_ptr<SWMapView>& view) {
    // The two -1 values mark a base layer. isBaseLayer() tests the building alone, so
    // createWithBuilding with a negative building gives a base layer too. Both functions make a
    // plain SWLayer, whose GetType() is -1.
    return make<SWLayer>(-1, -1, layer, view);
}

std::shared_ptr<SWLayer> SWLayer::createWithBuilding(long building, long floor, long layer,
                                                     const std::shared_ptr<SWMapView>& view) {
    return make<SWLayer>(building, floor, layer, view);
}

std::string SWLayer::GetLayerName() {
    // Replaces whatever setLayerName stored, so a name set by hand lasts only until the next call.
    m_LayerName = isBaseLayer() ? indoor::appGetBaseLayerName(int(layerNum_))
                                : indoor::appGetFloorLayerName(int(buildingNum_), int(floorNum_), int(layerNum_));
    return m_LayerName;
}

bool SWLayer::bGetVisible() {
    // The engine's answer also replaces a value kept by setVisible.
    m_bVisible = isBaseLayer() ? indoor::appGetBaseLayerVisible(int(layerNum_))
                               : indoor::appGetFloorLayerVisible(int(buildingNum_), int(floorNum_), int(layerNum_));
    return m_bVisible;
}

std::shared_ptr<SWGeometry> SWLayer::GetObject(double x, double y) {
    const indoor::Object* found =
        isBaseLayer() ? indoor::appGetBaseLayerObject(int(layerNum_), float(x), float(y))
                      : indoor::appGetFloorLayerObject(int(buildingNum_), int(floorNum_), int(layerNum_), float(x),
                                                       float(y));
    return SWCPlusToOc::ConvertFound(found);
}

void SWLayer::SetObject(const SWGeometry& geometry) {
    // A geometry that yields no record is dropped without a call. release() gives up ownership, so
    // the record must not be used or freed here afterwards.
    auto record = SWCPlusToOc::RecordOf(geometry, SWCPlusToOc::Target::FloorLayer);
    if (!record) return;
    if (isBaseLayer())
        indoor::appSetBaseLayerObject(int(layerNum_), record.release());
    else
        indoor::appSetFloorLayerObject(int(buildingNum_), int(floorNum_), int(layerNum_), record.release());
}

void SWLayer::SetLayerStyle(const std::string& style) {
    if (isBaseLayer())
        indoor::appSetBaseLayerStyle(int(layerNum_), style.c_str());
    else
        indoor::appSetFloorLayerStyle(int(buildingNum_), int(floorNum_), int(layerNum_), style.c_str());
}

long SWLayer::PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude,
                                      double latitude, double distance) {
    // Kept for GetSearchTotalCount(). PoiSearchLongitude does not update it, so a caller that
    // needs the total has to ask for the count first.
    m_nSearchResultCount =
        isBaseLayer() ? indoor::appBaseLayerPoiSearchCount(int(layerNum_), key.c_str(), code.c_str(), longitude,
                                                           latitude, distance)
                      : indoor::appFloorLayerPoiSearchCount(int(buildingNum_), int(floorNum_), int(layerNum_),
                                                            key.c_str(), code.c_str(), longitude, latitude, distance);
    return m_nSearchResultCount;
}

std::shared_ptr<SWPoiSearchResult> SWLayer::PoiSearchLongitude(const std::string& key, const std::string& code,
                                                               long start, long end, double longitude,
                                                               double latitude, double distance) {
    std::string text;
    if (isBaseLayer())
        indoor::appBaseLayerPoiSearch(int(layerNum_), key.c_str(), code.c_str(), int(start), int(end), text,
                                      longitude, latitude, distance);
    else
        indoor::appFloorLayerPoiSearch(int(buildingNum_), int(floorNum_), int(layerNum_), key.c_str(), code.c_str(),
                                       int(start), int(end), text, longitude, latitude, distance);
    std::string cleaned;
    cleaned.reserve(text.size());
    // Drops each CR LF pair and keeps a lone CR or LF. In "a\r\nb" the pair is found at i = 1, the
    // two increments lead to i = 3, and "ab" remains.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            ++i;
            continue;
        }
        cleaned += text[i];
    }
    auto parsed = ns::json::parse(cleaned);
    // Text that does not parse gives null, which callers must tell apart from a result with an
    // empty list.
    if (!parsed) return nullptr;
    auto result = SWPoiSearchResult::create();
    if (!isBaseLayer()) {
        const std::string floor = indoor::appGetFloorName(int(buildingNum_), int(floorNum_));
        // The parsed answer becomes the value of a one-entry dictionary whose key is the floor's
        // name, so without a name there is nothing to file it under.
        if (!floor.empty()) result->PoiList.append(ns::Value::dictionary({{floor, *parsed}}));
    }
    return result;
}

std::shared_ptr<SWLayer> SWLayerFactory::GetLayer(long baseLayer, const std::shared_ptr<SWMapView>& view) {
    switch (indoor::appGetBaseLayerType(int(baseLayer))) {
        // These are the engine's codes, not those of GetType(): a point layer is 1 here, but the
        // object made for it reports 0. Codes 2 and 3 agree.
        case 1:
            return SWLayer::make<SWPointLayer>(-1, -1, baseLayer, view);
        case 2:
            return SWLayer::make<SWLineStringLayer>(-1, -1, baseLayer, view);
        case 3:
            return SWLayer::make<SWPolygonLayer>(-1, -1, baseLayer, view);
        default:
            return nullptr;
    }
}

std::shared_ptr<SWLayer> SWLayerFactory::GetLayer(long building, long floor, long layer,
                                                  const std::shared_ptr<SWMapView>& view) {
    switch (indoor::appGetFloorLayerType(int(building), int(floor), int(layer))) {
        case 1:
            return SWLayer::make<SWPointLayer>(building, floor, layer, view);
        case 2:
            return SWLayer::make<SWLineStringLayer>(building, floor, layer, view);
        case 3:
            return SWLayer::make<SWPolygonLayer>(building, floor, layer, view);
        // An unknown type gives null, so the result needs a check before use.
        default:
            return nullptr;
    }
}
