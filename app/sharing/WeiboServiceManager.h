#pragma once
// The social-service clients of this run (Sina Weibo, Tencent Weibo, Qzone).
// The clients join the registry as they are created; for now nothing creates
// them, so the registry starts empty in every run.

#include <memory>

class WeiboServiceManager {
public:
    // A client that can sign out of its service.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void logout() = 0;
    };

    WeiboServiceManager() = delete;

    // Adds a created client; it is kept for the rest of the run.
    static void registerClient(std::shared_ptr<Client> client);
    // Signs out every client created so far, in the order they were created;
    // nothing when none has been.
    static void logoutMemeryWeibo();
};
