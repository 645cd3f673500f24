#pragma once
// A page of points of interest, and the search operations the buildings,
// floors and layers share. The list holds one dictionary per contributing
// floor, {floor name: [{"fid", "type", "name", ("distance",) "x", "y"}]}.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class SWPoiSearchResult : public ns::Object {
    ZEL_OBJECT(SWPoiSearchResult, ns::Object)
public:
    ns::Value PoiList = ns::Value::array({});
};

// An empty key or code matches every point; a radius of 0 at (0, 0) means
// no circle. Pages run from start to end, both included.
class SWPoiSearchable {
public:
    virtual ~SWPoiSearchable() = default;

    virtual long PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude,
                                         double latitude, double distance) = 0;
    virtual std::shared_ptr<SWPoiSearchResult> PoiSearchLongitude(const std::string& key, const std::string& code,
                                                                  long start, long end, double longitude,
                                                                  double latitude, double distance) = 0;

    long PoiSearchCount(const std::string& key, const std::string& code) {
        return PoiSearchCountLongitude(key, code, 0, 0, 0);
    }
    std::shared_ptr<SWPoiSearchResult> PoiSearch(const std::string& key, const std::string& code, long start,
                                                 long end) {
        return PoiSearchLongitude(key, code, start, end, 0, 0, 0);
    }
    // The point (x, y) is read as a screen pixel and turned into world
    // Mercator metres, handed on as longitude x and latitude y (the count)
    // or as longitude y and latitude x (the page). Nothing calls these.
    long PoiSearchCountMercatorX(const std::string& key, const std::string& code, double x, double y,
                                 double distance);
    std::shared_ptr<SWPoiSearchResult> PoiSearchMercatorX(const std::string& key, const std::string& code, long start,
                                                          long end, double x, double y, double distance);
};
