/*
 * Builds the tool-box response and its nested model from one reply. createWithData makes the
 * object and initWithData fills it.
 */
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"

#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"

ZEL_DEFINE_CLASS(GetToolsBoxConfigureResponse, [](auto& c) {
    c.property("toolsBoxConfigureInfoModel", &GetToolsBoxConfigureResponse::toolsBoxConfigureInfoModel,
               &GetToolsBoxConfigureResponse::setToolsBoxConfigureInfoModel);
})

std::shared_ptr<GetToolsBoxConfigureResponse> GetToolsBoxConfigureResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetToolsBoxConfigureResponse::initWithData(const ns::Value& reply) {
    // A null pointer means there is no data part to read; the model is then left unset, so callers
    // must test it.
    if (const ns::Value* pdata = initWithDataPart(reply))
        setToolsBoxConfigureInfoModel(ToolsBoxConfigureInfoModel::createWithData(*pdata));
}
