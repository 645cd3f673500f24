/*
 * Turns a list of trips into arcs, plane pictures and city pins over a map. Creation resolves the
 * city codes into route records, takes over the map's delegate role and centres the map. From then
 * on drawRect calls drawingPass, which converts the stored coordinates to screen points afresh,
 * counts repeated routes and works out each arc, and drawRect strokes the result. The route
 * records and pin entries last as long as the layer, while the route counts start again with each
 * pass. The map's region callbacks hide the layer during a move and ask for a new drawing
 * afterwards.
 */
#include "app/journeyentry/MapRouteLayerView.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/storage/LocalDataManager.h"
#include "cg/Context.h"
#include "mk/Overlay.h"
#include "ns/Log.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(mbAnnotationTest)
ZEL_DEFINE_CLASS(MapRouteLayerView)

namespace map_route_detail {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kIconSide = 20;
constexpr int kArcSteps = 48;

// Brings an angle into one positive turn. fmod keeps the sign of its input, so a negative
// remainder needs a turn added: -90 degrees, as atan2 may give, becomes 270.
double normalized(double angle) {
    double a = std::fmod(angle, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Gives an empty text when the trip is not an object or has no value under the key, so initData
// can look up the result without checks of its own.
std::string codeOf(const ns::Value& trip, const char* key) {
    if (!trip.isObject() || !trip.asObject()) return {};
    const ns::Value v = trip.asObject()->valueForKey(key);
    return v.isNil() || v.isNull() ? std::string() : v.stringValue();
}

// Six decimals, as in "32.070000". The text serves both as part of the route key and as the stored
// pin coordinate, so routes whose ends differ only beyond the sixth decimal count as the same
// route.
std::string sixDecimals(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

bool isNumber(cg::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace map_route_detail

std::shared_ptr<MapRouteLayerView> MapRouteLayerView::createWithTheMapView(const std::shared_ptr<mk::MapView>& mapView,
                                                                           const ns::Array& trips) {
    // The frame starts at the origin because the layer is meant to lie inside the map as a
    // subview. Without a map it is empty.
    auto layer = createWithFrame(mapView ? cg::Rect(0, 0, mapView->bounds().size.width, mapView->bounds().size.height)
                                         : cg::Rect());
    layer->setBackgroundColor(ui::Color::clearColor());
    layer->setOpaque(false);
    layer->setUserInteractionEnabled(false);
    // The order matters: centerMap reads the records made here and the map pointer set next, and
    // the delegate is in place before it moves the region, so the layer can hear of that move.
    layer->initData(trips);
    layer->mapView_ = mapView;
    // The map gets a weak pointer and replaces its former delegate, so the caller has to keep the
    // layer alive for the callbacks to arrive.
    if (mapView) mapView->setDelegate(std::weak_ptr<mk::MapViewDelegate>(layer));
    layer->centerMap();
    return layer;
}

void MapRouteLayerView::initData(const ns::Array& trips) {
    using map_route_detail::codeOf;
    // A trip is left out when either city is unknown or has no name. In the city record y is the
    // latitude and x the longitude.
    for (const ns::Value& trip : trips) {
        auto from = LocalDataManager::getCityByCode(codeOf(trip, "deptCityCode"));
        auto to = LocalDataManager::getCityByCode(codeOf(trip, "destCityCode"));
        if (!from || !to || !from->cityName || !to->cityName || from->cityName->empty() || to->cityName->empty())
            continue;
        auto coordinate = [](const std::optional<std::string>& text) { return ns::Value(text.value_or("")).doubleValue(); };
        degreesArray_.append(ns::Value::dictionary({{"beginLat", ns::Value(coordinate(from->y))},
                                                    {"beginLon", ns::Value(coordinate(from->x))},
                                                    {"beginCity", ns::Value(*from->cityName)},
                                                    {"endLat", ns::Value(coordinate(to->y))},
                                                    {"endLon", ns::Value(coordinate(to->x))},
                                                    {"endCity", ns::Value(*to->cityName)}}));
    }
}

// Both ends must lie strictly inside the box. The test only decides what centerMap takes into
// account; a route leaving the box is still drawn.
bool MapRouteLayerView::isInChinaBorders(const ns::Value& route) {
    auto inside = [](float lat, float lon) { return lat > 3.0f && lat < 54.0f && lon > 73.0f && lon < 136.0f; };
    return inside(route["beginLat"].floatValue(), route["beginLon"].floatValue()) &&
           inside(route["endLat"].floatValue(), route["endLon"].floatValue());
}

void MapRouteLayerView::centerMap() {
    auto map = mapView_.lock();
    if (!map) return;
    // The limits start inside out, so the first city met replaces all four of them.
    double minLon = 180, minLat = 90, maxLon = -180, maxLat = -90;
    bool any = false;
    for (const ns::Value& r : degreesArray_.asArray()) {
        if (!isInChinaBorders(r)) continue;
        any = true;
        for (const char* side : {"begin", "end"}) {
            const double lat = r[std::string(side) + "Lat"].doubleValue(), lon = r[std::string(side) + "Lon"].doubleValue();
            minLat = std::min(minLat, lat);
            maxLat = std::max(maxLat, lat);
            minLon = std::min(minLon, lon);
            maxLon = std::max(maxLon, lon);
        }
    }
    // With no route inside the box the map keeps the region it had.
    if (!any) return;
    const double lonSpan = (maxLon - minLon) * 1.1;
    double latSpan = (maxLat - minLat) * 1.1, centreLat = (minLat + maxLat) / 2;
    if (lonSpan < 0 || lonSpan > 360 || latSpan < 0 || latSpan > 180) return;
    // A pin stands above its city: the northernmost one's head needs room
    // under the top edge, which the 1.1 margin alone does not leave.
    if (const double h = map->bounds().size.height; h > 2 * kPinHeight) {
        // Solves for an extra span that equals the pin's height at the enlarged scale. With a map
        // 440 points high and a span of 11 degrees, room is 11 * 40 / 400 = 1.1; then 12.1 degrees
        // over 440 points make 40 points worth exactly 1.1.
        const double room = latSpan * kPinHeight / (h - kPinHeight);
        if (latSpan + room <= 180) {
            latSpan += room;
            // Moving the centre by half the added span puts all of the new room on the north side
            // and leaves the southern edge where it was.
            centreLat += room / 2;
        }
    }
    map->setRegion(mk::CoordinateRegionMake({centreLat, (minLon + maxLon) / 2}, mk::CoordinateSpanMake(latSpan, lonSpan)),
                   true);
}

bool MapRouteLayerView::isExistAnnotation(const std::string& city) const {
    for (const ns::Value& pin : annotationArray_.asArray())
        if (pin["city"].stringValue() == city) return true;
    return false;
}

// The city name is the identity of a pin: the first coordinates stored for a name stay. Since the
// entries outlive a pass, this check also keeps redraws from adding the same cities again.
void MapRouteLayerView::addPin(double latitude, double longitude, const std::string& city) {
    if (isExistAnnotation(city)) return;
    annotationArray_.append(ns::Value::dictionary({{"latitude", ns::Value(map_route_detail::sixDecimals(latitude))},
                                                   {"longitude", ns::Value(map_route_detail::sixDecimals(longitude))},
                                                   {"city", ns::Value(city)}}));
}

// The centres lie on the perpendicular bisector of the chord, at distance h from its midpoint by
// Pythagoras. For (0,0), (6,8) and radius 13 the chord is 10, h is 12, k is -0.75 and dx is 12 /
// 1.25 = 9.6, which gives (12.6, -3.2) and (-6.6, 11.2).
std::pair<cg::Point, cg::Point> MapRouteLayerView::Circle_CenterByPoint1(cg::Point p1, cg::Point p2, double radius) {
    const double nan = std::nan("");
    const cg::Point mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    const double chord = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const double h = std::sqrt(radius * radius - chord * chord / 4);  // NaN when the circle cannot reach
    if (chord == 0 || !std::isfinite(h)) return {{nan, nan}, {nan, nan}};
    // A level chord has a vertical bisector, whose slope would need a division by zero, so its
    // centres are set directly above and below the midpoint.
    if (p1.y == p2.y) return {{mid.x, mid.y + h}, {mid.x, mid.y - h}};
    // Along the perpendicular bisector, whose slope is k.
    const double k = -(p2.x - p1.x) / (p2.y - p1.y);
    const double dx = h / std::sqrt(1 + k * k);
    const cg::Point a(mid.x + dx, Y_CoordinatesbX(mid.x, mid.y, k, mid.x + dx));
    const cg::Point b(mid.x - dx, Y_CoordinatesbX(mid.x, mid.y, k, mid.x - dx));
    return {a, b};
}

// Goes from the centre through the chord's midpoint out to the circle, which is the middle of the
// shorter arc. With centre (12.6, -3.2) and the chord (0,0) to (6,8), d is 12 and the point is
// (2.2, 4.6). When the chord is a diameter there is no such direction, and the midpoint itself is
// returned.
cg::Point MapRouteLayerView::Circle_SomePointByCenter(cg::Point center, cg::Point p1, cg::Point p2, double radius) {
    const cg::Point mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    const double d = std::hypot(mid.x - center.x, mid.y - center.y);
    if (d == 0) return mid;
    return {center.x + radius * (mid.x - center.x) / d, center.y + radius * (mid.y - center.y) / d};
}

// Works without a graphics context, but changes state: it restarts the route counts, may add pins
// to the map and replaces lastArcs_. Without a map it returns early and leaves all of that alone.
std::vector<MapRouteLayerView::Arc> MapRouteLayerView::drawingPass() {
    using namespace map_route_detail;
    std::vector<Arc> arcs;
    auto map = mapView_.lock();
    if (!map) return arcs;
    // Without this the counts would go on from the last pass, and each redraw would give the same
    // route another radius.
    sameLines_.clear();
    for (const ns::Value& r : degreesArray_.asArray()) {
        const double bLat = r["beginLat"].doubleValue(), bLon = r["beginLon"].doubleValue();
        const double eLat = r["endLat"].doubleValue(), eLon = r["endLon"].doubleValue();
        Arc arc;
        arc.beginCity = r["beginCity"].stringValue();
        arc.endCity = r["endCity"].stringValue();
        // A route and its reverse are different routes.
        const std::string key = sixDecimals(bLat) + "," + sixDecimals(bLon) + "," + sixDecimals(eLat) + "," + sixDecimals(eLon);
        arc.count = ++sameLines_[key];
        ns::logDebug("route %s-%s %d\n", arc.beginCity.c_str(), arc.endCity.c_str(), arc.count);
        if (arc.count == 1) {
            addPin(bLat, bLon, arc.beginCity);
            addPin(eLat, eLon, arc.endCity);
        }
        // Screen points hold only for the map's present region, so they are computed anew in each
        // pass and never stored with the route.
        arc.start = map->convertCoordinateToPoint({bLat, bLon}, this);
        arc.end = map->convertCoordinateToPoint({eLat, eLon}, this);
        const double chord = std::hypot(arc.end.x - arc.start.x, arc.end.y - arc.start.y);
        // The first flight of a route has a radius of 0.75 chords, the second 1.5. A larger radius
        // bends less: the arc's middle stands about 0.19 chords off the straight line the first
        // time and 0.09 the second, which keeps the repeats apart.
        arc.radius = (arc.count % 8) * 0.75 * chord;
        const auto [center1, center2] = Circle_CenterByPoint1(arc.start, arc.end, arc.radius);
        // No circle passes through both ends when they fall on one screen point or when the radius
        // is under half the chord. Such a route has already been counted and has its pins; only
        // its arc is left out.
        if (!isNumber(center1) || !isNumber(center2)) {
            ns::logDebug("route %s-%s not drawn\n", arc.beginCity.c_str(), arc.endCity.c_str());
            continue;
        }
        const cg::Point& smallerX = center1.x < center2.x ? center1 : center2;
        const cg::Point& largerX = center1.x < center2.x ? center2 : center1;
        // Screen y grows downwards, so this is a route heading up. Its centre is on the left and
        // the arc bows right; a route heading down gets the right-hand centre and bows left, so
        // the two directions between a pair of cities do not cover each other.
        if (arc.start.y > arc.end.y) {
            arc.center = smallerX;
            arc.red = true;
        } else {
            // On a level chord both centres have the same x, so comparing them decides nothing;
            // the upper centre is taken and the arc hangs below the chord.
            arc.center = arc.start.y == arc.end.y ? center2 : largerX;
        }
        arc.startAngle = normalized(std::atan2(arc.start.y - arc.center.y, arc.start.x - arc.center.x));
        arc.endAngle = normalized(std::atan2(arc.end.y - arc.center.y, arc.end.x - arc.center.x));
        arc.icon = Circle_SomePointByCenter(arc.center, arc.start, arc.end, arc.radius);
        // The y difference is negated to make upward positive: a route straight up the screen has
        // a heading of 90 degrees.
        arc.heading = normalized(std::atan2(-(arc.end.y - arc.start.y), arc.end.x - arc.start.x));
        arcs.push_back(arc);
    }
    // The pins reach the map once, after the first pass.
    if (annotationSign_ == 0) {
        std::vector<mk::AnnotationPtr> pins;
        for (const ns::Value& entry : annotationArray_.asArray()) {
            auto pin = mbAnnotationTest::create();
            pin->setCoordinate({entry["latitude"].doubleValue(), entry["longitude"].doubleValue()});
            pin->showTitle = entry["city"].stringValue();
            pins.push_back(pin);
        }
        map->addAnnotations(pins);
    }
    // Set even when there were no pins to add. The early return for a missing map leaves it at 0,
    // so the pins still go in on the first pass that has a map.
    annotationSign_ = 1;
    lastArcs_ = arcs;
    return arcs;
}

void MapRouteLayerView::drawRect(const cg::Rect&) {
    using namespace map_route_detail;
    if (isHidden()) return;
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    const auto arcs = drawingPass();
    // Tested only after the pass, so pins and lastArcs_ are brought up to date even when there is
    // nothing to draw into.
    if (!ctx) return;
    auto plane = ui::Image::imageNamed("plane_new.png");
    ctx->setLineWidth(1);
    for (const Arc& a : arcs) {
        ctx->setStrokeColor(a.red ? ui::Color::colorWithRed(0.90588, 0.30196, 0.30196, 1)
                                  : ui::Color::colorWithRed(0.294, 0.294, 0.294, 1));
        // The shorter way round, never more than half a circle.
        double sweep = a.endAngle - a.startAngle;
        if (sweep > std::numbers::pi) sweep -= kTwoPi;
        // From 350 degrees to 10 the difference is -340; the added turn makes it 20, across the
        // zero angle rather than round the far side.
        if (sweep < -std::numbers::pi) sweep += kTwoPi;
        ctx->beginPath();
        // Draws the arc as 48 short straight pieces, hence 49 points. A first-time arc spans about
        // 84 degrees, so each piece turns by less than 2.
        for (int i = 0; i <= kArcSteps; ++i) {
            const double t = a.startAngle + sweep * i / kArcSteps;
            const double x = a.center.x + a.radius * std::cos(t), y = a.center.y + a.radius * std::sin(t);
            if (i == 0)
                ctx->moveToPoint(x, y);
            else
                ctx->addLineToPoint(x, y);
        }
        ctx->strokePath();
        // A missing picture costs only the plane; the arcs are still stroked.
        if (!plane) continue;
        // The plane's nose (along +x in the picture) points the way; the turned
        // picture's bounding box fills the square.
        const double fit = kIconSide / (std::abs(std::cos(a.heading)) + std::abs(std::sin(a.heading)));
        // Saved and restored for each plane, since the shift and the turn would otherwise carry
        // over to the next arc.
        ctx->saveGState();
        ctx->translateCTM(a.icon.x, a.icon.y);
        // The shift comes first so that the turn is about the icon's point, with the picture
        // centred on it. The sign flips because heading is measured with y upwards and the layer's
        // y runs down.
        ctx->rotateCTM(-a.heading);
        plane->drawInRect(cg::Rect(-fit / 2, -fit / 2, fit, fit));
        ctx->restoreGState();
    }
}

std::optional<mk::AnnotationViewPtr> MapRouteLayerView::mapViewViewForAnnotation(mk::MapView& mapView,
                                                                                 const mk::AnnotationPtr& annotation) {
    // A recycled view keeps the colour, callout and drop settings given below when it was made, so
    // only its annotation is exchanged.
    if (auto reused = mapView.dequeueReusableAnnotationViewWithIdentifier(kAnnotationIdentifier)) {
        reused->setAnnotation(annotation);
        return reused;
    }
    auto pin = mk::AnnotationView::createWithAnnotation<mk::PinAnnotationView>(annotation, kAnnotationIdentifier);
    pin->setPinColor(mk::PinAnnotationColor::Red);
    pin->setCanShowCallout(true);
    pin->setAnimatesDrop(true);
    return std::static_pointer_cast<mk::AnnotationView>(pin);
}

std::optional<std::shared_ptr<mk::PolylineView>> MapRouteLayerView::mapViewViewForOverlay(
    mk::MapView&, const mk::PolylinePtr& overlay) {
    // This is an optional that holds a null view, which differs from an empty optional.
    if (!overlay) return nullptr;
    auto line = mk::PolylineView::createWithPolyline(overlay);
    line->setStrokeColor(ui::Color::colorWithRed(0, 1, 0, 1));
    line->setLineWidth(3);
    return line;
}

// The arcs are fixed in screen points and would stand still while the map slides beneath them.
void MapRouteLayerView::mapViewRegionWillChangeAnimated(mk::MapView&, bool) { setHidden(true); }

void MapRouteLayerView::mapViewRegionDidChangeAnimated(mk::MapView&, bool) {
    // Shown again before the redraw, because drawRect returns at once on a hidden layer.
    setHidden(false);
    setNeedsDisplay();
}
