/*
 * Sends one request and brings its outcome back to the caller's block. send stores request and
 * block, then invokes the handler with this object as its delegate; a reply with the matching
 * service number goes on to success, a failure straight to the block.
 */
#include "app/home/TemplateListDataSource.h"

#include "app/services/ZelRequestHandler.h"

ZEL_DEFINE_CLASS(TemplateListDataSource)
ZEL_DEFINE_CLASS(ServiceListDataSource)
ZEL_DEFINE_CLASS(ToolsBoxDataSource)

void TemplateListDataSource::send(const char* apiKey, long loadingType, const std::shared_ptr<BaseRequest>& request,
                                  CallBackBlock block) {
    // Stored before the call so that a reply finds them; a later send replaces both.
    requestModel = request;
    callBackBlock = std::move(block);
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", apiNumber()}, {"APIKey", apiKey}}),
                              request ? request->transformRequestToDic() : ns::Value::emptyDictionary(),
                              self<TemplateListDataSource>(), loadingType);
}

void TemplateListDataSource::success(const ns::Value& reply) {
    // A reply is dropped when no request is stored.
    if (!requestModel) return;
    readReply(reply);
    callBack();
}

void TemplateListDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == apiNumber()) success(service->data());
    hideLoadingForService(service);
}

void TemplateListDataSource::handleRequestFailure(const std::shared_ptr<ZelService>&) {
    // The local copy keeps the block alive if it sends again and so replaces callBackBlock while
    // running.
    if (auto block = callBackBlock) block(responseModel, std::nullopt);
}
