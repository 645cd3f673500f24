#pragma once
// A running request on a social service (following an account), and what
// its delegate hears of it. The Sina client's requests are SinaRequestAdapter.

#include <memory>
#include <string>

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
    std::shared_ptr<IWeiboAdapterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<IWeiboAdapterDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<IWeiboAdapterDelegate> delegate_;
};

class SinaRequestAdapter : public WeiboRequestAdapter {
    ZEL_OBJECT(SinaRequestAdapter, WeiboRequestAdapter)
};
