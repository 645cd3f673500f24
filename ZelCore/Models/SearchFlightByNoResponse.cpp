/*
 * Reads the flight look-up reply in three stages. The base class handles the envelope first, and
 * an error there ends the work with the fields at their defaults. Then isSuccess decides between
 * showing the not-found alert and reading the type and both lists.
 */
#include "ZelCore/Models/SearchFlightByNoResponse.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Utils/CoreAlertPresenter.h"

ZEL_DEFINE_CLASS(SearchFlightByNoResponse, [](auto& c) {
    c.property("isSuccess", &SearchFlightByNoResponse::isSuccess, &SearchFlightByNoResponse::setIsSuccess);
    c.property("type", &SearchFlightByNoResponse::type, &SearchFlightByNoResponse::setType);
    c.property("flightStatusList", &SearchFlightByNoResponse::flightStatusList,
               &SearchFlightByNoResponse::setFlightStatusList);
    c.property("flightNoList", &SearchFlightByNoResponse::flightNoList, &SearchFlightByNoResponse::setFlightNoList);
    c.property("flightParams", &SearchFlightByNoResponse::flightParams, &SearchFlightByNoResponse::setFlightParams);
    c.property("flightArray", &SearchFlightByNoResponse::flightArray, &SearchFlightByNoResponse::setFlightArray);
    c.property("flightStatusInfoModel", &SearchFlightByNoResponse::flightStatusInfoModel,
               &SearchFlightByNoResponse::setFlightStatusInfoModel);
})

std::shared_ptr<SearchFlightByNoResponse> SearchFlightByNoResponse::createWithData(const ns::Value& reply) {
    auto r = create();
    r->initWithData(reply);
    return r;
}

void SearchFlightByNoResponse::initWithData(const ns::Value& reply) {
    // Has to run first, since the error() test below relies on what it found.
    BaseResponse::initWithData(reply);
    if (error()) return;
    const ns::Value& pdata = reply_values::dataPart(reply);
    // Reduces the flag to exactly 1 or 0, whatever form the reply uses.
    isSuccess_ = pdata["isSuccess"].boolValue() ? 1 : 0;
    if (isSuccess_ == 0) {
        // Parsing has a visible effect here: reading the same not-found reply twice asks for the
        // alert twice.
        CoreAlertPresenter::show(kNotFoundTitle, kNotFoundMessage, kNotFoundButton);
        return;
    }
    type_ = pdata["type"].integerValue();
    // Both lists are read whatever the type is; callers choose between them by type.
    flightStatusList_ = pdata["flightStatusList"].asArray();
    flightNoList_ = pdata["flightNoList"].asArray();
}
