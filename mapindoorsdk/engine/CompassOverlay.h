#pragma once
// The compass rose (turning with the camera's heading, tilting with its
// pitch, so that its north points to the map's) and the upright logo, in
// corners of the map's open area (the viewport less what other views cover)
// with a pixel margin. Images come from the data root's
// cache/compass.png.cache and cache/logo.png.cache; a missing image draws
// nothing in its place.

#include <memory>

#include "mapindoorsdk/engine/GLProgram.h"
#include "mapindoorsdk/engine/TemplateArray.h"
#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Map;

class CompassOverlay {
public:
    explicit CompassOverlay(Map* map);
    virtual ~CompassOverlay();
    virtual void draw();
    void setMargins(unsigned x, unsigned y) {
        marginX = x;
        marginY = y;
    }
    // Corner codes: 0 top left, 1 bottom left, 2 top right, 3 (or any other) bottom right.
    void placeCompass(int corner);
    void placeLogo(int compassCorner);
    // Where the upright compass square and the logo stand, in pixels from
    // the viewport's top left; false for an image that turned out missing.
    bool compassBox(Envelope& box) const;
    bool logoBox(Envelope& box) const;

    std::unique_ptr<GLProgram> program;
    Map* map;
    int positionLocation = 0, texCoordLocation = 0;
    int compassImageLocation = 0, logoImageLocation = 0;
    unsigned compassTexture = 0, logoTexture = 0;
    std::unique_ptr<Vec2fArray> positions;
    std::unique_ptr<Vec3fArray> texCoords;
    std::unique_ptr<UShortArray> indices;
    int corner = 1;
    unsigned compassSize = 90;
    unsigned marginX = 5, marginY = 5;
    unsigned logoWidth = 234, logoHeight = 34;

private:
    bool setUp();
    // A width x height box in the corner, inside the open area by the margins.
    bool cornerBox(int corner, float width, float height, Envelope& box) const;
    bool triedImages_ = false;
};

}  // namespace indoor
