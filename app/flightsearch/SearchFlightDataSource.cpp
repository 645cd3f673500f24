/*
 * Turns the traveller's input into one of two service calls and hands the outcome to the caller's
 * block. Both input overloads of searchFlight check first, build a request model and pass it to
 * the overload or method that stores model and block and sends the call. The reply comes back
 * through serviceDidFinishLoad and getRequestSuccess, which read it and then call back. Because
 * requestModel and callBackBlock are single shared fields, a second search replaces the block of
 * the first.
 */
#include "app/flightsearch/SearchFlightDataSource.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/SearchFlightByNoRequest.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Models/SearchFlightRequest.h"
#include "ZelCore/Models/SearchFlightResponse.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"

ZEL_DEFINE_CLASS(SearchFlightDataSource)

namespace data_source_detail {
// Input errors share the domain of BaseResponse and differ by their code, so a caller can tell
// them from others by kInputErrorCode.
ns::Error inputError(const char* message) {
    return ns::Error(BaseResponse::errorDomain(), SearchFlightDataSource::kInputErrorCode, message);
}
// A null city, a missing code and an empty code all count as no city chosen.
bool hasCode(const std::shared_ptr<City>& city) { return city && city->cityCode && !city->cityCode->empty(); }
std::string orEmpty(const std::optional<std::string>& s) { return s.value_or(""); }
}  // namespace data_source_detail

using data_source_detail::hasCode;
using data_source_detail::inputError;
using data_source_detail::orEmpty;

// The cityCode values are dereferenced only once hasCode has accepted both cities. The date test
// stands apart from the else chain, so with no cities and no date the message asks for the date.
std::optional<ns::Error> SearchFlightDataSource::checkInputData(const std::shared_ptr<City>& dept,
                                                                const std::shared_ptr<City>& dest,
                                                                const std::optional<ns::Date>& date) {
    std::optional<ns::Error> error;
    if (!hasCode(dept) || !hasCode(dest))
        error = inputError("请输入出发地和目的地");
    else if (*dept->cityCode == *dest->cityCode)
        error = inputError("出发地和目的地不能相同");
    if (!date) error = inputError("请选择出发日期");
    return error;
}

std::optional<ns::Error> SearchFlightDataSource::checkInputData(const std::optional<std::string>& flightNo,
                                                                const std::optional<ns::Date>& date) {
    std::optional<ns::Error> error;
    if (!flightNo || flightNo->empty()) error = inputError("请输入航班号");
    if (!date) error = inputError("请选择出发日期");
    return error;
}

// Works on bytes, so a full-width digit or a space gives false, as any letter does.
bool SearchFlightDataSource::isPureNumandCharacters(const std::string& t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Once the check has passed, both cities, their codes and the date are present, which the
// dereferences below rely on. The route record is saved before sending, so it stays in the history
// even if the call fails.
void SearchFlightDataSource::searchFlight(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                                          const std::optional<ns::Date>& date, CallBackBlock block) {
    if (auto e = checkInputData(dept, dest, date)) {
        if (block) block(nullptr, e);
        return;
    }
    saveHistoryByPlace(ns::Value::dictionary({{"startCity", orEmpty(dept->cityName)},
                                              {"endCity", orEmpty(dest->cityName)},
                                              {"statrtCnbabla", orEmpty(dept->cNbabla)},
                                              {"startCode", orEmpty(dept->cityCode)},
                                              {"endCode", orEmpty(dest->cityCode)},
                                              {"endCnbabla", orEmpty(dest->cNbabla)}}));
    auto request = SearchFlightRequest::create();
    // 5 March 2024 is sent as "20240305".
    request->setFlightDate(private_::stringWithDate(*date, "yyyyMMdd"));
    request->setDeptCityCode(dept->cityCode);
    request->setDestCityCode(dest->cityCode);
    searchFlight(request, std::move(block));
}

void SearchFlightDataSource::searchFlight(const std::optional<std::string>& flightNo,
                                          const std::optional<ns::Date>& date, CallBackBlock block) {
    if (auto e = checkInputData(flightNo, date)) {
        if (block) block(nullptr, e);
        return;
    }
    auto request = SearchFlightByNoRequest::create();
    request->setFlightNo(*flightNo);
    request->setFlightDate(private_::stringWithDate(*date, "yyyyMMdd"));
    // The block ends up stored in this object as callBackBlock; a strong capture would make the
    // object own itself and never be released.
    std::weak_ptr<SearchFlightDataSource> weak = self<SearchFlightDataSource>();
    const std::string number = *flightNo;
    searchFlightByNo(request, [weak, number, block](const std::shared_ptr<BaseResponse>& reply,
                                                    const std::optional<ns::Error>& error) {
        auto byNo = std::dynamic_pointer_cast<SearchFlightByNoResponse>(reply);
        // A failed reply or a digits-only number leaves the history alone: "123" is not kept,
        // while "ca123" is kept as "CA123". The caller's block runs in either case, even when this
        // object is gone.
        if (auto self = weak.lock(); self && byNo && byNo->isSuccess() == 1 && !isPureNumandCharacters(number))
            self->saveHistoryByCode(ns::Value::dictionary({{"flightNo", flightsearch::upper(number)}}));
        if (block) block(reply, error);
    });
}

void SearchFlightDataSource::searchFlight(const std::shared_ptr<SearchFlightRequest>& request, CallBackBlock block) {
    // Model and block are stored before the call goes out, since the reply path reads both from
    // the fields.
    requestModel = request;
    callBackBlock = std::move(block);
    flightsearch::invoke(flightsearch::byAreaApi(), request->transformRequestToDic(), self<SearchFlightDataSource>(),
                         2);
}

void SearchFlightDataSource::searchFlightByNo(const std::shared_ptr<SearchFlightByNoRequest>& request,
                                              CallBackBlock block) {
    requestModel = request;
    callBackBlock = std::move(block);
    flightsearch::invoke(flightsearch::byNumberApi(), request->transformRequestToDic(), self<SearchFlightDataSource>(),
                         2);
}

void SearchFlightDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    getRequestSuccess(service->data());
    hideLoadingForService(service);
}

// A reply with no request model on record is dropped. Otherwise it is read before the block is
// called.
void SearchFlightDataSource::getRequestSuccess(const ns::Value& data) {
    if (!requestModel) return;
    readReply(data);
    callBack();
}

void SearchFlightDataSource::saveHistoryByPlace(const ns::Value& record) {
    searchHistory::appendNewest(searchHistory::kByPlaceFile, record);
}

void SearchFlightDataSource::saveHistoryByCode(const ns::Value& record) {
    searchHistory::appendNewest(searchHistory::kByCodeFile, record);
}

// Takes the last route record, then the active user's city, then PEK. A code that finds no city
// falls through to the next source instead of returning null early.
std::shared_ptr<City> SearchFlightDataSource::getDefaultDeptCity() {
    auto go = searchHistory::read(searchHistory::kGoFile);
    if (!go.empty())
        if (auto c = LocalDataManager::getCityByCode(go.back()["startCode"].stringValue())) return c;
    if (auto user = LocalDataManager::getActiveUser(); user && !user->city.empty())
        if (auto c = LocalDataManager::getCityByCode(user->city)) return c;
    return LocalDataManager::getCityByCode("PEK");
}

// Uses the same last record as the departure, but skips the user's city, which would otherwise be
// offered for both ends.
std::shared_ptr<City> SearchFlightDataSource::getDefaultDestCity() {
    auto go = searchHistory::read(searchHistory::kGoFile);
    if (!go.empty())
        if (auto c = LocalDataManager::getCityByCode(go.back()["endCode"].stringValue())) return c;
    return LocalDataManager::getCityByCode("SHA");
}
