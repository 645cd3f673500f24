#pragma once
// Steps the plane annotations of one map from the display link, at most 50
// a frame, in turn over a snapshot of the map's annotations.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mk/Annotation.h"
#include "ns/Object.h"

namespace ca {
class DisplayLink;
}
namespace mk {
class MapView;
}

class FlightPosMovingAnnotationsAnimator : public ns::Object {
    ZEL_OBJECT(FlightPosMovingAnnotationsAnimator, ns::Object)
public:
    static constexpr std::size_t kStepsPerFrame = 50;

    static std::shared_ptr<FlightPosMovingAnnotationsAnimator> createWithFrameInterval(std::int64_t interval);
    void init() override { initWithFrameInterval(1); }
    virtual void initWithFrameInterval(std::int64_t interval);
    ~FlightPosMovingAnnotationsAnimator() override;

    void startAnimating();
    void stopAnimating();
    void setAllAnnotationsStopped();
    void doStep() { step(); }
    void step();
    // Always none.
    mk::AnnotationPtr findByFlightNo(const std::string& flightNo) const;
    void deSelectAll();
    std::vector<mk::AnnotationPtr> getAllAnnotations() const;

    bool started = false;
    std::shared_ptr<mk::MapView> mapView;
    std::shared_ptr<ca::DisplayLink> timer;
    std::vector<mk::AnnotationPtr> annotationsNeedtoMove;

private:
    std::int64_t frameInterval_ = 1;
};
using FlightPosMovingAnnotationsAnimatorPtr = std::shared_ptr<FlightPosMovingAnnotationsAnimator>;
