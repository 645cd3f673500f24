/*
 * Holds running services in one shared list, by strong reference, until each is removed by its
 * address.
 */
#include "ZelCore/Network/ServiceQuence.h"

#include <algorithm>

#include "ZelCore/Network/ZelService.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ServiceQuence)

std::shared_ptr<ServiceQuence> ServiceQuence::getSharedInstance() {
    return ns::sharedInstance<ServiceQuence>([] { return ServiceQuence::create(); });
}

void ServiceQuence::releaseInstance() {
    ns::releaseSharedInstance<ServiceQuence>();
}

void ServiceQuence::addService(const std::shared_ptr<ZelService>& service) {
    if (!service) return;
    if (std::find(serviceArray_.begin(), serviceArray_.end(), service) != serviceArray_.end()) return;
    serviceArray_.push_back(service);
}

void ServiceQuence::removeService(const ZelService* service) {
    // Comparing plain addresses lets a service remove itself by passing this.
    auto it = std::find_if(serviceArray_.begin(), serviceArray_.end(),
                           [service](const std::shared_ptr<ZelService>& s) { return s.get() == service; });
    if (it == serviceArray_.end()) return;
    // Released only after the erase: its destructor may reach this registry.
    std::shared_ptr<ZelService> released = std::move(*it);
    // Moving the pointer out left an empty slot; erasing it keeps the others in order, and
    // released lets go at the end of the scope.
    serviceArray_.erase(it);
}
