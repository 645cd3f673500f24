#pragma once
// Shared by the check-in screen tests: the frequent-flyer tests' fixture (the
// shared screen fixture with a logged-in user), the sample replies' data, and
// the boarding pass opened and read.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ReplyTemplate.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/ffp/tests/FfpTestSupport.h"
#include "av/CodeReader.h"
#include "ns/Bundle.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace checkin_testing {

class CheckinTest : public ffp_testing::FfpTest {
protected:
    void SetUp() override {
        FfpTest::SetUp();
        useSampleWebPages();  // the airline's cancel page among them
    }
    // The pdata of the first case of the sample reply file whose "when"
    // equals the given one ({} for the default case), filled in as the back
    // end fills it for a session that has checked nothing in.
    static ns::Value samplePdata(const std::string& api, const ns::Value& when = ns::Value::emptyDictionary()) {
        std::ifstream in(ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/" + api + ".json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto file = ns::json::parse(text);
        auto parsed =
            file ? reply_template::render(*file, {ns::Date::now(), "http://127.0.0.1:8600", ns::Value()}, nullptr)
                 : std::nullopt;
        if (!parsed) return ns::Value();
        for (const auto& c : (*parsed)["cases"].asArray()) {
            const ns::Value w = c["when"].isNil() ? ns::Value::emptyDictionary() : c["when"];
            if (w == when) return c["reply"]["presp"]["pdata"];
        }
        return ns::Value();
    }
    // The boarding pass of the ticket's first coupon, as the check-in history opens it, pushed.
    std::shared_ptr<BoardCardViewController> openPass(const std::string& ticket) {
        auto pass = BoardCardViewController::createWithJourneyDataFromCheckinHistory(ns::Value());
        pass->setSourceType(2);
        pass->setTktNo(ticket);
        pass->setCoupon(std::string("1"));
        push(pass);
        return pass;
    }
    // The text of the code in the picture, "" when it holds none.
    static std::string decoded(const ui::ImagePtr& image) {
        if (!image || !image->CGImage()) return "";
        auto codes = av::readCodes(*image->CGImage());
        return codes.empty() ? "" : codes.front().text;
    }
};

}  // namespace checkin_testing
