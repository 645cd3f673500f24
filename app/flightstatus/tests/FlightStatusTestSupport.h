/*
 * Builds status reply dictionaries, turns them into records and shows those on a page in the
 * fixture's window. A test passes just the members that matter to it: flight() lays them over a
 * complete default flight, record() makes the model from the result, and open() hands that model
 * to a page and shows it. While a test runs, a share handler set by the fixture takes the page's
 * shares into a vector, so a test reads them there and the share manager is not involved unless
 * the test removes the handler.
 */
#pragma once
// The status page tests: the flight search fixture (caught calls, a window
// with a navigation stack, the databases) plus a recorder for shares, a
// logged-in user on demand and records made from reply dictionaries.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/flightstatus/FlightStatusInfoViewController.h"
#include "app/flightstatus/FlightStatusShare.h"
#include "app/storage/LocalDataManager.h"

namespace flightstatus_testing {

// One flight of a status reply, CA1501 in the air, with the members the tests change.
inline ns::Value flight(const ns::Value& changes = ns::Value()) {
    ns::Value f = ns::Value::dictionary({
        {"flightNo", "CA1501"},
        {"airlineName", "中国国航"},
        {"flightStatus", "起飞"},
        {"flightSubStatus", ""},
        {"deptCity", "北京"},
        {"destCity", "上海"},
        {"deptAirportName", "北京首都"},
        {"destAirportName", "上海虹桥"},
        {"deptCityCode", "PEK"},
        {"destCityCode", "SHA"},
        {"std", "08:00"},
        {"sta", "10:10"},
        {"etd", "08:05"},
        {"eta", "10:12"},
        {"atd", "08:08"},
        {"ata", ""},
        {"deptFlightDate", "2026-12-17"},
        {"destFlightDate", "2026-12-17"},
        {"deptTimeZone", "+0800"},
        {"destTimeZone", "+0800"},
        {"deptGate", "C19"},
        {"deptTerminal", "T3"},
        {"destTerminal", "T2"},
        {"ckiCounter", "F01-F20"},
        {"carousel", "28"},
        {"destExit", "A"},
        {"deptWeather", "晴"},
        {"destWeather", "小雨转多云"},
        {"deptTemp", "18℃"},
        {"destTemp", "22℃"},
        {"preFlightNo", "CA1502"},
        {"preFlightStatus", "到达"},
        {"preFlightStatusDesc", "前序航班已到达"},
        {"preDeptCity", "SHA"},
        {"preDestCity", "PEK"},
        {"hintTitle", ns::Value::array({"航班提醒"})},
        {"hintContent", ns::Value::array({"本航班已起飞"})},
        {"flyRatio", 0.5},
        {"msgContent", ""},
        {"msgUrl", ""},
        {"hostFlightDesc", ""},
        {"canPredict", false},
        {"subId", 0},
        {"planeRegNo", "B-5497"},
        {"flightStopInfoList", ns::Value::emptyArray()},
    });
    // A change replaces the default under its key or adds a key the default lacks: {"std",
    // "07:30"} moves the departure and leaves sta at 10:10, and planeType is simply added. The
    // default argument is no dictionary, so it skips the loop.
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) f.set(k, v);
    return f;
}
inline std::shared_ptr<FlightStatusInfoModel> record(const ns::Value& changes = ns::Value()) {
    return FlightStatusInfoModel::createWithData(flight(changes));
}
// One airport entry in which just the kind, the code and the expand flag vary. The times are
// fixed: std 10:10 against etd 10:20 gives an estimate ten minutes late, and atd is "--" rather
// than empty.
inline ns::Value stop(const char* kind, const char* code, bool expand = false) {
    return ns::Value::dictionary({{"airportStatus", kind},
                                  {"airportCode", code},
                                  {"airportName", "长沙黄花"},
                                  {"terminal", "T2"},
                                  {"weather", "雷阵雨"},
                                  {"temp", "20℃"},
                                  {"gate", "12"},
                                  {"sta", "09:30"},
                                  {"ata", "09:28"},
                                  {"std", "10:10"},
                                  {"etd", "10:20"},
                                  {"atd", "--"},
                                  {"isExpand", expand}});
}

class FlightStatusTest : public flightsearch_testing::FlightSearchTest {
protected:
    // A failed ASSERT here makes the test framework skip the test body, but TearDown still runs,
    // so TearDown must cope with a handler that was never set.
    void SetUp() override {
        FlightSearchTest::SetUp();
        ASSERT_TRUE(installDatabases({DbHelper::kMyJourneyDB}));
        // The lambda holds this fixture's address, so the handler must not outlive the fixture. It
        // copies each request, which keeps it readable after the page's call has returned.
        flightstatus::setShareHandler(
            [this](const flightstatus::ShareRequest& r, ui::ViewController&) { shares.push_back(r); });
    }
    void TearDown() override {
        // Cleared before the base fixture is taken down, so nothing that happens there can reach a
        // recorder whose fixture is ending.
        flightstatus::setShareHandler(nullptr);
        FlightSearchTest::TearDown();
    }
    // A page with the record on the window's navigation stack, shown.
    std::shared_ptr<FlightStatusInfoViewController> open(const std::shared_ptr<FlightStatusInfoModel>& f) {
        auto page = FlightStatusInfoViewController::create();
        // The record goes in before the page is shown: a page that appears with a ready record
        // sends no status request, and tests count on an empty call list after open().
        page->setFlightStatusData(f);
        show(page);
        return page;
    }

    std::vector<flightstatus::ShareRequest> shares;
};

}  // namespace flightstatus_testing
