#pragma once
// Shared by the frequent-flyer screen tests: the shared screen fixture (the
// databases, the sample back end as the server, a navigation stack in a key
// window, every call sent recorded) with a logged-in user with a session of
// its own (the back end keeps one card table per session).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/ffp/UserFfp.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/ZelModalPopup.h"

namespace ffp_testing {

class FfpTest : public app_testing::ScreenTest {
protected:
    void TearDown() override {
        settle();
        dismissAlerts();
        ZelModalPopup::sharedInstance()->closeAction();
        ScreenTest::TearDown();
    }

    // The user logs in with a session of its own, whose cards start as the
    // sample user's unless the session is one of the back end's fixed ones.
    static void logIn(const std::string& session = "", long authenStatus = 1) {
        static int next = 1;
        const std::string sid = session.empty() ? "SIDFFPTEST" + std::to_string(next++) : session;
        ASSERT_TRUE(LocalDataManager::saveUserInfo(ns::Value::dictionary(
            {{"puuid", sid}, {"pid", "10086"}, {"pnickname", "xiaozhou"}, {"authstatus", authenStatus}})));
    }

    // Replies that are no success, made from a successful one: a gateway's
    // {"code": 1}, the envelope without its data, and the data with every
    // leaf null or with its numbers and texts swapped.
    static std::vector<std::pair<std::string, ns::Value>> oddReplies(const ns::Value& success) {
        ns::Value withoutData = success;
        withoutData.mutableDictionary()["presp"].remove("pdata");
        auto leaves = [&success](const std::function<ns::Value(const ns::Value&)>& leaf) {
            ns::Value r = success;
            r.mutableDictionary()["presp"].set("pdata", eachLeaf(success["presp"]["pdata"], leaf));
            return r;
        };
        return {{"code only", ns::Value::dictionary({{"code", 1}})},
                {"no data", withoutData},
                {"null leaves", leaves([](const ns::Value&) { return ns::Value::null(); })},
                {"swapped leaves", leaves([](const ns::Value& v) {
                     return v.isString() ? ns::Value(static_cast<long long>(v.asString().size()))
                                         : ns::Value(v.stringValue());
                 })}};
    }
    // The value with each leaf (neither list nor dictionary) replaced by f's.
    static ns::Value eachLeaf(const ns::Value& v, const std::function<ns::Value(const ns::Value&)>& f) {
        if (v.isArray()) {
            ns::Value out = ns::Value::emptyArray();
            for (const auto& item : v.asArray()) out.append(eachLeaf(item, f));
            return out;
        }
        if (!v.isDictionary()) return f(v);
        ns::Value out = ns::Value::emptyDictionary();
        for (const auto& [key, item] : v.asDictionary()) out.set(key, eachLeaf(item, f));
        return out;
    }

    // The screen's call of the API answered with the reply, as the request
    // entry hands a reply over.
    static void answer(ZelServiceDelegate& screen, long api, const ns::Value& reply) {
        auto service = ZelService::create();
        service->setServiceType(api);
        service->setData(reply);
        screen.serviceDidFinishLoad(service);
        settle();
    }

    // A new screen of the class, given the card, pushed.
    template <class Screen>
    std::shared_ptr<Screen> open(const UserFfpPtr& card) {
        auto s = screenForCard<Screen>(card);
        push(s);
        return s;
    }
};

}  // namespace ffp_testing
