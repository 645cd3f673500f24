/*
 * Fills the flight list and paging numbers from the data part of a route look-up reply.
 * createWithData makes the object and then runs initWithData, which leaves all fields at their
 * defaults when no data part is handed back.
 */
#include "ZelCore/Models/SearchFlightResponse.h"

ZEL_DEFINE_CLASS(SearchFlightResponse, [](auto& c) {
    c.property("flightArray", &SearchFlightResponse::flightArray, &SearchFlightResponse::setFlightArray);
    c.property("page", &SearchFlightResponse::page, &SearchFlightResponse::setPage);
    c.property("pageSize", &SearchFlightResponse::pageSize, &SearchFlightResponse::setPageSize);
    c.property("flightParams", &SearchFlightResponse::flightParams, &SearchFlightResponse::setFlightParams);
})

std::shared_ptr<SearchFlightResponse> SearchFlightResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void SearchFlightResponse::initWithData(const ns::Value& reply) {
    const ns::Value* data = initWithDataPart(reply);
    // Callers still get an object in this case, so they should check error() before trusting an
    // empty list.
    if (!data) return;
    const ns::Value& pdata = *data;
    flightArray_ = pdata["pcont"].asArray();
    page_ = pdata["page"].integerValue();
    pageSize_ = pdata["pageSize"].integerValue();
}
