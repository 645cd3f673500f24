/*
 * Asks the service for the flight statistics of a time span and turns the reply into a model of
 * single figures plus lists of airlines and cities with their counts. The object that sends the
 * request is not filled by it: on success a new model is built from the reply and handed to the
 * delegate, and on failure the delegate gets the message.
 */
#include "app/journeyentry/FlightStaticsModel.h"

#include "app/journeyentry/StatisticsReply.h"

ZEL_DEFINE_CLASS(AirCompanyStatics)
ZEL_DEFINE_CLASS(CityStatics)
ZEL_DEFINE_CLASS(FlightStaticsModel)

std::shared_ptr<AirCompanyStatics> AirCompanyStatics::createWithDic(const ns::Value& dic) {
    auto s = create();
    // Code and count are read from "companyCode" and "times", not from the "key" and "value" that
    // AnnualSummaryViewController sorts by, so the two kinds of list are not interchangeable.
    s->companyCode = statistics_reply::text(dic["companyCode"]);
    s->times = statistics_reply::integer(dic["times"]);
    return s;
}

std::shared_ptr<CityStatics> CityStatics::createWithDic(const ns::Value& dic) {
    auto s = create();
    s->cityCode = statistics_reply::text(dic["cityCode"]);
    s->times = statistics_reply::integer(dic["times"]);
    return s;
}

std::shared_ptr<FlightStaticsModel> FlightStaticsModel::createWithDic(const ns::Value& dic) {
    auto m = create();
    m->initWithDic(dic);
    return m;
}

void FlightStaticsModel::initWithDic(const ns::Value& dic) {
    using namespace statistics_reply;
    // The lists are appended to below, so without clearing them a second call on the same model
    // would double the entries; the single figures are simply overwritten.
    aircompanies.clear();
    cities.clear();
    // Elements that are not objects are skipped.
    for (const ns::Value& e : list(dic["aircompanies"]))
        if (e.isDictionary()) aircompanies.push_back(AirCompanyStatics::createWithDic(e));
    for (const ns::Value& e : list(dic["cities"]))
        if (e.isDictionary()) cities.push_back(CityStatics::createWithDic(e));
    authstatus = integer(dic["authstatus"]);
    dawntime = integer(dic["dawntime"]);
    morningtime = integer(dic["morningtime"]);
    noontime = integer(dic["noontime"]);
    nitetime = integer(dic["nitetime"]);
    desc = text(dic["description"]);
    descriptionforshare = text(dic["descriptionforshare"]);
    percentile = text(dic["percentile"]);
    tripamount = integer(dic["tripamount"]);
    triptotalmileage = integer(dic["triptotalmileage"]);
    triptotaltime = integer(dic["triptotaltime"]);
    userAuthenConfig = integer(dic["userAuthenConfig"]);
}

// The end comes before the start, and all three parameters share one type, so the compiler accepts
// swapped arguments. The numbers travel as decimal strings.
void FlightStaticsModel::flightStaticsRequestWithEndTime(long long endTime, long long startTime,
                                                         long long userAuthenConfig) {
    const ns::Value params = ns::Value::dictionary({{"endTime", ns::Value(std::to_string(endTime))},
                                                    {"startTime", ns::Value(std::to_string(startTime))},
                                                    {"userAuthenConfig", ns::Value(std::to_string(userAuthenConfig))}});
    // The callbacks hold the model weakly and so do not keep it alive themselves. If the model or
    // its delegate is gone when the reply comes, the reply is dropped.
    std::weak_ptr<FlightStaticsModel> weak = self<FlightStaticsModel>();
    statistics_reply::post(
        self<FlightStaticsModel>(), 365, "API_MYJOURNEY_STATICS", params,
        [weak](const ns::Value& pdata) {
            // Locking gives a strong reference that lasts through the delegate call, so the model
            // survives even if the delegate lets go of it there.
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightStaticsRequestSuccess(createWithDic(pdata));
        },
        [weak](const std::string& message) {
            auto me = weak.lock();
            if (auto d = me ? me->delegate() : nullptr) d->flightStaticsRequestFailed(message);
        });
}
