/*
 * Builds the legs of an international route from "legInfos". Each leg is a TicketInfoModel that
 * legOf fills setter by setter; TicketInfoModel::initWithData is not used, because it reads the
 * different keys of a domestic fare entry. The route holds its legs, and each leg holds its cabins
 * and one flight record.
 */
#include "ZelCore/Models/TicketInfoForInternationalModel.h"

#include <string>

#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TicketInfoModel.h"

ZEL_DEFINE_CLASS(TicketInfoForInternationalModel, [](auto& c) {
    c.property("legInfos", &TicketInfoForInternationalModel::legInfos, &TicketInfoForInternationalModel::setLegInfos);
})

namespace ticket_inter_detail {

// Fields not set here, such as price, discount and seatCount, keep the defaults of a new
// TicketInfoModel.
std::shared_ptr<TicketInfoModel> legOf(const ns::Value& l) {
    using reply_values::asItComes;
    auto leg = TicketInfoModel::create();
    leg->setArrad(asItComes(l["arrad"]));
    // The number is written out as text, so a 1 in the reply becomes "1".
    leg->setStop(ns::Value(std::to_string(l["stop"].intValue())));
    leg->setDepad(asItComes(l["depad"]));
    // Fixed, not read: a leg made here reports false whatever the reply holds.
    leg->setCanCheckin(false);
    // The meal goes to the leg alone; the flight record's own meal is not set on this road.
    leg->setEat(asItComes(l["meal"]));
    leg->setSelectedCabinDesc(asItComes(l["selectedCabinDesc"]));
    leg->setTel(asItComes(l["tel"]));

    std::vector<std::shared_ptr<CabinInfoModel>> cabins;
    for (const ns::Value& c : l["cabinInfos"].asArray()) {
        // The general cabin reader runs first, so the description set after it is the one that
        // stays.
        auto cabin = CabinInfoModel::createWithData(c);
        // International cabins carry their text under "description".
        cabin->setCabinDescription(asItComes(c["description"]));
        cabins.push_back(std::move(cabin));
    }
    leg->setCabinInfoArray(std::move(cabins));

    auto flight = FlightStatusInfoModel::create();
    flight->setFlightNo(asItComes(l["flightNo"]));
    flight->setAirlineCode(asItComes(l["airline"]));
    // The city code fields receive the values of the airport keys here, for departure and arrival
    // alike.
    flight->setDeptCityCode(asItComes(l["departureAirport"]));
    flight->setDestCityCode(asItComes(l["arrivalAirport"]));
    flight->setDeptTerminal(asItComes(l["departureTerm"]));
    flight->setDestTerminal(asItComes(l["arrivalTerm"]));
    flight->setDeptFlightDate(asItComes(l["flightDate"]));
    flight->setPlaneType(asItComes(l["aircraft"]));
    flight->setAirlineName(asItComes(l["airLineShortName"]));
    flight->setStd(asItComes(l["departureTime"]));
    flight->setSta(asItComes(l["arrivalTime"]));
    leg->setFlightStatusModel(std::move(flight));
    return leg;
}

}  // namespace ticket_inter_detail

std::shared_ptr<TicketInfoForInternationalModel> TicketInfoForInternationalModel::createWithData(
    const ns::Value& data) {
    auto r = create();
    r->initWithData(data);
    return r;
}

void TicketInfoForInternationalModel::initWithData(const ns::Value& v) {
    std::vector<std::shared_ptr<TicketInfoModel>> legs;
    for (const ns::Value& l : v["legInfos"].asArray()) legs.push_back(ticket_inter_detail::legOf(l));
    setLegInfos(std::move(legs));
}
