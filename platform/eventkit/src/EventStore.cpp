#include "ek/EventStore.h"

#include <atomic>

namespace ek {
namespace eventstore_detail {
std::atomic<AuthorizationStatus> gStatus[2] = {AuthorizationStatus::NotDetermined, AuthorizationStatus::NotDetermined};
std::atomic<AuthorizationStatus>& slot(EntityType type) { return gStatus[type == EntityType::Reminder ? 1 : 0]; }
}  // namespace eventstore_detail

AuthorizationStatus EventStore::authorizationStatusForEntityType(EntityType type) {
    return eventstore_detail::slot(type).load();
}

void EventStore::setAuthorizationStatus(EntityType type, AuthorizationStatus status) {
    eventstore_detail::slot(type).store(status);
}

}  // namespace ek
