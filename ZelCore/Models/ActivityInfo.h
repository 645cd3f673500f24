#pragma once
// One journey of the traveller's journey list, from the journey summary reply or
// a row of the journey table. Text fields keep the value as it comes and stay nil
// when missing. templateService is the journey's template services as Base64 of
// their JSON text in UTF-16 with a byte-order mark; a table row has it decoded
// into pageId, resultCode and templateList.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TemplateLayoutModel;

class ActivityInfo : public BaseModel {
    ZEL_OBJECT(ActivityInfo, BaseModel)
public:
    // From a journey entry of a reply ("makeupFlag" fills makeUpFlag).
    static std::shared_ptr<ActivityInfo> createWithData(const ns::Value& data);
    // From a journey-table row keyed by lower-case column names.
    static std::shared_ptr<ActivityInfo> createWithDBdic(const ns::Value& row);
    virtual void initWithData(const ns::Value& data);
    virtual void initWithDBdic(const ns::Value& row);

    // The stored form of a template-service JSON text: Base64 (no line breaks)
    // of its UTF-16 bytes with a byte-order mark.
    static std::string encodeTemplateService(std::string_view json);
    // The JSON text back; nullopt when the text is not such an encoding.
    static std::optional<std::string> decodeTemplateService(std::string_view base64);

    int isFuture() const { return isFuture_; }
    void setIsFuture(int v) { isFuture_ = v; }
    int isVisible() const { return isVisible_; }
    void setIsVisible(int v) { isVisible_ = v; }
    int calendarEvent() const { return calendarEvent_; }
    void setCalendarEvent(int v) { calendarEvent_ = v; }
    const ns::Value& templateService() const { return templateService_; }
    void setTemplateService(ns::Value v) { templateService_ = std::move(v); }
    const ns::Value& pageId() const { return pageId_; }
    void setPageId(ns::Value v) { pageId_ = std::move(v); }
    const ns::Value& resultCode() const { return resultCode_; }
    void setResultCode(ns::Value v) { resultCode_ = std::move(v); }
    const std::optional<std::vector<std::shared_ptr<TemplateLayoutModel>>>& templateList() const {
        return templateList_;
    }
    void setTemplateList(std::optional<std::vector<std::shared_ptr<TemplateLayoutModel>>> v) {
        templateList_ = std::move(v);
    }
    const ns::Value& flightNo() const { return flightNo_; }
    void setFlightNo(ns::Value v) { flightNo_ = std::move(v); }
    const ns::Value& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(ns::Value v) { deptCityCode_ = std::move(v); }
    const ns::Value& destCityCode() const { return destCityCode_; }
    void setDestCityCode(ns::Value v) { destCityCode_ = std::move(v); }
    const ns::Value& deptTerminal() const { return deptTerminal_; }
    void setDeptTerminal(ns::Value v) { deptTerminal_ = std::move(v); }
    const ns::Value& destTerminal() const { return destTerminal_; }
    void setDestTerminal(ns::Value v) { destTerminal_ = std::move(v); }
    const ns::Value& airlineCode() const { return airlineCode_; }
    void setAirlineCode(ns::Value v) { airlineCode_ = std::move(v); }
    const ns::Value& deptCityName() const { return deptCityName_; }
    void setDeptCityName(ns::Value v) { deptCityName_ = std::move(v); }
    const ns::Value& destCityName() const { return destCityName_; }
    void setDestCityName(ns::Value v) { destCityName_ = std::move(v); }
    const ns::Value& std() const { return std_; }
    void setStd(ns::Value v) { std_ = std::move(v); }
    const ns::Value& sta() const { return sta_; }
    void setSta(ns::Value v) { sta_ = std::move(v); }
    const ns::Value& deptFlightDate() const { return deptFlightDate_; }
    void setDeptFlightDate(ns::Value v) { deptFlightDate_ = std::move(v); }
    long activityId() const { return activityId_; }
    void setActivityId(long v) { activityId_ = v; }
    const ns::Value& coupon() const { return coupon_; }
    void setCoupon(ns::Value v) { coupon_ = std::move(v); }
    const ns::Value& tktNo() const { return tktNo_; }
    void setTktNo(ns::Value v) { tktNo_ = std::move(v); }
    const ns::Value& tktStatus() const { return tktStatus_; }
    void setTktStatus(ns::Value v) { tktStatus_ = std::move(v); }
    const ns::Value& tktStatusDesc() const { return tktStatusDesc_; }
    void setTktStatusDesc(ns::Value v) { tktStatusDesc_ = std::move(v); }
    const ns::Value& flyKilo() const { return flyKilo_; }
    void setFlyKilo(ns::Value v) { flyKilo_ = std::move(v); }
    const ns::Value& DI() const { return DI_; }
    void setDI(ns::Value v) { DI_ = std::move(v); }
    const ns::Value& makeUpFlag() const { return makeUpFlag_; }
    void setMakeUpFlag(ns::Value v) { makeUpFlag_ = std::move(v); }

private:
    int isFuture_ = 0;
    int isVisible_ = 0;
    int calendarEvent_ = 0;
    ns::Value templateService_;
    ns::Value pageId_;
    ns::Value resultCode_;
    std::optional<std::vector<std::shared_ptr<TemplateLayoutModel>>> templateList_;
    ns::Value flightNo_;
    ns::Value deptCityCode_;
    ns::Value destCityCode_;
    ns::Value deptTerminal_;
    ns::Value destTerminal_;
    ns::Value airlineCode_;
    ns::Value deptCityName_;
    ns::Value destCityName_;
    ns::Value std_;
    ns::Value sta_;
    ns::Value deptFlightDate_;
    long activityId_ = 0;
    ns::Value coupon_;
    ns::Value tktNo_;
    ns::Value tktStatus_;
    ns::Value tktStatusDesc_;
    ns::Value flyKilo_;
    ns::Value DI_;
    ns::Value makeUpFlag_;
};
