#pragma once
// Base of the data sources that carry one server call for a screen: the
// subclass sends the call with itself as delegate, builds the reply model on
// success and hands it to the stored block. The base shows the loading
// overlay at the start (whatever the call's style, so a style-0 call turns
// on the network activity indicator only) and, on a failure or a cancel,
// hides it and calls handleRequestFailure, whose base form hands the block
// the failure's error and no model.
//
// A subclass provides, per API, a request operation ending in the block
// (which stores requestModel and callBackBlock and sends the call with
// loading type 2), serviceDidFinishLoad calling the success operation (which
// reads the reply with readReply) and then hideLoadingForService, and may
// override handleRequestFailure.
//
// Owned by its screen; one call at a time (a new request replaces the block
// of the one before). Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ZelService.h"
#include "ns/Error.h"
#include "ns/Object.h"

class BaseViewDataSource : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(BaseViewDataSource, ns::Object)
public:
    using CallBackBlock =
        std::function<void(const std::shared_ptr<BaseResponse>& response, const std::optional<ns::Error>& error)>;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    // A null error becomes an unknown URL error, so the block always hears one.
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    // The block hears the URL-domain cancel error.
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // Runs after a failure or a cancel, with error set to what went wrong:
    // calls the block with no model and that error.
    virtual void handleRequestFailure(const std::shared_ptr<ZelService>& service);

    // The style rule of the end of a call: hiddenLoading for a style other
    // than 0, hiddenActivityIndicator for 0.
    static void hideLoadingForService(const std::shared_ptr<ZelService>& service);

    // Reads a reply of the current call as ServerReply does, not as the
    // records do (an absent code is success there): the reply model of
    // requestModel becomes responseModel only when the reply succeeded, and
    // error holds the failure of any other (the server's code and message,
    // or the program's error of a reply without its code or its data). True
    // when it succeeded.
    bool readReply(const ns::Value& reply);
    // Calls the block, if one is held, with what the last readReply read:
    // the reply model, or no model and the failure. So no failed reply
    // reaches a block as a model to show or store.
    void callBack();

    // The request of the current call.
    std::shared_ptr<BaseRequest> requestModel;
    // The reply model of the last successful call; never handed out for a
    // failed one.
    std::shared_ptr<BaseResponse> responseModel;
    // What made the last call fail or end early; none after a reply that
    // succeeded.
    std::optional<ns::Error> error;
    CallBackBlock callBackBlock;
};
