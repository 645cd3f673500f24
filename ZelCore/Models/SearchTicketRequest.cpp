/*
 * Builds the domestic fare search's parameters, including the page and sort order that this class
 * adds to the inherited fields. transformRequestToDic asks sortWord for the order's text and
 * leaves the parameter out when there is none.
 */
#include "ZelCore/Models/SearchTicketRequest.h"

#include <iterator>

#include "ZelCore/Models/SearchTicketResponse.h"

ZEL_DEFINE_CLASS(SearchTicketRequest, [](auto& c) {
    c.property("pageIndex", &SearchTicketRequest::pageIndex, &SearchTicketRequest::setPageIndex);
    c.property("sortIndex", &SearchTicketRequest::sortIndex, &SearchTicketRequest::setSortIndex);
})

std::optional<std::string> SearchTicketRequest::sortWord(long sortIndex) {
    // The position in this table is the sort index, so reordering or inserting words changes what
    // existing callers ask for.
    static constexpr const char* kWords[] = {"time_up", "time_down", "price_up", "price_down", "airCorp"};
    // Read as unsigned, so negative orders fall outside too.
    const auto index = static_cast<unsigned long>(sortIndex);
    // 4 gives "airCorp" and 5 gives nullopt; -1 becomes the largest unsigned long and is refused
    // by the same test.
    if (index >= std::size(kWords)) return std::nullopt;
    return std::string(kWords[index]);
}

ns::Value SearchTicketRequest::transformRequestToDic() const {
    ns::Value params = ns::Value::emptyDictionary();
    // The fare search sets the codes, the date and the window; one left unset is not sent.
    setIfPresent(params, "rbeg3code", deptCityCode());
    setIfPresent(params, "rend3code", destCityCode());
    setIfPresent(params, "rbegdate", flightDate());
    setIfPresent(params, "rbegtime", startTime());
    setIfPresent(params, "rendtime", endTime());
    params.set("risreturn", 0);
    ns::Value airlines = ns::Value::emptyArray();
    if (airlineCode()) airlines.append(*airlineCode());
    // Sent even when empty, so the parameter is an array in every request.
    params.set("raircorparray", std::move(airlines));
    params.set("company", company());
    params.set("page", pageIndex_);
    // An untouched request has sortIndex_ 0 and so sends "time_up"; an index of 9 sends no "order"
    // at all.
    if (auto word = sortWord(sortIndex_)) params.set("order", *word);
    return params;
}

std::shared_ptr<BaseResponse> SearchTicketRequest::getResponse(const ns::Value& reply) const {
    return SearchTicketResponse::createWithData(reply);
}
