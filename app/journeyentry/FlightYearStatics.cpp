/*
 * Sends request 366 and hands the delegate a new record parsed from the reply, leaving the asking
 * instance's own fields unchanged. Set the delegate before the reply can arrive, because it is
 * looked up only then.
 */
#include "app/journeyentry/FlightYearStatics.h"

#include "app/journeyentry/StatisticsReply.h"

ZEL_DEFINE_CLASS(FlightYearStatics)

std::shared_ptr<FlightYearStatics> FlightYearStatics::createWithDic(const ns::Value& dic) {
    auto m = create();
    m->initWithDic(dic);
    return m;
}

void FlightYearStatics::initWithDic(const ns::Value& dic) {
    using namespace statistics_reply;
    // The lines are appended one by one, so without clearing, a second call on the same record
    // would keep the old lines in front.
    describeMessage.clear();
    for (const ns::Value& line : list(dic["describeMessage"])) describeMessage.push_back(text(line));
    percent = text(dic["percent"]);
    status = integer(dic["status"]);
    thisYear = integer(dic["thisYear"]);
    totalFlyKilo = text(dic["totalFlyKilo"]);
    updateTime = text(dic["updateTime"]);
}

void FlightYearStatics::flightYearStaticsRequest() {
    std::weak_ptr<FlightYearStatics> weak = self<FlightYearStatics>();
    statistics_reply::post(
        self<FlightYearStatics>(), 366, "API_MYYEARJOURNEY_STATICS", ns::Value::emptyDictionary(),
        [weak](const ns::Value& pdata) {
            // A model or delegate that has gone by now means the reply is dropped; while locked,
            // the model lives until the callback ends.
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightYearStaticsRequestSuccess(createWithDic(pdata));
        },
        [weak](const std::string& message) {
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightYearStaticsRequestFailed(message);
        });
}
