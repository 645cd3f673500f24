#include "mapindoorsdk/api/SWPoiSearchResult.h"

#include "mapindoorsdk/api/sMapProjection.h"

ZEL_DEFINE_CLASS(SWPoiSearchResult)

long SWPoiSearchable::PoiSearchCountMercatorX(const std::string& key, const std::string& code, double x, double y,
                                              double distance) {
    double mx = 0, my = 0;
    sMapProjection::TransformScreenToMercator({x, y}, &mx, &my);
    return PoiSearchCountLongitude(key, code, mx, my, distance);
}

std::shared_ptr<SWPoiSearchResult> SWPoiSearchable::PoiSearchMercatorX(const std::string& key,
                                                                       const std::string& code, long start, long end,
                                                                       double x, double y, double distance) {
    double mx = 0, my = 0;
    sMapProjection::TransformScreenToMercator({x, y}, &mx, &my);
    return PoiSearchLongitude(key, code, start, end, my, mx, distance);
}
