/*
 * Moves a plane along its current leg by the media time elapsed between calls to moveStepNew().
 * When a leg is done, the next comes from the flight info, and a zero segment means the plane
 * rests until one is available. Each new leg also sets the heading and picks a picture turned to
 * it. A selected plane reports its progress to the delegate, which extends the drawn track.
 */
#include "app/flightmap/FlightPosMovingAnnotation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "app/uifoundation/UIImage+Rotate.h"
#include "mk/MapView.h"
#include "ns/Clock.h"
#include "ns/Singleton.h"
#include "ns/StringFormat.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AirportAnnotation)
ZEL_DEFINE_CLASS(FlightPosMovingAnnotation)

void FlightPosMovingAnnotation::init() {
    mk::Annotation::init();
    approachinglocations.reserve(2);
}

void FlightPosMovingAnnotation::setCoordinate(cl::LocationCoordinate2D c) {
    coordinate_ = c;
    auto view = annotationview();
    // A view that by now shows another annotation must not be moved by this one.
    if (!view || view->annotation().get() != this) return;
    if (auto* map = dynamic_cast<mk::MapView*>(view->superview())) map->placeAnnotationView(*view);
}

void FlightPosMovingAnnotation::moveStepNew() {
    const double now = ns::Clock::mediaTime();
    if (!moving) {
        // Starts the clock afresh, so time spent waiting is not counted as flown. Otherwise a
        // plane that had rested for 30 seconds would jump 30 seconds ahead on its next leg.
        lastStep = now;
        if (FlightPosMovePathSegmentIsZero(currentSegment)) currentSegment = nextSegment();
        if (!FlightPosMovePathSegmentIsZero(currentSegment)) {
            moving = true;
            updateAngle();
        }
    }
    if (FlightPosMovePathSegmentIsZero(currentSegment)) {
        moving = false;
        timeOffset = 0;
        return;
    }
    // A zero, negative or not-a-number leg is flown in a tenth of a second.
    if (!(currentSegment.duration > 0)) currentSegment.duration = 0.1;
    const double duration = currentSegment.duration;
    // Capped so that the plane lands exactly on the leg's end: 9.8 s plus a step of 0.5 s on a 10
    // s leg gives 10. The surplus 0.3 s is dropped and the next leg starts at 0.
    timeOffset = std::min(timeOffset + (now - lastStep), duration);
    lastStep = now;
    const double f = timeOffset / duration;
    const auto& s = currentSegment;
    setCoordinate({s.from.latitude + f * (s.to.latitude - s.from.latitude),
                   s.from.longitude + f * (s.to.longitude - s.from.longitude)});
    if (lastCoordinate.latitude == 0 && lastCoordinate.longitude == 0) lastCoordinate = coordinate_;
    if (selected) {
        if (auto d = adeleage()) {
            cg::Point a = d->convertCoordinateToPoint(coordinate_), b = d->convertCoordinateToPoint(lastCoordinate);
            const double dx = a.x - b.x, dy = a.y - b.y;
            // Compares squares, so the track grows only after more than 5 points on screen.
            // lastCoordinate moves only when a line is drawn, which lets small steps add up.
            if (dx * dx + dy * dy > 25 && selected) {
                d->drawLineToCoordinate(coordinate_);
                lastCoordinate = coordinate_;
            }
        }
        approachinglocations.clear();
        approachinglocations.push_back(coordinate_);
        approachinglocations.push_back(currentSegment.to);
    }
    if (timeOffset >= duration) {
        currentSegment = nextSegment();
        timeOffset = 0;
        if (!FlightPosMovePathSegmentIsZero(currentSegment))
            updateAngle();
        else
            moving = false;
    }
}

namespace flight_pos_detail {
// The plane pictures turned to the nearest degree, each made once: thousands
// of planes share a few hundred headings, and turning a picture costs more
// than a frame of them.
struct TurnedPictures {
    std::map<std::pair<std::string, int>, ui::ImagePtr> byDegree;
};

ui::ImagePtr turned(const std::string& name, double radians) {
    // A heading that is not finite cannot be rounded to a degree, so it bypasses the shared
    // pictures.
    if (!std::isfinite(radians)) return Rotate::rotate(ui::Image::imageNamed(name), radians);
    // Brings the heading into 0 to 359: -pi/2 becomes -90 and then 270, while 359.6 rounds to 360
    // and becomes 0.
    int degree = static_cast<int>(std::lround(radians * 180 / std::numbers::pi)) % 360;
    if (degree < 0) degree += 360;
    auto pictures = ns::sharedInstance<TurnedPictures>([] { return std::make_shared<TurnedPictures>(); });
    auto& picture = pictures->byDegree[{name, degree}];
    if (!picture) picture = Rotate::rotate(ui::Image::imageNamed(name), degree * std::numbers::pi / 180);
    return picture;
}
}  // namespace flight_pos_detail

void FlightPosMovingAnnotation::updatePlanIcon() {
    // The angle is updated even without a view; only the picture needs one.
    angle = FlightPosMovePathSegmentAngle(currentSegment);
    auto view = annotationview();
    if (!view) return;
    // Being selected takes precedence over the isSub picture.
    const char* name = selected ? "plane_selected" : (flightInfo && flightInfo->isSub) ? "plane_sub" : "plane_normal.png";
    view->setImage(flight_pos_detail::turned(name, angle));
}

std::string FlightPosMovingAnnotation::description() const {
    const auto& s = currentSegment;
    return ns::stringWithFormat("\ncur from %f %f to %f %f", s.from.latitude, s.from.longitude, s.to.latitude,
                                s.to.longitude);
}
