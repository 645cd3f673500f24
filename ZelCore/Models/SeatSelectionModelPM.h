/*
 * Carries the parameters a seat selection page is opened with, as loosely typed values that keep
 * the kind they came in. createWithDic may return nullptr, so callers must test the result; a
 * field that was missing or null is absent in the finished object.
 */
#pragma once
// The page parameters of the check-in seat selection page.

#include <memory>
#include <utility>

#include "ns/Object.h"
#include "ns/Value.h"

class SeatSelectionModelPM : public ns::Object {
    ZEL_OBJECT(SeatSelectionModelPM, ns::Object)
public:
    // nullptr when the dictionary is nil (or not a dictionary).
    static std::shared_ptr<SeatSelectionModelPM> createWithDic(const ns::Value& dictionary);
    // Virtual, so a derived class can read further keys; an override should call this one to keep
    // the fields below filled.
    virtual void initWithDic(const ns::Value& dictionary);

    const ns::Value& flightNo() const { return flightNo_; }
    void setFlightNo(ns::Value v) { flightNo_ = std::move(v); }
    // This accessor shares its name with the std namespace. The std::move calls in the class still
    // work, because a name before :: is looked up only among namespaces, types and templates.
    const ns::Value& std() const { return std_; }
    void setStd(ns::Value v) { std_ = std::move(v); }
    const ns::Value& flightDate() const { return flightDate_; }
    void setFlightDate(ns::Value v) { flightDate_ = std::move(v); }
    const ns::Value& resource() const { return resource_; }
    void setResource(ns::Value v) { resource_ = std::move(v); }
    const ns::Value& hostAirline() const { return hostAirline_; }
    void setHostAirline(ns::Value v) { hostAirline_ = std::move(v); }
    const ns::Value& deptCode() const { return deptCode_; }
    void setDeptCode(ns::Value v) { deptCode_ = std::move(v); }
    const ns::Value& destCode() const { return destCode_; }
    void setDestCode(ns::Value v) { destCode_ = std::move(v); }
    const ns::Value& coupon() const { return coupon_; }
    void setCoupon(ns::Value v) { coupon_ = std::move(v); }
    const ns::Value& tktNo() const { return tktNo_; }
    void setTktNo(ns::Value v) { tktNo_ = std::move(v); }

private:
    // The values stay unset until initWithDic or a setter runs.
    ns::Value flightNo_;
    ns::Value std_;
    ns::Value flightDate_;
    ns::Value resource_;
    ns::Value hostAirline_;
    ns::Value deptCode_;
    ns::Value destCode_;
    ns::Value coupon_;
    ns::Value tktNo_;
};
