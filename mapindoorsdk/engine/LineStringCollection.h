#pragma once
// Lines of one layer: hairlines (GL_LINES) up to one pixel wide, bands of a
// constant screen width with round joins and caps (optionally edged by
// hairlines) above that, and the shared program with its shadow mode that
// the polygon and building collections inherit. Band widths are built from
// pixels at the camera's resolution, so the layer rebuilds them after a zoom.
// Every line and polygon item has a hairline range and a band range (empty
// where it has none), so that item indexes address both.

#include <memory>
#include <vector>

#include "mapindoorsdk/engine/LayerCollection.h"
#include "mapindoorsdk/engine/PointCollection.h"

namespace indoor {

class LineStringCollection : public LayerCollection {
public:
    explicit LineStringCollection(Map* map);
    ~LineStringCollection() override;

    int getType() const override { return 2; }
    bool isKind(const std::string& name) const override { return name == "LineStringCollection"; }
    void initialise(Map* m) override;
    void draw() override;
    void drawExtra() override {}
    // Rebuilt with add's rule; a range that shrinks loses its surplus.
    void rebuildItem(int index) override;
    void rebuildAll() override;
    void clear() override;
    void add(Object* item) override;

    // The labels' pass (none in a shadow pass).
    PointCollection* drawLabels();

    int shadowLocations[4] = {0, 0, 0, 0};
    int shadowPass = 0;
    float shadowX = 0, shadowY = 0;
    Vec4f shadowColor{0, 0, 0, 1};
    bool shadowEnabled = false;
    std::unique_ptr<Vec3fArray> wallVertices;
    std::unique_ptr<Vec4fArray> wallColors;
    // 32-bit, so a collection may pass 65,536 hairline vertices.
    std::unique_ptr<UIntArray> lineIndices;
    std::unique_ptr<Vec3fArray> bodyVertices;
    std::unique_ptr<Vec4fArray> bodyColors;
    std::unique_ptr<IntArray> bodyEnds;
    std::unique_ptr<PointCollection> labels;
    std::unique_ptr<Vec3fArray> arrowVertices;
    std::unique_ptr<Vec4fArray> arrowColors;

    // One item's line geometry, before it joins the batches.
    struct Geometry {
        std::vector<Vec3f> hairPositions;
        std::vector<Vec4f> hairColors;
        std::vector<std::uint32_t> pairs;  // indexes into hairPositions
        std::vector<Vec3f> body;
        std::vector<Vec4f> bodyColors;
    };
    // The rule add and rebuildItem share: hairline up to one pixel, band above.
    void buildGeometry(const LineString& line, Geometry& out) const;

protected:
    // Binds the program and sets the camera and shadow uniforms.
    bool useProgram(float shadowXUnits, float shadowYUnits);
    void appendGeometry(const Geometry& g);
    // Item i's line ranges replaced by g; later items' ends and indexes follow.
    void spliceGeometry(int index, const Geometry& g);
    // The label collection for a line or polygon with a label.
    void addLabel(LineString& line);

    // Per item, the exclusive end of its pairs in lineIndices.
    std::unique_ptr<IntArray> lineIndexEnds;
};

}  // namespace indoor
