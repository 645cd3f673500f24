/*
 * Sends request 367 and turns the reply into a new FlightStatusModel for the delegate. The
 * instance that asks serves only as the sender: its own fields stay as they were, and the figures
 * are in the record passed to the success callback.
 */
#include "app/journeyentry/FlightStatusModel.h"

#include "app/journeyentry/StatisticsReply.h"

ZEL_DEFINE_CLASS(FlightStatusModel)

std::shared_ptr<FlightStatusModel> FlightStatusModel::createWithDic(const ns::Value& dic) {
    auto m = create();
    m->initWithDic(dic);
    return m;
}

void FlightStatusModel::initWithDic(const ns::Value& dic) {
    using namespace statistics_reply;
    airlineCodes = list(dic["airlineCodes"]);
    // The two count maps are kept as raw values, unlike the fields converted to text, integer or
    // list, so their readers must check the type themselves.
    airlineCountMap = dic["airlineCountMap"];
    deptCountMap = dic["deptCountMap"];
    desc = text(dic["desc"]);
    descShare = text(dic["descShare"]);
    percent = text(dic["percent"]);
    status = integer(dic["status"]);
    totalFlyCount = text(dic["totalFlyCount"]);
    totalFlyTime = text(dic["totalFlyTime"]);
    totalMileage = text(dic["totalMileage"]);
    years = list(dic["years"]);
}

void FlightStatusModel::flightStatusStaticsRequest() {
    std::weak_ptr<FlightStatusModel> weak = self<FlightStatusModel>();
    statistics_reply::post(
        self<FlightStatusModel>(), 367, "API_MYJOUNEY_STATUS", ns::Value::emptyDictionary(),
        [weak](const ns::Value& pdata) {
            // The callbacks hold the model weakly: if the model or its delegate is gone when the
            // answer comes, the answer is dropped silently.
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightStatusStaticsRequestSuccess(createWithDic(pdata));
        },
        [weak](const std::string& message) {
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightStatusStaticsRequestFailed(message);
        });
}
