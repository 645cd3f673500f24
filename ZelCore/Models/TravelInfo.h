/*
 * Holds a passenger's flight in two forms side by side: a flight status record shared by pointer,
 * and flat fields for the ticket, route, times and passenger. A reply fills the status record and
 * the first few fields, while the flat flight fields are left to whoever builds the object.
 * Nothing keeps the two forms in step, so a change to the status record does not reach fields such
 * as fltno or deptCode.
 */
#pragma once
// One flight of one passenger as the home page, the check-in journey list and the
// travel certificate show it: ticket, coupon and a flight status record. The
// fields without a reply key are filled by the screens that build it.

#include <memory>
#include <utility>

#include "ns/Object.h"
#include "ns/Value.h"

// Declared only, which is enough for the shared_ptr; users of the status record's members need its
// own header.
class FlightStatusInfoModel;

class TravelInfo : public ns::Object {
    ZEL_OBJECT(TravelInfo, ns::Object)
public:
    // nullptr when data is nil or not a dictionary (no coming trip). The status
    // record reads the whole dictionary.
    static std::shared_ptr<TravelInfo> createWithData(const ns::Value& data);
    // Virtual, so a subclass can read further keys; it should call this version first to keep the
    // ticket and status fields filled.
    virtual void initWithData(const ns::Value& data);

    // Null on an object made with create() until the setter or initWithData has run, so code that
    // takes hand-built records must test it.
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusInfoModel() const { return flightStatusInfoModel_; }
    // The pointer is shared, not the content copied: two TravelInfo objects given the same record
    // both see later changes to it.
    void setFlightStatusInfoModel(std::shared_ptr<FlightStatusInfoModel> v) { flightStatusInfoModel_ = std::move(v); }
    long remainDay() const { return remainDay_; }
    void setRemainDay(long v) { remainDay_ = v; }
    const ns::Value& activityId() const { return activityId_; }
    void setActivityId(ns::Value v) { activityId_ = std::move(v); }
    const ns::Value& tktNo() const { return tktNo_; }
    void setTktNo(ns::Value v) { tktNo_ = std::move(v); }
    const ns::Value& coupon() const { return coupon_; }
    void setCoupon(ns::Value v) { coupon_ = std::move(v); }
    const ns::Value& airline() const { return airline_; }
    void setAirline(ns::Value v) { airline_ = std::move(v); }
    const ns::Value& airlineName() const { return airlineName_; }
    void setAirlineName(ns::Value v) { airlineName_ = std::move(v); }
    const ns::Value& fltno() const { return fltno_; }
    void setFltno(ns::Value v) { fltno_ = std::move(v); }
    const ns::Value& flightDate() const { return flightDate_; }
    void setFlightDate(ns::Value v) { flightDate_ = std::move(v); }
    const ns::Value& ptdTime() const { return ptdTime_; }
    void setPtdTime(ns::Value v) { ptdTime_ = std::move(v); }
    const ns::Value& ptaTime() const { return ptaTime_; }
    void setPtaTime(ns::Value v) { ptaTime_ = std::move(v); }
    const ns::Value& atdTime() const { return atdTime_; }
    void setAtdTime(ns::Value v) { atdTime_ = std::move(v); }
    const ns::Value& ataTime() const { return ataTime_; }
    void setAtaTime(ns::Value v) { ataTime_ = std::move(v); }
    const ns::Value& deptCode() const { return deptCode_; }
    void setDeptCode(ns::Value v) { deptCode_ = std::move(v); }
    const ns::Value& deptCityName() const { return deptCityName_; }
    void setDeptCityName(ns::Value v) { deptCityName_ = std::move(v); }
    const ns::Value& destCode() const { return destCode_; }
    void setDestCode(ns::Value v) { destCode_ = std::move(v); }
    const ns::Value& destCityName() const { return destCityName_; }
    void setDestCityName(ns::Value v) { destCityName_ = std::move(v); }
    const ns::Value& tkStatus() const { return tkStatus_; }
    void setTkStatus(ns::Value v) { tkStatus_ = std::move(v); }
    const ns::Value& passengerName() const { return passengerName_; }
    void setPassengerName(ns::Value v) { passengerName_ = std::move(v); }

private:
    std::shared_ptr<FlightStatusInfoModel> flightStatusInfoModel_;
    // Also 0 when nobody has set it, so 0 alone does not prove that the flight is today.
    long remainDay_ = 0;
    ns::Value activityId_;
    ns::Value tktNo_;
    ns::Value coupon_;
    // From here to passengerName_ the fields are not touched by initWithData. On an object built
    // from a reply they are unset until a caller sets them, even when the reply had keys of the
    // same names.
    ns::Value airline_;
    ns::Value airlineName_;
    ns::Value fltno_;
    ns::Value flightDate_;
    ns::Value ptdTime_;
    ns::Value ptaTime_;
    ns::Value atdTime_;
    ns::Value ataTime_;
    ns::Value deptCode_;
    ns::Value deptCityName_;
    ns::Value destCode_;
    ns::Value destCityName_;
    ns::Value tkStatus_;
    ns::Value passengerName_;
};
