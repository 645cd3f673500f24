/*
 * Copies one cabin's fare fields from a reply dictionary into typed properties: a whole number,
 * two flags, single-precision amounts and texts. createWithData makes the empty object and
 * initWithData fills it in one pass, each field on its own, so the order of the setters carries no
 * meaning.
 */
#include "ZelCore/Models/CabinInfoModel.h"

#include "ZelCore/Models/ReplyValues.h"

// Each name here is also the reply key that initWithData reads, but the two are separate literals;
// a renamed field has to be changed in both places.
ZEL_DEFINE_CLASS(CabinInfoModel, [](auto& c) {
    c.property("code", &CabinInfoModel::code, &CabinInfoModel::setCode);
    c.property("canChangeTimes", &CabinInfoModel::canChangeTimes, &CabinInfoModel::setCanChangeTimes);
    c.property("price", &CabinInfoModel::price, &CabinInfoModel::setPrice);
    c.property("cn", &CabinInfoModel::cn, &CabinInfoModel::setCn);
    c.property("yq", &CabinInfoModel::yq, &CabinInfoModel::setYq);
    c.property("totalPrice", &CabinInfoModel::totalPrice, &CabinInfoModel::setTotalPrice);
    c.property("discount", &CabinInfoModel::discount, &CabinInfoModel::setDiscount);
    c.property("baseCabinPrice", &CabinInfoModel::baseCabinPrice, &CabinInfoModel::setBaseCabinPrice);
    c.property("refundable", &CabinInfoModel::refundable, &CabinInfoModel::setRefundable);
    c.property("upgradable", &CabinInfoModel::upgradable, &CabinInfoModel::setUpgradable);
    c.property("ei", &CabinInfoModel::ei, &CabinInfoModel::setEi);
    c.property("curCode", &CabinInfoModel::curCode, &CabinInfoModel::setCurCode);
    c.property("cabinDescription", &CabinInfoModel::cabinDescription, &CabinInfoModel::setCabinDescription);
    c.property("baseCabin", &CabinInfoModel::baseCabin, &CabinInfoModel::setBaseCabin);
    c.property("seatNum", &CabinInfoModel::seatNum, &CabinInfoModel::setSeatNum);
})

namespace cabin_info_detail {

// The fare amounts have always been single-precision numbers.
double amount(const ns::Value& v) { return static_cast<double>(v.floatValue()); }

}  // namespace cabin_info_detail

std::shared_ptr<CabinInfoModel> CabinInfoModel::createWithData(const ns::Value& data) {
    auto c = create();
    c->initWithData(data);
    return c;
}

void CabinInfoModel::initWithData(const ns::Value& d) {
    using cabin_info_detail::amount;
    using reply_values::textOrEmpty;
    setCanChangeTimes(d["canChangeTimes"].integerValue());
    setRefundable(d["refundable"].boolValue());
    setUpgradable(d["upgradable"].boolValue());
    // An amount of 1234.56 comes out of the float step as 1234.56005859375, so it does not equal
    // the double 1234.56. Whole amounts stay exact up to 16777216.
    setPrice(amount(d["price"]));
    setCn(amount(d["cn"]));
    setYq(amount(d["yq"]));
    // Taken from the reply as given, not added up from the price, cn and yq read above.
    setTotalPrice(amount(d["totalPrice"]));
    setDiscount(amount(d["discount"]));
    setBaseCabinPrice(amount(d["baseCabinPrice"]));
    setEi(textOrEmpty(d["ei"]));
    setCurCode(textOrEmpty(d["curCode"]));
    setCabinDescription(textOrEmpty(d["cabinDescription"]));
    setBaseCabin(textOrEmpty(d["baseCabin"]));
    setSeatNum(textOrEmpty(d["seatNum"]));
    setCode(textOrEmpty(d["code"]));
}
