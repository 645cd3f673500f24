/*
 * Resolves a page id to a class name by parsing the bundled table, creates the screen through the
 * class registry and decides how it appears. The airport container presents itself, a web page is
 * built anew from its address, and other screens go onto the root stack. A screen that needs a
 * login is stored in its router, and the router is listed in the shared Holding until
 * loginDidSuccess or cancelLogin ends the hold. Screens get their data before the login check,
 * because a held screen is later pushed as it is.
 */
#include "app/shell/ViewControllerManager.h"

#include <cstdio>

#include <expat.h>

#include <algorithm>

#include "app/profile/UserInfo.h"
#include "app/services/ProductHosts.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ZelTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ViewControllerManager, [](auto& c) {
    // The class name and the id can only be read by key; getViewControllerClass is what sets them.
    c.readonly("viewControllerClassName", &ViewControllerManager::viewControllerClassName);
    c.readonly("viewControllerID", &ViewControllerManager::viewControllerID);
    c.property("viewController", &ViewControllerManager::viewController, &ViewControllerManager::setViewController);
    c.property("viewControllerInputData", &ViewControllerManager::viewControllerInputData,
               &ViewControllerManager::setViewControllerInputData);
    c.property("NotificationData", &ViewControllerManager::NotificationData,
               &ViewControllerManager::setNotificationData);
})

namespace view_controller_manager_detail {

// One look-up's parse state: the element most recently opened stays current
// after it closes, so text between elements is seen under its name too; it
// never equals an id or names a class because it is only white space.
struct PageTableScan {
    // A view of the caller's text, which has to outlive the scan.
    std::string_view pageId;
    std::string currentElement;
    // Set by a matching id and cleared by the next classname text, so one id takes one class name.
    bool matched = false;
    std::optional<std::string> className;
};

void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<PageTableScan*>(user)->currentElement = name;
}

void XMLCALL characters(void* user, const XML_Char* text, int length) {
    auto& scan = *static_cast<PageTableScan*>(user);
    std::string_view piece(text, static_cast<std::size_t>(length));
    // Looking up 100200: the id text 100200 sets matched, the next classname text is stored and
    // clears it, and the class names of other ids pass by with matched false.
    if (scan.currentElement == "id" && piece == scan.pageId) scan.matched = true;
    if (scan.matched && scan.currentElement == "classname") {
        scan.className = std::string(piece);
        scan.matched = false;
    }
}

}  // namespace view_controller_manager_detail

std::shared_ptr<ViewControllerManager> ViewControllerManager::shareManager() { return create(); }

std::optional<std::string> ViewControllerManager::classNameInPageTable(std::string_view xml, std::string_view pageId) {
    using namespace view_controller_manager_detail;
    PageTableScan scan{pageId, {}, false, std::nullopt};
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return std::nullopt;
    // Expat hands this pointer to both callbacks, so scan has to stay in place until parsing is
    // over.
    XML_SetUserData(parser, &scan);
    XML_SetStartElementHandler(parser, startElement);
    XML_SetCharacterDataHandler(parser, characters);
    bool ok = true;
    // Expat takes an int length: feed large texts in slices.
    constexpr std::size_t kSlice = 1 << 20;
    std::size_t offset = 0;
    // The body runs at least once, so an empty text still gets a final XML_Parse call, which fails
    // and gives nullopt. A text of 1572864 bytes goes in as 1048576 bytes with last false, then
    // 524288 bytes with last true.
    do {
        std::size_t n = std::min(kSlice, xml.size() - offset);
        bool last = offset + n == xml.size();
        ok = XML_Parse(parser, xml.data() + offset, static_cast<int>(n), last ? 1 : 0) == XML_STATUS_OK;
        offset += n;
    } while (ok && offset < xml.size());
    XML_ParserFree(parser);
    // A name found before the syntax error is dropped too, so a damaged table names no class at
    // all.
    if (!ok) return std::nullopt;
    return scan.className;
}

const ns::Class* ViewControllerManager::getViewControllerClass(const std::string& pageId) {
    // The id is recorded and the old name cleared before the early returns, so after a failed
    // look-up the name is empty while the id still shows what was asked for.
    viewControllerID_ = pageId;
    viewControllerClassName_.clear();
    auto path = ns::Bundle::main()->pathForResource("ViewControllerConfigure", ".xml");
    if (!path) return nullptr;
    auto text = ns::FileManager::defaultManager()->readString(*path, nullptr);
    if (!text) return nullptr;
    auto name = classNameInPageTable(*text, pageId);
    if (!name) return nullptr;
    viewControllerClassName_ = *name;
    // The name stays recorded even when the registry gives null for it.
    return ns::Class::named(viewControllerClassName_);
}

namespace view_controller_manager_detail {

struct Holding {
    ViewControllerManager::LoginGate gate;
    // Routers that hold a screen for a login in progress.
    std::vector<std::shared_ptr<ViewControllerManager>> routers;
};

// Shared by all routers, since each shareManager call makes a new one: the gate and the list have
// to outlast a single router.
std::shared_ptr<Holding> holding() {
    return ns::sharedInstance<Holding>([] { return std::make_shared<Holding>(); });
}

// A class name that is not registered counts as no match.
bool isKindOfNamed(const ns::Object& object, const char* className) {
    const ns::Class* cls = ns::Class::named(className);
    return cls && object.isKindOfClass(*cls);
}

// Does nothing when the root stack or the screen is missing, so callers need not check for either.
void pushOnRootStack(const ui::ViewControllerPtr& screen) {
    if (auto* nav = FunctionProxy::rootStack(); nav && screen) nav->pushViewController(screen, true);
}

// True only for a writable property. Callers ask before setValueForKey, so a page without the
// property still opens, just without the data.
bool answers(const ns::Object& object, std::string_view property) {
    const ns::Property* p = object.getClass().property(property);
    return p && !p->readOnly();
}

}  // namespace view_controller_manager_detail

void ViewControllerManager::setLoginGate(LoginGate gate) {
    view_controller_manager_detail::holding()->gate = std::move(gate);
}

std::string ViewControllerManager::webPageAddress(const ns::Value& inputData) {
    std::string address = inputData["url"].isString() ? inputData["url"].stringValue() : std::string();
    // The address comes back unchanged unless a suffix is asked for and the host check accepts it,
    // so the session id is not added to an address that check refuses.
    if (inputData["suffixNeeded"].intValue() != 1 || !productHosts::isSecureProductURL(address)) return address;
    std::string suffix;
    auto user = LocalDataManager::getActiveUser();
    // A user without a session id is treated like no user at all and gets the device form.
    if (user && user->sid && !user->sid->empty())
        suffix = *user->sid;
    else
        suffix = "cid_" + LocalDataManager::getCUUID().value_or(std::string());
    suffix = ns::percentEncode(suffix, {}, ns::kURLReservedCharacters);
    // Encoding comes first so that the comparison uses the form that would be appended. With the
    // session id abc, an address ending in "sid=" gains abc, and one already ending in "sid=abc"
    // stays as it is.
    if (address.size() >= suffix.size() && address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
        return address;
    return address + suffix;
}

bool ViewControllerManager::presentIfAirport(const ns::ObjectPtr& instance) {
    auto container = std::dynamic_pointer_cast<ZelTabController>(instance);
    if (!container || !view_controller_manager_detail::isKindOfNamed(*container, kAirportContainerClass)) return false;
    if (auto* nav = FunctionProxy::rootStack()) container->presentModalViewByController(*nav);
    // True even when there was no root stack to present on, so callers stop here and do not push
    // the container.
    return true;
}

void ViewControllerManager::openViewController(const std::string& pageId, const ns::Value& inputData) {
    using namespace view_controller_manager_detail;
    // The look-up runs on a router of its own, so the id and class name recorded in this one do
    // not change.
    const ns::Class* cls = shareManager()->getViewControllerClass(pageId);
    if (!cls) {
        ns::logWarning("no screen class for page %s\n", pageId.c_str());
        return;
    }
    auto instance = cls->createInstance();
    // This comes before the input and the login check, so the airport container gets neither.
    if (presentIfAirport(instance)) return;
    // The instance only shows that the page is a web page; the one pushed is made by makeWebPage.
    // This branch ends before the login check.
    if (instance && isKindOfNamed(*instance, FunctionProxy::kWebPageClass)) {
        const std::string title = inputData["title"].isString() ? inputData["title"].stringValue() : std::string();
        // The address comes with server data: only a product page opens (no
        // file: page, no script address, no other host).
        const std::string address = webPageAddress(inputData);
        // Checks the final address, suffix included; a refused one opens nothing.
        if (!productHosts::isAllowedWebURL(address)) return;
        pushOnRootStack(FunctionProxy::makeWebPage(address, title));
        return;
    }
    auto screen = std::dynamic_pointer_cast<ZelUIViewController>(instance);
    if (!screen) return;
    // Has to come before the hold, since loginDidSuccess pushes the screen without handing it the
    // input again.
    screen->setInputData(inputData);
    if (screen->needLogin()) {
        viewControllerInputData_ = inputData;
        holdForLogin(std::move(screen));
        return;
    }
    pushOnRootStack(screen);
}

std::shared_ptr<ZelUIViewController> ViewControllerManager::messagePage(
    const std::string& pageId, const std::function<void(ZelUIViewController&)>& handOver) {
    using namespace view_controller_manager_detail;
    // An empty id skips both the page table and handOver, so the message centre opens without the
    // message's data.
    if (pageId.empty())
        return std::dynamic_pointer_cast<ZelUIViewController>(FunctionProxy::makeScreen(kMessageCentreClass));
    // The web page is pushed right here without the message's data; null tells the caller that
    // nothing is left to push.
    if (pageId == kWebPageId) {
        pushOnRootStack(FunctionProxy::makeWebPage(std::string(), std::string()));
        return nullptr;
    }
    const ns::Class* cls = shareManager()->getViewControllerClass(pageId);
    if (!cls) return nullptr;
    auto instance = cls->createInstance();
    if (presentIfAirport(instance)) return nullptr;
    auto screen = std::dynamic_pointer_cast<ZelUIViewController>(instance);
    if (screen) handOver(*screen);
    return screen;
}

void ViewControllerManager::openViewControllerJumpTypeNotificationParam(const std::string& pageId, long,
                                                                        const ns::Value& params) {
    using namespace view_controller_manager_detail;
    // The lambda may capture params by reference because messagePage calls it before returning.
    auto screen = messagePage(pageId, [&params](ZelUIViewController& page) {
        if (answers(page, "notificationData")) page.setValueForKey("notificationData", params);
    });
    if (!screen) return;
    if (screen->needLogin()) {
        notificationData_ = params;
        holdForLogin(std::move(screen));
        return;
    }
    pushOnRootStack(screen);
}

void ViewControllerManager::openViewControllerJumpTypeMessage(const std::string& pageId, long,
                                                              const ns::ObjectPtr& message) {
    using namespace view_controller_manager_detail;
    auto screen = messagePage(pageId, [&message](ZelUIViewController& page) {
        if (message && answers(page, "summaryMessageData"))
            page.setValueForKey("summaryMessageData", ns::Value(message));
    });
    if (!screen) return;
    if (screen->needLogin()) {
        // The record is not kept in the router; a held screen that takes it already has it.
        holdForLogin(std::move(screen));
        return;
    }
    pushOnRootStack(screen);
}

void ViewControllerManager::pushViewController(const std::shared_ptr<ZelUIViewController>& screen,
                                               ui::NavigationController& nav) {
    if (!screen) return;
    if (screen->needLogin()) {
        holdForLogin(screen);
        return;
    }
    nav.pushViewController(screen, true);
}

void ViewControllerManager::holdForLogin(std::shared_ptr<ZelUIViewController> screen) {
    using namespace view_controller_manager_detail;
    // Stored before the gate runs, so a gate that reports success at once finds the screen. A
    // second hold replaces the first screen.
    viewController_ = std::move(screen);
    // This local owner keeps the router alive if the gate ends the hold before it returns.
    auto me = self<ViewControllerManager>();
    auto state = holding();
    // A router that holds again before its login has ended stays listed once.
    if (std::find(state->routers.begin(), state->routers.end(), me) == state->routers.end())
        state->routers.push_back(me);
    if (state->gate) {
        state->gate(me);
        return;
    }
    showLoginViewController();
}

void ViewControllerManager::endHold() {
    auto state = view_controller_manager_detail::holding();
    auto me = self<ViewControllerManager>();
    // Erased last: this may be the router's last owner.
    auto keep = me;
    std::erase(state->routers, me);
}

void ViewControllerManager::loginDidSuccess(long) {
    // Moved out first, so isHoldingForLogin is already false while the screen is pushed. With
    // nothing held, nothing is pushed.
    auto screen = std::move(viewController_);
    viewController_.reset();
    if (screen) view_controller_manager_detail::pushOnRootStack(screen);
    // Stays last, as in cancelLogin: it can release the router's last owner, so no member may be
    // used after it.
    endHold();
}

void ViewControllerManager::cancelLogin() {
    viewController_.reset();
    endHold();
}

ui::ViewControllerPtr ViewControllerManager::showLoginViewControllerFrom(ui::ViewController& controller) {
    const ns::Class* cls = ns::Class::named(kLoginScreenClass);
    if (!cls) return nullptr;
    auto login = std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance());
    if (!login) return nullptr;
    // The full-screen form, tag 0, with the application delegate for its authorisations.
    login->setValueForKey("fullScreen", ns::Value(true));
    login->setValueForKey("tag", ns::Value(0));
    if (auto app = ZelvaneAppDelegate::sharedAppDelegate())
        login->setValueForKey("authDelegate", ns::Value(std::static_pointer_cast<ns::Object>(app)));
    auto nav = UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr, kLoginBarTag);
    controller.presentViewController(nav, true);
    // Returns the login screen itself, not the navigation controller that was presented around it.
    return login;
}

ui::ViewControllerPtr ViewControllerManager::showLoginViewController() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    // Without a key window or a root controller nothing is presented and the result is null.
    auto root = window ? ui::rootViewController(*window) : nullptr;
    if (!root) return nullptr;
    return showLoginViewControllerFrom(*root);
}
