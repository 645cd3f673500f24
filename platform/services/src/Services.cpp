#include <mutex>

#include "ns/Singleton.h"
#include "services/MySpinServerSDK.h"
#include "services/SmartDeviceLink.h"
#include "services/WXApi.h"

ZEL_DEFINE_CLASS_NAMED(myspin::ServerSDK, "MySpinServerSDK")
ZEL_DEFINE_CLASS_NAMED(sdl::Proxy, "SDLProxy")

namespace services_detail {
// What the chat client was given (a singleton, so tests start clean).
struct WXState {
    std::mutex mutex;
    std::optional<std::string> appId;
};
std::shared_ptr<WXState> wxState() {
    return ns::sharedInstance<WXState>([] { return std::make_shared<WXState>(); });
}
}  // namespace services_detail

namespace wx {

bool Api::registerApp(const std::string& appId) {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    state->appId = appId;
    return !appId.empty();
}

std::optional<std::string> Api::registeredAppId() {
    auto state = services_detail::wxState();
    std::lock_guard lock(state->mutex);
    return state->appId;
}

}  // namespace wx

namespace myspin {
std::shared_ptr<ServerSDK> ServerSDK::sharedInstance() {
    return ns::sharedInstance<ServerSDK>([] { return create(); });
}
}  // namespace myspin

namespace sdl {
std::shared_ptr<Proxy> Proxy::shared() {
    return ns::sharedInstance<Proxy>([] { return create(); });
}
}  // namespace sdl
