#pragma once
// Sends the start-up call (364) and hands its reply model and error to a
// block. It does the share of the screens' data-source base that this call
// needs: the loading indication and the failure callback.

#include <functional>
#include <memory>
#include <optional>

#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ZelService.h"
#include "ns/Error.h"
#include "ns/Object.h"

class StartUpDataSource : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(StartUpDataSource, ns::Object)
public:
    using CallBackBlock =
        std::function<void(const std::shared_ptr<BaseResponse>& response, const std::optional<ns::Error>& error)>;

    void getStartUpInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block);
    void getStartUPSuccess(const ns::Value& reply);
    void handleRequestFailure(const std::shared_ptr<ZelService>& service);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::shared_ptr<BaseRequest> requestModel;
    std::shared_ptr<BaseResponse> responseModel;
    std::optional<ns::Error> error;
    CallBackBlock callBackBlock;

private:
    static void hideLoading(const std::shared_ptr<ZelService>& service);
};
