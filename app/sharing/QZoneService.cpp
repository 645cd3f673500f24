/*
 * Signs the user in through the QQ client and builds the request that shares to Qzone. Signing in
 * keeps the client object and waits for one of the tencent callbacks; success copies token, OpenID
 * and expiry into the account fields. The login test and the share form read these fields, so
 * publishing needs a completed login.
 */
#include "app/sharing/QZoneService.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Settings.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(QZoneService)

std::string QZoneService::appId() { return ns::Settings::shared()->string("qq.appId"); }
std::string QZoneService::openApiHost() { return ns::Settings::shared()->string("qq.openApiHost"); }
std::string QZoneService::productPage() { return ns::Settings::shared()->string("qq.productPage"); }
std::string QZoneService::productPicture() { return ns::Settings::shared()->string("qq.productPicture"); }

std::vector<std::string> QZoneService::permissions() {
    return {"get_user_info", "add_share",  "add_topic",  "add_one_blog",   "list_album",
            "upload_pic",    "list_photo", "add_album", "check_page_fans"};
}

// The expiry is kept as text in whole seconds since 1970. A login counts only while that is later
// than now: with an expiry of "1000" it has already ended at second 1000.
bool QZoneService::isLogined() const {
    const std::string expiry = expireTime();
    if (accessToken().empty() || expiry.empty()) return false;
    return ns::Value(expiry).doubleValue() > static_cast<double>(weibo_text::nowSeconds());
}

// The delegate is stored first. Without the QQ app the user gets only the alert, and the pending
// state is not set.
void QZoneService::startAuthorizeWithViewController(const ui::ViewControllerPtr&, std::weak_ptr<AuthorDelegate> d) {
    setDelegate(std::move(d));
    if (!tencent::TencentOAuth::iphoneQQInstalled()) {
        UIAlertViewUtil::showAlertViewWithTitle("提醒", "对不起，您未安装qq客户端，请先使用云翼账户登录!", {}, "确定");
        return;
    }
    // Set before authorize, so a callback arriving during the call finds it in place; a false
    // return means the request did not start and clears it.
    setPending(true);
    // Kept in a member because the answer comes later and tencentDidLogin reads its values from
    // this object.
    oauth_ = tencent::TencentOAuth::createWithAppId(appId(), std::weak_ptr<tencent::TencentSessionDelegate>(
                                                                 std::static_pointer_cast<QZoneService>(
                                                                     shared_from_this())));
    if (!oauth_->authorize(permissions(), false)) setPending(false);
}

// The fields are filled before tellSuccess, so whoever it informs can use the login at once. The
// OpenID serves as both secret and user id.
void QZoneService::tencentDidLogin() {
    if (!oauth_) return;
    accessToken_ = oauth_->accessToken();
    accessTokenSecret_ = oauth_->openId();
    userID_ = oauth_->openId();
    // Rounded down to a whole second, in the form isLogined parses: 1000.9 is stored as "1000".
    expireTime_ = std::to_string(static_cast<long long>(std::floor(oauth_->expirationDate().timeIntervalSince1970())));
    tellSuccess();
}

// A refusal or no network: the authorisation has ended, nothing is stored.
void QZoneService::tencentDidNotLogin(bool) { setPending(false); }
void QZoneService::tencentDidNotNetWork() { setPending(false); }

std::string QZoneService::stringFromDictionary(const ns::Value& dict) {
    return weibo_text::formBody(dict, &weibo_text::rfc3986);
}

// Builds the request and returns it inside the adapter without sending it here. The image passed
// in is not used: the form names the product picture from the settings, and the user's text goes
// in as the comment.
WeiboRequestAdapterPtr QZoneService::publishMessage(const std::string& text, const ui::ImagePtr&,
                                                    std::weak_ptr<IWeiboAdapterDelegate> d) {
    auto adapter = WeiboRequestAdapter::make<QQRequestAdapter>("publishImage", std::move(d));
    const ns::Value form = ns::Value::dictionary({{"access_token", accessToken()},
                                                  {"openid", userID()},
                                                  {"oauth_consumer_key", appId()},
                                                  {"title", "云翼行记手机客户端提供分享"},
                                                  {"url", productPage()},
                                                  {"summary", "最方便的行程管理专家，为您解决出行的一切问题"},
                                                  {"comment", text},
                                                  {"images", productPicture()},
                                                  {"type", "4"},
                                                  {"site", productPage()}});
    // The adapter has to exist first, as the request reports to the adapter's own delegate. The
    // body is escaped by stringFromDictionary to suit the content type declared here.
    adapter->setInnerRequest(WeiboRequest::createPOSTRequest(
        openApiHost() + "/share/add_share",
        ns::Value::dictionary({{"Content-Type", "application/x-www-form-urlencoded"}}),
        ns::dataFromString(stringFromDictionary(form)), adapter->requestDelegate(), "publishImage"));
    return adapter;
}
