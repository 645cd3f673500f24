#pragma once
// Reply of the not-remind request. Any server error becomes the -999 error, and
// isSuccess stays false; the screen treats a false isSuccess as failure.

#include <memory>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class NotRemindAbnormalMonitorResponse : public BaseResponse {
    ZEL_OBJECT(NotRemindAbnormalMonitorResponse, BaseResponse)
public:
    static std::shared_ptr<NotRemindAbnormalMonitorResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    bool isSuccess() const { return isSuccess_; }
    void setIsSuccess(bool v) { isSuccess_ = v; }

private:
    bool isSuccess_ = false;
};
