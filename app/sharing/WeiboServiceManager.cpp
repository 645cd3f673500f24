/*
 * Maps the type numbers 0, 1 and 2 to service objects and back, and uses that mapping to hand
 * login tokens to the services or to log them out. A shared registry holds the services together
 * with optional replacements, and a replacement wins over the registry's own service at the same
 * index. Lookups go through made(), which fills the registry on the first call, whereas the logout
 * reads registry() directly so that it creates nothing.
 */
#include "app/sharing/WeiboServiceManager.h"

#include <array>

#include "app/sharing/QZoneService.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/TencentWeiboService.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"

namespace weibo_registry_detail {

struct Registry {
    std::array<WeiboServicePtr, 3> own;
    std::array<WeiboServicePtr, 3> replaced;
    bool made = false;
};

std::shared_ptr<Registry> registry() {
    return ns::sharedInstance<Registry>([] { return std::make_shared<Registry>(); });
}

Registry& made() {
    auto r = registry();
    if (!r->made) {
        // The flag is set before the services are created, so a nested call to made() during
        // creation gets the registry with empty slots instead of creating a second set.
        r->made = true;
        r->own = {SinaWeiboService::create(), TencentWeiboService::create(), QZoneService::create()};
    }
    return *r;
}

}  // namespace weibo_registry_detail

WeiboServicePtr WeiboServiceManager::weiboServiceByType(long long type) {
    if (type < 0 || type > 2) return nullptr;
    auto& r = weibo_registry_detail::made();
    const auto i = static_cast<std::size_t>(type);
    return r.replaced[i] ? r.replaced[i] : r.own[i];
}

void WeiboServiceManager::setServiceForTesting(int type, WeiboServicePtr service) {
    if (type < 0 || type > 2) return;
    weibo_registry_detail::made().replaced[static_cast<std::size_t>(type)] = std::move(service);
}

int WeiboServiceManager::weiboTypeByWeiboService(const std::shared_ptr<ns::Object>& service) {
    if (!service) return 3;
    if (service->isKindOfClass(SinaWeiboService::classObject())) return 0;
    if (service->isKindOfClass(TencentWeiboService::classObject())) return 1;
    if (service->isKindOfClass(QZoneService::classObject())) return 2;
    return -1;
}

std::string WeiboServiceManager::zelvaneWeiboIDByService(const std::shared_ptr<ns::Object>& service) {
    if (!service) return {};
    switch (weiboTypeByWeiboService(service)) {
    case 0: return ns::Settings::shared()->string("sina.productAccountId");
    case 1:
    case 2: return "zelvane";
    default: return {};
    }
}

void WeiboServiceManager::saveTokenInfo(const ns::Value& list) {
    if (!list.isArray()) return;
    for (const auto& entry : list.asArray()) {
        auto service = weiboServiceByType(entry["ptype"].intValue());
        // An entry with an unknown ptype, such as 5, is passed over and the entries after it are
        // still handled.
        if (!service) continue;
        service->setAccessToken(entry["pkey"].stringValue());
        service->setAccessTokenSecret(entry["ppwd"].stringValue());
        service->saveUserInfo();
    }
}

void WeiboServiceManager::logoutMemeryWeibo() {
    auto r = weibo_registry_detail::registry();
    if (!r->made) return;
    for (std::size_t i = 0; i < 3; ++i) {
        auto service = r->replaced[i] ? r->replaced[i] : r->own[i];
        if (service) service->logout();
    }
}
