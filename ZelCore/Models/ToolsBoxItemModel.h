#pragma once
// One tool of the tool box. activityUrl is set for a short block that opens the
// web page (jumpPage 200200).

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class ToolsBoxItemModel : public BaseModel {
    ZEL_OBJECT(ToolsBoxItemModel, BaseModel)
public:
    // The page id of the web page, whose address a short block carries.
    static constexpr long kWebPage = 200200;
    // The argument is not read: an empty record.
    static std::shared_ptr<ToolsBoxItemModel> createWithData(const ns::Value& data);

    const ns::Value& iconStr() const { return iconStr_; }
    void setIconStr(ns::Value v) { iconStr_ = std::move(v); }
    const ns::Value& propertyStr() const { return propertyStr_; }
    void setPropertyStr(ns::Value v) { propertyStr_ = std::move(v); }
    const ns::Value& valueStr() const { return valueStr_; }
    void setValueStr(ns::Value v) { valueStr_ = std::move(v); }
    long jumpPage() const { return jumpPage_; }
    void setJumpPage(long v) { jumpPage_ = v; }
    const ns::Value& activityUrl() const { return activityUrl_; }
    void setActivityUrl(ns::Value v) { activityUrl_ = std::move(v); }

private:
    ns::Value iconStr_;
    ns::Value propertyStr_;
    ns::Value valueStr_;
    long jumpPage_ = 0;
    ns::Value activityUrl_;
};
