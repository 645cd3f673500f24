#pragma once
// The QQ client library's authorisation (TencentOAuth): the installed flag,
// an authorisation that switches to the QQ app and waits, and the answer
// that comes back through the program's "tencent<appId>" scheme. The QQ app
// is the consent page of the open platform (the setting "qq.openApiHost"),
// opened as a web address (authorizationURL) that carries the state. The
// stand-in takes an answer only while its own authorisation is pending, and
// only with the state that authorisation was given:
//   tencent<appId>://qzapp/auth#access_token=T&openid=O&expires_in=N&state=S
// ("error=..." in place of the token is a refusal). The app counts as
// installed when the setting "qq.installed" is true.

#include <memory>
#include <string>
#include <vector>

#include "ns/Date.h"
#include "ns/Object.h"

namespace tencent {

class TencentSessionDelegate {
public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) { (void)cancelled; }
    virtual void tencentDidNotNetWork() {}
};

class TencentOAuth : public ns::Object {
    ZEL_OBJECT(TencentOAuth, ns::Object)
public:
    static std::shared_ptr<TencentOAuth> createWithAppId(const std::string& appId,
                                                         std::weak_ptr<TencentSessionDelegate> delegate);
    static bool iphoneQQInstalled();
    // Overrides the setting until the next reset.
    static void setInstalledForTesting(bool installed);

    // Opens the QQ app for consent; false without it, or when its address
    // cannot be opened.
    bool authorize(const std::vector<std::string>& permissions, bool inSafari);
    // <qq.openApiHost>/oauth2.0/authorize?response_type=token&client_id=<appId>
    //   &redirect_uri=tencent<appId>://qzapp/auth&scope=<permissions, comma-separated>&state=<state>
    // with each value percent-escaped.
    static std::string authorizationURL(const std::string& appId, const std::vector<std::string>& permissions,
                                        const std::string& state);
    bool isPending() const { return pending_; }
    // The state of the pending authorisation; empty when none waits.
    const std::string& state() const { return state_; }
    const std::vector<std::string>& permissions() const { return permissions_; }

    const std::string& appId() const { return appId_; }
    const std::string& accessToken() const { return accessToken_; }
    const std::string& openId() const { return openId_; }
    const ns::Date& expirationDate() const { return expirationDate_; }

    // The answer of the QQ app; true when it was this authorisation's.
    bool handleOpenURL(const std::string& url);

private:
    std::string appId_;
    std::weak_ptr<TencentSessionDelegate> delegate_;
    std::vector<std::string> permissions_;
    bool pending_ = false;
    std::string state_;
    std::string accessToken_, openId_;
    ns::Date expirationDate_;
};

}  // namespace tencent
