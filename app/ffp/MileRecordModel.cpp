#include "app/ffp/MileRecordModel.h"

#include "app/storage/LocalDataManager.h"

ZEL_DEFINE_CLASS(MileRecordModel, [](auto& c) {
    using M = MileRecordModel;
    c.field("flightNo", &M::flightNo);
    c.field("flightDate", &M::flightDate);
    c.field("deptName", &M::deptName);
    c.field("destName", &M::destName);
    c.field("classType", &M::classType);
    c.field("mileage", &M::mileage);
    c.field("deptCode", &M::deptCode);
    c.field("destCode", &M::destCode);
    c.field("seqid", &M::seqid);
})

namespace mile_record_detail {

void fill(std::optional<std::string>& name, const std::optional<std::string>& code, bool orEmpty) {
    if (name && !(orEmpty && name->empty())) return;
    name = LocalDataManager::getAirportNameByCode(code.value_or("")).value_or("");
}

}  // namespace mile_record_detail

std::shared_ptr<MileRecordModel> MileRecordModel::createWithDict(const ns::Value& dict) {
    return createWithDictionaryRepresentation<MileRecordModel>(dict);
}

void MileRecordModel::fillDeptName(bool orEmpty) { mile_record_detail::fill(deptName, deptCode, orEmpty); }
void MileRecordModel::fillDestName(bool orEmpty) { mile_record_detail::fill(destName, destCode, orEmpty); }

std::string MileRecordModel::mileageText() const {
    return mileage.isNumber() || mileage.isString() ? mileage.stringValue() : std::string("--");
}
