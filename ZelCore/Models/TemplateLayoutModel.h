#pragma once
// One section of a configured page: its services in reply order; size, category
// and ranking as the server sends them (the records never sort).

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TemplateServiceModel;

class TemplateLayoutModel : public BaseModel {
    ZEL_OBJECT(TemplateLayoutModel, BaseModel)
public:
    static std::shared_ptr<TemplateLayoutModel> createWithData(const ns::Value& data);
    virtual void initWithData(const ns::Value& data);

    const std::vector<std::shared_ptr<TemplateServiceModel>>& templateServiceArray() const {
        return templateServiceArray_;
    }
    void setTemplateServiceArray(std::vector<std::shared_ptr<TemplateServiceModel>> v) {
        templateServiceArray_ = std::move(v);
    }
    long size() const { return size_; }
    void setSize(long v) { size_ = v; }
    long category() const { return category_; }
    void setCategory(long v) { category_ = v; }
    long ranking() const { return ranking_; }
    void setRanking(long v) { ranking_ = v; }

private:
    std::vector<std::shared_ptr<TemplateServiceModel>> templateServiceArray_;
    long size_ = 0;
    long category_ = 0;
    long ranking_ = 0;
};
