#pragma once
// The route layer: loads a building's link table (ROADP_LINK_n) into the
// process-wide route graph, keeps the points of the last search and draws
// the part of them on one floor as red arrowheads.

#include <memory>
#include <vector>

#include "mapindoorsdk/engine/LayerFeature.h"
#include "mapindoorsdk/engine/Routing.h"

namespace indoor {

class LayerRoute : public LayerFeature {
public:
    explicit LayerRoute(Map* map) : LayerFeature(map) {}
    ~LayerRoute() override { ReleaseRoute(); }
    int GetType() const override { return 8; }
    void Init() override;
    void Draw() override { LayerBase::Draw(); }
    void UpdateView(const Envelope& viewBox) override;

    // kind 1: ROADV_LINK_n, else ROADP_LINK_n. The same building twice reads
    // nothing; a failed load leaves no network.
    void LoadNetwork(int building, int kind);
    // Floors are floor indices, positions degrees; result (a
    // std::vector<RoutePoint>*, or null) gets the points. A search that
    // finds nothing also takes the last route off the map.
    unsigned SearchRoute(int fromFloor, int toFloor, void* result, double fromLon, double fromLat, double toLon,
                         double toLat);
    void ShowRouteOnFloor(int floor);
    void ClearRoute();
    void ReleaseRoute();

    int loadedBuilding = -1;
    std::vector<RouteLink> linkStore;
    std::unique_ptr<Routing> routing;
    std::vector<RoutePoint> routePoints;
    int shownFloor = 0;
};

}  // namespace indoor
