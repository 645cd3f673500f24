#pragma once
// Shared by the check-in screen tests: the frequent-flyer tests' fixture (the
// registered classes, the databases, the sample back end as the server, a
// logged-in user, a navigation stack in a key window, every call sent
// recorded, alert and tap helpers) and the sample replies' data.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/ffp/tests/FfpTestSupport.h"
#include "ns/Bundle.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace checkin_testing {

class CheckinTest : public ffp_testing::FfpTest {
protected:
    void SetUp() override {
        FfpTest::SetUp();
        // The sample back end's pages (the airline's cancel page) are the product's own here, as --server makes them.
        ns::Settings::shared()->setOverride(
            "api.webHost", ns::Value(service_testing::SampleBackendProcess::shared().origin() + "/web"));
    }
    // The pdata of the first case of the sample reply file whose "when"
    // equals the given one ({} for the default case).
    static ns::Value samplePdata(const std::string& api, const ns::Value& when = ns::Value::emptyDictionary()) {
        std::ifstream in(ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/" + api + ".json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = ns::json::parse(text);
        if (!parsed) return ns::Value();
        for (const auto& c : (*parsed)["cases"].asArray()) {
            const ns::Value w = c["when"].isNil() ? ns::Value::emptyDictionary() : c["when"];
            if (w == when) return c["reply"]["presp"]["pdata"];
        }
        return ns::Value();
    }
    // The front alert's title, "" when none shows.
    static std::string alertTitle() {
        auto shown = alerts();
        return shown.empty() ? "" : shown.back()->title();
    }
};

}  // namespace checkin_testing
