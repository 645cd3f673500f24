/*
 * Carries the tool-box model out of a reply. The model is held by shared pointer, so a reader can
 * keep it after the response is gone.
 */
#pragma once
// Reply of the tool-box configuration call.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

// Only a shared_ptr to it is held here, so the declaration is enough; code that uses the model
// includes its header.
class ToolsBoxConfigureInfoModel;

class GetToolsBoxConfigureResponse : public BaseResponse {
    ZEL_OBJECT(GetToolsBoxConfigureResponse, BaseResponse)
public:
    static std::shared_ptr<GetToolsBoxConfigureResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    const std::shared_ptr<ToolsBoxConfigureInfoModel>& toolsBoxConfigureInfoModel() const {
        return toolsBoxConfigureInfoModel_;
    }
    void setToolsBoxConfigureInfoModel(std::shared_ptr<ToolsBoxConfigureInfoModel> v) {
        toolsBoxConfigureInfoModel_ = std::move(v);
    }

private:
    std::shared_ptr<ToolsBoxConfigureInfoModel> toolsBoxConfigureInfoModel_;
};
