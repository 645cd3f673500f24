/*
 * Reads one service entry of a section: its code, ids and ranking as integers, and its template
 * data as a single value that is not looked into here.
 */
#include "ZelCore/Models/TemplateServiceModel.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(TemplateServiceModel, [](auto& c) {
    c.property("resultCode", &TemplateServiceModel::resultCode, &TemplateServiceModel::setResultCode);
    c.property("serviceId", &TemplateServiceModel::serviceId, &TemplateServiceModel::setServiceId);
    c.property("templateId", &TemplateServiceModel::templateId, &TemplateServiceModel::setTemplateId);
    c.property("ranking", &TemplateServiceModel::ranking, &TemplateServiceModel::setRanking);
    c.property("tdata", &TemplateServiceModel::tdata, &TemplateServiceModel::setTdata);
})

std::shared_ptr<TemplateServiceModel> TemplateServiceModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

void TemplateServiceModel::initWithData(const ns::Value& v) {
    setResultCode(v["resultCode"].integerValue());
    setServiceId(v["serviceId"].integerValue());
    setTemplateId(v["templateId"].integerValue());
    setRanking(v["ranking"].integerValue());
    // Kept whole, since what its keys mean depends on the template that shows the service; the
    // reader of tdata() has to expect missing keys.
    setTdata(reply_values::asItComes(v["tdata"]));
}
