/*
 * Holds the outcome of an international fare search: shared route models plus the search's day,
 * week, cities and phone as loosely typed values. createWithData is the usual way in; it fills
 * everything but ticketparams, which has to be set afterwards.
 */
#pragma once
// Reply of the international fare search: one entry per route. The texts are
// taken as they come; ticketparams is set by the caller.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseResponse.h"
#include "ns/Value.h"

// A forward declaration is enough for shared_ptr members; code that looks inside a route must
// include the model's header itself.
class TicketInfoForInternationalModel;

class SearchTicketForInternationalResponse : public BaseResponse {
    ZEL_OBJECT(SearchTicketForInternationalResponse, BaseResponse)
public:
    static std::shared_ptr<SearchTicketForInternationalResponse> createWithData(const ns::Value& reply);
    void initWithData(const ns::Value& reply) override;

    // Returns a reference to the member, so copy the vector if it must outlast this object or a
    // later setTicketInfoArray.
    const std::vector<std::shared_ptr<TicketInfoForInternationalModel>>& ticketInfoArray() const {
        return ticketInfoArray_;
    }
    // Replaces the whole list; nothing is appended to the earlier one.
    void setTicketInfoArray(std::vector<std::shared_ptr<TicketInfoForInternationalModel>> v) {
        ticketInfoArray_ = std::move(v);
    }
    const ns::Value& ticketparams() const { return ticketparams_; }
    void setTicketparams(ns::Value v) { ticketparams_ = std::move(v); }
    const ns::Value& phone() const { return phone_; }
    void setPhone(ns::Value v) { phone_ = std::move(v); }
    const ns::Value& flightDate() const { return flightDate_; }
    void setFlightDate(ns::Value v) { flightDate_ = std::move(v); }
    const ns::Value& week() const { return week_; }
    void setWeek(ns::Value v) { week_ = std::move(v); }
    const ns::Value& deptCityCode() const { return deptCityCode_; }
    void setDeptCityCode(ns::Value v) { deptCityCode_ = std::move(v); }
    const ns::Value& destCityCode() const { return destCityCode_; }
    void setDestCityCode(ns::Value v) { destCityCode_ = std::move(v); }

private:
    std::vector<std::shared_ptr<TicketInfoForInternationalModel>> ticketInfoArray_;
    ns::Value ticketparams_;
    ns::Value phone_;
    // Kept as ns::Value so that a missing day can be told from an empty text.
    ns::Value flightDate_;
    ns::Value week_;
    ns::Value deptCityCode_;
    ns::Value destCityCode_;
};
