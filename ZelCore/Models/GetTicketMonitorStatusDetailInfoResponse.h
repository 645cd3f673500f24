#pragma once
// Reply of a coupon's status history: one record per status change, in order.
// A reply without data part is no error and gives an empty list.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class TicketMonitorStatusModel;

class GetTicketMonitorStatusDetailInfoResponse : public BaseResponse {
    ZEL_OBJECT(GetTicketMonitorStatusDetailInfoResponse, BaseResponse)
public:
    static std::shared_ptr<GetTicketMonitorStatusDetailInfoResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const std::vector<std::shared_ptr<TicketMonitorStatusModel>>& detailList() const { return detailList_; }
    void setDetailList(std::vector<std::shared_ptr<TicketMonitorStatusModel>> v) { detailList_ = std::move(v); }

private:
    std::vector<std::shared_ptr<TicketMonitorStatusModel>> detailList_;
};
