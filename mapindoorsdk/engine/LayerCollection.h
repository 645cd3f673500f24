#pragma once
// The base of the feature collections: the records of one layer, the vertex
// arrays built from them and the program that draws them. Items are owned:
// clear() forgets them without deleting (their layer reloads them),
// deleteAll() and the destructor delete them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/GLProgram.h"
#include "mapindoorsdk/engine/Objects.h"
#include "mapindoorsdk/engine/TemplateArray.h"

namespace indoor {

class Map;
class Camera;

class LayerCollection {
public:
    explicit LayerCollection(Map* map);
    LayerCollection(const LayerCollection&) = delete;
    LayerCollection& operator=(const LayerCollection&) = delete;
    virtual ~LayerCollection();

    // point 1, line string 2, polygon 3, building 6
    virtual int getType() const = 0;
    virtual bool isInitialised() const { return initialised; }
    virtual void initialise(Map* m);
    virtual void draw() {}
    virtual void drawExtra() {}
    virtual void rebuildItem(int index) { (void)index; }
    virtual void rebuildAll() {}
    virtual int size() const { return int(items.size()); }
    // Range-checked.
    virtual Object* itemAt(int index) const;
    virtual bool isKind(const std::string& name) const = 0;
    // The first point label whose hit box holds the local point.
    virtual Object* hitTest(double x, double y);
    virtual void clear();
    // Takes the item.
    virtual void add(Object* item) { push(item); }
    virtual void addItem(Object* item) { add(item); }

    void push(Object* item) { items.push_back(item); }
    void deleteAll();
    // The last item with the id, or -1.
    int indexOfId(std::uint32_t id) const;

    Camera* camera() const;

    std::vector<Object*> items;
    std::unique_ptr<GLProgram> program;
    Map* map;
    bool initialised = false;
    int prjMatrixLocation = 0, modelMatrixLocation = 0;
    int positionLocation = 0, colorLocation = 0;
    int centerLocation = 0;
    std::unique_ptr<Vec3fArray> positions;
    std::unique_ptr<Vec4fArray> colors;
    std::unique_ptr<IntArray> vertexEnds;
};

}  // namespace indoor
