#pragma once
// Push messages on Linux. What the push service does for a phone program is
// done here by our own pieces:
// - the device token: 32 random bytes made once and kept in the keychain
//   store (service "zelvane.push", account "deviceToken"), handed to the
//   delegate after registerForRemoteNotifications;
// - delivery: the registered program listens on the app group's process
//   channel in the role "phone.push"; a message {"userInfo": payload,
//   "opened": bool} reaches applicationDidReceiveRemoteNotification. An
//   opened message is one the user tapped outside the program: the program
//   is inactive during the callback and then becomes active. The reply is
//   {"delivered": true}. With "action": an identifier, the user chose that
//   action of the payload's category outside the program instead
//   (Application::performRemoteNotificationAction; "delivered" false when
//   the category has no such action);
// - a program started for a push gets "--push JSON" (takeLaunchPush reads it
//   back into the launch option UIApplicationLaunchOptionsRemoteNotificationKey).
// The categories and actions are records the settings carry.
//
// Main thread.

#include <optional>
#include <string>
#include <vector>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

namespace ui {

class Application;

inline constexpr const char* kApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

// UIUserNotificationActivationMode.
enum class UserNotificationActivationMode : std::uint8_t { Foreground = 0, Background = 1 };
// UIUserNotificationActionContext.
enum class UserNotificationActionContext : std::uint8_t { Default = 0, Minimal = 1 };

// UIMutableUserNotificationAction.
class UserNotificationAction : public ns::Object {
    ZEL_OBJECT(UserNotificationAction, ns::Object)
public:
    std::string identifier;
    std::string title;
    UserNotificationActivationMode activationMode = UserNotificationActivationMode::Background;
    bool authenticationRequired = false;
    bool destructive = false;
};

// UIMutableUserNotificationCategory: actions by context.
class UserNotificationCategory : public ns::Object {
    ZEL_OBJECT(UserNotificationCategory, ns::Object)
public:
    std::string identifier;
    void setActions(std::vector<std::shared_ptr<UserNotificationAction>> actions,
                    UserNotificationActionContext context);
    std::vector<std::shared_ptr<UserNotificationAction>> actionsForContext(UserNotificationActionContext context) const;

private:
    std::vector<std::shared_ptr<UserNotificationAction>> defaultActions_;
    std::vector<std::shared_ptr<UserNotificationAction>> minimalActions_;
};

class RemoteNotifications {
public:
    static constexpr const char* kChannelRole = "phone.push";
    static constexpr const char* kSenderRole = "push.sender";
    static constexpr const char* kLaunchArgument = "--push";
    static constexpr const char* kKeychainService = "zelvane.push";
    static constexpr const char* kKeychainAccount = "deviceToken";
    static constexpr std::size_t kTokenLength = 32;

    // The device token; nullopt when the store or the generator fails.
    static std::optional<ns::Data> deviceToken();
    // NSData's description: "<" lower-case hex in groups of four bytes, blank-separated, ">".
    static std::string description(const ns::Data& data);

    // Starts the delivery listener for the application (again: nothing).
    // False (with *error) when another running program holds the role.
    static bool startListening(Application& application, ns::Error* error = nullptr);
    static void stopListening();
    // What the listener does with a message.
    static void deliver(Application& application, const ns::Value& userInfo, bool opened);

    // Takes "--push JSON" out of argv (argc shrinks): the payload, or
    // nullopt when there is none or it is no JSON object.
    static std::optional<ns::Value> takeLaunchPush(int& argc, char** argv);
};

}  // namespace ui
