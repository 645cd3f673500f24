#pragma once
// Sends one server call and hands its outcome to blocks instead of delegate
// operations. The model is the call's delegate; the call's reply adapter
// keeps it alive until the call ends, so the caller may drop it after a
// post. It shows and hides the loading view itself and calls at most one
// block per call:
//   finished   the return block, with the whole parsed reply (a reply whose
//              own error code is not 0 comes here too);
//   failed     the failure block (the error is not passed on);
//   cancelled  the cancel block with an empty value, else the failure block
//              (a server error block arrives as a cancel).
// The error-code block is kept with the others but no outcome reaches it.
// Main thread.

#include <functional>
#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ns/Object.h"
#include "ns/Value.h"

class ZelBaseModel : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(ZelBaseModel, ns::Object)
public:
    using ReturnValueBlock = std::function<void(const ns::Value& reply)>;
    using ErrorCodeBlock = std::function<void(const ns::Value& reply)>;
    using FailureBlock = std::function<void()>;
    using CancleBlock = std::function<void(const ns::Value& empty)>;

    // api is the descriptor {"API", "APIKey"}; both go to the request entry
    // unchanged. Without a loading type, 2 (overlay with close button).
    void postWithAPI(const ns::Value& api, const ns::Value& parameter, long loadingType, ReturnValueBlock returnBlock,
                     ErrorCodeBlock errorBlock, FailureBlock failureBlock);
    void postWithAPI(const ns::Value& api, const ns::Value& parameter, ReturnValueBlock returnBlock,
                     ErrorCodeBlock errorBlock, FailureBlock failureBlock);
    void postWithAPI(const ns::Value& api, const ns::Value& parameter, ReturnValueBlock returnBlock,
                     ErrorCodeBlock errorBlock, FailureBlock failureBlock, CancleBlock cancleBlock);
    // Sends nothing and keeps nothing.
    void getWithAPI(const ns::Value& api, const ns::Value& parameter, ReturnValueBlock returnBlock,
                    ErrorCodeBlock errorBlock, FailureBlock failureBlock);

    // The cancel block stays as it was.
    void setBlockWithReturnBlock(ReturnValueBlock returnBlock, ErrorCodeBlock errorBlock, FailureBlock failureBlock);
    void setBlockWithReturnBlock(ReturnValueBlock returnBlock, ErrorCodeBlock errorBlock, FailureBlock failureBlock,
                                 CancleBlock cancleBlock);

    const ReturnValueBlock& returnBlock() const { return returnBlock_; }
    void setReturnBlock(ReturnValueBlock block) { returnBlock_ = std::move(block); }
    const ErrorCodeBlock& errorBlock() const { return errorBlock_; }
    void setErrorBlock(ErrorCodeBlock block) { errorBlock_ = std::move(block); }
    const FailureBlock& failureBlock() const { return failureBlock_; }
    void setFailureBlock(FailureBlock block) { failureBlock_ = std::move(block); }
    const CancleBlock& cancleBlock() const { return cancleBlock_; }
    void setCancleBlock(CancleBlock block) { cancleBlock_ = std::move(block); }

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    // By the call's loading style: the overlay, or only the indicator.
    static void hideLoading(const std::shared_ptr<ZelService>& service);

    ReturnValueBlock returnBlock_;
    ErrorCodeBlock errorBlock_;
    FailureBlock failureBlock_;
    CancleBlock cancleBlock_;
};
