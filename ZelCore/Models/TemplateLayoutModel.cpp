/*
 * Reads one section of a configured page. createWithData makes the record and initWithData fills
 * it: the three numbers first, then one TemplateServiceModel per "serviceList" element, in reply
 * order and up to a fixed limit.
 */
#include "ZelCore/Models/TemplateLayoutModel.h"

#include "ZelCore/Models/TemplateServiceModel.h"

ZEL_DEFINE_CLASS(TemplateLayoutModel, [](auto& c) {
    c.property("templateServiceArray", &TemplateLayoutModel::templateServiceArray,
               &TemplateLayoutModel::setTemplateServiceArray);
    c.property("size", &TemplateLayoutModel::size, &TemplateLayoutModel::setSize);
    c.property("category", &TemplateLayoutModel::category, &TemplateLayoutModel::setCategory);
    c.property("ranking", &TemplateLayoutModel::ranking, &TemplateLayoutModel::setRanking);
})

std::shared_ptr<TemplateLayoutModel> TemplateLayoutModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

namespace template_layout_detail {
// A section shows one row of one or two services; a reply with thousands would only cost the page's layout.
constexpr std::size_t kMaxServices = 20;
}  // namespace template_layout_detail

void TemplateLayoutModel::initWithData(const ns::Value& s) {
    setCategory(s["category"].integerValue());
    setRanking(s["ranking"].integerValue());
    setSize(s["size"].integerValue());
    std::vector<std::shared_ptr<TemplateServiceModel>> services;
    for (const ns::Value& v : s["serviceList"].asArray()) {
        // Tested before the push, so the 20th service is kept and the loop ends on reaching the
        // 21st: 25 elements give 20 records, 20 or fewer are all kept. The caller is not told that
        // some were dropped.
        if (services.size() == template_layout_detail::kMaxServices) break;
        services.push_back(TemplateServiceModel::createWithData(v));
    }
    setTemplateServiceArray(std::move(services));
}
