#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/ExtensionProcess.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(ZelBaseInterfaceController)

namespace zel_base_interface_controller_detail {

std::optional<std::string>& lastController() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace zel_base_interface_controller_detail

void ZelBaseInterfaceController::init() {
    InterfaceController::init();
    ExtensionDataManager::setGroups(kAppGroup);
    handleZelCore();
}

ZelBaseInterfaceController::~ZelBaseInterfaceController() {
    ns::DarwinNotificationCenter::defaultCenter()->removeEveryObserver(this);
}

void ZelBaseInterfaceController::handleZelCore() { extension_process::setCoreValues(); }

void ZelBaseInterfaceController::awakeWithContext(const ns::Value& context) {
    InterfaceController::awakeWithContext(context);
    const ns::Value name = context["currentView"];
    if (name.isString() && name.asString() == className()) becomeCurrentPage();
}

void ZelBaseInterfaceController::willActivate() {
    InterfaceController::willActivate();
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    std::weak_ptr<ZelBaseInterfaceController> weak = self<ZelBaseInterfaceController>();
    const auto handler = [weak](const std::string&) {
        if (auto self = weak.lock()) self->iphoneCallback();
    };
    // Paired with didDeactivate; a second registration is not added.
    center->removeObserver(this, kLogoutNotification);
    center->removeObserver(this, kCheckinNotification);
    center->addObserver(kLogoutNotification, handler, this);
    center->addObserver(kCheckinNotification, handler, this);
}

void ZelBaseInterfaceController::didDeactivate() {
    InterfaceController::didDeactivate();
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    center->removeObserver(this, kLogoutNotification);
    center->removeObserver(this, kCheckinNotification);
}

void ZelBaseInterfaceController::setLastController(std::optional<std::string> name) {
    zel_base_interface_controller_detail::lastController() = std::move(name);
}

std::optional<std::string> ZelBaseInterfaceController::getLastController() {
    return zel_base_interface_controller_detail::lastController();
}

void ZelBaseInterfaceController::setHomePageNeedUpdate(const std::string& text) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(text), kNeedUpdateKey);
    defaults->synchronize();
}

long ZelBaseInterfaceController::getHomePageNeedUpdate() const {
    const auto text = ns::UserDefaults::standardUserDefaults()->stringForKey(kNeedUpdateKey);
    if (!text) return 0;
    try {
        return std::stol(*text);
    } catch (...) {
        return 0;
    }
}

void ZelBaseInterfaceController::iphoneCallback() {
    setHomePageNeedUpdate("1");
    dismissController();
}
