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
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    if (!pdata.exists()) {
        setError(reply_values::missingDataError());
        return;
    }
    setTitle(reply_values::asItComes(pdata["pname"]));
    setAirlineList(pdata);
}
