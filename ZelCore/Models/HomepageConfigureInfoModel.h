#pragma once
// The home configuration: the coming trip and the sections of the home page.
// A configuration whose "templateService" gives no usable layout list shows the
// built-in replacement layout; the two built-in defaults (logged in, logged out)
// stand in when the call fails. Image addresses of the built-in layouts use the
// settings "api.imageHost" and "api.webHost".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TemplateLayoutModel;
class TravelInfo;

class HomepageConfigureInfoModel : public BaseModel {
    ZEL_OBJECT(HomepageConfigureInfoModel, BaseModel)
public:
    static std::shared_ptr<HomepageConfigureInfoModel> createWithData(const ns::Value& data);
    // The built-in default: type 1 logged in, any other type logged out.
    static std::shared_ptr<HomepageConfigureInfoModel> createDefaultConfigureInfoModelWithType(long type);
    virtual void initWithData(const ns::Value& data);
    virtual void initDefaultConfigureInfoModelWithType(long type);

    // The built-in layouts as JSON texts ({"layoutList", "resultCode" 0, "pageId" 101003}).
    static std::string replacementTemplateService();
    static std::string defaultTemplateService(long type);

    bool isHaveFutureTrip() const { return isHaveFutureTrip_; }
    void setIsHaveFutureTrip(bool v) { isHaveFutureTrip_ = v; }
    int haveUnreadMsg() const { return haveUnreadMsg_; }
    void setHaveUnreadMsg(int v) { haveUnreadMsg_ = v; }
    const std::shared_ptr<TravelInfo>& travelInfo() const { return travelInfo_; }
    void setTravelInfo(std::shared_ptr<TravelInfo> v) { travelInfo_ = std::move(v); }
    const std::vector<std::shared_ptr<TemplateLayoutModel>>& layoutList() const { return layoutList_; }
    void setLayoutList(std::vector<std::shared_ptr<TemplateLayoutModel>> v) { layoutList_ = std::move(v); }
    const ns::Value& travelFunctionArray() const { return travelFunctionArray_; }
    void setTravelFunctionArray(ns::Value v) { travelFunctionArray_ = std::move(v); }

private:
    bool isHaveFutureTrip_ = false;
    int haveUnreadMsg_ = 0;
    std::shared_ptr<TravelInfo> travelInfo_;
    std::vector<std::shared_ptr<TemplateLayoutModel>> layoutList_;
    ns::Value travelFunctionArray_;
};
