/*
 * Turns an international fare reply into a response with one model per route. createWithData
 * creates the object and hands the reply to initWithData, which stops early when there is no data
 * part. Otherwise it copies the header values, builds the route models in a local vector and
 * stores them in one step.
 */
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"

ZEL_DEFINE_CLASS(SearchTicketForInternationalResponse, [](auto& c) {
    c.property("ticketInfoArray", &SearchTicketForInternationalResponse::ticketInfoArray,
               &SearchTicketForInternationalResponse::setTicketInfoArray);
    // Registered like the others, though initWithData never sets it.
    c.property("ticketparams", &SearchTicketForInternationalResponse::ticketparams,
               &SearchTicketForInternationalResponse::setTicketparams);
    c.property("phone", &SearchTicketForInternationalResponse::phone, &SearchTicketForInternationalResponse::setPhone);
    c.property("flightDate", &SearchTicketForInternationalResponse::flightDate,
               &SearchTicketForInternationalResponse::setFlightDate);
    c.property("week", &SearchTicketForInternationalResponse::week, &SearchTicketForInternationalResponse::setWeek);
    c.property("deptCityCode", &SearchTicketForInternationalResponse::deptCityCode,
               &SearchTicketForInternationalResponse::setDeptCityCode);
    c.property("destCityCode", &SearchTicketForInternationalResponse::destCityCode,
               &SearchTicketForInternationalResponse::setDestCityCode);
})

std::shared_ptr<SearchTicketForInternationalResponse> SearchTicketForInternationalResponse::createWithData(
    const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void SearchTicketForInternationalResponse::initWithData(const ns::Value& reply) {
    using reply_values::asItComes;
    const ns::Value* data = initWithDataPart(reply);
    // Without data the route list stays empty and the values stay unset.
    if (!data) return;
    const ns::Value& pdata = *data;
    // asItComes turns a null into an absent value, so readers meet one form of missing and not
    // two.
    setFlightDate(asItComes(pdata["flightDate"]));
    setWeek(asItComes(pdata["week"]));
    // The reply's names differ from the fields': "departureCity" fills deptCityCode and
    // "arrivalCity" fills destCityCode.
    setDeptCityCode(asItComes(pdata["departureCity"]));
    setDestCityCode(asItComes(pdata["arrivalCity"]));
    std::vector<std::shared_ptr<TicketInfoForInternationalModel>> routes;
    for (const ns::Value& route : pdata["s2cFlightInfoBean"]["routeInfos"].asArray())
        routes.push_back(TicketInfoForInternationalModel::createWithData(route));
    setTicketInfoArray(std::move(routes));
    setPhone(asItComes(pdata["tel"]));
}
