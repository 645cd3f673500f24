#pragma once
// EKEventStore: so far only the calendar permission. The status is the
// process's own (nothing asks a user here); the shell or a test sets it.

namespace ek {

enum class EntityType { Event = 0, Reminder = 1 };

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class EventStore {
public:
    static AuthorizationStatus authorizationStatusForEntityType(EntityType type);
    static void setAuthorizationStatus(EntityType type, AuthorizationStatus status);
};

}  // namespace ek
