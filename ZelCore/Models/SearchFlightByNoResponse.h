#pragma once
// Reply of the flight-status look-up by number. type 1 lists the flights in
// flightStatusList (dictionaries the screens make FlightStatusInfoModel
// records of); any other type lists candidate numbers in flightNoList.
// A reply that found nothing (isSuccess 0, also without "pdata") shows the
// alert "未查询到该航班" at once; a server error shows none.

#include <memory>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class FlightStatusInfoModel;

class SearchFlightByNoResponse : public BaseResponse {
    ZEL_OBJECT(SearchFlightByNoResponse, BaseResponse)
public:
    static constexpr const char* kNotFoundTitle = "航班动态";
    static constexpr const char* kNotFoundMessage = "未查询到该航班";
    static constexpr const char* kNotFoundButton = "确定";

    static std::shared_ptr<SearchFlightByNoResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    long isSuccess() const { return isSuccess_; }
    void setIsSuccess(long v) { isSuccess_ = v; }
    long type() const { return type_; }
    void setType(long v) { type_ = v; }
    const ns::Array& flightStatusList() const { return flightStatusList_; }
    void setFlightStatusList(ns::Array v) { flightStatusList_ = std::move(v); }
    const ns::Array& flightNoList() const { return flightNoList_; }
    void setFlightNoList(ns::Array v) { flightNoList_ = std::move(v); }
    // Not from the reply: the parameters the data source sent.
    const ns::Value& flightParams() const { return flightParams_; }
    void setFlightParams(ns::Value v) { flightParams_ = std::move(v); }
    // Not set by the reply.
    const ns::Array& flightArray() const { return flightArray_; }
    void setFlightArray(ns::Array v) { flightArray_ = std::move(v); }
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusInfoModel() const { return flightStatusInfoModel_; }
    void setFlightStatusInfoModel(std::shared_ptr<FlightStatusInfoModel> v) { flightStatusInfoModel_ = std::move(v); }

private:
    long isSuccess_ = 0;
    long type_ = 0;
    ns::Array flightStatusList_;
    ns::Array flightNoList_;
    ns::Value flightParams_;
    ns::Array flightArray_;
    std::shared_ptr<FlightStatusInfoModel> flightStatusInfoModel_;
};
