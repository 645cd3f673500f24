#pragma once
// The flight map tests: the flight search fixture (caught calls, a window
// with a navigation stack, the databases) on the virtual clock, and the
// records of the server's replies.

#include <string>

#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "ns/Clock.h"

namespace flightmap_testing {

class FlightMapTest : public flightsearch_testing::FlightSearchTest {
protected:
    void SetUp() override {
        ns::Clock::useVirtualTime(ns::Date::now());
        FlightSearchTest::SetUp();
    }
    void TearDown() override {
        FlightSearchTest::TearDown();
        ns::Clock::useRealTime();
    }
    static ns::Value point(long long time, double lat, double lon) {
        return ns::Value::dictionary({{"time", time}, {"latitude", lat}, {"longitude", lon}});
    }
    static ns::Value flight(const std::string& no, const ns::Array& points, bool sub = false) {
        return ns::Value::dictionary({{"flightNo", no},
                                      {"deptCityCode", "PEK"},
                                      {"destCityCode", "SHA"},
                                      {"isSub", sub},
                                      {"planePositionList", ns::Value(points)}});
    }
    static ns::Value planes(const ns::Array& flights) {
        return envelope(ns::Value::dictionary({{"planePathList", ns::Value(flights)}}));
    }
};

}  // namespace flightmap_testing
