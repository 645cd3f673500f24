/*
 * Keeps the three tool lists of the tool box and declares how they are filled from a reply. A
 * model is made by createWithData, which runs initWithData on a new object; readers then take the
 * lists through the const getters.
 */
#pragma once
// The tool box: long blocks, tool bar and short blocks, in reply order.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// A forward declaration is enough for shared_ptr members; code that looks inside a tool must
// include ToolsBoxItemModel.h itself.
class ToolsBoxItemModel;

class ToolsBoxConfigureInfoModel : public BaseModel {
    ZEL_OBJECT(ToolsBoxConfigureInfoModel, BaseModel)
public:
    static std::shared_ptr<ToolsBoxConfigureInfoModel> createWithData(const ns::Value& data);
    virtual void initWithData(const ns::Value& data);

    // Returns a reference to the stored list, so calling the setter or initWithData while looping
    // over it invalidates the loop.
    const std::vector<std::shared_ptr<ToolsBoxItemModel>>& longToolBlockList() const { return longToolBlockList_; }
    void setLongToolBlockList(std::vector<std::shared_ptr<ToolsBoxItemModel>> v) { longToolBlockList_ = std::move(v); }
    const std::vector<std::shared_ptr<ToolsBoxItemModel>>& toolBarList() const { return toolBarList_; }
    void setToolBarList(std::vector<std::shared_ptr<ToolsBoxItemModel>> v) { toolBarList_ = std::move(v); }
    const std::vector<std::shared_ptr<ToolsBoxItemModel>>& shortToolBlockList() const { return shortToolBlockList_; }
    void setShortToolBlockList(std::vector<std::shared_ptr<ToolsBoxItemModel>> v) {
        shortToolBlockList_ = std::move(v);
    }

private:
    std::vector<std::shared_ptr<ToolsBoxItemModel>> longToolBlockList_;
    std::vector<std::shared_ptr<ToolsBoxItemModel>> toolBarList_;
    std::vector<std::shared_ptr<ToolsBoxItemModel>> shortToolBlockList_;
};
