/*
 * Keeps the caller's blocks, sends the call through ZelRequestHandler::invoke with the model
 * itself as delegate, and later turns the delegate operation that arrives into one block call. A
 * model holds a single set of blocks, so a second post made before the first has ended also
 * receives the first one's outcome. With no network, invoke shows a notice and returns false; no
 * block is called then.
 */
#include "app/services/ZelBaseModel.h"

#include "app/services/ServiceUI.h"
#include "app/services/ZelRequestHandler.h"

ZEL_DEFINE_CLASS(ZelBaseModel)

namespace zel_base_model_detail {
constexpr long kDefaultLoadingType = 2;
}  // namespace zel_base_model_detail

void ZelBaseModel::postWithAPI(const ns::Value& api, const ns::Value& parameter, long loadingType,
                               ReturnValueBlock returnBlock, ErrorCodeBlock errorBlock, FailureBlock failureBlock) {
    // Stored before the call is sent, because invoke can end a call it does not send and the
    // outcome must then find the new blocks. A cancel block of an earlier post stays in place and
    // would receive a cancel of this call.
    setBlockWithReturnBlock(std::move(returnBlock), std::move(errorBlock), std::move(failureBlock));
    ZelRequestHandler::invoke(api, parameter, self<ZelBaseModel>(), loadingType);
}

void ZelBaseModel::postWithAPI(const ns::Value& api, const ns::Value& parameter, ReturnValueBlock returnBlock,
                               ErrorCodeBlock errorBlock, FailureBlock failureBlock) {
    postWithAPI(api, parameter, zel_base_model_detail::kDefaultLoadingType, std::move(returnBlock),
                std::move(errorBlock), std::move(failureBlock));
}

void ZelBaseModel::postWithAPI(const ns::Value& api, const ns::Value& parameter, ReturnValueBlock returnBlock,
                               ErrorCodeBlock errorBlock, FailureBlock failureBlock, CancleBlock cancleBlock) {
    setBlockWithReturnBlock(std::move(returnBlock), std::move(errorBlock), std::move(failureBlock),
                            std::move(cancleBlock));
    ZelRequestHandler::invoke(api, parameter, self<ZelBaseModel>(), zel_base_model_detail::kDefaultLoadingType);
}

void ZelBaseModel::getWithAPI(const ns::Value&, const ns::Value&, ReturnValueBlock, ErrorCodeBlock, FailureBlock) {}

void ZelBaseModel::setBlockWithReturnBlock(ReturnValueBlock returnBlock, ErrorCodeBlock errorBlock,
                                           FailureBlock failureBlock) {
    returnBlock_ = std::move(returnBlock);
    errorBlock_ = std::move(errorBlock);
    failureBlock_ = std::move(failureBlock);
}

void ZelBaseModel::setBlockWithReturnBlock(ReturnValueBlock returnBlock, ErrorCodeBlock errorBlock,
                                           FailureBlock failureBlock, CancleBlock cancleBlock) {
    setBlockWithReturnBlock(std::move(returnBlock), std::move(errorBlock), std::move(failureBlock));
    cancleBlock_ = std::move(cancleBlock);
}

void ZelBaseModel::hideLoading(const std::shared_ptr<ZelService>& service) {
    if (service->loadingStyle() != 0)
        ServiceUI::shared()->hideLoading(service);
    else
        ServiceUI::shared()->hideActivityIndicator();
}

void ZelBaseModel::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    ServiceUI::shared()->showLoading(service);
}

void ZelBaseModel::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Hidden before the block runs: a block that posts again brings up a loading view of its own,
    // which a later hide would take away.
    hideLoading(service);
    // A copy: the block may post again and so replace itself.
    if (auto block = returnBlock_) block(service->data());
}

void ZelBaseModel::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    hideLoading(service);
    if (auto block = failureBlock_) block();
}

void ZelBaseModel::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    hideLoading(service);
    // An unset block tests false, so a cancel reaches the failure block only when no cancel block
    // is held, neither from this post nor from an earlier one.
    if (auto block = cancleBlock_)
        block(ns::Value());
    else if (auto failure = failureBlock_)
        failure();
}
