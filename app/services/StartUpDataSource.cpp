/*
 * Sends the start-up call with this object as its delegate and passes the reply on. A finished
 * load goes through getStartUPSuccess, which reads the reply and then runs the stored block.
 */
#include "app/services/StartUpDataSource.h"

#include "app/services/ZelRequestHandler.h"

ZEL_DEFINE_CLASS(StartUpDataSource)

void StartUpDataSource::getStartUpInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block) {
    requestModel = request;
    callBackBlock = std::move(block);
    ns::Value api = ns::Value::dictionary({{"API", 364}, {"APIKey", "API_START_UP"}});
    ZelRequestHandler::invoke(api, request ? request->transformRequestToDic() : ns::Value::emptyDictionary(),
                              self<StartUpDataSource>(), 0);
}

void StartUpDataSource::getStartUPSuccess(const ns::Value& reply) {
    readReply(reply);
    callBack();
}

void StartUpDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Must match the API number sent above; another service only ends its loading indication.
    if (service && service->serviceType() == 364) getStartUPSuccess(service->data());
    hideLoadingForService(service);
}
