#pragma once
// One floor of a building of the loaded map, as the screens address it;
// its POI searches go to its first layer named IX_POI_INFO... (any case).

#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/api/SWPoiSearchResult.h"
#include "ns/Object.h"

class SWMapView;
class SWLayer;

class SWFloor : public ns::Object, public SWPoiSearchable {
    ZEL_OBJECT(SWFloor, ns::Object)
public:
    // init:FloorNum:MapView:
    static std::shared_ptr<SWFloor> createWithBuilding(long building, long floor,
                                                       const std::shared_ptr<SWMapView>& view);

    long FloorNum() const { return floorNum_; }
    long BuildingNum() const { return buildingNum_; }
    std::string GetFloorName() const;
    // Asked from the engine while 0 or less.
    long GetLayerCount();
    // Null outside the floor's layers and for a layer of no known kind.
    std::shared_ptr<SWLayer> GetLayer(long index);
    long GetSearchTotalCount() const { return m_nSearchResultCount; }

    long PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude, double latitude,
                                 double distance) override;
    std::shared_ptr<SWPoiSearchResult> PoiSearchLongitude(const std::string& key, const std::string& code, long start,
                                                          long end, double longitude, double latitude,
                                                          double distance) override;

    std::weak_ptr<SWMapView> m_MapView;
    long m_nLayerCount = 0;
    std::vector<std::shared_ptr<SWLayer>> m_LayerList;
    long m_nSearchResultCount = 0;

private:
    std::shared_ptr<SWLayer> poiLayer();

    long buildingNum_ = 0, floorNum_ = 0;
};
