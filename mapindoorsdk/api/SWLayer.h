#pragma once
// One layer of a floor (building and floor >= 0) or a base layer (both -1),
// as the screens address it, in its three kinds; and the factory that makes
// the kind the engine reports.

#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "mapindoorsdk/api/SWPoiSearchResult.h"
#include "ns/Object.h"

class SWMapView;
class SWGeometry;

class SWLayer : public ns::Object, public SWPoiSearchable {
    ZEL_OBJECT(SWLayer, ns::Object)
public:
    // init:MapView: (a base layer)
    static std::shared_ptr<SWLayer> createWithIndex(long layer, const std::shared_ptr<SWMapView>& view);
    // init:FloorIndex:Layer:MapView:
    static std::shared_ptr<SWLayer> createWithBuilding(long building, long floor, long layer,
                                                       const std::shared_ptr<SWMapView>& view);

    long LayerNum() const { return layerNum_; }
    long FloorNum() const { return floorNum_; }
    long BuildingNum() const { return buildingNum_; }
    bool isBaseLayer() const { return buildingNum_ < 0; }

    // The engine's name (also kept in m_LayerName).
    std::string GetLayerName();
    void setLayerName(const std::string& name) { m_LayerName = name; }
    // The engine's "visible" (also kept in m_bVisible).
    bool bGetVisible();
    // Only the kept value; what the engine draws does not change.
    void setVisible(bool visible) { m_bVisible = visible; }
    // 0 point, 2 line string, 3 polygon.
    virtual int GetType() const { return -1; }
    long GetLayerId() const { return layerNum_; }
    // The feature under the pixel (highlighted), as a mark or a polygon.
    std::shared_ptr<SWGeometry> GetObject(double x, double y);
    void SetObject(const SWGeometry& geometry);
    void SetLayerStyle(const std::string& style);
    long GetSearchTotalCount() const { return m_nSearchResultCount; }

    long PoiSearchCountLongitude(const std::string& key, const std::string& code, double longitude, double latitude,
                                 double distance) override;
    std::shared_ptr<SWPoiSearchResult> PoiSearchLongitude(const std::string& key, const std::string& code, long start,
                                                          long end, double longitude, double latitude,
                                                          double distance) override;

    std::weak_ptr<SWMapView> m_MapView;
    long m_nSearchResultCount = 0;
    bool m_bVisible = false;
    std::string m_LayerName;

protected:
    template <class T>
    static std::shared_ptr<T> make(long building, long floor, long layer, const std::shared_ptr<SWMapView>& view) {
        auto l = T::create();
        l->buildingNum_ = building;
        l->floorNum_ = floor;
        l->layerNum_ = layer;
        l->m_MapView = view;
        return l;
    }
    friend class SWLayerFactory;

private:
    long buildingNum_ = -1, floorNum_ = -1, layerNum_ = 0;
};

class SWPointLayer : public SWLayer {
    ZEL_OBJECT(SWPointLayer, SWLayer)
public:
    int GetType() const override { return 0; }
};

class SWLineStringLayer : public SWLayer {
    ZEL_OBJECT(SWLineStringLayer, SWLayer)
public:
    int GetType() const override { return 2; }
};

class SWPolygonLayer : public SWLayer {
    ZEL_OBJECT(SWPolygonLayer, SWLayer)
public:
    int GetType() const override { return 3; }
};

class SWLayerFactory {
public:
    // By the engine's layer type: 1 point, 2 line string, 3 polygon; null otherwise.
    static std::shared_ptr<SWLayer> GetLayer(long baseLayer, const std::shared_ptr<SWMapView>& view);
    static std::shared_ptr<SWLayer> GetLayer(long building, long floor, long layer,
                                             const std::shared_ptr<SWMapView>& view);
};
