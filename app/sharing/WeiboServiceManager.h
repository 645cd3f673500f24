#pragma once
// The social-service clients of this run (Sina Weibo, Tencent Weibo, Qzone).
// The clients join the registry as they are created; for now nothing creates
// them, so the registry starts empty in every run.

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IWeiboAdapterDelegate;
class WeiboRequestAdapter;

class WeiboServiceManager {
public:
    // A client that can sign out of its service.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void logout() = 0;
    };

    // A client that signs in and follows accounts; type 0 is Sina Weibo.
    class Service : public Client {
    public:
        virtual int type() const = 0;
        // The product's own account on the service, when known.
        virtual std::optional<std::string> zelvaneAccountID() const = 0;
        // Signs in; done tells whether it succeeded.
        virtual void authorize(std::function<void(bool signedIn)> done) = 0;
        virtual std::shared_ptr<WeiboRequestAdapter> friendshipCreate(const std::string& accountID,
                                                                      std::weak_ptr<IWeiboAdapterDelegate> delegate) = 0;
    };

    WeiboServiceManager() = delete;

    // The registered client of that type that signs in, or null.
    static std::shared_ptr<Service> weiboServiceByType(int type);
    static std::optional<std::string> zelvaneWeiboIDByService(const std::shared_ptr<Service>& service);

    // Adds a created client; it is kept for the rest of the run.
    static void registerClient(std::shared_ptr<Client> client);
    // Signs out every client created so far, in the order they were created;
    // nothing when none has been.
    static void logoutMemeryWeibo();
};
