/*
 * Keeps the two paging numbers as plain ints and the flight and activity details as ns::Value.
 * createWithDic makes an object and has initWithDic fill it; after that each setter replaces one
 * field without touching the others.
 */
#pragma once
// The page parameters of the trip review page.

#include <memory>
#include <utility>

#include "ns/Object.h"
#include "ns/Value.h"

class ServiceModelPM : public ns::Object {
    ZEL_OBJECT(ServiceModelPM, ns::Object)
public:
    // nullptr when the dictionary is nil (or not a dictionary).
    static std::shared_ptr<ServiceModelPM> createWithDic(const ns::Value& dictionary);
    // Fills this object in place and does not test its argument; that test is made in
    // createWithDic.
    virtual void initWithDic(const ns::Value& dictionary);

    int pageSize() const { return pageSize_; }
    // No range is enforced: zero and negative numbers are stored as given.
    void setPageSize(int v) { pageSize_ = v; }
    int pageNum() const { return pageNum_; }
    void setPageNum(int v) { pageNum_ = v; }
    const ns::Value& activityId() const { return activityId_; }
    // The value is taken by copy and moved in, so a caller that is done with its own can hand it
    // over with std::move.
    void setActivityId(ns::Value v) { activityId_ = std::move(v); }
    const ns::Value& cabinName() const { return cabinName_; }
    void setCabinName(ns::Value v) { cabinName_ = std::move(v); }
    const ns::Value& flightNo() const { return flightNo_; }
    void setFlightNo(ns::Value v) { flightNo_ = std::move(v); }
    const ns::Value& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(ns::Value v) { deptCityCode_ = std::move(v); }
    const ns::Value& flightDate() const { return flightDate_; }
    void setFlightDate(ns::Value v) { flightDate_ = std::move(v); }
    const ns::Value& tktStatus() const { return tktStatus_; }
    void setTktStatus(ns::Value v) { tktStatus_ = std::move(v); }
    const ns::Value& destCityCode() const { return destCityCode_; }
    void setDestCityCode(ns::Value v) { destCityCode_ = std::move(v); }

private:
    int pageSize_ = 0;
    int pageNum_ = 0;
    ns::Value activityId_;
    ns::Value cabinName_;
    ns::Value flightNo_;
    ns::Value deptCityCode_;
    ns::Value flightDate_;
    ns::Value tktStatus_;
    ns::Value destCityCode_;
};
