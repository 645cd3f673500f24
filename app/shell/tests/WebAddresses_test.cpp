#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/airport/AirportBusinessController.h"
#include "app/checkin/CancelCheckinWebViewController.h"
#include "app/profile/JourneyInfoSynopsisViewController.h"
#include "app/shell/FunctionProxy.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/Settings.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"
#include "wk/WebView.h"

namespace shell_web_addresses_test {

// Every web page a server's address reaches loads it only when it is an
// http(s) address of a product host; the others never reach the web view.
class WebAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:8600/web"));
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }
    // What the page handed to its web view once shown.
    std::string loaded(const ui::ViewControllerPtr& page, const std::function<wk::WebViewPtr()>& webView) {
        auto nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
        nav->pushViewController(page, false);
        ui::testing::advance(0.1);
        auto view = webView();
        return view ? view->request().URL() : "(no web view)";
    }
    ui::WindowPtr window;
};

TEST_F(WebAddresses, OnlyProductPagesLoadOnEveryWebPage) {
    struct Screen {
        const char* name;
        std::function<std::pair<ui::ViewControllerPtr, std::function<wk::WebViewPtr()>>(const std::string&)> make;
    };
    auto common = [](const std::shared_ptr<CommonWebview>& page) {
        return std::make_pair(std::static_pointer_cast<ui::ViewController>(page),
                              std::function<wk::WebViewPtr()>([page] { return page->webView(); }));
    };
    const std::vector<Screen> screens = {
        // The routers' and most openers' web page (tax tutorial, guides, focus tiles, reports).
        {"makeWebPage",
         [&](const std::string& url) {
             return common(std::dynamic_pointer_cast<CommonWebview>(FunctionProxy::makeWebPage(url, "页面")));
         }},
        // A router's page made by class name, the address given as its input.
        {"page by class name",
         [&](const std::string& url) {
             auto page = std::dynamic_pointer_cast<CommonWebview>(FunctionProxy::makeScreen("ActivitiesWebViewController"));
             page->setValueForKey("url", ns::Value(url));
             return common(page);
         }},
        {"activity page",
         [&](const std::string& url) {
             return common(CommonWebview::createWithUrl<ActivitiesWebViewController>(url, "使用说明"));
         }},
        {"seat cancel page",
         [&](const std::string& url) {
             return common(CommonWebview::createWithUrl<CancelCheckinWebViewController>(url, "取消选座"));
         }},
        {"check-in code page",
         [&](const std::string& url) {
             auto page = std::dynamic_pointer_cast<CommonWebview>(
                 FunctionProxy::makeScreen("CheckinCodeInputWebViewController"));
             page->setValueForKey("url", ns::Value(url));
             return common(page);
         }},
        {"check-in notice",
         [](const std::string& url) {
             auto page = JourneyInfoSynopsisViewController::create();
             page->setWebLoadString(url);
             return std::make_pair(std::static_pointer_cast<ui::ViewController>(page),
                                   std::function<wk::WebViewPtr()>([page] { return page->webView(); }));
         }},
        {"airport shop",
         [](const std::string& url) {
             auto page = AirportBusinessController::create();
             page->setWebLoadString(url);
             return std::make_pair(std::static_pointer_cast<ui::ViewController>(page),
                                   std::function<wk::WebViewPtr()>([page] { return page->webView(); }));
         }},
    };
    struct Address {
        std::string url;
        bool loads;
    };
    const std::vector<Address> addresses = {
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd?x=1&Y=39.9&X=116.4", false},
        {"data:text/html,<script>fetch('/web/DATARAN')</script>", false},
        {"javascript:document.title='x'", false},
        {"  javascript:alert(1)", false},
        {"http://127.0.0.2:8600/web/tax/tutorial.html", false},
        {"https://www.zelvane.com.evil.example/a.html", false},
        {"http://127.0.0.1:8600@evil.example/a.html", false},
        {"", false},
        {"http://127.0.0.1:8600/web/tax/tutorial.html", true},
        {"https://www.zelvane.com/help.html", true},
    };
    for (const auto& screen : screens)
        for (const auto& address : addresses) {
            SCOPED_TRACE(std::string(screen.name) + " <- " + address.url);
            ui::testing::advance(3.1);  // the last notice is gone
            CustomAlertView::getInstance()->messageLabel()->setText("");
            auto [page, webView] = screen.make(address.url);
            if (page) {
                const std::string url = loaded(page, webView);
                EXPECT_EQ(url, address.loads ? address.url : "");
            } else {
                // Refused before a page was made: nothing opens.
                EXPECT_FALSE(address.loads);
            }
            // A refused address is told, on screen; no address is no refusal.
            const bool told = !address.loads && !address.url.empty();
            const auto notice = CustomAlertView::getInstance();
            EXPECT_EQ(notice->messageLabel()->text(), told ? CommonWebview::kRefusedNotice : "");
            EXPECT_EQ(notice->window() == window.get(), told);
        }
}

}  // namespace shell_web_addresses_test
