#pragma once
// Fetches the template home's configuration (224 "API_HOMEPAGE_GETCONFIGURE")
// and keeps the last good reply under the user default "HomepageInfoData"
// (cleared at logout). After a transport failure the block hears the built-in
// default of the sign-in state; after a cancel, the reply model kept from the
// call before. Each call replaces the kept request and block, so overlapping
// calls both reach the block of the latest. Main thread only.

#include <memory>
#include <optional>

#include "app/home/TemplateListDataSource.h"
#include "ns/Value.h"

class HomepageConfigureInfoModel;

class HomepageDataSource : public TemplateListDataSource {
    ZEL_OBJECT(HomepageDataSource, TemplateListDataSource)
public:
    static constexpr const char* kCacheKey = "HomepageInfoData";
    // The most items of each list of the reply kept.
    static constexpr std::size_t kMostStoredItems = 100;
    static constexpr long kApi = 224;

    void getHomepageConfigureInfo(const std::shared_ptr<BaseRequest>& request, CallBackBlock block);
    // The cached reply parsed anew, or null.
    std::shared_ptr<HomepageConfigureInfoModel> getHomepageConfigureCacheData() const;
    static void saveHomepageData(const ns::Value& reply);
    static std::optional<ns::Value> getHomepageData();

    void getHomePageConfigureSuccess(const ns::Value& reply);
    void getHomePageConfigureFail(const ns::ErrorPtr& error);

    long apiNumber() const override { return kApi; }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

protected:
    void success(const ns::Value& reply) override { getHomePageConfigureSuccess(reply); }
};
