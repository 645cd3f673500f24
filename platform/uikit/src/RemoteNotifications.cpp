#include "ui/RemoteNotifications.h"

#include <cstdio>
#include <cstring>

#include "ns/Crypto.h"
#include "ns/Json.h"
#include "ns/Keychain.h"
#include "ns/ProcessChannel.h"
#include "ns/Singleton.h"
#include "ui/Application.h"

ZEL_DEFINE_CLASS_NAMED(ui::UserNotificationAction, "UIMutableUserNotificationAction")
ZEL_DEFINE_CLASS_NAMED(ui::UserNotificationCategory, "UIMutableUserNotificationCategory")

namespace ui {

namespace remote_notifications_detail {

// The listener of the running program, dropped between tests.
struct Listener {
    std::shared_ptr<ns::ProcessChannel> channel;
    ~Listener() {
        if (channel) channel->unregisterHandler();
    }
};

std::shared_ptr<Listener> listener() {
    return ns::sharedInstance<Listener>([] { return std::make_shared<Listener>(); });
}

}  // namespace remote_notifications_detail

void UserNotificationCategory::setActions(std::vector<std::shared_ptr<UserNotificationAction>> actions,
                                          UserNotificationActionContext context) {
    (context == UserNotificationActionContext::Default ? defaultActions_ : minimalActions_) = std::move(actions);
}

std::vector<std::shared_ptr<UserNotificationAction>> UserNotificationCategory::actionsForContext(
    UserNotificationActionContext context) const {
    return context == UserNotificationActionContext::Default ? defaultActions_ : minimalActions_;
}

std::optional<ns::Data> RemoteNotifications::deviceToken() {
    if (auto kept = ns::Keychain::getData(kKeychainService, kKeychainAccount); kept && kept->size() == kTokenLength)
        return kept;
    ns::Data token = ns::crypto::randomBytes(kTokenLength);
    if (token.size() != kTokenLength) return std::nullopt;
    if (!ns::Keychain::setData(kKeychainService, kKeychainAccount, token)) return std::nullopt;
    return token;
}

std::string RemoteNotifications::description(const ns::Data& data) {
    static const char* hex = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        out += hex[data[i] >> 4];
        out += hex[data[i] & 0xf];
    }
    out += '>';
    return out;
}

bool RemoteNotifications::startListening(Application& application, ns::Error* error) {
    auto l = remote_notifications_detail::listener();
    if (l->channel) return true;
    auto channel = ns::ProcessChannel::createWithRoles(kChannelRole, kSenderRole);
    std::weak_ptr<Application> weakApp = std::static_pointer_cast<Application>(application.shared_from_this());
    const bool ok = channel->registerHandler(
        [weakApp](ns::Value message, ns::ProcessChannel::ReplyHandler reply) {
            auto app = weakApp.lock();
            const ns::Value& userInfo = message["userInfo"];
            if (!app || !userInfo.isDictionary()) {
                reply(ns::Value::dictionary({{"delivered", false}}));
                return;
            }
            const std::string action = message["action"].stringValue();
            if (!action.empty()) {
                reply(ns::Value::dictionary({{"delivered", app->performRemoteNotificationAction(userInfo, action)}}));
                return;
            }
            deliver(*app, userInfo, message["opened"].boolValue());
            reply(ns::Value::dictionary({{"delivered", true}}));
        },
        error);
    if (ok) l->channel = std::move(channel);
    return ok;
}

void RemoteNotifications::stopListening() { ns::releaseSharedInstance<remote_notifications_detail::Listener>(); }

void RemoteNotifications::deliver(Application& application, const ns::Value& userInfo, bool opened) {
    const bool wasActive = application.applicationState() == ApplicationState::Active;
    if (opened && wasActive) application.resignActive();
    if (auto d = application.delegate()) d->applicationDidReceiveRemoteNotification(application, userInfo);
    if (opened && application.applicationState() != ApplicationState::Active) application.becomeActive();
}

std::optional<ns::Value> RemoteNotifications::takeLaunchPush(int& argc, char** argv) {
    std::optional<ns::Value> found;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], kLaunchArgument) != 0) continue;
        auto parsed = ns::json::parse(std::string(argv[i + 1]));
        if (parsed && parsed->isDictionary()) found = std::move(parsed);
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    return found;
}

}  // namespace ui
