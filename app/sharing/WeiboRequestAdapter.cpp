/*
 * Turns the raw reply of a service request into a share error code and tells the adapter's
 * delegate. A Forwarder receives the request's callbacks and passes them to the adapter while that
 * lives. requestFinished parses the text, lets the subclass map the service's own codes and gives
 * the outcome to report; a transport error skips the mapping and goes out through requestFailed.
 */
#include "app/sharing/WeiboRequestAdapter.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "app/profile/UserInfo.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Json.h"

ZEL_DEFINE_CLASS(WeiboRequestAdapter)
ZEL_DEFINE_CLASS(SinaRequestAdapter)
ZEL_DEFINE_CLASS(TencentRequestAdapter)
ZEL_DEFINE_CLASS(QQRequestAdapter)

namespace weibo_adapter_detail {

// The adapter holds its inner request and the request holds its delegate, so a strong pointer back
// to the adapter would close a cycle.
struct Forwarder : WeiboRequestDelegate {
    std::weak_ptr<WeiboRequestAdapter> adapter;
    void weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) override {
        if (auto a = adapter.lock()) a->requestFinished(text, request.statusCode());
    }
    void weiboRequestDidFailedWithError(WeiboRequest&, const ns::Error& error) override {
        if (auto a = adapter.lock()) a->requestFailed(error);
    }
};

}  // namespace weibo_adapter_detail

// Erases the first account of the type, skipping null entries, and writes the record only when
// something was erased.
bool weibo_binding::removeBinding(int type) {
    auto user = LocalDataManager::getActiveUser();
    if (!user) return false;
    auto& accounts = user->userTwitters;
    auto it = std::find_if(accounts.begin(), accounts.end(),
                           [type](const auto& account) { return account && account->twitterType == type; });
    if (it == accounts.end()) return false;
    accounts.erase(it);
    user->saveToFile();
    return true;
}

std::shared_ptr<WeiboRequestAdapter> WeiboRequestAdapter::createWithName(const std::string& name,
                                                                         std::weak_ptr<IWeiboAdapterDelegate> delegate) {
    return make<WeiboRequestAdapter>(name, std::move(delegate));
}

// Made on first use and then kept, so later requests of the adapter share one forwarder.
std::shared_ptr<WeiboRequestDelegate> WeiboRequestAdapter::requestDelegate() {
    if (!forwarder_) {
        auto f = std::make_shared<weibo_adapter_detail::Forwarder>();
        f->adapter = weakSelf<WeiboRequestAdapter>();
        forwarder_ = f;
    }
    return forwarder_;
}

// Accepts an object or an array only; valid JSON such as a bare 42 counts as no reply.
std::optional<ns::Value> WeiboRequestAdapter::parseJsonFromString(const std::string& text) {
    auto v = ns::json::parse(text);
    if (!v || !(v->isDictionary() || v->isArray())) return std::nullopt;
    return v;
}

long WeiboRequestAdapter::weiboErrorFromResult(const ns::Value&) const { return kSuccess; }

// Success and unknown codes give an empty text.
std::string WeiboRequestAdapter::errorStringFromWeiboErrorCode(long code) {
    switch (code) {
    case kAuthExpired: return "授权已过期";
    case kNotVerified: return "微博未实名认证";
    case kTokenInvalid: return "access_token无效, 请重新登录";
    case kRepeated: return "分享内容重复";
    case kPostFailed: return "分享内容失败";
    default: return {};
    }
}

// A code mapped from the body wins over the HTTP status: a Sina reply with "error_code" 20019
// gives kRepeated under 200 and 400 alike, while one without "error_code" under status 500 becomes
// kPostFailed.
void WeiboRequestAdapter::requestFinished(const std::string& text, long statusCode) {
    auto parsed = parseJsonFromString(text);
    const ns::Value result = parsed.value_or(ns::Value());
    long code = weiboErrorFromResult(result);
    // A reply that is no JSON, or an HTTP failure without a mapped error, is
    // no post.
    if (code == kSuccess && (!parsed || statusCode < 200 || statusCode >= 300)) code = kPostFailed;
    report(code, result);
}

void WeiboRequestAdapter::report(long code, const ns::Value& parsed) {
    auto keep = self<WeiboRequestAdapter>();  // the delegate may let go of us
    auto d = delegate();
    // Done before the delegate is looked at, so an invalid token loses its binding even when
    // nobody listens, and a listener already finds the account gone.
    if (code == kTokenInvalid) weibo_binding::removeBinding(weiboType());
    if (!d) return;
    if (code == kSuccess)
        d->weiboAdapterSucceed(*this, parsed);
    else
        d->weiboAdapterFailedErrorCode(*this, code, errorStringFromWeiboErrorCode(code));
}

void WeiboRequestAdapter::requestFailed(const ns::Error& error) {
    auto keep = self<WeiboRequestAdapter>();
    if (auto d = delegate()) d->weiboAdapterFailedError(*this, error);
}

// The presence of "error_code" alone marks a failure, so a code outside the three known ones
// becomes kPostFailed.
long SinaRequestAdapter::weiboErrorFromResult(const ns::Value& result) const {
    const ns::Value& code = result["error_code"];
    if (!code.exists()) return kSuccess;
    switch (code.integerValue()) {
    case 20019: return kRepeated;
    case 21327: return kAuthExpired;
    case 21332: return kTokenInvalid;
    default: return kPostFailed;
    }
}

long TencentRequestAdapter::weiboErrorFromResult(const ns::Value& result) const {
    if (!result["ret"].exists()) return kSuccess;
    // The text is tested ahead of the numbers, so a repeated post is reported as such whatever
    // "ret" holds.
    if (result["msg"].stringValue() == "post content repeated") return kRepeated;
    const long ret = result["ret"].integerValue();
    if (ret == 3) return kAuthExpired;
    if (ret == 4 && result["errcode"].integerValue() == 14) return kNotVerified;
    return kSuccess;
}

// Failures share one code here, so a QQ reply never makes report remove the binding.
long QQRequestAdapter::weiboErrorFromResult(const ns::Value& result) const {
    // The open interface answers "ret" 0 for a share it took.
    return reply_values::code(result["ret"]) == 0 ? kSuccess : kPostFailed;
}
