/*
 * Routes the core library's alerts to a presenter kept in one process-wide slot, with the log as
 * the fallback. Setting and reading the slot both take its mutex, while the alert itself is shown
 * after the mutex is free again.
 */
#include "ZelCore/Utils/CoreAlertPresenter.h"

#include <cstdio>
#include <mutex>

#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ns/String.h"

namespace core_alert_detail {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<CoreAlertPresenter> presenter;
};

std::shared_ptr<Slot> slot() {
    return ns::sharedInstance<Slot>([] { return std::make_shared<Slot>(); });
}

}  // namespace core_alert_detail

std::shared_ptr<CoreAlertPresenter> CoreAlertPresenter::presenter() {
    auto s = core_alert_detail::slot();
    std::lock_guard lock(s->mutex);
    return s->presenter;
}

void CoreAlertPresenter::setPresenter(std::shared_ptr<CoreAlertPresenter> presenter) {
    auto s = core_alert_detail::slot();
    std::lock_guard lock(s->mutex);
    s->presenter = std::move(presenter);
}

void CoreAlertPresenter::show(const std::string& title, const std::string& message, const std::string& cancelTitle) {
    // The local shared pointer keeps the presenter alive through the call, even when another one
    // is set meanwhile.
    if (auto p = presenter()) {
        p->showAlert(title, message, cancelTitle);
        return;
    }
    ns::logInfo("alert: %s: %s\n", ns::escapedForLog(title).c_str(), ns::escapedForLog(message).c_str());
}
