#pragma once
// The yearly mileage ranking (366): the year, the distance flown in it, the
// share of users outflown and the description lines. One instance sends
// one request at a time and hands a new record to its delegate. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

class FlightYearStatics;

class FlightYearStaticsDelegate {
public:
    virtual ~FlightYearStaticsDelegate() = default;
    virtual void flightYearStaticsRequestSuccess(const std::shared_ptr<FlightYearStatics>& record) { (void)record; }
    virtual void flightYearStaticsRequestFailed(const std::string& message) { (void)message; }
};

class FlightYearStatics : public ZelBaseModel {
    ZEL_OBJECT(FlightYearStatics, ZelBaseModel)
public:
    static std::shared_ptr<FlightYearStatics> createWithDic(const ns::Value& dic);
    virtual void initWithDic(const ns::Value& dic);
    void flightYearStaticsRequest();

    std::vector<std::string> describeMessage;
    std::string percent;
    long long status = 0;
    long long thisYear = 0;
    std::string totalFlyKilo;
    std::string updateTime;

    std::shared_ptr<FlightYearStaticsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FlightYearStaticsDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<FlightYearStaticsDelegate> delegate_;
};
