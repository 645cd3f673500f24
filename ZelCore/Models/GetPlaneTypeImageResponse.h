#pragma once
// Reply of the seat-map look-up: the image's address ("html"). No reply at
// all makes no record; one without "pdata" has the error -999.

#include <memory>
#include <string>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class GetPlaneTypeImageResponse : public BaseResponse {
    ZEL_OBJECT(GetPlaneTypeImageResponse, BaseResponse)
public:
    // nullptr when reply is nil.
    static std::shared_ptr<GetPlaneTypeImageResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const std::string& imageUrl() const { return imageUrl_; }
    void setImageUrl(std::string v) { imageUrl_ = std::move(v); }

private:
    std::string imageUrl_;
};
