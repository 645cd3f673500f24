#include "mapindoorsdk/api/SWBuilding.h"

#include "mapindoorsdk/engine/Commands.h"

ZEL_DEFINE_CLASS(SWBuilding)

std::shared_ptr<SWBuilding> SWBuilding::createWithIndex(long index, const std::shared_ptr<SWMapView>& view) {
    auto b = SWBuilding::create();
    b->buildingNum_ = index;
    b->m_MapView = view;
    return b;
}

std::string SWBuilding::GetBuildingName() const { return indoor::appGetBuildingName(int(buildingNum_)); }

long SWBuilding::GetTotalFloorCount() {
    if (m_nFloorCount == 0) m_nFloorCount = indoor::appGetFloorCount(int(buildingNum_));
    return m_nFloorCount;
}

long SWBuilding::GetCurFloorNum() const { return indoor::appGetCurFloorNum(int(buildingNum_)); }

void SWBuilding::SetCurFloorNum(long floor) { indoor::appChangeFloor(int(buildingNum_), int(floor)); }
