#include "mapindoorsdk/api/SWBuilding.h"

#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mapindoorsdk/engine/Commands.h"

ZEL_DEFINE_CLASS(SWBuilding)

std::shared_ptr<SWBuilding> SWBuilding::createWithIndex(long index, const std::shared_ptr<SWMapView>& view) {
    auto b = SWBuilding::create();
    b->buildingNum_ = index;
    b->m_MapView = view;
    b->m_FloorList.reserve(5);
    return b;
}

std::string SWBuilding::GetBuildingName() const { return indoor::appGetBuildingName(int(buildingNum_)); }

long SWBuilding::GetTotalFloorCount() {
    if (m_nFloorCount == 0) m_nFloorCount = indoor::appGetFloorCount(int(buildingNum_));
    return m_nFloorCount;
}

std::shared_ptr<SWFloor> SWBuilding::GetFloorByNum(long index) {
    const long count = GetTotalFloorCount();
    if (index < 0 || index >= count) return nullptr;
    if (m_FloorList.empty()) {
        auto view = m_MapView.lock();
        for (long i = 0; i < count; ++i) m_FloorList.push_back(SWFloor::createWithBuilding(buildingNum_, i, view));
    }
    return std::size_t(index) < m_FloorList.size() ? m_FloorList[std::size_t(index)] : nullptr;
}

long SWBuilding::GetCurFloorNum() const { return indoor::appGetCurFloorNum(int(buildingNum_)); }

std::shared_ptr<SWFloor> SWBuilding::GetCurFloor() {
    const long n = GetCurFloorNum();
    return n < 0 ? nullptr : GetFloorByNum(n);
}

void SWBuilding::SetCurFloorNum(long floor) { indoor::appChangeFloor(int(buildingNum_), int(floor)); }

long SWBuilding::PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude,
                                         double latitude, double distance) {
    m_nSearchResultCount = 0;
    for (long f = 0; f < GetTotalFloorCount(); ++f)
        if (auto floor = GetFloorByNum(f))
            m_nSearchResultCount += floor->PoiSearchCountLongitude(key, code, longitude, latitude, distance);
    return m_nSearchResultCount;
}

std::shared_ptr<SWPoiSearchResult> SWBuilding::PoiSearchLongitude(const std::string& key, const std::string& code,
                                                                  long start, long end, double longitude,
                                                                  double latitude, double distance) {
    // The floors holding the first and the last row, by the stored counts.
    long sum = 0, startFloor = -1, startOffset = 0, endFloor = -1, endOffset = 0;
    const long floors = GetTotalFloorCount();
    for (long f = 0; f < floors; ++f) {
        const long count = GetFloorByNum(f)->GetSearchTotalCount();
        if (startFloor < 0 && start < sum + count) startFloor = f, startOffset = sum;
        if (endFloor < 0 && end < sum + count) endFloor = f, endOffset = sum;
        sum += count;
    }
    if (startFloor < 0) return nullptr;
    auto first = GetFloorByNum(startFloor);
    if (startFloor == endFloor)
        return first->PoiSearchLongitude(key, code, start - startOffset, end - endOffset, longitude, latitude,
                                         distance);
    auto result = first->PoiSearchLongitude(key, code, start - startOffset, first->GetSearchTotalCount() - 1,
                                            longitude, latitude, distance);
    // An end beyond the last row: the start floor's rows only.
    if (endFloor < 0) return result;
    if (!result) result = SWPoiSearchResult::create();
    for (long f = startFloor + 1; f <= endFloor; ++f) {
        auto floor = GetFloorByNum(f);
        const long last = f == endFloor ? end - endOffset : floor->GetSearchTotalCount() - 1;
        if (auto page = floor->PoiSearchLongitude(key, code, 0, last, longitude, latitude, distance))
            for (const auto& entry : page->PoiList.asArray()) result->PoiList.append(entry);
    }
    return result;
}
