#pragma once
// One service of a section: the cell template that shows it and the template's
// data ("tdata", as the server sends it: "ju"/"ja"/"jb"/"jc" page ids, "pm" the
// parameter text, "title", "ta".."td", "bu" texts, "ia"/"im"/"in"/"io" images).

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TemplateServiceModel : public BaseModel {
    ZEL_OBJECT(TemplateServiceModel, BaseModel)
public:
    static std::shared_ptr<TemplateServiceModel> createWithData(const ns::Value& data);
    virtual void initWithData(const ns::Value& data);

    long resultCode() const { return resultCode_; }
    void setResultCode(long v) { resultCode_ = v; }
    long serviceId() const { return serviceId_; }
    void setServiceId(long v) { serviceId_ = v; }
    long templateId() const { return templateId_; }
    void setTemplateId(long v) { templateId_ = v; }
    long ranking() const { return ranking_; }
    void setRanking(long v) { ranking_ = v; }
    const ns::Value& tdata() const { return tdata_; }
    void setTdata(ns::Value v) { tdata_ = std::move(v); }

private:
    long resultCode_ = 0;
    long serviceId_ = 0;
    long templateId_ = 0;
    long ranking_ = 0;
    ns::Value tdata_;
};
