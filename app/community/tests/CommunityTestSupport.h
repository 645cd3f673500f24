#pragma once
// Shared by the community tests: the shared screen fixture (the sample back
// end as the server or a closed port, a navigation stack in a key window,
// every call sent recorded) with the cache and primary databases, a
// logged-in sample user, records from small dictionaries, and the sheets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicReply.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ScreenTesting.h"
#include "ui/ActionSheet.h"
#include "ui/GraphicsContext.h"
#include "ui/NavigationController.h"

namespace community_testing {

class CommunityTest : public app_testing::ScreenTest {
protected:
    CommunityTest() { databases = {DbHelper::kCacheDB, DbHelper::kPrimaryDB}; }
    void TearDown() override {
        settle();
        dismissAlerts();
        for (const auto& s : ui::ActionSheet::visibleSheets()) s->dismissWithClickedButtonIndex(s->cancelButtonIndex(), false);
        ScreenTest::TearDown();
    }

    static void logIn(const std::string& sid = "10086$$a1") {
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary(
            {{"uuid", ns::Value(sid)}, {"userName", ns::Value("旅客小周")}, {"chnName", ns::Value("周小")}}));
    }

    // Names of the calls in the order they went out ("upload" for an upload).
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& r : requests()) {
            if (r.HTTPBodyStream()) {
                out.push_back("upload");
                continue;
            }
            out.push_back(service_testing::postedEnvelope(r).envelope["rname"].stringValue());
        }
        return out;
    }

    static std::vector<std::string> sheetTitles() {
        std::vector<std::string> out;
        auto sheets = ui::ActionSheet::visibleSheets();
        if (sheets.empty()) return out;
        for (long i = 0; i < sheets.back()->numberOfButtons(); ++i) out.push_back(sheets.back()->buttonTitleAtIndex(i));
        return out;
    }
    static void chooseInSheet(const std::string& title) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        auto s = sheets.back();
        for (long i = 0; i < s->numberOfButtons(); ++i)
            if (s->buttonTitleAtIndex(i) == title) {
                s->dismissWithClickedButtonIndex(i, false);
                ui::testing::advance(0.5);
                settle();
                return;
            }
        FAIL() << "no sheet button " << title;
    }

    // The login screen is up over the stack.
    bool loginShown() const {
        auto shown = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        return shown && std::dynamic_pointer_cast<JourneyLoginInViewController>(shown->topViewController());
    }
};

inline std::shared_ptr<Topic> topic(const ns::Value& keys) { return Topic::createWithDictionaryRepresentation(keys); }
inline std::shared_ptr<TopicReply> reply(const ns::Value& keys) {
    return TopicReply::createWithDictionaryRepresentation(keys);
}
inline std::shared_ptr<TopicArea> area(const std::string& id, const std::string& name, long type = 0) {
    auto a = TopicArea::create();
    a->setAreaid(ns::Value(id));
    a->setAreaname(ns::Value(name));
    a->setAreatype(type);
    return a;
}
// A plain blue picture of that size in points, at scale 1.
inline ui::ImagePtr picture(double w, double h) {
    ui::GraphicsBeginImageContextWithOptions({w, h}, false, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::blueColor());
    ui::GraphicsGetCurrentContext()->fillRect({0, 0, w, h});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}
inline ns::Value rowObject(const std::shared_ptr<ns::Object>& o) { return ns::Value(o); }

}  // namespace community_testing
