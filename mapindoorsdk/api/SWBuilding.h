#pragma once
// One building of the loaded map, as the screens address it: its index and
// the view whose engine answers. Its POI searches run over its floors, the
// pages spread over them by the counts of the last count on the building.

#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/api/SWPoiSearchResult.h"
#include "ns/Object.h"

class SWMapView;
class SWFloor;

class SWBuilding : public ns::Object, public SWPoiSearchable {
    ZEL_OBJECT(SWBuilding, ns::Object)
public:
    // init:MapView:
    static std::shared_ptr<SWBuilding> createWithIndex(long index, const std::shared_ptr<SWMapView>& view);

    long BuildingNum() const { return buildingNum_; }
    std::string GetBuildingName() const;
    // Asked from the engine while 0.
    long GetTotalFloorCount();
    // Null outside the building's floors; the same objects on every call.
    std::shared_ptr<SWFloor> GetFloorByNum(long index);
    long GetCurFloorNum() const;
    // Null when no floor is shown.
    std::shared_ptr<SWFloor> GetCurFloor();
    // Shows the floor; the overlay keeps its marks and the route follows.
    void SetCurFloorNum(long floor);
    long GetSearchTotalCount() const { return m_nSearchResultCount; }

    long PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude, double latitude,
                                 double distance) override;
    std::shared_ptr<SWPoiSearchResult> PoiSearchLongitude(const std::string& key, const std::string& code, long start,
                                                          long end, double longitude, double latitude,
                                                          double distance) override;

    std::weak_ptr<SWMapView> m_MapView;  // the view holds its buildings
    long m_nFloorCount = 0;
    std::vector<std::shared_ptr<SWFloor>> m_FloorList;
    long m_nSearchResultCount = 0;

private:
    long buildingNum_ = 0;
};
