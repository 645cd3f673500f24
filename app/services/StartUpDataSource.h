#pragma once
// Sends the start-up call (364) and hands its reply model and error to a
// block. The loading indication and the failure and cancel callbacks are
// the data-source base's; one data source per call, so a failure never
// follows a reply and the block then hears no model.

#include <memory>

#include "app/uifoundation/BaseViewDataSource.h"

class StartUpDataSource : public BaseViewDataSource {
    ZEL_OBJECT(StartUpDataSource, BaseViewDataSource)
public:
    void getStartUpInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block);
    void getStartUPSuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
};
