/*
 * Reads a domestic fare entry into a ticket record. The entry is flat: initWithData takes the
 * flight's keys from it through a table of setters, then the ticket's own texts, and last turns
 * the nested "pcabinInfos" into cabin records. An international leg does not come this way; its
 * fields are set from outside through the setters.
 */
#include "ZelCore/Models/TicketInfoModel.h"

#include <utility>

#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"

// Registers more than a fare entry fills: code, canChangeTimes, totalPrice, baseCabinPrice,
// upgradable, wifiEnable, selectedCabinDesc and basepriceArray are not touched by initWithData and
// keep their defaults until someone calls their setters.
ZEL_DEFINE_CLASS(TicketInfoModel, [](auto& c) {
    c.property("code", &TicketInfoModel::code, &TicketInfoModel::setCode);
    c.property("canChangeTimes", &TicketInfoModel::canChangeTimes, &TicketInfoModel::setCanChangeTimes);
    c.property("totalPrice", &TicketInfoModel::totalPrice, &TicketInfoModel::setTotalPrice);
    c.property("baseCabinPrice", &TicketInfoModel::baseCabinPrice, &TicketInfoModel::setBaseCabinPrice);
    c.property("canCheckin", &TicketInfoModel::canCheckin, &TicketInfoModel::setCanCheckin);
    c.property("upgradable", &TicketInfoModel::upgradable, &TicketInfoModel::setUpgradable);
    c.property("wifiEnable", &TicketInfoModel::wifiEnable, &TicketInfoModel::setWifiEnable);
    c.property("flightStatusModel", &TicketInfoModel::flightStatusModel, &TicketInfoModel::setFlightStatusModel);
    c.property("price", &TicketInfoModel::price, &TicketInfoModel::setPrice);
    c.property("discount", &TicketInfoModel::discount, &TicketInfoModel::setDiscount);
    c.property("stop", &TicketInfoModel::stop, &TicketInfoModel::setStop);
    c.property("servicePhone", &TicketInfoModel::servicePhone, &TicketInfoModel::setServicePhone);
    c.property("cn", &TicketInfoModel::cn, &TicketInfoModel::setCn);
    c.property("yq", &TicketInfoModel::yq, &TicketInfoModel::setYq);
    c.property("seatCount", &TicketInfoModel::seatCount, &TicketInfoModel::setSeatCount);
    c.property("ei", &TicketInfoModel::ei, &TicketInfoModel::setEi);
    c.property("minipriceCabinCode", &TicketInfoModel::minipriceCabinCode, &TicketInfoModel::setMinipriceCabinCode);
    c.property("tel", &TicketInfoModel::tel, &TicketInfoModel::setTel);
    c.property("depad", &TicketInfoModel::depad, &TicketInfoModel::setDepad);
    c.property("arrad", &TicketInfoModel::arrad, &TicketInfoModel::setArrad);
    c.property("baseprice", &TicketInfoModel::baseprice, &TicketInfoModel::setBaseprice);
    c.property("selectedCabinDesc", &TicketInfoModel::selectedCabinDesc, &TicketInfoModel::setSelectedCabinDesc);
    c.property("eat", &TicketInfoModel::eat, &TicketInfoModel::setEat);
    c.property("basepriceArray", &TicketInfoModel::basepriceArray, &TicketInfoModel::setBasepriceArray);
    c.property("cabinInfoArray", &TicketInfoModel::cabinInfoArray, &TicketInfoModel::setCabinInfoArray);
})

namespace ticket_info_detail {

using FlightSetter = void (FlightStatusInfoModel::*)(ns::Value);
using M = FlightStatusInfoModel;

// The flight of a domestic fare entry.
constexpr std::pair<FlightSetter, const char*> kFlightFields[] = {
    {&M::setFlightNo, "pflynum"},
    {&M::setAirlineName, "paircorp"},
    {&M::setDeptFlightDate, "pflydate"},
    {&M::setStd, "pbegtime"},
    {&M::setSta, "pendtime"},
    {&M::setFlightStatus, "status"},
    {&M::setPunctualityRate, "ontimeperformance"},
    {&M::setPreFlightStatus, "preflightstatus"},
    {&M::setPreFlightFlag, "preflightflag"},
    {&M::setDeptCity, "pbegcity"},
    {&M::setDeptTerminal, "pbegterm"},
    {&M::setDeptAirportName, "pbegairport"},
    {&M::setDeptCityCode, "pbegcode"},
    {&M::setDestCityCode, "pendcode"},
    {&M::setDestCity, "pendcity"},
    {&M::setDestAirportName, "pendairport"},
    {&M::setDestTerminal, "pendterm"},
    {&M::setPlaneType, "pflytype"},
    {&M::setFlyDistance, "pflykilo"},
    {&M::setFlyTimeDesc, "pflytime"},
    {&M::setMeal, "peat"},
    {&M::setAirlineCode, "paircorpperfix"},
};

}  // namespace ticket_info_detail

// Does not test its argument, so an entry that lacks keys still gives a record, with "" for its
// missing texts.
std::shared_ptr<TicketInfoModel> TicketInfoModel::createWithData(const ns::Value& data) {
    auto t = create();
    t->initWithData(data);
    return t;
}

void TicketInfoModel::initWithData(const ns::Value& e) {
    using reply_values::textOrEmpty;
    auto flight = FlightStatusInfoModel::create();
    // Each table row pairs a setter with the key it reads: {setStd, "pbegtime"} stores the text of
    // e["pbegtime"] as the flight's std. The call goes through get() because shared_ptr has no ->*
    // operator. A further flight text needs only a new row, as long as its setter takes an
    // ns::Value.
    for (const auto& [set, key] : ticket_info_detail::kFlightFields) (flight.get()->*set)(textOrEmpty(e[key]));
    // The pointer is moved away, so flight is null from here on; anything more for the flight has
    // to be set before this line.
    setFlightStatusModel(std::move(flight));

    setCanCheckin(e["pcanCheckin2"].boolValue());
    // Price, discount and seat count stay texts. Nothing is calculated from them, and the numeric
    // totalPrice is not derived here.
    setPrice(textOrEmpty(e["pprice"]));
    setDiscount(textOrEmpty(e["pdiscount"]));
    setStop(textOrEmpty(e["stop"]));
    // "ptel" and "tel" are two keys for two fields: this one fills servicePhone, the other fills
    // tel further down.
    setServicePhone(textOrEmpty(e["ptel"]));
    setCn(textOrEmpty(e["pcn"]));
    setYq(textOrEmpty(e["pyq"]));
    setSeatCount(textOrEmpty(e["pseatnum"]));
    setEi(textOrEmpty(e["pei"]));
    setMinipriceCabinCode(textOrEmpty(e["minipriceCabinCode"]));
    setTel(textOrEmpty(e["tel"]));
    setDepad(textOrEmpty(e["depad"]));
    setArrad(textOrEmpty(e["arrad"]));
    // "peat" is read twice on purpose of the two records: the table gives it to the flight as its
    // meal, this line gives it to the ticket.
    setEat(textOrEmpty(e["peat"]));

    std::vector<std::shared_ptr<CabinInfoModel>> cabins;
    // Cabins keep the order of the entry, and their number is not limited.
    for (const ns::Value& c : e["pcabinInfos"].asArray()) cabins.push_back(CabinInfoModel::createWithData(c));
    setCabinInfoArray(std::move(cabins));
    // Does not go through textOrEmpty like the texts above, so a reader cannot count on "" when
    // the key is missing.
    setBaseprice(reply_values::asItComes(e["baseprice"]));
}
