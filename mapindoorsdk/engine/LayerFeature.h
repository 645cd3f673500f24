#pragma once
// Table-backed layers: the features of one table of the map database, loaded
// the first time the layer is updated, selected by the entries of the
// layer's style array; with hit tests that highlight, label thinning, and
// label texts written back. Also the style-only layer and the factory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "mapindoorsdk/engine/LayerBase.h"

namespace indoor {

class LayerFeature : public LayerBase {
public:
    using LayerBase::LayerBase;
    LayerFeature(Map* map, const Json::Value& entry);
    explicit LayerFeature(Map* map);

    Object* HitTest(double x, double y) override;
    Object* GetObjectByFID(std::int32_t fid) override;
    void SetObject(Object* object) override;
    void Load(const char* styleText) override;
    void ClearSelection() override;
    void UpdateView(const Envelope& viewBox) override;

    std::int32_t selectedIndex = -1;
    Vec4f highlightColor{1, 0, 0, 1};
    Vec4f savedColor;
};

class LayerPoint : public LayerFeature {
public:
    using LayerFeature::LayerFeature;
    int GetType() const override { return 1; }
    // Icons, then their texts over them.
    void Draw() override;
    // The view test, the first load, then label thinning when shown.
    void UpdateView(const Envelope& viewBox) override;

    // Unset (0) until the first thinning.
    float lastEyeHeight = 0;
};

// POI search over a point layer's table (POI_NAME, POI_TYPE, X, Y in
// degrees): a null key or code leaves its test out, an empty one matches
// every non-null value; the circle (radius in metres, about 111 km a
// degree) is used when any of x, y, radius is non-zero. Layers of another
// kind count 0 and write nothing; so does a failed statement.
int PoiSearchCount(const LayerBase& layer, const char* nameKey, const char* typeCode, double x = 0, double y = 0,
                   double radius = 0);
// Rows start ... end (both included) appended to result as a JSON array.
void PoiSearch(const LayerBase& layer, const char* nameKey, const char* typeCode, int start, int end,
               std::string& result, double x = 0, double y = 0, double radius = 0);

class LayerLineString : public LayerFeature {
public:
    using LayerFeature::LayerFeature;
    int GetType() const override { return 2; }
    void UpdateView(const Envelope& viewBox) override;
};

class LayerPolygon : public LayerFeature {
public:
    using LayerFeature::LayerFeature;
    int GetType() const override { return 3; }
    void UpdateView(const Envelope& viewBox) override;
    // The shadow pass, then the fills and outlines.
    void Draw() override;
    void DrawLabels() override;
};

// Carries settings for the layers whose table names it prefixes; never
// loads, draws or hits.
class LayerFeatureStyle : public LayerBase {
public:
    using LayerBase::LayerBase;
    int GetType() const override { return 0; }
};

// The layer the entry's "type" names (0, 1, 2, 3, 10), or null.
std::unique_ptr<LayerBase> CreateLayer(Map* map, const Json::Value& entry);

// The first part of a SHAPE blob, in degrees: LE32 part count n >= 1, n LE32
// point counts, then 16 bytes a point. False when the blob is too short for
// what it claims.
struct ShapePoint {
    double x = 0, y = 0;
};
bool readShape(const void* blob, std::size_t size, std::vector<ShapePoint>& out);

}  // namespace indoor
