/*
 * Reads the service list's reply into records, one TemplateLayoutModel per element of
 * "layoutList", in reply order.
 */
#include "ZelCore/Models/ServiceListLayoutModel.h"

#include "ZelCore/Models/TemplateLayoutModel.h"

ZEL_DEFINE_CLASS(ServiceListLayoutModel, [](auto& c) {
    c.property("layoutList", &ServiceListLayoutModel::layoutList, &ServiceListLayoutModel::setLayoutList);
})

std::shared_ptr<ServiceListLayoutModel> ServiceListLayoutModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

void ServiceListLayoutModel::initWithData(const ns::Value& d) {
    std::vector<std::shared_ptr<TemplateLayoutModel>> layouts;
    for (const ns::Value& element : d["layoutList"].asArray())
        layouts.push_back(TemplateLayoutModel::createWithData(element));
    // The list is built aside and set whole, so a second call replaces the sections instead of
    // adding to them.
    setLayoutList(std::move(layouts));
}
