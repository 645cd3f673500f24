#pragma once
// The route network of the current building and the route found on it.

#include "mapindoorsdk/engine/LayerFeature.h"

namespace indoor {

class LayerRoute : public LayerFeature {
public:
    explicit LayerRoute(Map* map) : LayerFeature(map) {}
    int GetType() const override { return 8; }
    void Init() override { loaded = true; }
    void Draw() override {}
    void UpdateView(const Envelope& viewBox) override { viewTest(viewBox); }
    // Loads the building's links (kind 2: the link table of each floor set).
    bool LoadNetwork(int building, int kind) {
        (void)building;
        (void)kind;
        return false;
    }
    // The result count of a search, 0 when nothing is found.
    int SearchRoute(int fromFloor, int toFloor, void* result, double fromLon, double fromLat, double toLon,
                    double toLat) {
        (void)fromFloor;
        (void)toFloor;
        (void)result;
        (void)fromLon;
        (void)fromLat;
        (void)toLon;
        (void)toLat;
        return 0;
    }
    void ShowRouteOnFloor(int floor) { shownFloor = floor; }
    void ClearRoute() {}

    int shownFloor = 0;
};

}  // namespace indoor
