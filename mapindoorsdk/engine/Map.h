#pragma once
// The one loaded map: its camera, the layer tree (style layers, buildings
// with their floors, base layers), the overlay, the route layer and the
// compass, with the order in which a frame is drawn and the layers follow
// the camera.

#include <memory>

#include <json/value.h>

#include "mapindoorsdk/engine/Camera.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Tile;
class Layers;
class LayerGroups;
class LayerOverObject;
class LayerRoute;
class CompassOverlay;

class Map {
public:
    Map(const Json::Value& layerGroups, const Json::Value& baseLayers, const Json::Value& styles);
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    virtual ~Map();

    virtual void Init(int width, int height);
    virtual void Release();
    virtual void Draw();
    virtual void DrawShadow();
    virtual void Update(int flag);

    // The ground box on screen and the zoom level's centre tile (flag 0: only the mark).
    void viewRecompute(int flag);

    std::unique_ptr<Tile> currentTile;
    Envelope envelope;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<LayerGroups> layerGroups;
    std::unique_ptr<Layers> styleLayers;
    std::unique_ptr<Layers> baseLayers;
    std::unique_ptr<LayerOverObject> overlay;
    std::unique_ptr<LayerRoute> route;
    Envelope homeEnvelope;
    // How far out a zoom goes, in distances of the home view.
    static constexpr double kZoomOutReach = 3;
    int viewRecomputed = 0;
    Json::Value layerGroupConfig, baseLayerConfig, styleConfig;
    float zoomStep = 0.5f;
    int dragActive = 0;
    Vec3f dragStart, dragCurrent;
    int lastRotateX = -1, lastRotateY = -1;
    bool limitToExtent = true;
    std::unique_ptr<CompassOverlay> compass;
    bool compassVisible = true;
    // Pixels along each edge of the viewport that other views cover (a tab
    // bar): names keep to the rest, where the compass and the logo stand.
    struct Edges {
        float top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const Edges&) const = default;
    } covered;
    // The viewport less the covered edges, in pixels from its top left.
    Envelope openArea() const;
    int zoomLevel = 1;
    // Marks came or went: the labels settle again around them before the next frame.
    bool labelsStale = false;
    void settleLabels();
};

}  // namespace indoor
