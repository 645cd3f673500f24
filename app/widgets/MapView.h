#pragma once
// The program's one outdoor map view, shared by every screen that shows a
// map: creating a map is costly, so a screen takes this instance, adds it to
// its own tree and makes itself the delegate; the map outlives the screen.
// The indoor map view is shared the same way (sharedSWMapView).

#include <memory>

#include "mk/MapView.h"

namespace ui {
class Image;
}
class SWMapView;

class MapView : public mk::MapView {
    ZEL_VIEW(MapView, mk::MapView)
public:
    // Creates it (frame: the screen below the status and navigation bars) on
    // first use; safe to call from any thread.
    static std::shared_ptr<MapView> sharedMapView();
    // The one indoor map view, made (same frame) on first use; the engine is
    // neither started nor given map data here.
    static std::shared_ptr<SWMapView> sharedSWMapView();
    // The next sharedMapView creates a new one.
    static void releaseInstance();
    // The 100 x 100 pt part of the shared map's picture centred on the coordinate.
    static std::shared_ptr<ui::Image> imageAtCLLocationCoordinate2D(cl::LocationCoordinate2D coordinate);
};
