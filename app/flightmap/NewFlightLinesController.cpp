/*
 * Shows a flight's route on a map and flies a plane along it. viewDidLoad cuts the route into
 * sections, finds the plane's place from flyProgress and frames the whole route; the full-screen
 * mode then centres the map on the plane. For flights not yet arrived, a timer may then slide the
 * map under the plane. Mode changes run in stages: panels slide, the map region changes, and
 * mapViewRegionDidChangeAnimated uses zoomMapType_ to choose the stage that follows. Screen
 * positions and speed_ depend on the map's current scale, so they are worked out again when it
 * changes.
 */
#include "app/flightmap/NewFlightLinesController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/services/UIDevice+systemVersions.h"
#include "app/storage/City.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "cl/Geodesic.h"
#include "ns/Log.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(MKAnnotationTest)
ZEL_DEFINE_CLASS(FlightPathInfo)
ZEL_DEFINE_CLASS(NewFlightLinesController, [](auto& c) {
    using S = NewFlightLinesController;
    c.field("pointsArray", &S::pointsArray);
    c.field("startCity", &S::startCity);
    c.field("endCity", &S::endCity);
    c.field("flightStatusData", &S::flightStatusData);
    c.field("flyProgress", &S::flyProgress);
})

namespace flight_lines_detail {
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
// The plane of the airline, or the plain one.
std::string planeImageName(const std::string& airlineCode) {
    // "MU" gives plane_MU.png; an empty or unlisted code falls through to the default picture.
    for (const char* code : {"MU", "CA", "CZ", "HU"})
        if (airlineCode == code) return std::string("plane_") + code + ".png";
    return "plane_default.png";
}
// Above an end of the route stand its pin (32 points) and the pin's title
// (about 28): the overview keeps that much room at its top edge, more than
// its design's 30 to 40.
constexpr double kPinHeadroom = 64;
}  // namespace flight_lines_detail

using namespace flight_lines_detail;

NewFlightLinesController::~NewFlightLinesController() {
    if (planView_) planView_->removeFromSuperview();
    if (planeFlyingTimer_) planeFlyingTimer_->invalidate();
}

// Ground distance in metres, used for section lengths and for progress within a section.
double NewFlightLinesController::getDistanceBetweenPoint(double lat1, double lon1, double lat2, double lon2) {
    return cl::Location(lat1, lon1).distanceFromLocation(cl::Location(lat2, lon2));
}

// Distance between two points on the screen, in view points, as opposed to the metres above.
double NewFlightLinesController::getViewDistanceBetweenPoint(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// There is no range check: pointsArray must be an array and i below its size.
cl::LocationCoordinate2D NewFlightLinesController::point(std::size_t i) const {
    const ns::Value& p = pointsArray.asArray()[i];
    return {p["lat"].doubleValue(), p["lon"].doubleValue()};
}

// The key is "startDic" or "endDic", the two route points stored in each section by buildSections.
cl::LocationCoordinate2D NewFlightLinesController::sectionEnd(std::size_t i, const char* key) const {
    const ns::Value& p = sectionArray_[i][key];
    return {p["lat"].doubleValue(), p["lon"].doubleValue()};
}

// The result holds only for the region the map has at the time of the call, so it must be fetched
// again after the map moves or zooms.
cg::Point NewFlightLinesController::viewPoint(cl::LocationCoordinate2D c) const {
    return mapView_->convertCoordinateToPoint(c, mapView_.get());
}

// Turns n route points into n - 1 sections, each with its length and copies of both end points,
// and adds up the whole length. Fewer than two points leave the list empty and the total at zero.
void NewFlightLinesController::buildSections() {
    sectionArray_.clear();
    totalDistance_ = 0;
    const std::size_t n = pointsArray.isArray() ? pointsArray.asArray().size() : 0;
    // Written as i + 1 < n because n is unsigned and n - 1 would wrap round for an empty route.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const cl::LocationCoordinate2D a = point(i), b = point(i + 1);
        const double d = getDistanceBetweenPoint(a.latitude, a.longitude, b.latitude, b.longitude);
        totalDistance_ += d;
        ns::Value section = ns::Value::dictionary({{"distance", d}, {"lat", b.latitude}, {"lon", b.longitude}});
        const ns::Value& end = pointsArray.asArray()[i + 1];
        if (!end["cityName"].isNil()) section.set("cityName", end["cityName"]);
        section.set("startDic", pointsArray.asArray()[i]);
        section.set("endDic", end);
        sectionArray_.push_back(section);
    }
    totalTime_ = flightStatusData ? flightStatusData->flyTime().doubleValue() * 60 : 0;
    // Here speed_ is in metres per second; afterFullScreen replaces it with screen points per
    // second before the timer uses it. A missing flight time gives 0 in place of a division by
    // zero.
    speed_ = totalTime_ > 0 ? totalDistance_ / totalTime_ : 0;
}

// Walks the sections until their running length reaches the flown distance, then interpolates
// inside that section. With lengths 300 and 700 and a progress of 0.5 the target is 500: the first
// section ends at 300 and is passed, and the second gives p = (500 - 300) / 700, about 0.29.
void NewFlightLinesController::findPosition() {
    const double f = totalDistance_ * flyProgress;
    if (sectionArray_.empty() || f == 0) {
        // The zero coordinate stands for "no position"; viewDidLoad tests for it before placing or
        // showing the plane.
        coodFlyEnd_ = {};
        percentInSection_ = 0;
        return;
    }
    // Handled apart so that a finished flight sits exactly on the last point, free of rounding.
    if (f >= totalDistance_) {
        coodFlyEnd_ = sectionEnd(sectionArray_.size() - 1, "endDic");
        selIndex_ = static_cast<long>(sectionArray_.size()) - 1;
        percentInSection_ = 1;
        return;
    }
    double sum = 0;
    for (std::size_t j = 0; j < sectionArray_.size(); ++j) {
        const double d = sectionArray_[j]["distance"].doubleValue();
        sum += d;
        // A target exactly on a boundary stays in the earlier section, with p equal to 1. The sum
        // grows in the same order as totalDistance_, so the last section reaches any target below
        // the total.
        if (f > sum) continue;
        // A section of zero length, from two equal points in a row, would otherwise divide by
        // zero.
        const double p = d > 0 ? (f - (sum - d)) / d : 0;
        const cl::LocationCoordinate2D a = sectionEnd(j, "startDic"), b = sectionEnd(j, "endDic");
        coodFlyEnd_ = {a.latitude + (b.latitude - a.latitude) * p, a.longitude + (b.longitude - a.longitude) * p};
        selIndex_ = static_cast<long>(j);
        percentInSection_ = static_cast<float>(p);
        return;
    }
}

// The order matters: sections come before canFly_, canFly_ before findPosition, and the map is
// framed before any viewPoint call, which depends on the region. The plane is placed last,
// according to kind_.
void NewFlightLinesController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto self = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    zoomMapType_ = 0;
    const std::string status = flightStatusData ? flight_lines_detail::text(flightStatusData->flightStatus()) : "";
    // Any status other than these two exact strings, an empty one included, becomes Kind::Other.
    kind_ = status == "起飞" ? Kind::InTheAir : status == "到达" ? Kind::Arrived : Kind::Other;
    buildSections();
    // Only a route of two points, a known flight time and a share within 0..1
    // can be flown; anything else shows the overview alone.
    canFly_ = !sectionArray_.empty() && totalTime_ > 0 && flyProgress >= 0 && flyProgress <= 1 &&
              !(kind_ == Kind::InTheAir && flyProgress == 0);
    if (canFly_) findPosition();

    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setTitle(flightStatusData ? flight_lines_detail::text(flightStatusData->flightNo()) : "");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(self, &NewFlightLinesController::back)));

    mapView_ = mk::MapView::createWithFrame(ZelExtend::clientRect(*this));
    mapView_->setDelegate(self);
    mapView_->setMapType(mk::MapType::Hybrid);
    // Fingers do not pan the map; the code moves it, and the pan gesture added below serves the
    // panels.
    mapView_->setScrollEnabled(false);
    view()->addSubview(mapView_);
    mapView_->setRegion({coodFlyEnd_, {12.8, 10.666667}}, true);

    // A clear button over the whole map turns a tap into the full-screen mode. fullScreenMap
    // switches off its touches and the return to the overview switches them on again.
    tapButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    tapButton_->setFrame(mapView_->bounds());
    tapButton_->addTarget(self, &NewFlightLinesController::fullScreenMap, ui::ControlEventTouchUpInside);
    mapView_->addSubview(tapButton_);

    const std::size_t n = pointsArray.isArray() ? pointsArray.asArray().size() : 0;
    // Only the two ends are framed, while addPolyline draws every point.
    if (n > 0) centerMap({point(0), point(n - 1)});
    if (n > 0) {
        addPolyline();
        cood_first = point(0);
        cood_last = point(n - 1);
        setRotatedRadiansStartPoint(viewPoint(cood_first), viewPoint(cood_last));
        auto pin = [&](cl::LocationCoordinate2D c, const std::shared_ptr<City>& city) {
            auto a = MKAnnotationTest::create();
            a->setCoordinate(c);
            a->showTitle = city ? city->cityName.value_or("") : "";
            // An empty phoneNumber still counts as present, and its presence is what makes
            // mapViewViewForAnnotation give this annotation a red pin.
            a->phoneNumber = "";
            return a;
        };
        beginAnnotation_ = pin(cood_first, startCity);
        endAnnotation_ = pin(cood_last, endCity);
        mapView_->addAnnotation(beginAnnotation_);
        mapView_->addAnnotation(endAnnotation_);
        // Both callouts show: the map selects one annotation at a time, so
        // the views are marked selected themselves.
        for (const auto& a : {beginAnnotation_, endAnnotation_})
            if (auto v = mapView_->viewForAnnotation(a)) v->setSelected(true, false);
    }

    auto image = ui::Image::imageNamed(
        planeImageName(flightStatusData ? flight_lines_detail::text(flightStatusData->airlineCode()) : std::string()));
    planView_ = ui::ImageView::createWithImage(image);
    const cg::Size s = image ? image->size() : cg::Size{40, 40};
    // A quarter of the picture's size, so that heading(4) brings it up to full size in the
    // full-screen mode. Without a picture the frame is 10 by 10.
    planView_->setFrame({{0, 0}, {s.width / 4, s.height / 4}});
    planView_->setContentMode(ui::ViewContentMode::Redraw);
    // The plane lies above tapButton_ and would otherwise swallow taps that land on it.
    planView_->setUserInteractionEnabled(false);
    planView_->setBackgroundColor(ui::Color::clearColor());
    mapView_->addSubview(planView_);

    setBottomInfoView();

    gestureRecognizer_ = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>(
        [weak = std::weak_ptr<NewFlightLinesController>(self)](ui::GestureRecognizer& g) {
            if (auto s = weak.lock()) s->gestureRecognized(g);
        });
    gestureRecognizer_->setMaximumNumberOfTouches(1);
    view()->addGestureRecognizer(gestureRecognizer_);

    if (!canFly_) {
        // With no flight to show, the plane is still visible if the route has points and a
        // position is set.
        planView_->setHidden(n == 0 || coodFlyEnd_.latitude == 0);
        return;
    }
    const std::size_t sel = static_cast<std::size_t>(selIndex_);
    switch (kind_) {
        case Kind::InTheAir:
            // From here the two coordinates mean the ends of the current section, no longer the
            // ends of the route.
            cood_first = sectionEnd(sel, "startDic");
            cood_last = sectionEnd(sel, "endDic");
            setRotatedRadiansStartPoint(viewPoint(cood_first), viewPoint(cood_last));
            if (coodFlyEnd_.latitude != 0 && coodFlyEnd_.longitude != 0) {
                planView_->setCenter(viewPoint(coodFlyEnd_));
                planView_->setTransform(heading(1));
            }
            // A flight in the air goes to full screen at once; the other kinds wait for a tap or a
            // drag.
            fullScreenMap();
            break;
        case Kind::Arrived:
            cood_first = sectionEnd(sel, "startDic");
            cood_last = sectionEnd(sel, "endDic");
            setRotatedRadiansStartPoint(viewPoint(cood_first), viewPoint(cood_last));
            planView_->setCenter(viewPoint(cood_last));
            break;
        case Kind::Other: {
            const double W = ui::Screen::mainScreen()->bounds().size.width;
            auto rateButton = [&](double y, const char* normal, const char* active, void (NewFlightLinesController::*action)()) {
                auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
                // 47 wide at W - 67 leaves a margin of 20 on the right. The tops at 20 and 78
                // leave 10 between the two buttons, each 48 high.
                b->setFrame({{W - 67, y}, {47, 48}});
                b->setBackgroundImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
                b->setBackgroundImage(ui::Image::imageNamed(active), ui::ControlStateHighlighted);
                b->addTarget(self, action, ui::ControlEventTouchDown);
                view()->addSubview(b);
                return b;
            };
            const double top = ZelExtend::clientRect(*this).origin.y;
            ascBtn_ = rateButton(top + 20, "Quick_Normal.png", "Quick_Active.png", &NewFlightLinesController::ascSpeed);
            descBtn_ = rateButton(top + 78, "Slow_Normal.png", "Slow_Active_png", &NewFlightLinesController::descSpeed);
            // The scale starts at 1, its lowest step, so there is nothing slower to choose.
            descBtn_->setEnabled(false);
            speedScale_ = 1;
            cood_first = point(0);
            cood_last = point(1);
            // Replaces the place found from flyProgress: this kind of flight starts from the
            // route's first point. canFly_ implies at least one section, so points 0 and 1 exist.
            coodFlyEnd_ = cood_first;
            planView_->setCenter(viewPoint(cood_first));
            break;
        }
    }
}

void NewFlightLinesController::addPolyline() {
    std::vector<cl::LocationCoordinate2D> coords;
    for (std::size_t i = 0; i < pointsArray.asArray().size(); ++i) coords.push_back(point(i));
    polyline_ = mk::Polyline::polylineWithCoordinates(coords.data(), coords.size());
    mapView_->addOverlay(polyline_);
}

void NewFlightLinesController::centerMap(const std::vector<cl::LocationCoordinate2D>& points) {
    // Starting from the null rectangle keeps the map's origin out of the union, so the result
    // spans the given points alone.
    mk::MapRect rect = mk::MapRectNull;
    for (const auto& c : points) {
        const mk::MapPoint p = mk::MapPointForCoordinate(c);
        rect = mk::MapRectUnion(rect, {p, {0, 0}});
    }
    mapRect_ = rect;
    mk::CoordinateRegion r = mk::CoordinateRegionForMapRect(rect);
    // Adds 15 percent and keeps the span between 0.014 and 360 degrees: 10 becomes 11.5, 0 becomes
    // 0.014, and 340, which would be 391, becomes 360.
    auto widen = [&](double span) { return points.size() < 2 ? 0.014 : std::max(std::min(span * 1.15, 360.0), 0.014); };
    r.span = {widen(r.span.latitudeDelta), widen(r.span.longitudeDelta)};
    mapView_->setRegion(r, true);
    mapView_->setVisibleMapRect(mapRect_, {kPinHeadroom, 30, 240, 30}, true);
    mapCenter_ = mapView_->center();
}

// Stores the angle for the picture and returns the direction for the timer; only setHeading keeps
// the latter. Screen y grows downwards, so angles run clockwise from the right: from (0, 0), a
// move to (10, 10) gives π/4, to (-10, 10) 3π/4, to (-10, -10) 5π/4 and to (10, -10) 7π/4.
NewFlightLinesController::Direction NewFlightLinesController::setRotatedRadiansStartPoint(cg::Point s, cg::Point e) {
    const double x1 = s.x, y1 = s.y, x2 = e.x, y2 = e.y;
    double r;
    // Vertical moves are split off because the slope below would divide by zero.
    if (x1 == x2) {
        r = y1 < y2 ? M_PI / 2 : 3 * M_PI / 2;
    } else if (y1 == y2) {
        r = x1 < x2 ? 0 : M_PI;
    } else {
        const double t = std::atan(std::fabs((y1 - y2) / (x1 - x2)));
        if (y2 > y1)
            r = x2 > x1 ? t : M_PI - t;
        else
            r = x2 > x1 ? 2 * M_PI - t : M_PI + t;
    }
    flyImageRotatedRadians_ = static_cast<float>(r);
    Direction d;
    // The slope loses its sign here, and the two tags carry the quadrant. Infinity suits a
    // vertical move, since its arctangent is π/2.
    d.k = x1 == x2 ? INFINITY : std::fabs((y1 - y2) / (x1 - x2));
    d.upTag = y1 >= y2 ? 1 : 0;
    d.rightTag = x1 < x2 ? 1 : 0;
    return d;
}

void NewFlightLinesController::setHeading(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b) {
    cood_first = a;
    cood_last = b;
    curDirection = setRotatedRadiansStartPoint(viewPoint(a), viewPoint(b));
}

cg::AffineTransform NewFlightLinesController::heading(double scale) const {
    // The picture points east; the heading is measured from the x axis.
    return cg::AffineTransformScale(cg::AffineTransformMakeRotation(flyImageRotatedRadians_), scale, scale);
}

// Length of the whole route in view points at the map's present scale; divided by totalTime_ it
// gives the speed on the screen.
double NewFlightLinesController::onScreenLength() const {
    float v = 0;
    for (std::size_t i = 0; i < sectionArray_.size(); ++i) {
        const cg::Point a = viewPoint(sectionEnd(i, "startDic")), b = viewPoint(sectionEnd(i, "endDic"));
        v += static_cast<float>(getViewDistanceBetweenPoint(a.x, a.y, b.x, b.y));
    }
    return v;
}

// A flight in the air moves in real time. Kind::Other runs 200 times faster, or 100 on screens up
// to 480 high, multiplied by the 1, 2 or 4 chosen with the buttons.
double NewFlightLinesController::stepFactor() const {
    if (kind_ != Kind::Other) return 1;
    return (ui::Screen::mainScreen()->bounds().size.height > 480 ? 200 : 100) * speedScale_;
}

// First stage of the full-screen mode: the panels slide away, then the map moves, and the end of
// that move leads to afterFullScreen through zoomMapType_.
void NewFlightLinesController::fullScreenMap() {
    if (!canFly_) return;
    tapButton_->setUserInteractionEnabled(false);
    fullScreen_ = true;
    std::weak_ptr<NewFlightLinesController> weak = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    ui::View::animateWithDuration(
        0.2,
        [weak] {
            if (auto s = weak.lock()) s->movePanels(true);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            if (s->kind_ == Kind::Arrived) {
                // An arrived flight shows the whole route again with narrower margins, as the
                // panels no longer need the room at the bottom.
                s->mapView_->setVisibleMapRect(s->mapRect_, {40, 30, 80, 30}, true);
                s->zoomMapType_ = 1;
                return;
            }
            // With a single section the panels move, but the map stays put and zoomMapType_ is not
            // raised, so no timer follows.
            if (s->sectionArray_.size() < 2 && s->kind_ == Kind::InTheAir) return;
            if (s->sectionArray_.size() < 2 && s->kind_ == Kind::Other) return;
            // The route stays and the map keeps the overview's scale, centred on
            // the plane: closer in, the map holds nothing to see but the plane.
            mk::CoordinateRegion r{s->coodFlyEnd_, s->mapView_->region().span};
            s->mapView_->setRegion(r, true);
            if (s->kind_ == Kind::InTheAir)
                s->mapCenter_ = s->mapView_->center();
            else
                s->lastRegion_ = r;
            s->zoomMapType_ = 1;
        });
}

// The flag is cleared before the handler runs, so each request is served once. The region changes
// made by the timer find it at 0 and start nothing.
void NewFlightLinesController::mapViewRegionDidChangeAnimated(mk::MapView&, bool) {
    const int pending = zoomMapType_;
    zoomMapType_ = 0;
    if (pending == 1) afterFullScreen();
    if (pending == 2) afterOverview();
}

void NewFlightLinesController::afterFullScreen() {
    std::weak_ptr<NewFlightLinesController> weak = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    const cg::Point target = viewPoint(coodFlyEnd_);
    if (kind_ == Kind::Arrived) {
        ui::View::animateWithDuration(2.5, [weak, target] {
            if (auto s = weak.lock()) s->planView_->setCenter(target);
        });
        return;
    }
    // From here speed_ is in view points per second. totalTime_ is above zero, because this stage
    // is reached only when canFly_ holds.
    speed_ = onScreenLength() / totalTime_;
    const bool inAir = kind_ == Kind::InTheAir;
    ui::View::animateWithDuration(
        2.5,
        [weak, target, inAir] {
            auto s = weak.lock();
            if (!s) return;
            s->planView_->setCenter(target);
            s->planView_->setTransform(inAir ? s->heading(4) : cg::AffineTransformMakeScale(4, 4));
        },
        [weak, inAir](bool) {
            auto s = weak.lock();
            // The user may have gone back to the overview during these 2.5 seconds, and the timer
            // must not start then.
            if (!s || !s->fullScreen_) return;
            // Kind::Other flies only from the first section, the index that afterOverview puts
            // back.
            if (!inAir && s->selIndex_ != 0) return;
            const auto sel = static_cast<std::size_t>(s->selIndex_);
            s->setHeading(s->sectionEnd(sel, "startDic"), s->sectionEnd(sel, "endDic"));
            s->planView_->setTransform(s->heading(4));
            s->mapCenter_ = s->mapView_->center();
            s->startFlyTimer();
        });
}

void NewFlightLinesController::startFlyTimer() {
    // Ends the running timer first, so that two never move the map together.
    if (planeFlyingTimer_) planeFlyingTimer_->invalidate();
    std::weak_ptr<NewFlightLinesController> weak = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    planeFlyingTimer_ = ns::Timer::scheduledTimerWithTimeInterval(0.1, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->setMapViewMoving();
    });
}

void NewFlightLinesController::stopTimer() {
    if (planeFlyingTimer_) planeFlyingTimer_->invalidate();
    planeFlyingTimer_.reset();
}

// One tick of 0.1 seconds. The plane stays where it is on the screen and the map's centre moves
// along the section, so the distance flown is measured from the section's start to that centre.
void NewFlightLinesController::setMapViewMoving() {
    const double s = stepFactor();
    const auto sel = static_cast<std::size_t>(selIndex_);
    cood_last = sectionEnd(sel, "endDic");
    const cl::LocationCoordinate2D centre = mapView_->centerCoordinate();
    movedDistance = static_cast<int>(getDistanceBetweenPoint(cood_first.latitude, cood_first.longitude,
                                                             centre.latitude, centre.longitude));
    // At the end of a section the next one takes over within the same tick, or the timer stops if
    // there is none. sel keeps the old index, hence sel + 1 after the increment.
    if (movedDistance >= sectionArray_[sel]["distance"].doubleValue()) {
        if (sel + 1 >= sectionArray_.size()) {
            stopTimer();
            return;
        }
        ++selIndex_;
        setHeading(sectionEnd(sel + 1, "startDic"), sectionEnd(sel + 1, "endDic"));
        planView_->setTransform(heading(4));
        startFlyTimer();
    }
    // For example, a speed of 0.05 points per second with a factor of 200 gives a shift of 1 point
    // per tick.
    const double shift = s * speed_ * 0.1;
    const double phi = std::atan(curDirection.k);
    // Both parts are positive, and the tags give them their signs: a shift of 10 up and to the
    // left at slope 1 takes about 7.07 from x and from y.
    const double dx = shift * std::cos(phi), dy = shift * std::sin(phi);
    const cg::Point p{mapCenter_.x + (curDirection.rightTag == 1 ? dx : -dx),
                      mapCenter_.y + (curDirection.upTag == 1 ? -dy : dy)};
    // mapCenter_ comes from the view's center, which lies in its superview's coordinates, so the
    // conversion names the superview.
    const cl::LocationCoordinate2D c = mapView_->convertPointToCoordinate(p, mapView_->superview());
    ui::View::animateWithDuration(0.1, [this, c] { mapView_->setCenterCoordinate(c, false); });
    mapCenter_ = mapView_->center();
}

// Keeps the speed right when the scale changes during a flight. If the span falls from 12 to 6
// degrees the ratio is 2, the route is about twice as long on the screen, and speed_ is worked out
// again; pans and small zooms leave it alone.
void NewFlightLinesController::mapViewRegionWillChangeAnimated(mk::MapView&, bool) {
    if (!planeFlyingTimer_) return;
    const double a = lastRegion_.span.longitudeDelta, b = mapView_->region().span.longitudeDelta;
    if (a == b || b == 0) return;
    const double ratio = a / b;
    if (ratio >= 1.5 || ratio <= 0.7) {
        lastRegion_ = mapView_->region();
        speed_ = onScreenLength() / totalTime_;
    }
}

// Switches between the two modes. On the way back the timer stops once the panels have returned,
// before the route is framed again.
void NewFlightLinesController::changeFloatInfoViewState() {
    if (!fullScreen_) return fullScreenMap();
    gestureRecognizer_->setEnabled(true);
    tapButton_->setUserInteractionEnabled(true);
    fullScreen_ = false;
    std::weak_ptr<NewFlightLinesController> weak = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    ui::View::animateWithDuration(
        0.2,
        [weak] {
            if (auto s = weak.lock()) s->movePanels(false);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            s->stopTimer();
            s->mapView_->setRegion({s->mapView_->centerCoordinate(), {12.8, 10.666667}}, true);
            const double W = ui::Screen::mainScreen()->bounds().size.width;
            const double H = ui::Screen::mainScreen()->bounds().size.height;
            // The margins grow with the screen: at 375 by 667 both factors are 1.171875, which
            // turns 240 into 281.25 and 30 into about 35.2.
            const double tb = W > 320 ? W / 320 : 1, lr = H >= 667 ? W / 320 : 1;
            s->mapView_->setVisibleMapRect(s->mapRect_, {kPinHeadroom, 30 * lr, 240 * tb, 30 * lr}, true);
            s->mapCenter_ = s->mapView_->center();
            // The timer does not change coodFlyEnd_, so the plane returns to the place set at
            // loading, however far it flew.
            s->planView_->setCenter(s->viewPoint(s->coodFlyEnd_));
            s->zoomMapType_ = 2;
        });
}

void NewFlightLinesController::afterOverview() {
    std::weak_ptr<NewFlightLinesController> weak = std::static_pointer_cast<NewFlightLinesController>(shared_from_this());
    if (kind_ != Kind::Arrived) {
        if (!polyline_) addPolyline();
        mapCenter_ = mapView_->center();
    }
    // Makes the next full-screen flight begin with the first section again.
    if (kind_ == Kind::Other) selIndex_ = 0;
    const cg::Point target = viewPoint(coodFlyEnd_);
    const Kind k = kind_;
    ui::View::animateWithDuration(2.5, [weak, target, k] {
        auto s = weak.lock();
        if (!s) return;
        s->planView_->setCenter(target);
        if (k == Kind::InTheAir) s->planView_->setTransform(s->heading(1));
        if (k == Kind::Other) s->planView_->setTransform(cg::AffineTransform::identity());
    });
}

// Only a downward drag moves the panels along. The length counts sideways movement too, so 30
// across and 40 down make 50.
void NewFlightLinesController::gestureRecognized(ui::GestureRecognizer& g) {
    const cg::Point p = g.locationInView(view().get());
    const double dx = p.x - gestureStartLocation_.x, dy = p.y - gestureStartLocation_.y;
    switch (g.state()) {
        case ui::GestureRecognizerState::Began:
            gestureStartLocation_ = p;
            break;
        case ui::GestureRecognizerState::Changed:
            if (dy > 0) dragPanels(std::hypot(dx, dy));
            break;
        case ui::GestureRecognizerState::Ended: {
            // The sign tells up from down: only a downward drag longer than 170 goes straight to
            // full screen, and any other toggles the mode.
            const double d = dy < 0 ? -std::hypot(dx, dy) : std::hypot(dx, dy);
            if (d > 170) {
                fullScreenMap();
                // Stays off until changeFloatInfoViewState brings the overview back.
                gestureRecognizer_->setEnabled(false);
            } else {
                changeFloatInfoViewState();
            }
            break;
        }
        default:
            break;
    }
}

// These states are what hold speedScale_ to 1, 2 or 4, since ascSpeed and descSpeed do not check
// it. The buttons exist only for Kind::Other, hence the null tests.
void NewFlightLinesController::setSpeedButtons() {
    if (ascBtn_) ascBtn_->setEnabled(speedScale_ < 4);
    if (descBtn_) descBtn_->setEnabled(speedScale_ > 1);
}

// stepFactor reads the scale on every tick, so a running flight changes pace without a new timer.
void NewFlightLinesController::ascSpeed() {
    speedScale_ *= 2;
    setSpeedButtons();
}

void NewFlightLinesController::descSpeed() {
    speedScale_ /= 2;
    setSpeedButtons();
}

std::optional<mk::AnnotationViewPtr> NewFlightLinesController::mapViewViewForAnnotation(mk::MapView& map,
                                                                                         const mk::AnnotationPtr& a) {
    auto test = std::dynamic_pointer_cast<MKAnnotationTest>(a);
    if (test && test->phoneNumber) {
        auto v = map.dequeueReusableAnnotationViewWithIdentifier("city");
        if (!v) {
            auto pin = mk::PinAnnotationView::createWithAnnotation<mk::PinAnnotationView>(a, "city");
            pin->setPinColor(mk::PinAnnotationColor::Red);
            v = pin;
        }
        v->setCanShowCallout(true);
        // A reused view still carries its former annotation, so it is set on both paths.
        v->setAnnotation(a);
        return v;
    }
    auto v = map.dequeueReusableAnnotationViewWithIdentifier("flyView");
    if (!v) v = mk::AnnotationView::createWithAnnotation(a, "flyView");
    v->setCanShowCallout(false);
    v->setAnnotation(a);
    return v;
}

std::optional<std::shared_ptr<mk::PolylineView>> NewFlightLinesController::mapViewViewForOverlay(
    mk::MapView&, const mk::PolylinePtr& overlay) {
    auto v = mk::PolylineView::createWithPolyline(overlay);
    v->setStrokeColor(qorinColor::hexColor("7ab934"));
    v->setLineWidth(3);
    return v;
}

void NewFlightLinesController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // Runs for a push as well as a pop, so the map does not go on moving behind another screen.
    stopTimer();
    auto nav = navigationController();
    const auto stack = nav ? nav->viewControllers() : std::vector<ui::ViewControllerPtr>{};
    // Being popped: no longer on the stack it leaves.
    if (nav && std::find(stack.begin(), stack.end(), shared_from_this()) == stack.end()) {
        ns::logDebug("Firing Back Button\n");
        {
            if (systemVersions::support70LaterSDK())
                nav->navigationBar()->setBarTintColor(ZelUIStyles::navBarTitColor());
            else
                nav->navigationBar()->setBackgroundImage(ZelUIStyles::navBarBackgroundImage(), ui::BarMetrics::Default);
        }
    }
}

void NewFlightLinesController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
