#pragma once
// The one social-login helper: makes sure a social-service account holds a
// token for the screen that asks, authorising it when needed, then binds
// the token to the logged-in account (or, with nobody logged in, logs in
// with it) and reports to the caller's success or failure action.

#include <functional>
#include <memory>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "app/sharing/WeiboService.h"
#include "ns/Object.h"
#include "ui/ViewController.h"

class WeiboLoginHelper : public ns::Object, public AuthorDelegate, public ZelServiceDelegate {
    ZEL_OBJECT(WeiboLoginHelper, ns::Object)
public:
    static constexpr int kBindApi = 247;
    static constexpr int kCheckBoundApi = 51;

    static std::shared_ptr<WeiboLoginHelper> sharedInstance();

    using Action = std::function<void(const WeiboServicePtr& service)>;
    // Type 0 always authorises anew; any other type takes a token the
    // service still holds: type 1 then reports success at once,
    // kHeldTokenThenServer binds or logs in with it as after an authorisation.
    static constexpr int kHeldTokenThenServer = 2;
    void loginWithService(const WeiboServicePtr& service, const ui::ViewControllerPtr& viewController, Action success,
                          Action failed, int type);
    // WeChat: {"token": the chat service's token reply} logs in (or leads to
    // registration) as an account of type 3.
    void loginMaroveskAccount(const ns::Value& token, const ui::ViewControllerPtr& viewController, Action success,
                              Action failed);
    // The payment service's login record logs in.
    void aliloginTravelAccount(const ns::Value& record, const ui::ViewControllerPtr& viewController, Action success,
                               Action failed);
    // WeChat binding for the logged-in user: the token address is fetched
    // and its token bound to the account.
    void wxBingWithRequestByUrl(const std::string& url, const ui::ViewControllerPtr& viewController, Action success,
                                Action failed);
    // An HTTP GET (60 s, no cookies) whose body is parsed as JSON; done gets
    // the object, or nothing (a null value) for a failed fetch or no JSON.
    static void fetchJSON(const std::string& url, std::function<void(const ns::Value&)> done);
    static constexpr int kAliLoginApi = 157;
    // A refused login whose reply has no message of its own.
    static constexpr const char* kLoginFailedText = "登录失败，请稍后再试";
    // Whether a binding reply binds: code 0 and "status" 1.
    static bool bindingAccepted(const ns::Value& reply);

    // Cancels the authorisation that runs.
    void cancelLogin();

    // The type of the last sign-in started.
    int lastType() const { return lastType_; }
    // Why the last sign-in failed: NotStored when the server let the traveller
    // in but the login could not be written down (a full disk), so nobody is
    // logged in; Other for everything else (refusals show their own alert).
    enum class Failure { None, Other, NotStored };
    Failure lastFailure() const { return lastFailure_; }
    const WeiboServicePtr& service() const { return service_; }

    // AuthorDelegate
    void authorSuccessed(const WeiboServicePtr& service) override;
    void authorFailed(const WeiboServicePtr& service, const ns::Error* error) override;

    // ZelServiceDelegate
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    // The logged-in user's bound account of the service is the token it holds now.
    static void recordBinding(const WeiboService& service);

private:
    void bindOrLogin();
    void finish(bool succeeded, Failure why = Failure::Other);
    void handleLoginReply(const ns::Value& reply);
    void pushRegistration();
    void keep(const ui::ViewControllerPtr& viewController, Action success, Action failed);
    void handleWeixinToken(const ns::Value& token);
    void useWeixinToken(const ns::Value& token);

    WeiboServicePtr service_;
    std::weak_ptr<ui::ViewController> viewController_;
    Action success_, failed_;
    int lastType_ = -1;
    Failure lastFailure_ = Failure::None;
};
