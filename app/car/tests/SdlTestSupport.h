/*
 * Builds canned server replies and lets a test play everything around the manager: the head unit
 * on one side, the server on the other. SetUp leaves the head unit out; plugIn starts the proxy if
 * there is none, makes the unit and connects it, and the helpers that read the unit need that done
 * first. A test then acts, flushes, and reads what the unit recorded or which server calls were
 * caught. Answering a caught call may set off new traffic, so flush again before reading the unit.
 */
#pragma once
// The head-unit manager's fixture: the car fixture (calls caught, a logged-in
// user on demand), a phone screen to present the lock over, the simulated
// head unit plugged in over the accessory transport, and a flush that runs
// the program until both ends have handled everything the other sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CarTestSupport.h"
#include "app/car/HSDLProxyManager.h"
#include "app/storage/DbHelper.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "ns/Clock.h"
#include "sdl/Requests.h"
#include "sdl/testing/HeadUnit.h"
#include "ui/ViewController.h"

namespace sdl_testing {

using sdl::testing::HeadUnit;
using sdl::testing::HeadUnitOptions;
using sdl::testing::RecordEntry;

// A flight status element as the 58 reply has it.
inline ns::Value flight(const ns::Value& changes = ns::Value()) {
    ns::Value f = ns::Value::dictionary({{"pflycode", "CA1501"},
                                         {"pstatus", "起飞"},
                                         {"preflightstatus", "前序航班CA1502已到达"},
                                         {"pdate1", "2016-05-10"},
                                         {"pcity1", "北京"},
                                         {"pterminal1", "T3"},
                                         {"pcity2", "上海"},
                                         {"pterminal2", "T2"},
                                         {"pplantime1", "08:00"},
                                         {"pplantime2", "10:10"},
                                         {"ptd", "08:05"},
                                         {"pta", "10:12"}});
    // Changes are laid over the defaults key by key. The default argument is no dictionary, so a
    // plain flight() returns the defaults untouched.
    if (changes.isDictionary())
        for (const auto& [k, v] : changes.asDictionary()) f.set(k, v);
    return f;
}

// The message text goes with a non-zero code; code 0 carries an empty one.
inline ns::Value reply(const ns::Value& pdata, long code = 0) {
    return app_testing::CallCatcher::envelope(pdata, code, code ? "暂无" : "");
}
// Passing an empty ns::Value() gives a reply whose pflystatus list is empty, which is how to say
// that no flight was found.
inline ns::Value flightReply(const ns::Value& element, const std::string& ptype = "1") {
    return reply(ns::Value::dictionary(
        {{"ptype", ptype}, {"pflystatus", element.exists() ? ns::Value::array({element}) : ns::Value::emptyArray()}}));
}

// A followed flight as the 70 reply lists it.
inline ns::Value followed(const std::string& flightNo, const std::string& date = "2016-05-10",
                          const std::string& from = "PEK", const std::string& to = "SHA") {
    return ns::Value::dictionary(
        {{"flightNo", flightNo}, {"deptFlightDate", date}, {"deptAirportCode", from}, {"destAirportCode", to}});
}

class SdlTest : public car_testing::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with manager or phone unset.
        ASSERT_TRUE(installDatabases({DbHelper::kMyJourneyDB}));
        manager = HSDLProxyManager::manager();
        phone = ui::ViewController::create();
        show(phone);
    }
    void TearDown() override {
        // A test that did not plug in, or failed before it could, has no unit.
        if (unit) unit->disconnect();
        unit.reset();
        CarTest::TearDown();
    }

    // Each call makes a new unit with an empty history; use reconnect to keep the same one.
    void plugIn(HeadUnitOptions options = {}) {
        if (!manager->proxy()) manager->startProxy();
        unit = HeadUnit::createWithOptions(options);
        std::string error;
        ASSERT_TRUE(unit->connect(&error)) << error;
        // A recorded registration request is enough to go on, so a unit that does not accept the
        // registration gets through as well.
        ASSERT_TRUE(ns::Clock::runUntil(
            [&] { return unit->isRegistered() || !unit->requests("RegisterAppInterface").empty(); }, 5));
        flush();
    }
    // Waits for the proxy to listen before connecting the same unit object, so its options still
    // hold.
    void reconnect() {
        std::string error;
        ASSERT_TRUE(ns::Clock::runUntil([&] { return manager->proxy() && manager->proxy()->isListening(); }, 5));
        ASSERT_TRUE(unit->connect(&error)) << error;
        flush();
    }
    void unplug() {
        unit->disconnect();
        // Returns once the manager listens again, so that reconnect can follow directly.
        ASSERT_TRUE(ns::Clock::runUntil([&] { return manager->proxy() && manager->proxy()->isListening(); }, 5));
    }

    // Both ends have handled all the other sent.
    void flush() {
        // The proxy is asked for at each flush, as the manager may have replaced it since the last
        // one. The unit must exist already.
        ASSERT_TRUE(manager->proxy());
        ASSERT_TRUE(sdl::testing::settleLink(*manager->proxy(), *unit));
    }
    // What the head unit was sent, markers left out.
    std::vector<std::string> names() const { return unit->requestNames(); }
    std::vector<RecordEntry> sent(const std::string& name) const { return unit->requests(name); }
    // An empty value means that no such request was sent.
    ns::Value lastSent(const std::string& name) const {
        auto r = sent(name);
        return r.empty() ? ns::Value() : r.back().parameters;
    }
    std::vector<std::string> resultsOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : unit->record())
            if (e.kind == "response" && e.name == name) out.push_back(e.parameters["resultCode"].stringValue());
        return out;
    }
    // Answers the last call of that API.
    void answerLast(long api, const ns::Value& reply) {
        // Searches from the newest call back. With calls 58, 176, 58 the index answered for 58 is
        // 2 and for 176 is 1. The index is signed so that the loop also ends on an empty list. An
        // already answered call is not passed over.
        for (long i = static_cast<long>(calls.size()) - 1; i >= 0; --i)
            if (calls[static_cast<std::size_t>(i)].api == api) return answer(reply, i);
        FAIL() << "no call of " << api;
    }
    // The pointer leads into calls, so use it before more calls are caught. Null means that there
    // was none.
    const app_testing::CaughtCall* lastCall(long api) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->api == api) return &*it;
        return nullptr;
    }
    // A row of the journey table.
    static void storeJourney(long id, const std::string& flightNo, const std::string& date, const std::string& std,
                             const std::string& status = "OPEN FOR USE") {
        // The parameter std hides the namespace only as a plain name: before a :: the lookup skips
        // variables, so std::string still works here.
        auto a = ActivityInfo::createWithData(ns::Value::dictionary({{"activityId", id},
                                                                     {"flightNo", flightNo},
                                                                     {"deptFlightDate", date},
                                                                     {"std", std},
                                                                     {"deptCityCode", "PEK"},
                                                                     {"destCityCode", "SHA"},
                                                                     {"tktStatus", status},
                                                                     {"isVisible", 1}}));
        ASSERT_TRUE(MyJourneyDBHelper().insert(*a));
    }
    // A value that is no array gives an empty list, so a message without soft buttons can be
    // compared like the others.
    static std::vector<std::string> texts(const ns::Value& softButtons) {
        std::vector<std::string> out;
        if (softButtons.isArray())
            for (const auto& b : softButtons.asArray()) out.push_back(b["text"].stringValue());
        return out;
    }

    std::shared_ptr<HSDLProxyManager> manager;
    // Null until plugIn, or a derived fixture's own connect step, has made it.
    std::shared_ptr<HeadUnit> unit;
    ui::ViewControllerPtr phone;
};

}  // namespace sdl_testing
