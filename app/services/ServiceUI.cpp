/*
 * Holds the one screen implementation of the process and supplies the base class's fallback
 * behaviour. shared() and setShared() meet in a single Slot, whose mutex guards the pointer while
 * it is read, created or replaced. Callers get a shared pointer, so an implementation stays alive
 * for whoever still uses it after a replacement.
 */
#include "app/services/ServiceUI.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ns/String.h"

namespace service_ui_detail {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<ServiceUI> ui;
};

std::shared_ptr<Slot> slot() {
    return ns::sharedInstance<Slot>([] { return std::make_shared<Slot>(); });
}

}  // namespace service_ui_detail

std::shared_ptr<ServiceUI> ServiceUI::shared() {
    // Declared before the lock on purpose: locals go in reverse order, so the mutex is released
    // while its slot still exists.
    auto s = service_ui_detail::slot();
    std::lock_guard lock(s->mutex);
    // Made on demand, which is also how setShared(nullptr) leads back to the base class.
    if (!s->ui) s->ui = std::make_shared<ServiceUI>();
    return s->ui;
}

void ServiceUI::setShared(std::shared_ptr<ServiceUI> ui) {
    auto s = service_ui_detail::slot();
    std::lock_guard lock(s->mutex);
    s->ui = std::move(ui);
}

void ServiceUI::showLoading(const std::shared_ptr<ZelService>&) {}

void ServiceUI::hideLoading(const std::shared_ptr<ZelService>&) {}

void ServiceUI::hideActivityIndicator() {}

void ServiceUI::showNotice(const std::string& text) {
    ns::logInfo("notice: %s\n", ns::escapedForLog(text).c_str());
}

void ServiceUI::showAlert(const std::string& title, const std::string& message, const std::vector<std::string>&, long,
                          AlertTap) {
    ns::logInfo("alert: %s: %s\n", ns::escapedForLog(title).c_str(), ns::escapedForLog(message).c_str());
}

void ServiceUI::backToHome(bool) {}

bool ServiceUI::isSplashScreen(const std::shared_ptr<ZelServiceDelegate>&) { return false; }

bool ServiceUI::pushIsOpen() { return false; }

void ServiceUI::openURL(const std::string&) {}

void ServiceUI::exitProgram(int status) { std::exit(status); }
