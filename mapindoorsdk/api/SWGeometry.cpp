#include "mapindoorsdk/api/SWGeometry.h"

#include <atomic>

ZEL_DEFINE_CLASS(SWGeometry)
ZEL_DEFINE_CLASS(SWPoint)
ZEL_DEFINE_CLASS(SWLabel)
ZEL_DEFINE_CLASS(SWMark)
ZEL_DEFINE_CLASS(SWLineString)
ZEL_DEFINE_CLASS(SWPolygon)

namespace sw_geometry {
std::atomic<std::uint64_t> nextFID{1};
}

void SWGeometry::init() {
    ns::Object::init();
    nFID = sw_geometry::nextFID++;
}

void SWMark::init() {
    SWLabel::init();
    nType = 1;
}

void SWLineString::SetPoint(std::shared_ptr<SWPoint> point, std::size_t index) {
    if (index < points_.size()) points_[index] = std::move(point);
}

void SWLineString::RemovePoint(std::size_t index) {
    if (index < points_.size()) points_.erase(points_.begin() + std::ptrdiff_t(index));
}
