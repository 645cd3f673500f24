/*
 * Registers the five fields of a tool by name and gives a factory for an unfilled one. The fields
 * are set from outside, one setter at a time, as ToolsBoxConfigureInfoModel does when it reads its
 * reply.
 */
#include "ZelCore/Models/ToolsBoxItemModel.h"

ZEL_DEFINE_CLASS(ToolsBoxItemModel, [](auto& c) {
    c.property("iconStr", &ToolsBoxItemModel::iconStr, &ToolsBoxItemModel::setIconStr);
    c.property("propertyStr", &ToolsBoxItemModel::propertyStr, &ToolsBoxItemModel::setPropertyStr);
    c.property("valueStr", &ToolsBoxItemModel::valueStr, &ToolsBoxItemModel::setValueStr);
    c.property("jumpPage", &ToolsBoxItemModel::jumpPage, &ToolsBoxItemModel::setJumpPage);
    c.property("activityUrl", &ToolsBoxItemModel::activityUrl, &ToolsBoxItemModel::setActivityUrl);
})

std::shared_ptr<ToolsBoxItemModel> ToolsBoxItemModel::createWithData(const ns::Value&) { return create(); }
