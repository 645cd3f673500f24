#pragma once
// The block-style request of the journey detail (service 180); the journey
// detail page posts through it.

#include <memory>
#include <string>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

class ActivityDetailModel : public ZelBaseModel {
    ZEL_OBJECT(ActivityDetailModel, ZelBaseModel)
public:
    static ns::Value api();
    // The detail call with a fixed sample journey; what comes back goes to the
    // console as its outcome only, never the reply's content.
    void activityDetaiRequest();

    const std::string& templateService() const { return templateService_; }
    void setTemplateService(std::string v) { templateService_ = std::move(v); }
    const ns::ObjectPtr& activityInfo() const { return activityInfo_; }
    void setActivityInfo(ns::ObjectPtr v) { activityInfo_ = std::move(v); }

private:
    std::string templateService_;
    ns::ObjectPtr activityInfo_;
};
