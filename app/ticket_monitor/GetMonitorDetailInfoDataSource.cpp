/*
 * Sends four kinds of call and passes their results to one block. Each public method goes through
 * send(), which keeps the request and the block in the object and names the object as the receiver
 * of the service's events. A finished call is read and reported through these fields, and a failed
 * or cancelled one sets the error first. A second call on the same object would replace both
 * fields while the first is still running.
 */
#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"

#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorRequest.h"
#include "app/ticket_monitor/MonitorCalls.h"

ZEL_DEFINE_CLASS(GetMonitorDetailInfoDataSource)

bool GetMonitorDetailInfoDataSource::send(const ns::Value& api, const std::shared_ptr<BaseRequest>& request,
                                          CallBackBlock block, long loadingType) {
    // Both fields are set before the call goes out, so that an answer finds its own request and
    // block.
    requestModel = request;
    callBackBlock = std::move(block);
    return ticket_monitor::invoke(api, request ? request->transformRequestToDic() : ns::Value::dictionary({}),
                                  self<GetMonitorDetailInfoDataSource>(), loadingType);
}

bool GetMonitorDetailInfoDataSource::getMonitorDetailInfoWithRequest(
    const std::shared_ptr<GetTicketMonitorDetailRequest>& request, CallBackBlock block) {
    // Changes the caller's own object. The list and the records share this request class, so one
    // used for both gets its style set again each time.
    if (request) request->setStyle(0);
    return send(ticket_monitor::monitorListApi(), request, std::move(block), 0);
}

bool GetMonitorDetailInfoDataSource::getTicketMonitorRecordWithRequest(
    const std::shared_ptr<GetTicketMonitorDetailRequest>& request, CallBackBlock block) {
    if (request) request->setStyle(1);
    return send(ticket_monitor::monitorRecordApi(), request, std::move(block), 2);
}

bool GetMonitorDetailInfoDataSource::getTicketStatusDetailInfoWithRequest(
    const std::shared_ptr<GetTicketMonitorStatusDetailInfoRequest>& request, CallBackBlock block) {
    return send(ticket_monitor::monitorHistoryApi(), request, std::move(block), 2);
}

bool GetMonitorDetailInfoDataSource::notRemindAbnomalInformationWithRequest(
    const std::shared_ptr<NotRemindAbnormalMonitorRequest>& request, CallBackBlock block) {
    return send(ticket_monitor::monitorRemindApi(), request, std::move(block), 2);
}

void GetMonitorDetailInfoDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    const long type = service->serviceType();
    // Without a stored request the reply is neither read nor reported, though the loading display
    // still ends.
    if (type >= 86 && type <= 89 && requestModel) {
        readReply(service->data());
        callBack();
    }
    hideLoadingForService(service);
}

void GetMonitorDetailInfoDataSource::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr& failure) {
    const long type = service->serviceType();
    // A failure without details still becomes an error in the reply's domain, with code 0.
    error = failure ? *failure : ns::Error(BaseResponse::errorDomain(), 0);
    // The block is copied to a local first, so it stays alive while it runs even if it replaces
    // the stored one.
    if (type == 86 || type == 88)
        if (auto block = callBackBlock) block(nullptr, error);
    hideLoadingForService(service);
}

void GetMonitorDetailInfoDataSource::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() == 86) {
        // Clears what an earlier failure may have left, so a cancelled list hands over an empty
        // error.
        error = ns::Error();
        if (auto block = callBackBlock) block(nullptr, error);
    }
    hideLoadingForService(service);
}
