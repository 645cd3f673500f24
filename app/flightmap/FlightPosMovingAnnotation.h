#pragma once
// The annotation of one plane on the radar map: it flies its current leg by
// elapsed media time, takes the next leg from its flight's queue when it
// arrives, and extends the drawn track while it is the selected plane.

#include <memory>
#include <vector>

#include "app/flightmap/FlightInfo.h"
#include "app/flightmap/FlightPosMovePath.h"
#include "cg/Geometry.h"
#include "mk/Annotation.h"

// Implemented by the radar map screen.
class FlightPosMovingAnnotationsAnimatorDelegate {
public:
    virtual ~FlightPosMovingAnnotationsAnimatorDelegate() = default;
    // The coordinate's point in the map view's own coordinate space.
    virtual cg::Point convertCoordinateToPoint(cl::LocationCoordinate2D coordinate) = 0;
    // Appends the coordinate to the selected plane's track and redraws it.
    virtual void drawLineToCoordinate(cl::LocationCoordinate2D coordinate) = 0;
    virtual void drawLineWithCoordinatesArray(const ns::Array& boxedCoordinates) = 0;
    virtual void drawDottedLineWithCoordinatesArray(const ns::Array& boxedCoordinates) = 0;
};

// The airport pin of the radar map: a coordinate only.
class AirportAnnotation : public mk::Annotation {
    ZEL_OBJECT(AirportAnnotation, mk::Annotation)
public:
    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(cl::LocationCoordinate2D c) override { coordinate_ = c; }

private:
    cl::LocationCoordinate2D coordinate_;
};

class FlightPosMovingAnnotation : public mk::Annotation {
    ZEL_OBJECT(FlightPosMovingAnnotation, mk::Annotation)
public:
    void init() override;
    void moveStep() { moveStepNew(); }
    void moveStepNew();
    void updateAngle() { updatePlanIcon(); }
    // The heading of the current leg and the plane's picture turned by it.
    void updatePlanIcon();
    std::string description() const override;

    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    // Also moves the plane's view when it is on a map.
    void setCoordinate(cl::LocationCoordinate2D c) override;

    std::shared_ptr<FlightPosMovingAnnotationsAnimatorDelegate> adeleage() const { return adeleage_.lock(); }
    void setAdeleage(std::weak_ptr<FlightPosMovingAnnotationsAnimatorDelegate> d) { adeleage_ = std::move(d); }
    // Not owned here: the map owns its views and a view holds its annotation.
    mk::AnnotationViewPtr annotationview() const { return annotationview_.lock(); }
    void setAnnotationview(const mk::AnnotationViewPtr& v) { annotationview_ = v; }
    bool isMoving() const { return moving; }

    FlightPosMovePathSegment currentSegment;
    float angle = 0;
    cl::LocationCoordinate2D lastCoordinate;  // exactly (0, 0): not set
    std::vector<cl::LocationCoordinate2D> historyCoordinate;
    std::vector<cl::LocationCoordinate2D> approachinglocations;
    FlightInfoPtr flightInfo;
    std::shared_ptr<FlightPosition> fromPosition, toPosition;
    std::shared_ptr<FlightPosMovePath> movePath;
    bool moving = false;
    bool selected = false;
    bool isnew = false;

private:
    FlightPosMovePathSegment nextSegment() { return flightInfo ? flightInfo->popSegment() : FlightPosMovePathSegment{}; }

    cl::LocationCoordinate2D coordinate_;
    std::weak_ptr<FlightPosMovingAnnotationsAnimatorDelegate> adeleage_;
    std::weak_ptr<mk::AnnotationView> annotationview_;
    double lastStep = 0;
    double timeOffset = 0;
};
using FlightPosMovingAnnotationPtr = std::shared_ptr<FlightPosMovingAnnotation>;
