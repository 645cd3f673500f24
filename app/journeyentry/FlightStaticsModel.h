#pragma once
// Statistics of a period (365): counts per airline and per city, the times
// of day, the totals and the sentences. No screen asks for it yet; the model
// is the call's client. One instance sends one request at a time and hands a
// new record to its delegate. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

// Flights with one airline.
class AirCompanyStatics : public ns::Object {
    ZEL_OBJECT(AirCompanyStatics, ns::Object)
public:
    static std::shared_ptr<AirCompanyStatics> createWithDic(const ns::Value& dic);
    std::string companyCode;
    long long times = 0;
};

// Flights to or from one city.
class CityStatics : public ns::Object {
    ZEL_OBJECT(CityStatics, ns::Object)
public:
    static std::shared_ptr<CityStatics> createWithDic(const ns::Value& dic);
    std::string cityCode;
    long long times = 0;
};

class FlightStaticsModel;

class FlightStaticsModelDelegate {
public:
    virtual ~FlightStaticsModelDelegate() = default;
    virtual void flightStaticsRequestSuccess(const std::shared_ptr<FlightStaticsModel>& model) { (void)model; }
    virtual void flightStaticsRequestFailed(const std::string& message) { (void)message; }
};

class FlightStaticsModel : public ZelBaseModel {
    ZEL_OBJECT(FlightStaticsModel, ZelBaseModel)
public:
    static std::shared_ptr<FlightStaticsModel> createWithDic(const ns::Value& dic);
    virtual void initWithDic(const ns::Value& dic);
    // The three arguments go as decimal texts.
    void flightStaticsRequestWithEndTime(long long endTime, long long startTime, long long userAuthenConfig);

    std::vector<std::shared_ptr<AirCompanyStatics>> aircompanies;
    long long authstatus = 0;
    std::vector<std::shared_ptr<CityStatics>> cities;
    long long dawntime = 0, morningtime = 0, noontime = 0, nitetime = 0;
    std::string desc;  // the reply's "description"
    std::string descriptionforshare;
    std::string percentile;
    long long tripamount = 0, triptotalmileage = 0, triptotaltime = 0;
    long long userAuthenConfig = 0;

    std::shared_ptr<FlightStaticsModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FlightStaticsModelDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<FlightStaticsModelDelegate> delegate_;
};
