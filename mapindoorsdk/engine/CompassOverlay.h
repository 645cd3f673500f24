#pragma once
// The compass rose and the logo in screen corners.

namespace indoor {

class Map;

class CompassOverlay {
public:
    explicit CompassOverlay(Map* map) : map(map) {}
    virtual ~CompassOverlay() = default;
    virtual void Draw() {}
    void SetMargin(unsigned x, unsigned y) {
        marginX = x;
        marginY = y;
    }
    void SetLocation(int corner) { location = corner; }

    Map* map;
    unsigned marginX = 0, marginY = 0;
    int location = 0;
};

}  // namespace indoor
