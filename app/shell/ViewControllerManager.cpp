#include "app/shell/ViewControllerManager.h"

#include <expat.h>

#include "app/shell/HomepageTabController.h"
#include "app/shell/ZelTabController.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ViewControllerManager, [](auto& c) {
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
    std::string_view pageId;
    std::string currentElement;
    bool matched = false;
    std::optional<std::string> className;
};

void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<PageTableScan*>(user)->currentElement = name;
}

void XMLCALL characters(void* user, const XML_Char* text, int length) {
    auto& scan = *static_cast<PageTableScan*>(user);
    std::string_view piece(text, static_cast<std::size_t>(length));
    if (scan.currentElement == "id" && piece == scan.pageId) scan.matched = true;
    if (scan.matched && scan.currentElement == "classname") {
        scan.className = std::string(piece);
        scan.matched = false;
    }
}

ui::NavigationController* rootStack() { return HomepageTabController::sharedHomepage()->navigationController(); }

}  // namespace view_controller_manager_detail

std::shared_ptr<ViewControllerManager> ViewControllerManager::shareManager() { return create(); }

std::optional<std::string> ViewControllerManager::classNameInPageTable(std::string_view xml, std::string_view pageId) {
    using namespace view_controller_manager_detail;
    PageTableScan scan{pageId, {}, false, std::nullopt};
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return std::nullopt;
    XML_SetUserData(parser, &scan);
    XML_SetStartElementHandler(parser, startElement);
    XML_SetCharacterDataHandler(parser, characters);
    bool ok = true;
    // Expat takes an int length: feed large texts in slices.
    constexpr std::size_t kSlice = 1 << 20;
    std::size_t offset = 0;
    do {
        std::size_t n = std::min(kSlice, xml.size() - offset);
        bool last = offset + n == xml.size();
        ok = XML_Parse(parser, xml.data() + offset, static_cast<int>(n), last ? 1 : 0) == XML_STATUS_OK;
        offset += n;
    } while (ok && offset < xml.size());
    XML_ParserFree(parser);
    if (!ok) return std::nullopt;
    return scan.className;
}

const ns::Class* ViewControllerManager::getViewControllerClass(const std::string& pageId) {
    viewControllerID_ = pageId;
    viewControllerClassName_.clear();
    auto path = ns::Bundle::main()->pathForResource("ViewControllerConfigure", ".xml");
    if (!path) return nullptr;
    auto text = ns::FileManager::defaultManager()->readString(*path, nullptr);
    if (!text) return nullptr;
    auto name = classNameInPageTable(*text, pageId);
    if (!name) return nullptr;
    viewControllerClassName_ = *name;
    return ns::Class::named(viewControllerClassName_);
}

void ViewControllerManager::openViewController(const std::string& pageId, const ns::Value& inputData) {
    const ns::Class* cls = shareManager()->getViewControllerClass(pageId);
    if (!cls) return;
    auto instance = cls->createInstance();
    // The airport container shows itself, without input and without a login gate.
    const ns::Class* airport = ns::Class::named(kAirportContainerClass);
    if (auto container = std::dynamic_pointer_cast<ZelTabController>(instance);
        container && airport && container->isKindOfClass(*airport)) {
        if (auto* nav = view_controller_manager_detail::rootStack()) container->presentModalViewByController(*nav);
        return;
    }
    auto screen = std::dynamic_pointer_cast<ZelUIViewController>(instance);
    if (!screen) return;
    screen->setInputData(inputData);
    if (screen->needLogin()) {
        viewController_ = std::move(screen);
        viewControllerInputData_ = inputData;
        showLoginForHeldScreen();
        return;
    }
    if (auto* nav = view_controller_manager_detail::rootStack()) nav->pushViewController(screen, true);
}

void ViewControllerManager::loginDidSuccess(long) {
    auto screen = std::move(viewController_);
    viewController_.reset();
    if (!screen) return;
    if (auto* nav = view_controller_manager_detail::rootStack()) nav->pushViewController(screen, true);
}

void ViewControllerManager::cancelLogin() {}

void ViewControllerManager::showLoginForHeldScreen() {
    if (auto* nav = view_controller_manager_detail::rootStack()) showLoginViewControllerFrom(*nav);
}

ui::ViewControllerPtr ViewControllerManager::showLoginViewControllerFrom(ui::ViewController& controller) {
    const ns::Class* cls = ns::Class::named(kLoginScreenClass);
    if (!cls) return nullptr;
    auto login = std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance());
    if (!login) return nullptr;
    auto nav = UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr, kLoginBarTag);
    controller.presentViewController(nav, true);
    return login;
}
