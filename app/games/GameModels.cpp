/*
 * Declares the fields of the game records to the class system and fills records from reply values
 * by those names. A withObject call creates an empty record and hands it to fillByName, which
 * walks the declared properties and calls itself for fields that are records. The registered
 * strings are therefore both property names and reply keys. Two small helpers on the flight record
 * interpret its raw strings.
 */
#include "app/games/GameModels.h"

#include "app/services/CommonUtil.h"

// A member left out of this list is not seen by fillByName and keeps its default. Changing a
// string here changes which reply member is read.
ZEL_DEFINE_CLASS(FlightInfoModel, [](auto& c) {
    c.field("issueId", &FlightInfoModel::issueId);
    c.field("flightNo", &FlightInfoModel::flightNo);
    c.field("deptFlightDate", &FlightInfoModel::deptFlightDate);
    c.field("deptAirportCode", &FlightInfoModel::deptAirportCode);
    c.field("destAirportCode", &FlightInfoModel::destAirportCode);
    c.field("deptCity", &FlightInfoModel::deptCity);
    c.field("destCity", &FlightInfoModel::destCity);
    c.field("std", &FlightInfoModel::std);
    c.field("sta", &FlightInfoModel::sta);
    c.field("deptTimeStamp", &FlightInfoModel::deptTimeStamp);
    c.field("delayTime", &FlightInfoModel::delayTime);
    c.field("bonus", &FlightInfoModel::bonus);
    c.field("participant", &FlightInfoModel::participant);
    c.field("activityId", &FlightInfoModel::activityId);
    c.field("takeOffTime", &FlightInfoModel::takeOffTime);
    c.field("hasAttend", &FlightInfoModel::hasAttend);
})

ZEL_DEFINE_CLASS(DelayGuessModel, [](auto& c) {
    c.field("guessFlag", &DelayGuessModel::guessFlag);
    c.field("beanNum", &DelayGuessModel::beanNum);
    c.field("noGuessReason", &DelayGuessModel::noGuessReason);
    c.field("noGuessAdvice", &DelayGuessModel::noGuessAdvice);
    c.field("premiumDesc", &DelayGuessModel::premiumDesc);
    c.field("betAdviceDesc", &DelayGuessModel::betAdviceDesc);
    c.field("premiumBean", &DelayGuessModel::premiumBean);
    c.field("limitedNum", &DelayGuessModel::limitedNum);
    c.field("numPerMin", &DelayGuessModel::numPerMin);
    c.field("discount", &DelayGuessModel::discount);
    c.field("refreshTime", &DelayGuessModel::refreshTime);
})

ZEL_DEFINE_CLASS(DelayPredictModel, [](auto& c) {
    c.field("predictFlag", &DelayPredictModel::predictFlag);
    c.field("predictDesc", &DelayPredictModel::predictDesc);
    c.field("bonusDesc", &DelayPredictModel::bonusDesc);
    c.field("bonus", &DelayPredictModel::bonus);
    c.field("noPredictReason", &DelayPredictModel::noPredictReason);
    c.field("noPredictAdvice", &DelayPredictModel::noPredictAdvice);
    c.field("predictTime", &DelayPredictModel::predictTime);
    c.field("betPeas", &DelayPredictModel::betPeas);
    c.field("betStatus", &DelayPredictModel::betStatus);
    // An array is not a record field, so fillByName hands it over as it came and does not turn its
    // elements into flight records.
    c.field("recommends", &DelayPredictModel::recommends);
})

ZEL_DEFINE_CLASS(MainDelayModel, [](auto& c) {
    // The next three are record fields: fillByName builds a new object for each one the reply
    // supplies. A section absent from the reply leaves its pointer null, so readers must check it.
    c.field("flightInfo", &MainDelayModel::flightInfo);
    c.field("delayGuess", &MainDelayModel::delayGuess);
    c.field("delayPredict", &MainDelayModel::delayPredict);
    c.field("resultBar", &MainDelayModel::resultBar);
})

namespace gameModels {

void fillByName(ns::Object& record, const ns::Value& object) {
    if (!object.isDictionary()) return;
    // Driven by the record's properties, not by the reply's keys, so unknown members are never
    // looked at.
    for (const ns::Property* p : record.getClass().allProperties()) {
        if (p->readOnly()) continue;
        const ns::Value& member = object[p->name];
        if (member.isNil()) continue;
        if (p->kind == ns::PropertyKind::Record) {
            // A scalar or array where a record is expected is skipped, and the field keeps its
            // previous value.
            if (!member.isDictionary() || !p->recordClass) continue;
            // The nested record starts fresh and replaces the old one instead of merging into it:
            // filling twice, first with flightNo and then with only std, leaves flightNo empty in
            // the second flight.
            auto sub = p->recordClass->createInstance();
            if (!sub) continue;
            fillByName(*sub, member);
            record.setValueForKey(p->name, ns::Value(std::move(sub)));
            continue;
        }
        // Coerced as key-value coding does; a value of the wrong kind is skipped.
        record.setValueForKey(p->name, member);
    }
}

}  // namespace gameModels

namespace game_models_detail {

template <class T>
std::shared_ptr<T> filled(const ns::Value& object) {
    // Created before the input is looked at, so a nil or non-object value gives a record with
    // default values, not a null pointer.
    auto r = T::create();
    gameModels::fillByName(*r, object);
    return r;
}

}  // namespace game_models_detail

FlightInfoModelPtr FlightInfoModel::withObject(const ns::Value& o) { return game_models_detail::filled<FlightInfoModel>(o); }
DelayGuessModelPtr DelayGuessModel::withObject(const ns::Value& o) { return game_models_detail::filled<DelayGuessModel>(o); }
DelayPredictModelPtr DelayPredictModel::withObject(const ns::Value& o) {
    return game_models_detail::filled<DelayPredictModel>(o);
}
MainDelayModelPtr MainDelayModel::withObject(const ns::Value& o) { return game_models_detail::filled<MainDelayModel>(o); }

// Goes through the helper because a flight still on the ground may carry a placeholder text here,
// which a plain empty() would take for a time.
bool FlightInfoModel::hasTakenOff() const { return !CommonUtil::isNullOrEmptyString(takeOffTime); }

// The length check makes a one-character number give an empty code; substr alone would return that
// character. "XY123" gives "XY", "X" gives "".
std::string FlightInfoModel::airlineCode() const { return flightNo.size() >= 2 ? flightNo.substr(0, 2) : std::string(); }
