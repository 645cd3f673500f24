/*
 * Turns the traveller's cities, date, airline and hours into one of two fare searches and hands
 * the answer to a block. The search by cities checks the input, fills the matching request and
 * passes it to the method for that request, which keeps request and block in requestModel and
 * callBackBlock and calls the service. The load and failure handlers later work from those two
 * fields, so a new search replaces one still waiting. A search by cities that passes the check
 * also goes into the history file, from which the default cities are read.
 */
#include "app/ticket/SearchTicketDataSource.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/SearchTicketForInternationalRequest.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketRequest.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/TicketCalls.h"

ZEL_DEFINE_CLASS(SearchTicketDataSource)

namespace search_ticket_source {
ns::Error inputError(const char* message) {
    return ns::Error(BaseResponse::errorDomain(), SearchTicketDataSource::kInputErrorCode, message);
}
bool hasCode(const std::shared_ptr<City>& city) { return city && city->cityCode && !city->cityCode->empty(); }
std::string orEmpty(const std::optional<std::string>& s) { return s.value_or(""); }
// Writes the date as year, month and day and reads that back as one number, so two dates compare
// by calendar day and the hour plays no part.
long long dayNumber(ns::Date d) { return ns::Value(private_::stringWithDate(d, "yyyyMMdd")).longLongValue(); }

// Stores the request's parameters in the reply, then tells the caller.
BaseViewDataSource::CallBackBlock keepingParams(ns::Value params, BaseViewDataSource::CallBackBlock block) {
    // The parameters are held by value, since the block can outlive the request they came from. A
    // null reply fails both casts and still reaches the caller's block.
    return [params = std::move(params), block = std::move(block)](const std::shared_ptr<BaseResponse>& reply,
                                                                    const std::optional<ns::Error>& error) {
        if (auto d = std::dynamic_pointer_cast<SearchTicketResponse>(reply)) d->setTicketparams(params);
        if (auto i = std::dynamic_pointer_cast<SearchTicketForInternationalResponse>(reply)) i->setTicketparams(params);
        if (block) block(reply, error);
    };
}
}  // namespace search_ticket_source


// Gives four digits for hours 0 to 24: 9 becomes "0900", 10 becomes "1000" and 24 becomes "2400".
// The range is not checked here.
std::string SearchTicketDataSource::timeString(long hour) {
    return (hour > 9 ? "" : "0") + std::to_string(hour) + "00";
}

// A null city or another iscivil value at either end gives false, and searchTicket then takes the
// international request.
bool SearchTicketDataSource::isDomestic(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest) {
    return dept && dest && dept->iscivil == 1 && dest->iscivil == 1;
}

std::optional<ns::Error> SearchTicketDataSource::checkInputData(const std::shared_ptr<City>& dept,
                                                                const std::shared_ptr<City>& dest,
                                                                const std::optional<ns::Date>& date,
                                                                const std::optional<std::string>&, TimeRange) {
    // A failing check overwrites the error of the one before, so the checks stand in rising
    // priority. With no cities and no date, the caller gets the message about the date.
    std::optional<ns::Error> error;
    if (!search_ticket_source::hasCode(dept) || !search_ticket_source::hasCode(dest)) error = search_ticket_source::inputError("请输入出发地和目的地");
    // Both codes are tested again because this line dereferences them and the check above does not
    // return.
    if (search_ticket_source::hasCode(dept) && search_ticket_source::hasCode(dest) && *dept->cityCode == *dest->cityCode)
        error = search_ticket_source::inputError("出发地和目的地不能相同");
    // The comparison is strict, so a flight today passes whatever the hour.
    if (date && search_ticket_source::dayNumber(*date) < search_ticket_source::dayNumber(ns::Date::now()))
        error = search_ticket_source::inputError("出发日期应大于当前日期");
    if (!date) error = search_ticket_source::inputError("请选择出发日期");
    return error;
}

void SearchTicketDataSource::searchTicket(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                                          const std::optional<ns::Date>& date,
                                          const std::optional<std::string>& airline, TimeRange time, long pageIndex,
                                          long sortIndex, CallBackBlock block) {
    // The code below dereferences both cities and the date untested and relies on this check. A
    // refusal reaches the block before searchTicket returns; nothing is sent or recorded, and a
    // search still waiting keeps its block.
    if (auto e = checkInputData(dept, dest, date, airline, time)) {
        if (block) block(nullptr, e);
        return;
    }
    const std::string start = timeString(time.first), end = timeString(time.second);
    const std::string day = private_::stringWithDate(*date, "yyyyMMdd");
    if (isDomestic(dept, dest)) {
        auto request = SearchTicketRequest::create();
        request->setDeptCityCode(dept->cityCode);
        request->setDestCityCode(dest->cityCode);
        request->setFlightDate(day);
        request->setAirlineCode(airline ? *airline : std::string(kUnrestricted));
        request->setStartTime(start);
        request->setEndTime(end);
        request->setPageIndex(pageIndex);
        request->setSortIndex(sortIndex);
        searchTicket(request, search_ticket_source::keepingParams(request->transformRequestToDic(), std::move(block)));
    } else {
        auto request = SearchTicketForInternationalRequest::create();
        request->setDeptCityCode(dept->cityCode);
        request->setDestCityCode(dest->cityCode);
        request->setFlightDate(day);
        request->setAirlineCode(airline);
        request->setStartTime(start);
        request->setEndTime(end);
        searchTicketForInternational(
            request, search_ticket_source::keepingParams(request->transformRequestToDic(), std::move(block)));
    }
    // Recorded as soon as the search is handed over, without waiting for the reply or looking at
    // refusedUnsent_. The default city methods read startCode and endCode back, so the keys must
    // match there.
    ns::Value entry = ns::Value::dictionary({{"startCity", search_ticket_source::orEmpty(dept->cityName)},
                                             {"endCity", search_ticket_source::orEmpty(dest->cityName)},
                                             {"newFlyTime", day},
                                             {"startCode", search_ticket_source::orEmpty(dept->cityCode)},
                                             {"endCode", search_ticket_source::orEmpty(dest->cityCode)},
                                             {"flyFirstTime", start},
                                             {"flySecondTime", end}});
    if (airline) entry.set("airportCode", *airline);
    saveHistory(entry);
}

void SearchTicketDataSource::searchTicket(const std::shared_ptr<SearchTicketRequest>& request, CallBackBlock block) {
    // Request and block are stored before the call, so that both are in place whenever an answer
    // arrives.
    requestModel = request;
    callBackBlock = std::move(block);
    refusedUnsent_ = !ticket::invoke(ticket::searchApi(), request->transformRequestToDic(), self<SearchTicketDataSource>(), 2);
}

void SearchTicketDataSource::searchTicketForInternational(
    const std::shared_ptr<SearchTicketForInternationalRequest>& request, CallBackBlock block) {
    requestModel = request;
    callBackBlock = std::move(block);
    refusedUnsent_ =
        !ticket::invoke(ticket::searchInterApi(), request->transformRequestToDic(), self<SearchTicketDataSource>(), 2);
}

void SearchTicketDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    getRequestSuccess(service->data());
    hideLoadingForService(service);
}

void SearchTicketDataSource::getRequestSuccess(const ns::Value& data) {
    if (!requestModel) return;
    readReply(data);
    callBack();
}

void SearchTicketDataSource::handleRequestFailure(const std::shared_ptr<ZelService>&) {
    // The copy keeps the running block alive: it may start a new search, which overwrites
    // callBackBlock while the old block is still executing.
    auto block = callBackBlock;
    if (block) block(nullptr, std::nullopt);
}

void SearchTicketDataSource::saveHistory(const ns::Value& entry) { searchHistory::appendNewest(kHistoryFile, entry); }

namespace search_ticket_source {
// The city of the code; none when the table has no such city (the lookup then
// gives an empty one).
std::shared_ptr<City> foundCity(const std::string& code) {
    auto c = LocalDataManager::getCityByCode(code);
    return c && c->cityCode && !c->cityCode->empty() ? c : nullptr;
}
}  // namespace search_ticket_source

std::shared_ptr<City> SearchTicketDataSource::getDefaultDeptCity() {
    auto history = searchHistory::read(kHistoryFile);
    // The newest entry is the last one, hence back(), which needs a non-empty list. A code that
    // foundCity does not know falls through to the next source.
    if (!history.empty())
        if (auto c = search_ticket_source::foundCity(history.back()["startCode"].stringValue())) return c;
    if (auto user = LocalDataManager::getActiveUser(); user && !user->city.empty())
        if (auto c = search_ticket_source::foundCity(user->city)) return c;
    return LocalDataManager::getCityByCode("PEK");
}

std::shared_ptr<City> SearchTicketDataSource::getDefaultDestCity() {
    auto history = searchHistory::read(kHistoryFile);
    if (!history.empty())
        if (auto c = search_ticket_source::foundCity(history.back()["endCode"].stringValue())) return c;
    return LocalDataManager::getCityByCode("SHA");
}
