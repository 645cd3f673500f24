#pragma once
// Shared by the frequent-flyer screen tests: the shared screen fixture (the
// databases, the sample back end as the server, a navigation stack in a key
// window, every call sent recorded) with a logged-in user with a session of
// its own (the back end keeps one card table per session).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ffp/UserFfp.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/OddReplies.h"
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

    // A new screen of the class, given the card, pushed.
    template <class Screen>
    std::shared_ptr<Screen> open(const UserFfpPtr& card) {
        auto s = screenForCard<Screen>(card);
        push(s);
        return s;
    }
};

}  // namespace ffp_testing
