/*
 * Declares the record that carries the parsed service-list layout from the reply to its users,
 * through a shared pointer.
 */
#pragma once
// Reply of the service-list call.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

// A forward declaration is enough for the pointer; code that reads the model must include its
// header.
class ServiceListLayoutModel;

class GetServiceListResponse : public BaseResponse {
    ZEL_OBJECT(GetServiceListResponse, BaseResponse)
public:
    static std::shared_ptr<GetServiceListResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const std::shared_ptr<ServiceListLayoutModel>& configureInfoModel() const { return configureInfoModel_; }
    void setConfigureInfoModel(std::shared_ptr<ServiceListLayoutModel> v) { configureInfoModel_ = std::move(v); }

private:
    // Null until a reply with a data part has been parsed.
    std::shared_ptr<ServiceListLayoutModel> configureInfoModel_;
};
