#pragma once
// Conversions between the screens' features and the engine's records. A
// mark or polygon found on the map comes out in world Mercator metres; a
// mark handed in carries a screen pixel; a polygon handed in carries world
// Mercator metres (so a found polygon goes back where it was); a line string
// handed in carries longitudes and latitudes.

#include <memory>

#include "mapindoorsdk/api/SWGeometry.h"

namespace indoor {
class ImageLabel;
class Polygon;
class LineString;
class Object;
}  // namespace indoor

class SWCPlusToOc {
public:
    static std::shared_ptr<SWMark> ConvertMark(const indoor::ImageLabel& record);
    static std::shared_ptr<SWPolygon> ConvertPolygon(const indoor::Polygon& record);
    // Null for an icon that is missing or larger than 36 x 36 points.
    static std::unique_ptr<indoor::ImageLabel> ConvertOcMark(const SWMark& mark);
    static std::unique_ptr<indoor::Polygon> ConvertOcPolygon(const SWPolygon& polygon);
    static std::unique_ptr<indoor::LineString> ConverOcLineString(const SWLineString& line);
    // An empty record of the kind (0 label ... 4 building), or null.
    static std::unique_ptr<indoor::Object> EmptyRecord(int kind);

    // The interface object of a found feature (a mark or a polygon), its
    // nType the feature's kind; null for other kinds.
    static std::shared_ptr<SWGeometry> ConvertFound(const indoor::Object* found);
    // The record a geometry becomes, by its nType, in a floor layer, the
    // base layers or the overlay; null for an unknown kind.
    enum class Target { FloorLayer, BaseLayer, Overlay };
    static std::unique_ptr<indoor::Object> RecordOf(const SWGeometry& geometry, Target target);
};
