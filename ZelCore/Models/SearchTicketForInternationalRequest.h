/*
 * Declares the request that pairs the international search's parameters with its reply type,
 * adding no fields to those of FareSearchRequest.
 */
#pragma once
// The international fare search ("API_TICKETSEARCH_SEARCH_INTER", 84).

#include <memory>

#include "ZelCore/Models/FareSearchRequest.h"
#include "ns/Value.h"

class SearchTicketForInternationalRequest : public FareSearchRequest {
    ZEL_OBJECT(SearchTicketForInternationalRequest, FareSearchRequest)
public:
    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;
};
