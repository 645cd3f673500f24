#pragma once
// Sends the ticket monitor's calls: the monitor list of a trip (86), the
// status history of a coupon (87), switching a reminder off (88) and the
// monitor records (89). The block hears the reply model and its error. A
// failed list or switch-off hears no model and the error; a cancelled list
// no model and an empty error; a failed or cancelled history or records
// call, and a cancelled switch-off, hear nothing.
//
// One call per data source: the screens make a new one for every call, so a
// reply is always read by its own request and reaches its own block. Main
// thread only.

#include <memory>

#include "app/uifoundation/BaseViewDataSource.h"

class GetTicketMonitorDetailRequest;
class GetTicketMonitorStatusDetailInfoRequest;
class NotRemindAbnormalMonitorRequest;

class GetMonitorDetailInfoDataSource : public BaseViewDataSource {
    ZEL_OBJECT(GetMonitorDetailInfoDataSource, BaseViewDataSource)
public:
    // Loading type 0; the request's style becomes 0.
    bool getMonitorDetailInfoWithRequest(const std::shared_ptr<GetTicketMonitorDetailRequest>& request,
                                         CallBackBlock block);
    // Loading type 2; the request's style becomes 1.
    bool getTicketMonitorRecordWithRequest(const std::shared_ptr<GetTicketMonitorDetailRequest>& request,
                                           CallBackBlock block);
    bool getTicketStatusDetailInfoWithRequest(const std::shared_ptr<GetTicketMonitorStatusDetailInfoRequest>& request,
                                              CallBackBlock block);
    bool notRemindAbnomalInformationWithRequest(const std::shared_ptr<NotRemindAbnormalMonitorRequest>& request,
                                                CallBackBlock block);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    bool send(const ns::Value& api, const std::shared_ptr<BaseRequest>& request, CallBackBlock block,
              long loadingType);
};
using GetMonitorDetailInfoDataSourcePtr = std::shared_ptr<GetMonitorDetailInfoDataSource>;
