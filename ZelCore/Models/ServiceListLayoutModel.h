/*
 * Holds the sections as shared TemplateLayoutModel records, which createWithData reads from a
 * reply through initWithData.
 */
#pragma once
// The sections of the service list; no built-in replacement.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// A forward declaration is enough for a vector of pointers; code that looks inside a section
// includes TemplateLayoutModel.h itself.
class TemplateLayoutModel;

class ServiceListLayoutModel : public BaseModel {
    ZEL_OBJECT(ServiceListLayoutModel, BaseModel)
public:
    static std::shared_ptr<ServiceListLayoutModel> createWithData(const ns::Value& data);
    virtual void initWithData(const ns::Value& data);

    const std::vector<std::shared_ptr<TemplateLayoutModel>>& layoutList() const { return layoutList_; }
    void setLayoutList(std::vector<std::shared_ptr<TemplateLayoutModel>> v) { layoutList_ = std::move(v); }

private:
    std::vector<std::shared_ptr<TemplateLayoutModel>> layoutList_;
};
