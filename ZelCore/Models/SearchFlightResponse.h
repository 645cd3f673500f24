#pragma once
// Reply of the route look-up: the flights as dictionaries, and the paging.
// A reply without "pdata" has the error -999.

#include <memory>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

class SearchFlightResponse : public BaseResponse {
    ZEL_OBJECT(SearchFlightResponse, BaseResponse)
public:
    static std::shared_ptr<SearchFlightResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    // "pcont"
    const ns::Array& flightArray() const { return flightArray_; }
    void setFlightArray(ns::Array v) { flightArray_ = std::move(v); }
    long page() const { return page_; }
    void setPage(long v) { page_ = v; }
    long pageSize() const { return pageSize_; }
    void setPageSize(long v) { pageSize_ = v; }
    // Not from the reply: the parameters the data source sent.
    const ns::Value& flightParams() const { return flightParams_; }
    void setFlightParams(ns::Value v) { flightParams_ = std::move(v); }

private:
    ns::Array flightArray_;
    long page_ = 0;
    long pageSize_ = 0;
    ns::Value flightParams_;
};
