/*
 * Keeps the state of one server call and reports its outcome to the screen's block. A failure or
 * cancel sets error and reaches the block through handleRequestFailure; a finished reply takes the
 * other path, readReply and then callBack. That order matters, because callBack chooses between
 * model and failure by the error readReply left.
 */
#include "app/uifoundation/BaseViewDataSource.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/URLConnection.h"

ZEL_DEFINE_CLASS(BaseViewDataSource)

void BaseViewDataSource::hideLoadingForService(const std::shared_ptr<ZelService>& service) {
    auto loading = LoadingView::getInstance();
    if (service && service->loadingStyle() != 0)
        loading->hiddenLoading(service);
    else
        loading->hiddenActivityIndicator();
}

void BaseViewDataSource::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    error.reset();
    LoadingView::getInstance()->showLoadingWithService(service);
}

void BaseViewDataSource::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                     const ns::ErrorPtr& failure) {
    hideLoadingForService(service);
    error = failure ? *failure : ns::Error(ns::kURLErrorDomain, ns::kURLErrorUnknown);
    handleRequestFailure(service);
}

void BaseViewDataSource::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    hideLoadingForService(service);
    error = ns::Error(ns::kURLErrorDomain, ns::kURLErrorCancelled);
    handleRequestFailure(service);
}

void BaseViewDataSource::handleRequestFailure(const std::shared_ptr<ZelService>&) {
    // A copy: the block may start the next call, which replaces it.
    if (auto block = callBackBlock) block(nullptr, error);
}

bool BaseViewDataSource::readReply(const ns::Value& reply) {
    error = ServerReply(reply).failure();
    // After a failed reply responseModel still holds the model of an earlier call, so callBack
    // tests error before using it. Without a requestModel a good reply gives the block neither
    // model nor error.
    if (!error) responseModel = requestModel ? requestModel->getResponse(reply) : nullptr;
    return !error;
}

void BaseViewDataSource::callBack() {
    // Copies: the block may start the next call, which replaces them.
    auto block = callBackBlock;
    auto model = error ? nullptr : responseModel;
    auto failure = error;
    if (block) block(model, failure);
}
