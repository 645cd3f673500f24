#pragma once
// The statistics summary of the traveller (367): the mileage percentile
// and the counts per airline and per departure city. One instance sends one
// request at a time and hands a new record built from the reply to its
// delegate. Main thread.

#include <memory>
#include <string>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

class FlightStatusModel;

class FlightStatusModelDelegate {
public:
    virtual ~FlightStatusModelDelegate() = default;
    virtual void flightStatusStaticsRequestSuccess(const std::shared_ptr<FlightStatusModel>& model) { (void)model; }
    virtual void flightStatusStaticsRequestFailed(const std::string& message) { (void)message; }
};

class FlightStatusModel : public ZelBaseModel {
    ZEL_OBJECT(FlightStatusModel, ZelBaseModel)
public:
    static std::shared_ptr<FlightStatusModel> createWithDic(const ns::Value& dic);
    virtual void initWithDic(const ns::Value& dic);
    void flightStatusStaticsRequest();

    ns::Array airlineCodes;
    ns::Value airlineCountMap;  // airline code to number of flights
    ns::Value deptCountMap;     // departure city code to number of flights
    std::string desc, descShare;
    std::string percent;  // "85.3": the share of users whose mileage this traveller exceeds
    long long status = 0;
    std::string totalFlyCount, totalFlyTime, totalMileage;
    ns::Array years;

    std::shared_ptr<FlightStatusModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FlightStatusModelDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<FlightStatusModelDelegate> delegate_;
};
