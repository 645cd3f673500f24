/*
 * Tests the geodesic functions and the location manager. Distances are compared with a separate
 * Vincenty solution, known lengths and round trips through geodesicDestination. The manager tests
 * choose a source through settings overrides, advance a virtual clock with run, and check what a
 * Recorder delegate collected. Authorisation and the set route belong to the process, so each
 * manager test counts on starting with neither left over from another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "cl/Geodesic.h"
#include "cl/LocationManager.h"
#include "ns/Clock.h"
#include "ns/Settings.h"

namespace corelocation_test {

// Vincenty's inverse formula on WGS84: an independent reference for points
// that are not nearly antipodal.
double vincenty(double lat1, double lon1, double lat2, double lon2) {
    // Equatorial radius, flattening and the polar radius derived from them, about 6356752.3 m.
    const double a = 6378137.0, f = 1 / 298.257223563, b = a * (1 - f);
    const double rad = std::numbers::pi / 180;
    const double L = (lon2 - lon1) * rad;
    // Reduced latitudes: they map the ellipsoid's points onto a sphere, where the iteration below
    // can use spherical trigonometry.
    const double U1 = std::atan((1 - f) * std::tan(lat1 * rad)), U2 = std::atan((1 - f) * std::tan(lat2 * rad));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1), sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    // lambda is the longitude difference on that sphere. It starts from the true difference L and
    // is corrected on each pass.
    double lambda = L, sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
    for (int i = 0; i < 200; ++i) {
        const double sinL = std::sin(lambda), cosL = std::cos(lambda);
        sinSigma = std::hypot(cosU2 * sinL, cosU1 * sinU2 - sinU1 * cosU2 * cosL);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosL;
        sigma = std::atan2(sinSigma, cosSigma);
        // Divides by sinSigma, which is 0 for coincident points, so callers must pass two
        // different points.
        const double sinAlpha = cosU1 * cosU2 * sinL / sinSigma;
        cos2Alpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos2Alpha is 0 and the division is avoided. C, B and dSigma then vanish
        // and lambda settles at L / (1 - f), so the result b * lambda is simply a * L, or
        // 111319.491 m for one degree.
        cos2SigmaM = cos2Alpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cos2Alpha;
        const double C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        const double prev = lambda;
        lambda = L + (1 - C) * f * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // A change of 1e-13 radians is under a micrometre on the ground. The cap of 200 passes
        // ends the loop if lambda does not settle.
        if (std::abs(lambda - prev) < 1e-13) break;
    }
    // A and B are series in u2 that turn the angle sigma on the sphere into a length on the
    // ellipsoid; dSigma is the correction to that angle.
    const double u2 = cos2Alpha * (a * a - b * b) / (b * b);
    const double A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
    const double B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
    const double dSigma =
        B * sinSigma *
        (cos2SigmaM + B / 4 *
                          (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                           B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return b * A * (sigma - dSigma);
}

double sphere(double lat1, double lon1, double lat2, double lon2) {
    // One radius for the whole earth, which is why this result drifts from the ellipsoid's.
    const double rad = std::numbers::pi / 180, r = 6371008.8;
    const double dlat = (lat2 - lat1) * rad, dlon = (lon2 - lon1) * rad;
    // The haversine form keeps its precision for close points, where an arc cosine would lose
    // digits.
    const double h =
        std::pow(std::sin(dlat / 2), 2) + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dlon / 2), 2);
    return 2 * r * std::asin(std::sqrt(h));
}

TEST(Geodesic, DistancesOnTheEllipsoid) {
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
    };
    // Chosen for different branches and ranges. In the date line case the plain longitude
    // difference is -297.7023 degrees; vincenty uses it only through sines and cosines in its
    // loop, so it acts as 62.2977.
    const Case cases[] = {
        {"Beijing Capital to Shanghai Pudong", 40.0801, 116.5847, 31.1434, 121.8052},
        {"Guangzhou to Urumqi", 23.3924, 113.2988, 43.9071, 87.4742},
        {"across the date line", 35.5494, 139.7798, 21.3187, -157.9225},
        {"along the equator", 0, 10, 0, 11},
        {"pole to equator", 90, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double d = cl::geodesicDistance({c.lat1, c.lon1}, {c.lat2, c.lon2});
        EXPECT_NEAR(d, vincenty(c.lat1, c.lon1, c.lat2, c.lon2), 1.0);
        // Swapping the ends must not change the length.
        EXPECT_NEAR(cl::geodesicDistance({c.lat2, c.lon2}, {c.lat1, c.lon1}), d, 1e-6);
    }
    // The quarter meridian of WGS84 and one degree of the equator.
    EXPECT_NEAR(cl::geodesicDistance({0, 0}, {90, 0}), 10001965.729, 0.01);
    EXPECT_NEAR(cl::geodesicDistance({0, 10}, {0, 11}), 111319.491, 0.01);

    // The sphere is kilometres off at this range; the ellipsoid is not.
    cl::Location pek(40.0801, 116.5847), pvg(31.1434, 121.8052);
    const double d = pek.distanceFromLocation(pvg);
    EXPECT_GT(std::abs(d - sphere(40.0801, 116.5847, 31.1434, 121.8052)), 500);
    EXPECT_EQ(pek.distanceFromLocation(pek), 0);

    // Nearly antipodal points, where simpler methods fail to converge.
    const cl::GeodesicLine far = cl::geodesicInverse({0, 0}, {0.5, 179.7});
    EXPECT_GT(far.distance, 19.9e6);
    // Half of a full meridian, twice 10001965.729 m or about 20003931 m, is the longest a shortest
    // path can be, so the upper bound sits just above it.
    EXPECT_LT(far.distance, 20.004e6);
    // Going out again on the returned azimuth and distance must land on the second point, which
    // checks the azimuth as well as the length. 1e-9 degrees is about a tenth of a millimetre.
    const cl::LocationCoordinate2D back = cl::geodesicDestination({0, 0}, far.initialAzimuth, far.distance);
    EXPECT_NEAR(back.latitude, 0.5, 1e-9);
    EXPECT_NEAR(back.longitude, 179.7, 1e-9);
    EXPECT_TRUE(std::isnan(cl::geodesicDistance({91, 0}, {0, 0})));
    EXPECT_TRUE(std::isnan(cl::geodesicDistance({0, 0}, {0, std::nan("")})));

    // The round trip the other way: a chosen length must be measured back.
    const cl::LocationCoordinate2D there = cl::geodesicDestination({40.0801, 116.5847}, 30, 12345.678);
    EXPECT_NEAR(cl::geodesicDistance({40.0801, 116.5847}, there), 12345.678, 1e-6);
}

// Records what a manager's delegate hears.
class Recorder : public cl::LocationManagerDelegate {
public:
    void locationManagerDidUpdateLocations(cl::LocationManager&, const std::vector<cl::Location>& l) override {
        // Copies the fixes, because the manager passes a list that lives only for the call.
        for (const auto& x : l) fixes.push_back(x);
    }
    void locationManagerDidFailWithError(cl::LocationManager&, const ns::Error& e) override {
        errors.push_back(e.code());
    }
    void locationManagerDidChangeAuthorizationStatus(cl::LocationManager&, cl::AuthorizationStatus s) override {
        statuses.push_back(s);
    }
    std::vector<cl::Location> fixes;
    std::vector<long> errors;
    std::vector<cl::AuthorizationStatus> statuses;
};

// Virtual time in small steps, so that work queued at one step runs before the next.
void run(double seconds) {
    // The small slack absorbs rounding: ten additions of 0.1 give slightly less than 1, and
    // without it run(1) would take an eleventh step.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) ns::Clock::advanceBy(0.1);
}

class LocationManagerTest : public ::testing::Test {
protected:
    // The manager reads the source when the question is answered and again when a route begins, so
    // tests set it before either.
    void source(const char* s) { ns::Settings::shared()->setOverride("location.source", ns::Value(s)); }
    cl::LocationManagerPtr manager() {
        auto m = cl::LocationManager::create();
        m->setDelegate(recorder);
        return m;
    }
    // The fixture owns the recorder because the manager holds its delegate weakly; without this
    // reference the callbacks would reach nobody.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(LocationManagerTest, FixedPositionAfterTheWhenInUseRequest) {
    source("fixed");
    ns::Settings::shared()->setOverride("location.latitude", ns::Value(39.9087));
    ns::Settings::shared()->setOverride("location.longitude", ns::Value(116.3975));
    auto m = manager();
    EXPECT_EQ(cl::LocationManager::authorizationStatus(), cl::AuthorizationStatus::NotDetermined);

    // From system 8 on, nothing comes before the person has been asked.
    m->startUpdatingLocation();
    // Far longer than the start delay, so the silence comes from the missing authorisation and not
    // from a fix still on its way.
    run(5);
    EXPECT_TRUE(recorder->fixes.empty());

    m->requestWhenInUseAuthorization();
    // One step lets the queued answer run. The route begins at that moment, so its delay counts
    // from the answer and not from startUpdatingLocation.
    run(0.1);
    ASSERT_EQ(recorder->statuses.size(), 1u);
    EXPECT_EQ(recorder->statuses[0], cl::AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_TRUE(recorder->fixes.empty());  // the first fix takes its delay
    run(0.5);
    ASSERT_EQ(recorder->fixes.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder->fixes[0].coordinate().latitude, 39.9087);
    EXPECT_DOUBLE_EQ(recorder->fixes[0].coordinate().longitude, 116.3975);
    ASSERT_TRUE(m->location());
    EXPECT_TRUE(recorder->errors.empty());

    // Asking again changes nothing; a stopped manager reports no more.
    m->requestWhenInUseAuthorization();
    m->stopUpdatingLocation();
    run(5);
    EXPECT_EQ(recorder->statuses.size(), 1u);
    EXPECT_EQ(recorder->fixes.size(), 1u);
}

TEST_F(LocationManagerTest, OlderSystemsAskWhenUpdatesStart) {
    source("fixed");
    // Below 8, startUpdatingLocation asks by itself, so this test makes no request of its own.
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("7.1"));
    auto m = manager();
    m->startUpdatingLocation();
    run(1);
    EXPECT_EQ(cl::LocationManager::authorizationStatus(), cl::AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(recorder->fixes.size(), 1u);
}

TEST_F(LocationManagerTest, RefusedAndUnknownPositions) {
    source("denied");
    auto m = manager();
    m->requestWhenInUseAuthorization();
    // The answer is still pending here, so the manager only waits. The refusal reaches it through
    // the broadcast, giving exactly one error.
    m->startUpdatingLocation();
    run(1);
    EXPECT_EQ(cl::LocationManager::authorizationStatus(), cl::AuthorizationStatus::Denied);
    EXPECT_FALSE(cl::LocationManager::locationServicesEnabled());
    EXPECT_EQ(recorder->errors, std::vector<long>{cl::kCLErrorDenied});
    EXPECT_TRUE(recorder->fixes.empty());
}

TEST_F(LocationManagerTest, NoFixGivesLocationUnknown) {
    source("none");
    auto m = manager();
    m->requestWhenInUseAuthorization();
    m->startUpdatingLocation();
    // Long enough for the answer and the default delay of 0.5 seconds, after which an empty route
    // reports its error once.
    run(1);
    EXPECT_EQ(recorder->errors, std::vector<long>{cl::kCLErrorLocationUnknown});
    EXPECT_FALSE(m->location());
}

TEST_F(LocationManagerTest, ScriptedRouteKeepsToTheDistanceFilter) {
    source("none");
    // Every 10 s a step north: 50 m, 150 m, 80 m, then 400 m.
    const double metrePerDegree = 111000;
    // The set route replaces the points of the source "none", but the source still decides the
    // authorisation, which it grants.
    cl::LocationManager::setRoute(std::vector<cl::RoutePoint>{{0, {30, 120}},
                                                              {10, {30 + 50 / metrePerDegree, 120}},
                                                              {20, {30 + 200 / metrePerDegree, 120}},
                                                              {30, {30 + 280 / metrePerDegree, 120}},
                                                              {40, {30 + 680 / metrePerDegree, 120}}});
    auto m = manager();
    m->setDistanceFilter(100);
    m->requestWhenInUseAuthorization();
    m->startUpdatingLocation();
    // By now the points at 0 and 10 seconds have come due, and the second is only 50 m from the
    // first.
    run(15);
    EXPECT_EQ(recorder->fixes.size(), 1u);
    // Reaches 45 seconds, past the last point, due 40 seconds into the route plus the delay.
    run(30);
    // 50 m and 80 m from the last reported fix are filtered out.
    ASSERT_EQ(recorder->fixes.size(), 3u);
    EXPECT_NEAR(recorder->fixes[1].distanceFromLocation(recorder->fixes[0]), 200, 2);
    // The last step is 400 m, but the point before it was not reported, so the gap runs from 200 m
    // to 680 m.
    EXPECT_NEAR(recorder->fixes[2].distanceFromLocation(recorder->fixes[1]), 480, 3);
    EXPECT_TRUE(recorder->errors.empty());
}

}  // namespace corelocation_test
