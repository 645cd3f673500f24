#include "app/sharing/WeiboServiceManager.h"

#include <mutex>
#include <vector>

#include "ns/Singleton.h"

namespace weibo_service_detail {

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<WeiboServiceManager::Client>> clients;
};

std::shared_ptr<Registry> registry() {
    return ns::sharedInstance<Registry>([] { return std::make_shared<Registry>(); });
}

}  // namespace weibo_service_detail

void WeiboServiceManager::registerClient(std::shared_ptr<Client> client) {
    if (!client) return;
    auto r = weibo_service_detail::registry();
    std::lock_guard lock(r->mutex);
    r->clients.push_back(std::move(client));
}

void WeiboServiceManager::logoutMemeryWeibo() {
    auto r = weibo_service_detail::registry();
    std::vector<std::shared_ptr<Client>> clients;
    {
        std::lock_guard lock(r->mutex);
        clients = r->clients;
    }
    // Outside the lock: a client's sign-out may reach the registry again.
    for (const auto& client : clients) client->logout();
}

std::shared_ptr<WeiboServiceManager::Service> WeiboServiceManager::weiboServiceByType(int type) {
    auto r = weibo_service_detail::registry();
    std::lock_guard lock(r->mutex);
    for (const auto& client : r->clients)
        if (auto service = std::dynamic_pointer_cast<Service>(client); service && service->type() == type) return service;
    return nullptr;
}

std::optional<std::string> WeiboServiceManager::zelvaneWeiboIDByService(const std::shared_ptr<Service>& service) {
    return service ? service->zelvaneAccountID() : std::nullopt;
}
