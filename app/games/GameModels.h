#pragma once
// The records of the bean games: one flight as the games see it, the delay
// bet and the prediction of the traveller's trip, and the games home's reply
// as one record. Every field's name is its reply member; a record is filled
// by name (fillByName), or empty and then through its fields.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class FlightInfoModel : public ns::Object {
    ZEL_OBJECT(FlightInfoModel, ns::Object)
public:
    long long issueId = 0;
    std::string flightNo, deptFlightDate, deptAirportCode, destAirportCode, deptCity, destCity, std, sta;
    // Milliseconds until the planned departure (0 or less once passed).
    long long deptTimeStamp = 0;
    // Milliseconds of delay so far (0 or less: none).
    long long delayTime = 0;
    long long bonus = 0;
    long long participant = 0;
    long long activityId = 0;
    // Empty, "null" or "(null)" while the flight is on the ground.
    std::string takeOffTime;
    int hasAttend = 0;

    static std::shared_ptr<FlightInfoModel> withObject(const ns::Value& object);
    bool hasTakenOff() const;
    // The first two characters of the flight number ("" for a shorter one).
    std::string airlineCode() const;
};
using FlightInfoModelPtr = std::shared_ptr<FlightInfoModel>;

class DelayGuessModel : public ns::Object {
    ZEL_OBJECT(DelayGuessModel, ns::Object)
public:
    long long guessFlag = 0;
    long long beanNum = 0;
    std::string noGuessReason, noGuessAdvice, premiumDesc, betAdviceDesc;
    long long premiumBean = 0;
    long long limitedNum = 0;
    long long numPerMin = 0;
    float discount = 0;
    long long refreshTime = 0;

    static std::shared_ptr<DelayGuessModel> withObject(const ns::Value& object);
};
using DelayGuessModelPtr = std::shared_ptr<DelayGuessModel>;

class DelayPredictModel : public ns::Object {
    ZEL_OBJECT(DelayPredictModel, ns::Object)
public:
    long long predictFlag = 0;
    std::string predictDesc, bonusDesc;
    long long bonus = 0;
    std::string noPredictReason, noPredictAdvice, predictTime, betPeas, betStatus;
    // The reply's flight objects; the games home puts its FlightInfoModels here.
    ns::Array recommends;

    static std::shared_ptr<DelayPredictModel> withObject(const ns::Value& object);
};
using DelayPredictModelPtr = std::shared_ptr<DelayPredictModel>;

class MainDelayModel : public ns::Object {
    ZEL_OBJECT(MainDelayModel, ns::Object)
public:
    FlightInfoModelPtr flightInfo;
    DelayGuessModelPtr delayGuess;
    DelayPredictModelPtr delayPredict;
    std::string resultBar;

    static std::shared_ptr<MainDelayModel> withObject(const ns::Value& object);
};
using MainDelayModelPtr = std::shared_ptr<MainDelayModel>;

namespace gameModels {

// Each declared field of the record takes the object's member of its own
// name; absent and null members keep the field, numbers and digit strings
// both fill integers, objects fill record fields of their class, and members
// that name no field are dropped. A non-object changes nothing.
void fillByName(ns::Object& record, const ns::Value& object);

}  // namespace gameModels
