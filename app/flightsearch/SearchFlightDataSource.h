#pragma once
// The flight-status search: checks what the traveller entered, records the
// search in the histories and sends the search by route (64) or by number
// (59); the reply model, or the error, goes to the caller's block. A failed
// or cancelled call reaches the block as an error without a reply model (the
// base's failure path). One call at a time. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/BaseViewDataSource.h"
#include "ns/Date.h"
#include "ns/Value.h"

class City;
class SearchFlightRequest;
class SearchFlightByNoRequest;

class SearchFlightDataSource : public BaseViewDataSource {
    ZEL_OBJECT(SearchFlightDataSource, BaseViewDataSource)
public:
    static constexpr long kInputErrorCode = -999;

    // Route search: checks, saves the route record, sends 64 with the date
    // as "yyyyMMdd".
    void searchFlight(const std::shared_ptr<City>& deptCity, const std::shared_ptr<City>& destCity,
                      const std::optional<ns::Date>& flightDate, CallBackBlock block);
    // Number search: checks, sends 59 with the number unchanged; a found
    // number that is not digits only goes into the number history, upper-cased.
    void searchFlight(const std::optional<std::string>& flightNo, const std::optional<ns::Date>& flightDate,
                      CallBackBlock block);
    void searchFlight(const std::shared_ptr<SearchFlightRequest>& request, CallBackBlock block);
    void searchFlightByNo(const std::shared_ptr<SearchFlightByNoRequest>& request, CallBackBlock block);

    // The input error (code -999, the message as its description), or none;
    // the last failing check wins.
    static std::optional<ns::Error> checkInputData(const std::shared_ptr<City>& deptCity,
                                                   const std::shared_ptr<City>& destCity,
                                                   const std::optional<ns::Date>& flightDate);
    static std::optional<ns::Error> checkInputData(const std::optional<std::string>& flightNo,
                                                   const std::optional<ns::Date>& flightDate);
    // Every character a decimal digit (true for "").
    static bool isPureNumandCharacters(const std::string& text);

    void saveHistoryByPlace(const ns::Value& record);
    void saveHistoryByCode(const ns::Value& record);
    // From "searchFlightGo.txt", else the user's home city (departure
    // only), else PEK and SHA.
    std::shared_ptr<City> getDefaultDeptCity();
    std::shared_ptr<City> getDefaultDestCity();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void getRequestSuccess(const ns::Value& data);
};
