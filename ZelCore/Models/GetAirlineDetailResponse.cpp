/*
 * Builds the airline record from a reply: initWithDataPart finds the data part, which is then kept
 * whole, with the name copied out as the title.
 */
#include "ZelCore/Models/GetAirlineDetailResponse.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(GetAirlineDetailResponse, [](auto& c) {
    c.property("airlineList", &GetAirlineDetailResponse::airlineList, &GetAirlineDetailResponse::setAirlineList);
    c.property("title", &GetAirlineDetailResponse::title, &GetAirlineDetailResponse::setTitle);
})

std::shared_ptr<GetAirlineDetailResponse> GetAirlineDetailResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void GetAirlineDetailResponse::initWithData(const ns::Value& reply) {
    const ns::Value* data = initWithDataPart(reply);
    if (!data) return;
    const ns::Value& pdata = *data;
    setTitle(reply_values::asItComes(pdata["pname"]));
    // This is the whole data part, not a list inside it, so pname stays reachable here too.
    setAirlineList(pdata);
}
