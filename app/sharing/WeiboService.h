#pragma once
// The base of the three social-service accounts (Sina Weibo 0, Tencent Weibo
// 1, Qzone 2): the user's token for the service, the authorisation that gets
// it, and the posts and follows made with it. A token field that is empty
// falls back to the logged-in user's bound account of the same type.

#include <memory>
#include <optional>
#include <string>

#include "app/sharing/WeiboRequest.h"
#include "app/sharing/WeiboRequestAdapter.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

class WeiboService;

// The outcome of an authorisation.
class AuthorDelegate {
public:
    virtual ~AuthorDelegate() = default;
    virtual void authorSuccessed(const std::shared_ptr<WeiboService>& service) { (void)service; }
    // error is null for a cancel or a refusal.
    virtual void authorFailed(const std::shared_ptr<WeiboService>& service, const ns::Error* error) {
        (void)service, (void)error;
    }
};

class WeiboService : public ns::Object, public WeiboRequestDelegate {
    ZEL_OBJECT(WeiboService, ns::Object)
public:
    void init() override;

    virtual int serviceType() const { return -1; }
    std::string serviceName() const;
    static std::string serviceNameForType(int type);
    std::string appendingServicePreForKey(const std::string& key) const { return serviceName() + key; }

    const std::string& appKey() const { return appKey_; }
    const std::string& appSecret() const { return appSecret_; }
    // Kept in the keychain store under the service's name.
    void updateAppKey(const std::string& key, const std::string& secret);
    void restoreAppInfo();

    virtual bool isLogined() const;

    // The field, or the stored binding's value when the field is empty.
    std::string accessToken() const;
    std::string accessTokenSecret() const;
    std::string expireTime() const;
    std::string userID() const;
    void setAccessToken(std::string v) { accessToken_ = std::move(v); }
    void setAccessTokenSecret(std::string v) { accessTokenSecret_ = std::move(v); }
    void setExpireTime(std::string v) { expireTime_ = std::move(v); }
    void setUserID(std::string v) { userID_ = std::move(v); }
    const std::string& requestToken() const { return requestToken_; }
    const std::string& requestTokenSecret() const { return requestTokenSecret_; }
    const std::string& accountType() const { return accountType_; }
    void setAccountType(std::string v) { accountType_ = std::move(v); }
    bool is_at() const { return isAt_; }
    void setIs_at(bool on) { isAt_ = on; }

    std::shared_ptr<AuthorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AuthorDelegate> d) { delegate_ = std::move(d); }

    // Base: shows the loading overlay; each client adds its authorisation.
    virtual void startAuthorizeWithViewController(const ui::ViewControllerPtr& controller,
                                                  std::weak_ptr<AuthorDelegate> delegate);
    // Whether an authorisation of this service waits for its answer.
    bool authorizationPending() const { return pending_; }
    void cancelAuthotication();
    virtual void logout();
    virtual std::string zelvaneWeiboAtString() const;
    virtual void saveUserInfo() {}

    // IWeiboService: each returns its running adapter, or null when the
    // service has no such call.
    virtual WeiboRequestAdapterPtr publishMessage(const std::string& text, std::weak_ptr<IWeiboAdapterDelegate> d);
    virtual WeiboRequestAdapterPtr publishMessage(const std::string& text, const ui::ImagePtr& image,
                                                  std::weak_ptr<IWeiboAdapterDelegate> d);
    virtual WeiboRequestAdapterPtr friendshipCreate(const std::string& account,
                                                    std::weak_ptr<IWeiboAdapterDelegate> d);

    // WeiboRequestDelegate: the token requests.
    void weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) override;
    void weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error& error) override;

    // A request delegate that reaches this service while it lives (requests
    // hold their delegates).
    std::shared_ptr<WeiboRequestDelegate> requestForwarder();

    const std::shared_ptr<ui::NavigationController>& authController() const { return authController_; }
    const WeiboRequestPtr& request() const { return request_; }

    // The stored binding's token values (in the keychain store).
    struct Binding {
        std::string key, pwd, period, id;
    };
    std::optional<Binding> storedBinding() const;

protected:
    void showLoading();
    void hideLoading();
    // The authorisation ended: pending is cleared, then the delegate hears.
    void tellSuccess();
    void tellFailure(const ns::Error* error);
    void setPending(bool on) { pending_ = on; }
    void presentAuthController(const std::shared_ptr<ui::NavigationController>& nav,
                               const ui::ViewControllerPtr& from);
    void dismissAuthController();

    std::string accessToken_, accessTokenSecret_, expireTime_, userID_;
    std::string requestToken_, requestTokenSecret_;
    WeiboRequestPtr request_;
    std::weak_ptr<ui::ViewController> presenting_;

private:
    std::string appKey_, appSecret_, accountType_;
    bool isAt_ = false;
    bool pending_ = false;
    bool loadingShown_ = false;
    std::weak_ptr<AuthorDelegate> delegate_;
    std::shared_ptr<ui::NavigationController> authController_;
    std::shared_ptr<WeiboRequestDelegate> forwarder_;
};

using WeiboServicePtr = std::shared_ptr<WeiboService>;

namespace weibo_text {
// Whole seconds since 1970, now, on the program's clock.
long long nowSeconds();
// "a=1&b=2" (after "?" or "#") as a dictionary; values percent-decoded when asked.
ns::Value parametersOf(const std::string& query, bool decode);
// The part of a URL after the first c, up to "#" when c is "?".
std::string partAfter(const std::string& url, char c);
// Percent-encoding of RFC 3986 (only letters, digits and - . _ ~ stay).
std::string rfc3986(const std::string& s);
// A form body: the text members sorted by name ignoring case, each name "="
// escaped value, joined with "&".
std::string formBody(const ns::Value& dict, std::string (*escape)(const std::string&));
}  // namespace weibo_text
