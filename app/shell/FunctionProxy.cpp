#include "app/shell/FunctionProxy.h"

#include "app/shell/HomeTableMenusView.h"

#include <cstdio>
#include <map>

#include "ZelCore/Utils/NSString+md5HexDigest.h"
#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelUtil.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/UsageStatistics.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelTabController.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/CommonWebview.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"

namespace function_proxy_detail {

// The identity screens of 1029 and 1030 (not built yet).
constexpr const char* kCertTypeListClass = "CertTypeListViewController";
constexpr const char* kIdentificationClass = "MyIdentificationController";

// The screens that show: opens, given nothing before the push.
const std::map<long, const char*>& plainScreens() {
    static const std::map<long, const char*> screens = {
        {1002, "MyJourneyViewController"},
        {1003, "SettingsViewController"},
        {1005, "AnnualSummaryViewController"},
        {1008, "SearchTicketViewController"},
        {1009, "ScanOneDViewController"},
        {1012, "AirlinesViewController"},
        {1018, "AttendWeiXinViewController"},
        {1019, "ScanDownloadController"},
        {1020, "AboutViewController"},
        {1022, "ZelAccountCenterViewController"},
        {1023, "MyFlightDetailController"},
        {1024, "BaggageViewController"},
        {1027, "PickUpScreenController"},
        {1028, "SummaryViewController"},
        {1032, "FfpCardViewController"},
        {1033, "VerifierJourneyController"},
        {1035, "AirPortBriefInfoViewController"},
        {1036, "BetDetailViewController"},
        {1037, "ZelBeanDetailController"},
        {1040, "TaxRebateHomeController"},
        {1041, "TaxRebateHistoryController"},
    };
    return screens;
}

// Usage events recorded before some codes open.
const char* eventFor(long code) {
    switch (code) {
        case 1012:
            return "HomeViewcontroller_16";
        case 1014:
            return "HomeViewcontroller_17";
        case 1024:
            return "HomeViewcontroller_15";
        default:
            return nullptr;
    }
}

// Through the page router's login gate: a screen that needs a login waits
// for it here as the router's pages do, whichever code or caller opens it.
void push(const ui::ViewControllerPtr& screen) {
    auto* nav = FunctionProxy::rootStack();
    if (!screen || !nav) return;
    if (auto page = std::dynamic_pointer_cast<ZelUIViewController>(screen))
        ViewControllerManager::shareManager()->pushViewController(page, *nav);
    else
        nav->pushViewController(screen, true);
}

void selectFlightStatusTab() { HomepageTabController::sharedHomepage()->setSelectedIndex(1); }

void presentAirport() {
    const ns::Class* cls = ns::Class::named("AirPortTabController");
    auto container = std::dynamic_pointer_cast<ZelTabController>(cls ? cls->createInstance() : nullptr);
    if (!container) {
        ns::logWarning("function router: no screen class AirPortTabController\n");
        return;
    }
    container->setSelectedIndex(0);
    if (auto* nav = FunctionProxy::rootStack()) container->presentModalViewByController(*nav);
}

void pushConfigured(const char* className, std::string_view key, const ns::Value& value) {
    auto screen = FunctionProxy::makeScreen(className);
    if (!screen) return;
    screen->setValueForKey(key, value);
    push(screen);
}

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace function_proxy_detail

ui::NavigationController* FunctionProxy::rootStack() {
    return HomepageTabController::sharedHomepage()->navigationController();
}

ui::ViewControllerPtr FunctionProxy::makeScreen(const std::string& className) {
    const ns::Class* cls = ns::Class::named(className);
    auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
    if (!screen) ns::logWarning("no screen class %s\n", className.c_str());
    return screen;
}

ui::ViewControllerPtr FunctionProxy::makeWebPage(const std::string& url, const std::string& title) {
    if (!url.empty() && !CommonWebview::mayOpen(url)) return nullptr;
    auto page = makeScreen(kWebPageClass);
    if (!page) return nullptr;
    page->setValueForKey("url", ns::Value(url));
    page->setTitle(title);
    return page;
}

void FunctionProxy::show(long code) {
    using namespace function_proxy_detail;
    if (const char* event = eventFor(code)) UsageStatistics::event(event);
    if (auto it = plainScreens().find(code); it != plainScreens().end()) {
        push(makeScreen(it->second));
        return;
    }
    switch (code) {
        case 1004:
            pushConfigured("CheckinNoticeController", "checkinType", ns::Value(1));
            break;
        case 1006:
            selectFlightStatusTab();
            break;
        case 1014: {
            auto user = LocalDataManager::getActiveUser();
            std::optional<std::string> uid;
            if (user) uid = user->uid;
            const std::string address = feedbackUrl(CommonUtil::isNotValidString(uid) ? std::string() : *uid,
                                                    LocalDataManager::getCUUID().value_or(std::string()));
            if (!CommonUtil::isNotValidString(address)) push(makeWebPage(address, "意见反馈"));
            break;
        }
        case 1016:
            openUrl(ns::Settings::shared()->string("appStoreURL"));
            break;
        case 1025: {
            // A followed-flights screen already on the stack is popped back to, not pushed again.
            auto* nav = rootStack();
            if (!nav) return;
            const ns::Class* cls = ns::Class::named("AttentionHisViewController");
            for (const auto& vc : nav->viewControllers())
                if (cls && vc->isKindOfClass(*cls)) {
                    nav->popToViewController(vc, true);
                    return;
                }
            pushConfigured("AttentionHisViewController", "type", ns::Value(1));
            break;
        }
        case 1026:
            presentAirport();
            break;
        case 1029:
        case 1030: {
            // They open with an option only; this road is taken by the home's menu and the
            // registration, so it says, as the other does, that their screens are not built yet.
            const char* screen = code == 1029 ? kCertTypeListClass : kIdentificationClass;
            if (!ns::Class::named(screen)) ns::logWarning("no screen class %s\n", screen);
            break;
        }
        default:
            break;
    }
}

void FunctionProxy::showWithOption(long code, const ns::Value& option) {
    using namespace function_proxy_detail;
    switch (code) {
        case 1005:
            pushConfigured("AnnualSummaryViewController", "dataDiactionary", option);
            break;
        case 1006:
        case 1007:
            selectFlightStatusTab();
            break;
        case 1026:
            presentAirport();
            break;
        case 1029:
            pushConfigured(kCertTypeListClass, "viewType", ns::Value(2));
            break;
        case 1030:
            push(makeScreen(kIdentificationClass));
            break;
        case 1038:
            pushConfigured("ExchangeCenterViewController", "selectIndex", ns::Value(0));
            break;
        case 1039:
            pushConfigured("ExchangeCenterViewController", "selectIndex", ns::Value(1));
            break;
        default:
            break;
    }
}

void FunctionProxy::showWithController(const ui::ViewControllerPtr& controller) {
    function_proxy_detail::push(controller);
}

void FunctionProxy::backToHome(bool login) {
    auto home = HomepageTabController::sharedHomepage();
    ui::NavigationController* nav = home->navigationController();
    if (!nav) {
        openHomepage();
        return;
    }
    nav->popToRootViewControllerAnimated(true);
    home->setSelectedIndex(0);
    if (nav->visibleViewController() != home) {
        // Something is presented over the home: pop once more.
        nav->popToRootViewControllerAnimated(true);
        if (!login) return;
    } else if (!login) {
        // Lets the home refresh.
        home->viewWillAppear(true);
        return;
    }
    std::weak_ptr<HomepageTabController> weak = home;
    ns::dispatchAfter(kLoginDelay, ns::mainQueue(), [weak] {
        if (auto h = weak.lock()) h->doLogin();
    });
}

void FunctionProxy::openFunctionLink(long tag, const std::function<void()>& logIn,
                                     std::initializer_list<long> notLinked) {
    struct Entry {
        long tag, code;
        bool login, option;
    };
    static const Entry kEntries[] = {
        {2, 1002, true, false},   {3, 1006, false, false}, {4, 1004, true, false},   {5, 1027, false, false},
        {6, 1035, false, false},  {7, 1008, false, false}, {8, 1009, false, false},  {9, 1010, false, false},
        {10, 1036, true, false},  {11, 1037, true, false}, {13, 1024, false, false}, {14, 1012, false, false},
        {15, 1038, true, true},   {16, 1039, true, true},  {17, 1022, true, false},  {18, 1033, false, false},
        {19, 1040, false, false},
    };
    if (tag == 1) {
        openHomepage();
        return;
    }
    for (long skipped : notLinked)
        if (skipped == tag) return;
    for (const auto& e : kEntries) {
        if (e.tag != tag) continue;
        if (e.login && !ZelUtil::checkUserLogin()) {
            if (logIn) logIn();
        } else if (e.option) {
            showWithOption(e.code, ns::Value());
        } else {
            show(e.code);
        }
        return;
    }
}

void FunctionProxy::openHomepage() {
    if (auto window = ui::Application::sharedApplication()->keyWindow()) openHomepageInWindow(*window);
}

namespace function_proxy_detail {
// The navigation controller around the root tab bar controller, made once;
// it carries the zoom transition's delegate.
std::shared_ptr<ui::NavigationController> rootNavigation() {
    auto home = HomepageTabController::sharedHomepage();
    if (auto* nav = home->navigationController()) return nav->self<ui::NavigationController>();
    auto nav = UIUtils::createNavigationControllerWithViewController(
        home, std::string(), nullptr, static_cast<std::int32_t>(FunctionProxy::kRootStackTag));
    nav->setDelegate(HomepageTabController::sharedNavigationDelegate());
    return nav;
}
}  // namespace function_proxy_detail

void FunctionProxy::openHomepageInWindow(ui::Window& window) {
    auto home = HomepageTabController::sharedHomepage();
    home->setSelectedIndex(0);
    // Set up anew: the stack holds the tab bar alone, as a fresh wrapping would.
    auto nav = function_proxy_detail::rootNavigation();
    if (nav->viewControllers().size() > 1) nav->popToRootViewControllerAnimated(false);
    ui::setRootViewController(window, nav);
}

void FunctionProxy::openHomepage(const ns::Value&) {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    window->insertSubviewAtIndex(HomeTableMenusView::getInstance(), 0);
    ui::setRootViewController(*window, function_proxy_detail::rootNavigation());
}

void FunctionProxy::showLoginViewController() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    auto login = makeScreen(kLoginScreenClass);
    if (!window || !login) return;
    // Type 2: the root login screen, which opens the home after its login.
    login->setValueForKey("type", ns::Value(2));
    ui::setRootViewController(*window,
                              UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr, 0));
}

std::string FunctionProxy::md5HexDigest(const std::string& text) { return md5HexDigest::md5HexDigest(text); }

std::string FunctionProxy::popularUrl(const std::string& templ, const std::string& userName, const std::string& key) {
    std::string address = templ;
    // The name goes into an address: escaped, so that it cannot add query parts.
    function_proxy_detail::replaceAll(address, "#u#", ns::percentEncode(userName, {}, ns::kURLReservedCharacters));
    function_proxy_detail::replaceAll(address, "#c#", md5HexDigest(userName + key));
    return address;
}

void FunctionProxy::openPopularUrl() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto templ = defaults->stringForKey("popularizeUrl");
    auto key = defaults->stringForKey("popularizeKey");
    if (!templ || !key) return;
    auto user = LocalDataManager::getActiveUser();
    const std::string name = user && user->userName ? *user->userName : std::string();
    openUrl(popularUrl(*templ, name, *key));
}

void FunctionProxy::openUrl(const std::string& address) {
    if (!ui::Application::sharedApplication()->openURL(address))
        ns::logInfo("no program opens %s\n", ns::escapedForLog(address).c_str());
}

std::string FunctionProxy::feedbackUrl(const std::string& userId, const std::string& cuuid) {
    const std::string page = ns::Settings::shared()->string("api.webHost") + "/weixin/suggest/mainPage.html";
    // The user and the device are named only to a secure product page.
    const bool secure = productHosts::isSecureProductURL(page);
    return page + "?userId=" + (secure ? ns::percentEncode(userId, {}, "&=+?#") : std::string()) +
           "&clientId=" + (secure ? ns::percentEncode(cuuid, {}, "&=+?#") : std::string());
}
