#pragma once
// Reply of the home configuration call, or the built-in default configuration
// that the home page shows when the call fails.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class HomepageConfigureInfoModel;

class GetHomePageConfigureResponse : public BaseResponse {
    ZEL_OBJECT(GetHomePageConfigureResponse, BaseResponse)
public:
    static std::shared_ptr<GetHomePageConfigureResponse> createWithData(const ns::Value& reply);
    // A reply without error holding the default of type 1 (logged in) or of any
    // other type (logged out).
    static std::shared_ptr<GetHomePageConfigureResponse> getDefaultResponse(long type);
    void initWithData(const ns::Value& reply) override;

    const std::shared_ptr<HomepageConfigureInfoModel>& homepageConfigureInfoModel() const {
        return homepageConfigureInfoModel_;
    }
    void setHomepageConfigureInfoModel(std::shared_ptr<HomepageConfigureInfoModel> v) {
        homepageConfigureInfoModel_ = std::move(v);
    }

private:
    std::shared_ptr<HomepageConfigureInfoModel> homepageConfigureInfoModel_;
};
