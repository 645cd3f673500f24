#pragma once
// The engine's geometry records: what layers load and collections draw.
// Kinds: 0 label, 1 image label (icon with text), 2 line string, 3 polygon,
// 4 building. Records belong to the collection that holds them; a line's
// label belongs to the point collection that draws it.

#include <cstdint>
#include <string>
#include <vector>

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Camera;

class Object {
public:
    virtual ~Object() = default;
    virtual void setVisible(bool v) { visible = v; }
    virtual int getType() const = 0;

    // Red, green and blue as 16-bit lanes of ⌊c · 255 + 0.5⌋.
    std::uint64_t colorCode() const;
    void setColorCode(std::uint64_t code);

    std::uint32_t id = 0;
    Vec3f position;
    Envelope envelope;
    std::string name;
    bool visible = false;
    bool modified = false;
    Vec4f color;
};

class Label : public Object {
public:
    int getType() const override { return 0; }
    void setText(std::string t) { text = std::move(t); }

    std::string text;
    float fontSize = 12;
    float charWidth = 0;
    float charHeight = 0;
    int glyphCount = 0;
    bool textChanged = false;
    std::uint8_t newlineChar = 0;
    int newlineIndex = 0;
    Vec3f direction{1, 0, 0};
};

class ImageLabel : public Label {
public:
    int getType() const override { return 1; }
    // A square of ⌊resolution · 2 · size⌋ div 2 around the position.
    void updateHitBox(const Camera& camera);
    void updateHitBox(float resolution);
    // Whether the envelope lies inside the area box grown by 1.5 times its longer side.
    bool fitsArea() const;

    int kind = 0;
    std::string imageName;
    float size = 0;
    float width = 0, height = 0;
    bool imageVisible = false;
    bool onGround = false;
    bool allowRotate = true;
    bool fillText = false;
    int halign = 0;
    int valign = 1;
    Envelope areaBox;
};

class LineString : public Object {
public:
    ~LineString() override = default;
    int getType() const override { return 2; }
    void setLabelText(const std::string& text);
    void setLineStyle(int style) { lineStyle = style; }
    // Range-checked.
    const Vec3d& pointAt(std::size_t i) const { return points.at(i); }
    // Grows the envelope in x and y to take the point.
    void addPoint(const Vec3d& p);
    // Inside (even-odd), or on an edge's bounding box.
    bool contains(double x, double y) const;

    Vec4f lineColor;
    float lineWidth = 0;
    ImageLabel* label = nullptr;  // not owned
    int lineStyle = 0;
    std::vector<Vec3d> points;
};

class Polygon : public LineString {
public:
    int getType() const override { return 3; }
};

class Building : public Polygon {
public:
    int getType() const override { return 4; }
    double buildingHeight = 0;  // metres, from the layer's "showfield"
};

}  // namespace indoor
