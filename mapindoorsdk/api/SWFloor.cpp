#include "mapindoorsdk/api/SWFloor.h"

#include "mapindoorsdk/api/SWLayer.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mapindoorsdk/engine/Commands.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(SWFloor)

std::shared_ptr<SWFloor> SWFloor::createWithBuilding(long building, long floor,
                                                     const std::shared_ptr<SWMapView>& view) {
    auto f = SWFloor::create();
    f->buildingNum_ = building;
    f->floorNum_ = floor;
    f->m_MapView = view;
    f->m_LayerList.reserve(5);
    return f;
}

std::string SWFloor::GetFloorName() const { return indoor::appGetFloorName(int(buildingNum_), int(floorNum_)); }

long SWFloor::GetLayerCount() {
    if (m_nLayerCount <= 0) m_nLayerCount = indoor::appGetFloorLayerCount(int(buildingNum_), int(floorNum_));
    return m_nLayerCount;
}

std::shared_ptr<SWLayer> SWFloor::GetLayer(long index) {
    const long count = GetLayerCount();
    if (index < 0 || index >= count) return nullptr;
    if (m_LayerList.empty()) {
        auto view = m_MapView.lock();
        for (long i = 0; i < count; ++i)
            m_LayerList.push_back(SWLayerFactory::GetLayer(buildingNum_, floorNum_, i, view));
    }
    return std::size_t(index) < m_LayerList.size() ? m_LayerList[std::size_t(index)] : nullptr;
}

std::shared_ptr<SWLayer> SWFloor::poiLayer() {
    for (long i = 0; i < GetLayerCount(); ++i) {
        auto layer = GetLayer(i);
        if (layer && ns::uppercaseString(layer->GetLayerName()).rfind("IX_POI_INFO", 0) == 0) return layer;
    }
    return nullptr;
}

long SWFloor::PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude,
                                      double latitude, double distance) {
    m_nSearchResultCount = 0;
    if (auto layer = poiLayer())
        m_nSearchResultCount = layer->PoiSearchCountLongitude(key, code, longitude, latitude, distance);
    return m_nSearchResultCount;
}

std::shared_ptr<SWPoiSearchResult> SWFloor::PoiSearchLongitude(const std::string& key, const std::string& code,
                                                               long start, long end, double longitude,
                                                               double latitude, double distance) {
    auto layer = poiLayer();
    return layer ? layer->PoiSearchLongitude(key, code, start, end, longitude, latitude, distance) : nullptr;
}
