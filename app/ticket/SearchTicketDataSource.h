#pragma once
// The fare search: checks what the traveller chose, sends the domestic (79)
// or the international (84) search by the two cities' kind, records every
// search in "searchTicket_Go.txt" and gives the form's default cities. The
// reply model (with the request's parameters in its ticketparams) and its
// error go to the block; a failed or cancelled call reaches the block with
// neither. One call at a time. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/uifoundation/BaseViewDataSource.h"
#include "ns/Date.h"
#include "ns/Value.h"

class City;
class SearchTicketRequest;
class SearchTicketForInternationalRequest;

class SearchTicketDataSource : public BaseViewDataSource {
    ZEL_OBJECT(SearchTicketDataSource, BaseViewDataSource)
public:
    // Start and end hour, 0 to 24.
    using TimeRange = std::pair<long, long>;
    static constexpr long kInputErrorCode = -999;
    static constexpr const char* kHistoryFile = "searchTicket_Go.txt";
    static constexpr const char* kUnrestricted = "不限制";

    // "%d00" above 9, "0%d00" otherwise.
    static std::string timeString(long hour);
    // Both cities domestic (iscivil 1).
    static bool isDomestic(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest);

    void searchTicket(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                      const std::optional<ns::Date>& flightDate, const std::optional<std::string>& airline,
                      TimeRange time, long pageIndex, long sortIndex, CallBackBlock block);
    // The input error (code -999, the message as its description), or none;
    // the last failing check decides.
    static std::optional<ns::Error> checkInputData(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                                                   const std::optional<ns::Date>& flightDate,
                                                   const std::optional<std::string>& airline, TimeRange time);
    void searchTicket(const std::shared_ptr<SearchTicketRequest>& request, CallBackBlock block);
    void searchTicketForInternational(const std::shared_ptr<SearchTicketForInternationalRequest>& request,
                                      CallBackBlock block);

    // The last call was refused unsent (no network): its block will never run.
    bool refusedUnsent() const { return refusedUnsent_; }

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void getRequestSuccess(const ns::Value& data);
    // The block hears neither a reply nor an error.
    void handleRequestFailure(const std::shared_ptr<ZelService>& service) override;

    // From the last history entry, else the user's city (departure only),
    // else PEK and SHA.
    std::shared_ptr<City> getDefaultDeptCity();
    std::shared_ptr<City> getDefaultDestCity();
    // Read again, an equal entry moved to the end, the oldest beyond the
    // bound dropped, written atomically.
    void saveHistory(const ns::Value& entry);

private:
    bool refusedUnsent_ = false;
};
using SearchTicketDataSourcePtr = std::shared_ptr<SearchTicketDataSource>;
