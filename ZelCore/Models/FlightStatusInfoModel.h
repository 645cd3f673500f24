/*
 * Declares the record that carries one flight's status from a reply to the code that shows it. A
 * factory creates the object and calls the matching virtual initializer, which writes through the
 * same public setters that other code can use later. A flight may own a list of stops, and each
 * stop is again a FlightStatusInfoModel, only with fewer fields filled. Setters are independent of
 * each other, so nothing here keeps related fields, such as a time and its label, in step.
 */
#pragma once
// What the program knows about one flight on one day. Filled from either of the
// two status reply shapes and otherwise only through its accessors: the status
// words, time labels and preferred times are the server's, stored as they come.
// Text fields are ns::Value: a member missing from the reply reads as "", a
// present one keeps its kind (a number stays a number); the hint fields stay nil
// when missing.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// The same class serves as flight and as stop, and no field tells which one a record is; the
// reader knows it from where the record was found. A stop's place is in destAirportName and
// destCityCode, while its flightNo, deptCity and destCity are not filled.
class FlightStatusInfoModel : public BaseModel {
    ZEL_OBJECT(FlightStatusInfoModel, BaseModel)
public:
    // From one flight of the current status replies. Stops become records whose
    // arrival-side fields describe the stop; the stop list is always set.
    static std::shared_ptr<FlightStatusInfoModel> createWithData(const ns::Value& data);
    // From one flight of the older, "p"-prefixed status reply; the stop list stays nil.
    static std::shared_ptr<FlightStatusInfoModel> createWithFlyStatusData(const ns::Value& data);
    // Can be overridden, and createWithData reaches the override only if the object was created as
    // the derived class. Best called once on a new record: of the two hint content fields it
    // writes one and does not clear the other.
    virtual void initWithData(const ns::Value& data);
    // Fills fewer fields than initWithData. A field this shape has no member for is left alone,
    // which is different from "": code that shows both kinds of record must cope with "" and with
    // an untouched value.
    virtual void initWithFlyStatusData(const ns::Value& data);

    // A time-zone text as the flight screens show it, in brackets so that it
    // reads as the zone of the date or time beside it: "(+0800)", "" for none.
    static std::string zoneText(const std::string& zone);
    // A date with its zone: "2026-12-29 (+0800)", the date alone without one.
    static std::string dateWithZone(const std::string& date, const std::string& zone);

    // The pattern for the text fields below: the getter returns a reference into the record, which
    // must not outlive it and which shows a later change; the setter takes its argument by value
    // and moves it in, so a caller can pass a temporary without an extra copy.
    const ns::Value& flightNo() const { return flightNo_; }
    void setFlightNo(ns::Value v) { flightNo_ = std::move(v); }
    const ns::Value& airlineName() const { return airlineName_; }
    void setAirlineName(ns::Value v) { airlineName_ = std::move(v); }
    const ns::Value& airlineCode() const { return airlineCode_; }
    void setAirlineCode(ns::Value v) { airlineCode_ = std::move(v); }
    // On a stop this holds the stop's "airportStatus", the same value as airportStatus().
    const ns::Value& flightStatus() const { return flightStatus_; }
    void setFlightStatus(ns::Value v) { flightStatus_ = std::move(v); }
    const ns::Value& flightSubStatus() const { return flightSubStatus_; }
    void setFlightSubStatus(ns::Value v) { flightSubStatus_ = std::move(v); }
    const ns::Value& deptCity() const { return deptCity_; }
    void setDeptCity(ns::Value v) { deptCity_ = std::move(v); }
    const ns::Value& destCity() const { return destCity_; }
    void setDestCity(ns::Value v) { destCity_ = std::move(v); }
    const ns::Value& deptAirportName() const { return deptAirportName_; }
    void setDeptAirportName(ns::Value v) { deptAirportName_ = std::move(v); }
    const ns::Value& destAirportName() const { return destAirportName_; }
    void setDestAirportName(ns::Value v) { destAirportName_ = std::move(v); }
    // After initWithData either city code may really be an airport code, taken when the reply has
    // no city code. Do not use it as a key that has to be a city.
    const ns::Value& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(ns::Value v) { deptCityCode_ = std::move(v); }
    const ns::Value& destCityCode() const { return destCityCode_; }
    void setDestCityCode(ns::Value v) { destCityCode_ = std::move(v); }
    // Shares its name with the namespace std. The std::move calls in this class still compile,
    // because a name before :: is looked up among namespaces and types and skips functions.
    const ns::Value& std() const { return std_; }
    void setStd(ns::Value v) { std_ = std::move(v); }
    const ns::Value& sta() const { return sta_; }
    void setSta(ns::Value v) { sta_ = std::move(v); }
    // The dates are texts like the times and are not parsed here, so comparing or sorting them is
    // up to the caller.
    const ns::Value& deptFlightDate() const { return deptFlightDate_; }
    void setDeptFlightDate(ns::Value v) { deptFlightDate_ = std::move(v); }
    const ns::Value& destFlightDate() const { return destFlightDate_; }
    void setDestFlightDate(ns::Value v) { destFlightDate_ = std::move(v); }
    const ns::Value& actualDeptDate() const { return actualDeptDate_; }
    void setActualDeptDate(ns::Value v) { actualDeptDate_ = std::move(v); }
    const ns::Value& actualDestDate() const { return actualDestDate_; }
    void setActualDestDate(ns::Value v) { actualDestDate_ = std::move(v); }
    const ns::Value& estimateDeptDate() const { return estimateDeptDate_; }
    void setEstimateDeptDate(ns::Value v) { estimateDeptDate_ = std::move(v); }
    const ns::Value& estimateDestDate() const { return estimateDestDate_; }
    void setEstimateDestDate(ns::Value v) { estimateDestDate_ = std::move(v); }
    const ns::Value& deptTimeZone() const { return deptTimeZone_; }
    void setDeptTimeZone(ns::Value v) { deptTimeZone_ = std::move(v); }
    const ns::Value& destTimeZone() const { return destTimeZone_; }
    void setDestTimeZone(ns::Value v) { destTimeZone_ = std::move(v); }
    const ns::Value& etd() const { return etd_; }
    void setEtd(ns::Value v) { etd_ = std::move(v); }
    const ns::Value& eta() const { return eta_; }
    void setEta(ns::Value v) { eta_ = std::move(v); }
    const ns::Value& atd() const { return atd_; }
    void setAtd(ns::Value v) { atd_ = std::move(v); }
    const ns::Value& ata() const { return ata_; }
    void setAta(ns::Value v) { ata_ = std::move(v); }
    // On a stop this is the gate at the stop, although the stop's other place details are in the
    // arrival-side fields.
    const ns::Value& deptGate() const { return deptGate_; }
    void setDeptGate(ns::Value v) { deptGate_ = std::move(v); }
    // One of the few fields that is not an ns::Value: once stored, a missing member can no longer
    // be told from a real false.
    bool landPos() const { return landPos_; }
    void setLandPos(bool v) { landPos_ = v; }
    const ns::Value& destExit() const { return destExit_; }
    void setDestExit(ns::Value v) { destExit_ = std::move(v); }
    const ns::Value& deptTerminal() const { return deptTerminal_; }
    void setDeptTerminal(ns::Value v) { deptTerminal_ = std::move(v); }
    const ns::Value& destTerminal() const { return destTerminal_; }
    void setDestTerminal(ns::Value v) { destTerminal_ = std::move(v); }
    const ns::Value& carousel() const { return carousel_; }
    void setCarousel(ns::Value v) { carousel_ = std::move(v); }
    const ns::Value& ckiCounter() const { return ckiCounter_; }
    void setCkiCounter(ns::Value v) { ckiCounter_ = std::move(v); }
    const ns::Value& preFlightNo() const { return preFlightNo_; }
    void setPreFlightNo(ns::Value v) { preFlightNo_ = std::move(v); }
    const ns::Value& preFlightStatus() const { return preFlightStatus_; }
    void setPreFlightStatus(ns::Value v) { preFlightStatus_ = std::move(v); }
    const ns::Value& preFlightFlag() const { return preFlightFlag_; }
    void setPreFlightFlag(ns::Value v) { preFlightFlag_ = std::move(v); }
    const ns::Value& preFlightStatusDesc() const { return preFlightStatusDesc_; }
    void setPreFlightStatusDesc(ns::Value v) { preFlightStatusDesc_ = std::move(v); }
    // A good example of a mixed kind: a reply with the number 25 leaves a number here, one with
    // "25" a string. Check isString() before calling asString(), as isEmptyText does.
    const ns::Value& deptTemp() const { return deptTemp_; }
    void setDeptTemp(ns::Value v) { deptTemp_ = std::move(v); }
    const ns::Value& destTemp() const { return destTemp_; }
    void setDestTemp(ns::Value v) { destTemp_ = std::move(v); }
    const ns::Value& deptWeather() const { return deptWeather_; }
    void setDeptWeather(ns::Value v) { deptWeather_ = std::move(v); }
    const ns::Value& destWeather() const { return destWeather_; }
    void setDestWeather(ns::Value v) { destWeather_ = std::move(v); }
    const ns::Value& planeType() const { return planeType_; }
    void setPlaneType(ns::Value v) { planeType_ = std::move(v); }
    const ns::Value& hostAirline() const { return hostAirline_; }
    void setHostAirline(ns::Value v) { hostAirline_ = std::move(v); }
    const ns::Value& flyTimeDesc() const { return flyTimeDesc_; }
    void setFlyTimeDesc(ns::Value v) { flyTimeDesc_ = std::move(v); }
    const ns::Value& flyDistanceDesc() const { return flyDistanceDesc_; }
    void setFlyDistanceDesc(ns::Value v) { flyDistanceDesc_ = std::move(v); }
    const ns::Value& flyTime() const { return flyTime_; }
    void setFlyTime(ns::Value v) { flyTime_ = std::move(v); }
    // After the older reply this and distanceDesc hold the same value, since both are read from
    // "flightDistance".
    const ns::Value& flyDistance() const { return flyDistance_; }
    void setFlyDistance(ns::Value v) { flyDistance_ = std::move(v); }
    const ns::Value& distanceDesc() const { return distanceDesc_; }
    void setDistanceDesc(ns::Value v) { distanceDesc_ = std::move(v); }
    const ns::Value& planeAge() const { return planeAge_; }
    void setPlaneAge(ns::Value v) { planeAge_ = std::move(v); }
    const ns::Value& planeRegNo() const { return planeRegNo_; }
    void setPlaneRegNo(ns::Value v) { planeRegNo_ = std::move(v); }
    const ns::Value& preDeptCity() const { return preDeptCity_; }
    void setPreDeptCity(ns::Value v) { preDeptCity_ = std::move(v); }
    const ns::Value& preDestCity() const { return preDestCity_; }
    void setPreDestCity(ns::Value v) { preDestCity_ = std::move(v); }
    // Despite the name the kind is not guaranteed: whatever "hintTitle" holds is stored. Check
    // isArray() before walking it.
    const ns::Value& hintTitleArray() const { return hintTitleArray_; }
    void setHintTitleArray(ns::Value v) { hintTitleArray_ = std::move(v); }
    // Filled by initWithData only when "hintContent" is an array. Look here first, then at
    // hintContentString.
    const ns::Value& hintContentArray() const { return hintContentArray_; }
    void setHintContentArray(ns::Value v) { hintContentArray_ = std::move(v); }
    // Holds "hintContent" when it is not an array. It may be nil, so it is not certain to be a
    // string.
    const ns::Value& hintContentString() const { return hintContentString_; }
    void setHintContentString(ns::Value v) { hintContentString_ = std::move(v); }
    double flyRatio() const { return flyRatio_; }
    void setFlyRatio(double v) { flyRatio_ = v; }
    const ns::Value& msgTitle() const { return msgTitle_; }
    void setMsgTitle(ns::Value v) { msgTitle_ = std::move(v); }
    const ns::Value& msgContent() const { return msgContent_; }
    void setMsgContent(ns::Value v) { msgContent_ = std::move(v); }
    const ns::Value& msgUrl() const { return msgUrl_; }
    void setMsgUrl(ns::Value v) { msgUrl_ = std::move(v); }
    const ns::Value& flyMapTitle() const { return flyMapTitle_; }
    void setFlyMapTitle(ns::Value v) { flyMapTitle_ = std::move(v); }
    const ns::Value& punctualityRate() const { return punctualityRate_; }
    void setPunctualityRate(ns::Value v) { punctualityRate_ = std::move(v); }
    const ns::Value& meal() const { return meal_; }
    void setMeal(ns::Value v) { meal_ = std::move(v); }
    // An int, unlike the bool flags around it; test it against the value you mean.
    int alreadyFlying() const { return alreadyFlying_; }
    void setAlreadyFlying(int v) { alreadyFlying_ = v; }
    const ns::Value& etdOrAtdTitle() const { return etdOrAtdTitle_; }
    void setEtdOrAtdTitle(ns::Value v) { etdOrAtdTitle_ = std::move(v); }
    const ns::Value& etaOrAtaTitle() const { return etaOrAtaTitle_; }
    void setEtaOrAtaTitle(ns::Value v) { etaOrAtaTitle_ = std::move(v); }
    const ns::Value& etdOrAtd() const { return etdOrAtd_; }
    void setEtdOrAtd(ns::Value v) { etdOrAtd_ = std::move(v); }
    const ns::Value& etaOrAta() const { return etaOrAta_; }
    void setEtaOrAta(ns::Value v) { etaOrAta_ = std::move(v); }
    // Taken from its own reply member and not worked out from the stop list, so the two can
    // disagree. Check the list itself before reading a stop.
    bool isHaveFlightStop() const { return isHaveFlightStop_; }
    void setIsHaveFlightStop(bool v) { isHaveFlightStop_ = v; }
    bool canPredict() const { return canPredict_; }
    void setCanPredict(bool v) { canPredict_ = v; }
    // Filled from the reply for stops only; on a flight it stays false until a caller sets it.
    bool isExpand() const { return isExpand_; }
    void setIsExpand(bool v) { isExpand_ = v; }
    // Test the optional before using it: it has no value after the older reply, and an empty
    // vector after a current reply without stops. Dereferencing it without a value is undefined
    // behaviour.
    const std::optional<std::vector<std::shared_ptr<FlightStatusInfoModel>>>& flightStopInfoList() const {
        return flightStopInfoList_;
    }
    // Replaces the whole list. Passing std::nullopt makes it unset again, while an empty vector
    // means "known to have no stops".
    void setFlightStopInfoList(std::optional<std::vector<std::shared_ptr<FlightStatusInfoModel>>> v) {
        flightStopInfoList_ = std::move(v);
    }
    const ns::Value& destAlternateTime() const { return destAlternateTime_; }
    void setDestAlternateTime(ns::Value v) { destAlternateTime_ = std::move(v); }
    const ns::Value& deptAlternateTime() const { return deptAlternateTime_; }
    void setDeptAlternateTime(ns::Value v) { deptAlternateTime_ = std::move(v); }
    const ns::Value& alternateAirport() const { return alternateAirport_; }
    void setAlternateAirport(ns::Value v) { alternateAirport_ = std::move(v); }
    // Written for stops only; neither initializer fills it for the flight itself.
    const ns::Value& airportStatus() const { return airportStatus_; }
    void setAirportStatus(ns::Value v) { airportStatus_ = std::move(v); }
    const ns::Value& hostFlightDesc() const { return hostFlightDesc_; }
    void setHostFlightDesc(ns::Value v) { hostFlightDesc_ = std::move(v); }
    long long subId() const { return subId_; }
    void setSubId(long long v) { subId_ = v; }

private:
    // The ns::Value members need no initializer because their default constructor runs; the plain
    // bool, int, double and long long members below each have one, since they would otherwise
    // start with indeterminate values.
    ns::Value flightNo_;
    ns::Value airlineName_;
    ns::Value airlineCode_;
    ns::Value flightStatus_;
    ns::Value flightSubStatus_;
    ns::Value deptCity_;
    ns::Value destCity_;
    ns::Value deptAirportName_;
    ns::Value destAirportName_;
    ns::Value deptCityCode_;
    ns::Value destCityCode_;
    ns::Value std_;
    ns::Value sta_;
    ns::Value deptFlightDate_;
    ns::Value destFlightDate_;
    ns::Value actualDeptDate_;
    ns::Value actualDestDate_;
    ns::Value estimateDeptDate_;
    ns::Value estimateDestDate_;
    ns::Value deptTimeZone_;
    ns::Value destTimeZone_;
    ns::Value etd_;
    ns::Value eta_;
    ns::Value atd_;
    ns::Value ata_;
    ns::Value deptGate_;
    bool landPos_ = false;
    ns::Value destExit_;
    ns::Value deptTerminal_;
    ns::Value destTerminal_;
    ns::Value carousel_;
    ns::Value ckiCounter_;
    ns::Value preFlightNo_;
    ns::Value preFlightStatus_;
    ns::Value preFlightFlag_;
    ns::Value preFlightStatusDesc_;
    ns::Value deptTemp_;
    ns::Value destTemp_;
    ns::Value deptWeather_;
    ns::Value destWeather_;
    ns::Value planeType_;
    ns::Value hostAirline_;
    ns::Value flyTimeDesc_;
    ns::Value flyDistanceDesc_;
    ns::Value flyTime_;
    ns::Value flyDistance_;
    ns::Value distanceDesc_;
    ns::Value planeAge_;
    ns::Value planeRegNo_;
    ns::Value preDeptCity_;
    ns::Value preDestCity_;
    ns::Value hintTitleArray_;
    ns::Value hintContentArray_;
    ns::Value hintContentString_;
    // Read as float and widened: a ratio of 0.85 is held as about 0.8500000238, so compare with a
    // tolerance.
    double flyRatio_ = 0;
    ns::Value msgTitle_;
    ns::Value msgContent_;
    ns::Value msgUrl_;
    ns::Value flyMapTitle_;
    ns::Value punctualityRate_;
    ns::Value meal_;
    int alreadyFlying_ = 0;
    ns::Value etdOrAtdTitle_;
    ns::Value etaOrAtaTitle_;
    ns::Value etdOrAtd_;
    ns::Value etaOrAta_;
    bool isHaveFlightStop_ = false;
    bool canPredict_ = false;
    bool isExpand_ = false;
    // The stops are shared, not copied: a copy of the vector points to the same records, so a
    // change to a stop, such as setIsExpand, is seen by every holder. A stop must not be given a
    // list that contains its own flight, or the shared pointers would keep each other alive.
    std::optional<std::vector<std::shared_ptr<FlightStatusInfoModel>>> flightStopInfoList_;
    ns::Value destAlternateTime_;
    ns::Value deptAlternateTime_;
    ns::Value alternateAirport_;
    ns::Value airportStatus_;
    ns::Value hostFlightDesc_;
    // 64 bits wide to match longLongValue() in the reader; putting it into an int could cut a
    // large id.
    long long subId_ = 0;
};
