#pragma once
// Shared by the beans screen tests: the frequent-flyer tests' fixture (the
// sample back end as the server, a navigation stack in a key window, the
// calls sent recorded), a logged-in sample user, and calls and replies made
// by hand for the screens' own delegate operations.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/ffp/tests/FfpTestSupport.h"
#include "ns/Settings.h"
#include "ns/Value.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"

namespace beans_testing {

class BeansTest : public ffp_testing::FfpTest {
protected:
    void SetUp() override {
        FfpTest::SetUp();
        useSampleWebPages();
        logIn();
    }

    // A finished call of the service number carrying the reply.
    static std::shared_ptr<ZelService> call(long api, ns::Value data) {
        auto s = ZelService::create();
        s->setServiceType(api);
        s->setLoadingStyle(2);
        s->setData(std::move(data));
        return s;
    }
    static ns::Value reply(const ns::Value& pdata, long code = 0) {
        return app_testing::CallCatcher::envelope(pdata, code, code ? "服务忙" : "");
    }

    // The screen presented over the stack (inside its navigation controller), or null.
    ui::ViewControllerPtr presented() const {
        auto p = nav->presentedViewController();
        if (auto n = std::dynamic_pointer_cast<ui::NavigationController>(p)) return n->topViewController();
        return p;
    }
    void dismissPresented() {
        if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
    void back() {
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.3);
        settle();
    }
    // The visible label that shows exactly the text, or null.
    static std::shared_ptr<ui::Label> labelWithText(const std::string& text, const ui::View* root = nullptr) {
        return std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText(text, root));
    }
};

}  // namespace beans_testing
