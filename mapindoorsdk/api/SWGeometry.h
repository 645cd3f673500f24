#pragma once
// The features screens exchange with the map: marks (an icon with a text),
// labels, line strings and polygons. Kinds as the engine's: 0 label, 1 mark,
// 2 line string, 3 polygon, 4 building.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Object.h"
#include "ui/Color.h"

class SWGeometry : public ns::Object {
    ZEL_OBJECT(SWGeometry, ns::Object)
public:
    struct Extent {
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    };
    // Each new object takes the next value of a process-wide counter from 1.
    void init() override;

    int nType = 0;
    std::uint64_t nFID = 0;
    std::string StyleValue;
    long nProjection = 0;
    bool bIsSave = false, bIsVisible = false;
    Extent stExtent;
};

class SWPoint : public SWGeometry {
    ZEL_OBJECT(SWPoint, SWGeometry)
public:
    double xPos = 0, yPos = 0, zPos = 0;
};

class SWLabel : public SWPoint {
    ZEL_OBJECT(SWLabel, SWPoint)
public:
    std::string Text;
    long nFontSize = 0;
    std::optional<ui::Color> FontColor;
    long nTextLen = 0;
    bool bTextChange = false;
    char cNewLineChar = 0;
    long NewLineCharIndex = 0;
};

class SWMark : public SWLabel {
    ZEL_OBJECT(SWMark, SWLabel)
public:
    void init() override;

    long nImageIndex = 0, nImageSize = 0;
    bool bImageShow = false, bOnGround = false, bAllowRotate = false, bFillText = false;
    std::string ImageName;
};

class SWLineString : public SWGeometry {
    ZEL_OBJECT(SWLineString, SWGeometry)
public:
    const std::vector<std::shared_ptr<SWPoint>>& Points() const { return points_; }
    void AddPoint(std::shared_ptr<SWPoint> point) { points_.push_back(std::move(point)); }
    // Out-of-range indexes change nothing.
    void SetPoint(std::shared_ptr<SWPoint> point, std::size_t index);
    void RemovePoint(std::size_t index);

    std::optional<ui::Color> Color, LineColor;
    double fColorOpacity = 0, fLineColorOpacity = 0;
    long nLineWidth = 0;

private:
    std::vector<std::shared_ptr<SWPoint>> points_;
};

class SWPolygon : public SWLineString {
    ZEL_OBJECT(SWPolygon, SWLineString)
public:
    std::string Text, ExtValue;
    std::shared_ptr<SWMark> Mark;
};
