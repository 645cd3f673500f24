/*
 * Offers static helpers over the system version, the stored identifiers and a replaceable menu
 * callback. That callback is the only state kept here, guarded by one mutex.
 */
#include "app/services/ZelUtil.h"

#include <mutex>

#include "app/services/UIDevice+systemVersions.h"
#include "app/storage/LocalDataManager.h"
#include "ns/UUID.h"

namespace zelutil_detail {
std::mutex gMenuMutex;
std::function<void()> gMenuTitleHandler;
}  // namespace zelutil_detail

bool ZelUtil::checkIOS5() { return systemVersions::support50LaterSDK(); }
bool ZelUtil::checkIOS7() { return systemVersions::support70LaterSDK(); }

std::string ZelUtil::createUUID() { return ns::UUID::create().UUIDString(); }

bool ZelUtil::checkUserLogin() {
    auto cid = LocalDataManager::getClientID();
    auto sid = LocalDataManager::getSID();
    return cid && cid->size() > 1 && sid && sid->size() > 1;
}

void ZelUtil::setMenuTitle() {
    // The handler is copied under the lock and run after its release, so it may itself call
    // setMenuTitleHandler without deadlock. With none set, nothing happens.
    std::function<void()> handler;
    {
        std::lock_guard lock(zelutil_detail::gMenuMutex);
        handler = zelutil_detail::gMenuTitleHandler;
    }
    if (handler) handler();
}

void ZelUtil::setMenuTitleHandler(std::function<void()> handler) {
    std::lock_guard lock(zelutil_detail::gMenuMutex);
    zelutil_detail::gMenuTitleHandler = std::move(handler);
}
