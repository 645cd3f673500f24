/*
 * Moves the planes of one map in small batches, so that a crowded map does not have to step all
 * its planes in one frame. Every display link tick reaches step, which works through
 * annotationsNeedtoMove, a queue copied from mapView and copied again only once it has run empty.
 * Nothing here sets mapView, and while it is null the passes over the map are skipped. Stopping
 * ends the ticks and clears the moving flags but leaves the queue as it stands.
 */
#include "app/flightmap/FlightPosMovingAnnotationsAnimator.h"

#include <algorithm>

#include "app/flightmap/FlightPosMovingAnnotation.h"
#include "ca/DisplayLink.h"
#include "mk/MapView.h"
#include "ns/RunLoop.h"

ZEL_DEFINE_CLASS(FlightPosMovingAnnotationsAnimator)

std::shared_ptr<FlightPosMovingAnnotationsAnimator> FlightPosMovingAnnotationsAnimator::createWithFrameInterval(
    std::int64_t interval) {
    auto a = std::make_shared<FlightPosMovingAnnotationsAnimator>();
    a->initWithFrameInterval(interval);
    return a;
}

void FlightPosMovingAnnotationsAnimator::initWithFrameInterval(std::int64_t interval) {
    frameInterval_ = interval;
    annotationsNeedtoMove.reserve(1000);
}

FlightPosMovingAnnotationsAnimator::~FlightPosMovingAnnotationsAnimator() {
    if (timer) timer->invalidate();
}

void FlightPosMovingAnnotationsAnimator::startAnimating() {
    if (timer) timer->invalidate();
    // The callback holds only a weak pointer, so the link does not keep the animator alive and the
    // destructor can still run and invalidate it.
    std::weak_ptr<FlightPosMovingAnnotationsAnimator> weak =
        std::static_pointer_cast<FlightPosMovingAnnotationsAnimator>(shared_from_this());
    timer = ca::DisplayLink::displayLinkWithCallback([weak](ca::DisplayLink&) {
        if (auto self = weak.lock()) self->doStep();
    });
    timer->setFrameInterval(static_cast<long>(frameInterval_));
    // Planes keep moving while the map is dragged.
    timer->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kDefaultMode);
    timer->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kTrackingMode);
}

void FlightPosMovingAnnotationsAnimator::stopAnimating() {
    if (timer) timer->invalidate();
    timer.reset();
    setAllAnnotationsStopped();
}

void FlightPosMovingAnnotationsAnimator::setAllAnnotationsStopped() {
    if (!mapView) return;
    for (const auto& a : mapView->annotations())
        if (auto plane = std::dynamic_pointer_cast<FlightPosMovingAnnotation>(a)) plane->moving = false;
}

// With 120 annotations three calls take 50, 50 and 20, and the fourth copies the map again; an
// annotation added meanwhile waits for that copy.
void FlightPosMovingAnnotationsAnimator::step() {
    if (annotationsNeedtoMove.empty() && mapView)
        annotationsNeedtoMove.insert(annotationsNeedtoMove.end(), mapView->annotations().begin(),
                                     mapView->annotations().end());
    const std::size_t n = std::min(annotationsNeedtoMove.size(), kStepsPerFrame);
    // Annotations of other types use up a place in the batch without being moved.
    for (std::size_t i = 0; i < n; ++i)
        if (auto* plane = dynamic_cast<FlightPosMovingAnnotation*>(annotationsNeedtoMove[i].get())) plane->moveStep();
    annotationsNeedtoMove.erase(annotationsNeedtoMove.begin(), annotationsNeedtoMove.begin() + static_cast<long>(n));
}

mk::AnnotationPtr FlightPosMovingAnnotationsAnimator::findByFlightNo(const std::string&) const { return nullptr; }

void FlightPosMovingAnnotationsAnimator::deSelectAll() {
    if (!mapView) return;
    for (const auto& a : mapView->annotations())
        if (auto plane = std::dynamic_pointer_cast<FlightPosMovingAnnotation>(a); plane && plane->selected)
            plane->selected = false;
}

std::vector<mk::AnnotationPtr> FlightPosMovingAnnotationsAnimator::getAllAnnotations() const {
    if (!mapView) return {};
    std::vector<mk::AnnotationPtr> all = mapView->annotations();
    // Sorting by pointer puts duplicates side by side, which unique needs; the result therefore
    // loses the map's order.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}
