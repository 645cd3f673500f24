/*
 * Turns a social account's token into a binding for the logged-in user or into a login. Each
 * sign-in leaves its account, screen and actions in the helper, and the server's answer comes back
 * to serviceDidFinishLoad, which sorts it by API number. Accepted bindings and logins are stored
 * before finish hands the result to the caller. There is one set of this state, so a new sign-in
 * replaces that of the one before.
 */
#include "app/login/WeiboLoginHelper.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/login/LoginSupport.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Json.h"
#include "ns/Singleton.h"
#include "ns/URLConnection.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(WeiboLoginHelper)

// The chat service's account as the helper holds it: type 3, no authorisation of its own.
class WeixinAccountService : public WeiboService {
    ZEL_OBJECT(WeixinAccountService, WeiboService)
public:
    int serviceType() const override { return 3; }
};
ZEL_DEFINE_CLASS(WeixinAccountService)

namespace {
// One GET from start to parsed result. fetchJSON lets go of it on returning, so the object owns
// itself through keepAlive until end breaks that cycle; both finishing and failing lead there.
struct JsonFetch : ns::URLConnectionDelegate, std::enable_shared_from_this<JsonFetch> {
    std::function<void(const ns::Value&)> done;
    std::shared_ptr<ns::URLConnection> connection;
    std::shared_ptr<JsonFetch> keepAlive;
    ns::Data received;

    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>&, const ns::URLResponse&) override {
        // A connection can report more than one response, and each starts the body anew, so bytes
        // from an earlier one are not mixed into the JSON.
        received.clear();
    }
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& data) override {
        received.insert(received.end(), data.begin(), data.end());
    }
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) override {
        auto parsed = ns::json::parse(received);
        end(parsed ? *parsed : ns::Value());
    }
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error&) override {
        end(ns::Value());
    }
    void end(const ns::Value& value) {
        // Moving keepAlive into a local breaks the self-reference yet keeps the object alive until
        // this method returns. Without the local, dropping the connection could destroy the object
        // while it is still running.
        auto me = std::move(keepAlive);
        connection.reset();
        // The callback is moved out first, so whatever it captured is released as soon as the call
        // is over.
        if (auto d = std::move(done)) d(value);
    }
};
}  // namespace

void WeiboLoginHelper::fetchJSON(const std::string& url, std::function<void(const ns::Value&)> done) {
    auto fetch = std::make_shared<JsonFetch>();
    fetch->done = std::move(done);
    fetch->keepAlive = fetch;
    ns::URLRequest request(url);
    request.setTimeoutInterval(60);
    fetch->connection = ns::URLConnection::createWithRequest(std::move(request), fetch);
}

void WeiboLoginHelper::useWeixinToken(const ns::Value& t) {
    auto service = WeixinAccountService::create();
    service->setAccountType("3");
    service->setUserID(t["openid"].stringValue());
    // The openid serves as both user ID and secret. The requests send the same pair as id and pwd,
    // and recordBinding stores it that way too.
    service->setAccessTokenSecret(t["openid"].stringValue());
    service->setExpireTime(t["expires_in"].stringValue());
    service->setAccessToken(t["access_token"].stringValue());
    service_ = service;
}

void WeiboLoginHelper::keep(const ui::ViewControllerPtr& viewController, Action success, Action failed) {
    // Actions left from an earlier sign-in are overwritten without being called. The screen is
    // held weakly, so a pending request does not keep it alive.
    viewController_ = viewController;
    success_ = std::move(success);
    failed_ = std::move(failed);
}

void WeiboLoginHelper::loginMaroveskAccount(const ns::Value& token, const ui::ViewControllerPtr& viewController,
                                            Action success, Action failed) {
    keep(viewController, std::move(success), std::move(failed));
    lastType_ = 1;
    // The token comes wrapped in an outer dictionary here, whereas handleWeixinToken gets the
    // fetched token unwrapped.
    const ns::Value& t = token["token"];
    useWeixinToken(t);
    const bool sent = ZelRequestHandler::invoke(loginSupport::api(kCheckBoundApi),
                                                ns::Value::dictionary({{"type", 3},
                                                                       {"key", t["access_token"].stringValue()},
                                                                       {"pwd", t["openid"].stringValue()},
                                                                       {"period", t["expires_in"].stringValue()},
                                                                       {"id", t["openid"].stringValue()}}),
                                                self<WeiboLoginHelper>(), 2);
    // With no request sent there will be no reply to end the sign-in, so the failed action runs at
    // once, before this method returns.
    if (!sent) finish(false);
}

void WeiboLoginHelper::aliloginTravelAccount(const ns::Value& record, const ui::ViewControllerPtr& viewController,
                                             Action success, Action failed) {
    keep(viewController, std::move(success), std::move(failed));
    lastType_ = 1;
    // Forgets the account of an earlier sign-in. handleLoginReply records a binding whenever
    // service_ is set, so a leftover would be attached to the user who logs in here.
    service_.reset();
    if (!ZelRequestHandler::invoke(loginSupport::api(kAliLoginApi), record, self<WeiboLoginHelper>(), 2))
        finish(false);
}

void WeiboLoginHelper::wxBingWithRequestByUrl(const std::string& url, const ui::ViewControllerPtr& viewController,
                                              Action success, Action failed) {
    keep(viewController, std::move(success), std::move(failed));
    lastType_ = 1;
    // The fetch holds its callback until it ends; a weak pointer keeps it from holding the helper
    // as well.
    std::weak_ptr<WeiboLoginHelper> weak = self<WeiboLoginHelper>();
    fetchJSON(url, [weak](const ns::Value& token) {
        if (auto me = weak.lock()) me->handleWeixinToken(token);
    });
}

void WeiboLoginHelper::handleWeixinToken(const ns::Value& t) {
    useWeixinToken(t);
    // Sends the bind request without looking for an active user, unlike bindOrLogin, which chooses
    // between binding and login.
    const bool sent = ZelRequestHandler::invoke(loginSupport::api(kBindApi),
                                                // The fetched token itself, never an earlier binding.
                                                ns::Value::dictionary({{"rtwitterType", 3},
                                                                       {"rtwitterKey", t["access_token"].stringValue()},
                                                                       {"rtwitterPwd", t["openid"].stringValue()},
                                                                       {"rtwitterPeriod", t["expires_in"].stringValue()},
                                                                       {"rtwitterId", t["openid"].stringValue()}}),
                                                self<WeiboLoginHelper>(), 2);
    if (!sent) finish(false);
}

std::shared_ptr<WeiboLoginHelper> WeiboLoginHelper::sharedInstance() {
    return ns::sharedInstance<WeiboLoginHelper>([] { return WeiboLoginHelper::create(); });
}

void WeiboLoginHelper::loginWithService(const WeiboServicePtr& service, const ui::ViewControllerPtr& viewController,
                                        Action success, Action failed, int type) {
    lastType_ = type;
    if (!service) return;
    service_ = service;
    viewController_ = viewController;
    success_ = std::move(success);
    failed_ = std::move(failed);
    // The type number as text, so type 3 gives "3", the same value useWeixinToken sets.
    service->setAccountType(std::to_string(service->serviceType()));
    // Type 1 with a held token makes no request and records no binding. Without a held token,
    // types 1 and 2 fall through to authorisation like type 0, and authorSuccessed then sends all
    // of them on to bindOrLogin.
    if (type != 0 && service->isLogined()) {
        if (type == kHeldTokenThenServer) {
            bindOrLogin();
            return;
        }
        if (auto act = success_) act(service);
        return;
    }
    service->startAuthorizeWithViewController(viewController, self<WeiboLoginHelper>());
}

void WeiboLoginHelper::cancelLogin() {
    // Stops only an authorisation still pending; a request already on its way to the server is not
    // cancelled.
    if (service_ && service_->authorizationPending()) service_->cancelAuthotication();
}

void WeiboLoginHelper::authorSuccessed(const WeiboServicePtr& service) {
    // A late answer from a service that has since been replaced is dropped. Otherwise bindOrLogin
    // would send the token of the current service, which this answer says nothing about.
    if (service != service_) return;
    bindOrLogin();
}

void WeiboLoginHelper::authorFailed(const WeiboServicePtr&, const ns::Error*) {}

void WeiboLoginHelper::bindOrLogin() {
    if (!service_) return;
    const long long type = service_->serviceType();
    auto me = self<WeiboLoginHelper>();
    bool sent;
    // Decided when the token is ready, not when the sign-in began. Both requests carry the same
    // five values, under different key names.
    if (LocalDataManager::getActiveUser()) {
        sent = ZelRequestHandler::invoke(loginSupport::api(kBindApi),
                                         ns::Value::dictionary({{"rtwitterType", type},
                                                                {"rtwitterKey", service_->accessToken()},
                                                                {"rtwitterPwd", service_->accessTokenSecret()},
                                                                {"rtwitterPeriod", service_->expireTime()},
                                                                {"rtwitterId", service_->userID()}}),
                                         me, 2);
    } else {
        sent = ZelRequestHandler::invoke(loginSupport::api(kCheckBoundApi),
                                         ns::Value::dictionary({{"type", type},
                                                                {"key", service_->accessToken()},
                                                                {"pwd", service_->accessTokenSecret()},
                                                                {"period", service_->expireTime()},
                                                                {"id", service_->userID()}}),
                                         me, 2);
    }
    if (!sent) finish(false);
}

void WeiboLoginHelper::recordBinding(const WeiboService& service) {
    auto user = LocalDataManager::getActiveUser();
    if (!user) return;
    auto& accounts = user->userTwitters;
    const long long type = service.serviceType();
    // Keeps at most one account per type and drops null entries: with types 1, null and 3 stored,
    // recording type 3 leaves 1 and then appends the new 3.
    accounts.erase(std::remove_if(accounts.begin(), accounts.end(),
                                  [type](const auto& a) { return !a || a->twitterType == type; }),
                   accounts.end());
    auto account = UserTwitterInfo::create();
    account->twitterType = type;
    account->twitterKey = service.accessToken();
    account->twitterPwd = service.accessTokenSecret();
    account->twitterPeriod = service.expireTime();
    account->twitterID = service.userID();
    accounts.push_back(account);
    user->saveToFile();
}

void WeiboLoginHelper::finish(bool succeeded, Failure why) {
    lastFailure_ = succeeded ? Failure::None : why;
    auto service = service_;
    // The actions are copied and cleared before the call, because the called action may start
    // another sign-in on this helper, and clearing afterwards would wipe the new actions. A second
    // finish for the same sign-in then calls nothing.
    Action act = succeeded ? success_ : failed_;
    success_ = nullptr;
    failed_ = nullptr;
    // The tokens now live in the stored binding only.
    WeiboServiceManager::logoutMemeryWeibo();
    if (act) act(service);
}

void WeiboLoginHelper::serviceDidFinishLoad(const std::shared_ptr<ZelService>& call) {
    if (!call) return;
    const ns::Value& reply = call->data();
    // Handled before the service_ test, since aliloginTravelAccount clears service_ and its reply
    // would be dropped there.
    if (call->serviceType() == kAliLoginApi) {
        handleLoginReply(reply);
        return;
    }
    if (!service_) return;
    if (call->serviceType() == kBindApi) {
        const bool bound = bindingAccepted(reply);
        // Recorded before finish, which logs the in-memory accounts out.
        if (bound) recordBinding(*service_);
        finish(bound);
    } else if (call->serviceType() == kCheckBoundApi) {
        handleLoginReply(reply);
    }
}

bool WeiboLoginHelper::bindingAccepted(const ns::Value& reply) {
    // A refusal is no binding, whatever its data says.
    const ServerReply r(reply);
    return r.succeeded() && reply_values::code(r.success()["status"]) == 1;
}

void WeiboLoginHelper::handleLoginReply(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refusal is no login, whatever data comes with it.
    if (!r.succeeded()) {
        finish(false);
        loginSupport::alert(r.message(kLoginFailedText));
        return;
    }
    const ns::Value& pdata = r.success();
    // The reply may carry the user under either of two keys. s2cUserinfo wins when it is a
    // dictionary, and the same flag tells saveCompletedLogin which form it is given.
    const bool newer = pdata["s2cUserinfo"].isDictionary();
    const ns::Value& user = newer ? pdata["s2cUserinfo"] : pdata["puserinfo"];
    if (!user.isDictionary() || user["puuid"].stringValue().empty()) {
        // An account the server does not know yet: registration by mobile number.
        WeiboServiceManager::logoutMemeryWeibo();
        pushRegistration();
        return;
    }
    // A login that cannot be saved ends here, before any binding is recorded.
    if (!loginSupport::saveCompletedLogin(pdata, user["pnickname"].stringValue(), newer)) {
        finish(false, Failure::NotStored);
        return;
    }
    // Has to follow the save, because recordBinding writes to the active user. After a
    // payment-service login service_ is null and there is no account to record.
    if (service_) recordBinding(*service_);
    if (user["pmob"].stringValue().empty()) {
        // Logged in, but without a mobile number: the number comes first.
        WeiboServiceManager::logoutMemeryWeibo();
        pushRegistration();
        return;
    }
    finish(true);
}

void WeiboLoginHelper::pushRegistration() {
    auto screen = FunctionProxy::makeScreen("VerifyPhoneForRegisterViewController");
    // The screen is pushed only if the caller's controller still exists and sits in a navigation
    // controller; otherwise nothing is shown.
    if (auto vc = viewController_.lock(); vc && screen && vc->navigationController())
        vc->navigationController()->pushViewController(screen, true);
}

void WeiboLoginHelper::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& call, const ns::ErrorPtr&) {
    // Failures of other APIs are ignored, so they cannot end the current sign-in. For these three
    // the error itself is not examined, and lastFailure becomes Other.
    if (!call || (call->serviceType() != kBindApi && call->serviceType() != kCheckBoundApi &&
                  call->serviceType() != kAliLoginApi))
        return;
    finish(false);
}
