#pragma once
// The registry of the three social-service accounts: one instance each of
// Sina Weibo (0), Tencent Weibo (1) and Qzone (2), made together on first
// use and kept for the process; type 3 is the chat-service binding, which
// has no service object.

#include <memory>
#include <string>

#include "app/sharing/WeiboService.h"
#include "ns/Value.h"

class WeiboServiceManager {
public:
    WeiboServiceManager() = delete;

    static WeiboServicePtr weiboServiceByType(long long type);
    // 0, 1 or 2 by class; 3 for no service; -1 for anything else.
    static int weiboTypeByWeiboService(const std::shared_ptr<ns::Object>& service);
    // The product's own account on that service ("" for anything else).
    static std::string zelvaneWeiboIDByService(const std::shared_ptr<ns::Object>& service);
    // The "ptwitterdata" list of a login reply.
    static void saveTokenInfo(const ns::Value& list);
    // Clears every service's tokens in memory; stored bindings stay.
    static void logoutMemeryWeibo();

    // Tests: puts another service in the place of a type (null restores the
    // registry's own).
    static void setServiceForTesting(int type, WeiboServicePtr service);
};
