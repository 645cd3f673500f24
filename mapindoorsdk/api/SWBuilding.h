#pragma once
// One building of the loaded map, as the screens address it: its index and
// the view whose engine answers.

#include <memory>
#include <string>

#include "ns/Object.h"

class SWMapView;

class SWBuilding : public ns::Object {
    ZEL_OBJECT(SWBuilding, ns::Object)
public:
    // init:MapView:
    static std::shared_ptr<SWBuilding> createWithIndex(long index, const std::shared_ptr<SWMapView>& view);

    long BuildingNum() const { return buildingNum_; }
    std::string GetBuildingName() const;
    // Asked from the engine while 0.
    long GetTotalFloorCount();
    long GetCurFloorNum() const;
    // Shows the floor; the overlay keeps its marks.
    void SetCurFloorNum(long floor);
    long GetSearchTotalCount() const { return m_nSearchResultCount; }

    std::weak_ptr<SWMapView> m_MapView;  // the view holds its buildings
    long m_nFloorCount = 0;
    long m_nSearchResultCount = 0;

private:
    long buildingNum_ = 0;
};
