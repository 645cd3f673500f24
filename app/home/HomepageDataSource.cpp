/*
 * Asks for the home configuration and hands the outcome to the caller's block as a response model.
 * A reply that readReply accepts is also written to the user defaults, from which
 * getHomepageConfigureCacheData can later build a fresh model without a call. A failure leaves
 * that stored copy alone, so the last accepted reply survives it.
 */
#include "app/home/HomepageDataSource.h"

#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "app/services/ZelUtil.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(HomepageDataSource)

void HomepageDataSource::getHomepageConfigureInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block) {
    send("API_HOMEPAGE_GETCONFIGURE", 0, request, std::move(block));
}

std::shared_ptr<HomepageConfigureInfoModel> HomepageDataSource::getHomepageConfigureCacheData() const {
    auto stored = getHomepageData();
    if (!stored) return nullptr;
    return GetHomePageConfigureResponse::createWithData(*stored)->homepageConfigureInfoModel();
}

void HomepageDataSource::saveHomepageData(const ns::Value& reply) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // What the home shows of each list, not all a reply may hold.
    defaults->setObject(reply_values::withListsCut(reply, kMostStoredItems), kCacheKey);
    defaults->synchronize();
}

std::optional<ns::Value> HomepageDataSource::getHomepageData() {
    ns::Value v = ns::UserDefaults::standardUserDefaults()->objectForKey(kCacheKey);
    // A missing key and a stored value of another type both count as no cache.
    if (!v.isDictionary()) return std::nullopt;
    return v;
}

void HomepageDataSource::getHomePageConfigureSuccess(const ns::Value& reply) {
    if (readReply(reply)) {
        if (!responseModel) responseModel = GetHomePageConfigureResponse::createWithData(reply);
        saveHomepageData(reply);
    }
    // Runs for a rejected reply too, so the block still hears an end to the call, but such a reply
    // is not stored.
    callBack();
}

void HomepageDataSource::getHomePageConfigureFail(const ns::ErrorPtr&) {
    responseModel = GetHomePageConfigureResponse::getDefaultResponse(ZelUtil::checkUserLogin() ? 1 : 0);
    // The block is copied before it runs, so a new call started inside it can replace
    // callBackBlock without destroying the one still running.
    if (auto block = callBackBlock) block(responseModel, std::nullopt);
}

void HomepageDataSource::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                     const ns::ErrorPtr& failure) {
    if (service && service->serviceType() == kApi) getHomePageConfigureFail(failure);
    hideLoadingForService(service);
}
