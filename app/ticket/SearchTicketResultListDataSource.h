#pragma once
// The result list's data source: each page or day request goes to a new
// SearchTicketDataSource, and the fares the list holds are sorted and
// filtered here, on the device. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ticket/SearchTicketDataSource.h"

class BaseModel;
class TicketInfoModel;

class SearchTicketResultListDataSource : public BaseViewDataSource {
    ZEL_OBJECT(SearchTicketResultListDataSource, BaseViewDataSource)
public:
    // TicketInfoModel (domestic) or TicketInfoForInternationalModel.
    using FareList = std::vector<std::shared_ptr<BaseModel>>;
    using TimeRange = SearchTicketDataSource::TimeRange;

    void searchTicket(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                      const std::optional<ns::Date>& flightDate, const std::optional<std::string>& airline,
                      TimeRange time, long pageIndex, long sortIndex, CallBackBlock block);
    // "时间" or "价格" with 1 (ascending) or 2 (descending), or "航空公司": a
    // sorted copy, fares of equal keys in the list's order (those without a
    // time or a price last); nullopt for any other pair.
    static std::optional<FareList> sortWithConditionOne(const std::string& conditionOne, long conditionTwo,
                                                        const FareList& fares);
    // A copy without the fares (or routes with a leg) that stop at all.
    static FareList filterNoStopArray(const FareList& fares);
    // "08:35" → 835; a shorter text sorts as 0.
    static long subTime(const std::string& time);

    // The fare itself, or an international route's first leg; null without one.
    static std::shared_ptr<TicketInfoModel> leadingLeg(const std::shared_ptr<BaseModel>& fare);
    // The data source of the request in flight.
    const SearchTicketDataSourcePtr& current() const { return current_; }

private:
    SearchTicketDataSourcePtr current_;
};
using SearchTicketResultListDataSourcePtr = std::shared_ptr<SearchTicketResultListDataSource>;
