#include "app/services/EKEventStore+zel.h"

#include "app/services/UIDevice+systemVersions.h"
#include "ek/EventStore.h"

namespace zel {
long zelAuthorizationStatusForEntityType(long entityType) {
    if (!systemVersions::support60LaterSDK()) return 3;
    auto type = entityType == 1 ? ek::EntityType::Reminder : ek::EntityType::Event;
    return static_cast<long>(ek::EventStore::authorizationStatusForEntityType(type));
}
}  // namespace zel
