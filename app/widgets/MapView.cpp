#include "app/widgets/MapView.h"

#include <cmath>
#include <iostream>
#include <mutex>

#include "cg/Image.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ca/Layer.h"
#include "cg/Context.h"
#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS(MapView)

namespace shared_map_view {
std::mutex& classLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<MapView>& instance() {
    static std::shared_ptr<MapView> map;
    static const bool reset = (ns::registerSingletonReset([] {
                                   std::lock_guard lock(classLock());
                                   map.reset();
                               }),
                               true);
    (void)reset;
    return map;
}
std::shared_ptr<SWMapView>& indoorInstance() {
    static std::shared_ptr<SWMapView> view;
    static const bool reset = (ns::registerSingletonReset([] {
                                   std::lock_guard lock(classLock());
                                   view.reset();
                               }),
                               true);
    (void)reset;
    return view;
}
}  // namespace shared_map_view

std::shared_ptr<MapView> MapView::sharedMapView() {
    std::lock_guard lock(shared_map_view::classLock());
    auto& map = shared_map_view::instance();
    if (!map) {
        ns::logDebug("mapview is nil");
        auto screen = ui::Screen::mainScreen()->bounds().size;
        map = MapView::createWithFrame({0, 0, screen.width, screen.height - 64});
    }
    return map;
}

std::shared_ptr<SWMapView> MapView::sharedSWMapView() {
    std::lock_guard lock(shared_map_view::classLock());
    auto& view = shared_map_view::indoorInstance();
    if (!view) {
        auto screen = ui::Screen::mainScreen()->bounds().size;
        view = SWMapView::createWithFrame({0, 0, screen.width, screen.height - 64});
    }
    return view;
}

void MapView::releaseInstance() {
    ns::logDebug("MapView releaseInstance");
    {
        std::lock_guard lock(shared_map_view::classLock());
        shared_map_view::instance().reset();
    }
    ns::logDebug("MapView releaseInstance end");
}

std::shared_ptr<ui::Image> MapView::imageAtCLLocationCoordinate2D(cl::LocationCoordinate2D coordinate) {
    auto map = sharedMapView();
    cg::Point p = map->convertCoordinateToPoint(coordinate, map.get());
    double s = ui::Screen::mainScreen()->scale();
    map->layoutIfNeeded();
    ui::GraphicsBeginImageContextWithOptions(map->bounds().size, false, s);
    if (auto* ctx = ui::GraphicsGetCurrentContext()) map->layer()->renderInContext(*ctx);
    auto whole = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    if (!whole || !whole->CGImage()) return nullptr;
    auto part = whole->CGImage()->createWithImageInRect(
        {std::round((p.x - 50) * s), std::round((p.y - 50) * s), 100 * s, 100 * s});
    return part ? ui::Image::imageWithCGImage(part, s) : nullptr;
}
