#pragma once
// A running post or follow on a social service and what its delegate hears
// of it. Each service's adapter turns the service's reply into one of the
// share error codes (0 success ... 5 posting failed) with its text.

#include <memory>
#include <optional>
#include <string>

#include "app/sharing/WeiboRequest.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

class WeiboRequestAdapter;

class IWeiboAdapterDelegate {
public:
    virtual ~IWeiboAdapterDelegate() = default;
    virtual void weiboAdapterSucceed(WeiboRequestAdapter& adapter, const ns::Value& context) {
        (void)adapter, (void)context;
    }
    virtual void weiboAdapterFailedError(WeiboRequestAdapter& adapter, const ns::Error& error) {
        (void)adapter, (void)error;
    }
    virtual void weiboAdapterFailedErrorCode(WeiboRequestAdapter& adapter, long code, const std::string& text) {
        (void)adapter, (void)code, (void)text;
    }
};

class WeiboRequestAdapter : public ns::Object {
    ZEL_OBJECT(WeiboRequestAdapter, ns::Object)
public:
    // Share error codes.
    enum : long {
        kSuccess = 0,
        kAuthExpired = 1,
        kNotVerified = 2,
        kTokenInvalid = 3,
        kRepeated = 4,
        kPostFailed = 5,
    };

    static std::shared_ptr<WeiboRequestAdapter> createWithName(const std::string& name,
                                                               std::weak_ptr<IWeiboAdapterDelegate> delegate);
    // Made by subclasses' createWithName.
    template <class T>
    static std::shared_ptr<T> make(const std::string& name, std::weak_ptr<IWeiboAdapterDelegate> delegate) {
        auto a = T::create();
        a->adapterName_ = name;
        a->delegate_ = std::move(delegate);
        return a;
    }

    const std::string& adapterName() const { return adapterName_; }
    std::shared_ptr<IWeiboAdapterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<IWeiboAdapterDelegate> d) { delegate_ = std::move(d); }
    const WeiboRequestPtr& innerRequest() const { return innerRequest_; }

    // The delegate the inner request reports to (it holds the adapter weakly).
    std::shared_ptr<WeiboRequestDelegate> requestDelegate();
    void setInnerRequest(WeiboRequestPtr request) { innerRequest_ = std::move(request); }

    static std::optional<ns::Value> parseJsonFromString(const std::string& text);
    // The share error code of a parsed reply.
    virtual long weiboErrorFromResult(const ns::Value& result) const;
    static std::string errorStringFromWeiboErrorCode(long code);
    // The service type whose binding an invalid token removes.
    virtual int weiboType() const { return 0; }

    // The reply of the inner request, with its HTTP status.
    virtual void requestFinished(const std::string& text, long statusCode);
    void requestFailed(const ns::Error& error);

protected:
    void report(long code, const ns::Value& parsed);

private:
    std::string adapterName_;
    std::weak_ptr<IWeiboAdapterDelegate> delegate_;
    WeiboRequestPtr innerRequest_;
    std::shared_ptr<WeiboRequestDelegate> forwarder_;
};

using WeiboRequestAdapterPtr = std::shared_ptr<WeiboRequestAdapter>;

class SinaRequestAdapter : public WeiboRequestAdapter {
    ZEL_OBJECT(SinaRequestAdapter, WeiboRequestAdapter)
public:
    long weiboErrorFromResult(const ns::Value& result) const override;
    int weiboType() const override { return 0; }
};

class TencentRequestAdapter : public WeiboRequestAdapter {
    ZEL_OBJECT(TencentRequestAdapter, WeiboRequestAdapter)
public:
    long weiboErrorFromResult(const ns::Value& result) const override;
    int weiboType() const override { return 1; }
};

class QQRequestAdapter : public WeiboRequestAdapter {
    ZEL_OBJECT(QQRequestAdapter, WeiboRequestAdapter)
public:
    long weiboErrorFromResult(const ns::Value& result) const override;
    int weiboType() const override { return 2; }
};

namespace weibo_binding {
// Removes the logged-in user's bound account of that type and saves the
// record; false when there was none.
bool removeBinding(int type);
}  // namespace weibo_binding
