#pragma once
// The domestic fare search ("API_TICKETSEARCH_SEARCH", 79).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZelCore/Models/FareSearchRequest.h"
#include "ns/Value.h"

class SearchTicketRequest : public FareSearchRequest {
    ZEL_OBJECT(SearchTicketRequest, FareSearchRequest)
public:
    // The server's word for a sort order 0-4; nullopt for any other value.
    static std::optional<std::string> sortWord(long sortIndex);

    ns::Value transformRequestToDic() const override;
    std::shared_ptr<BaseResponse> getResponse(const ns::Value& reply) const override;

    long pageIndex() const { return pageIndex_; }
    void setPageIndex(long v) { pageIndex_ = v; }
    long sortIndex() const { return sortIndex_; }
    void setSortIndex(long v) { sortIndex_ = v; }

private:
    long pageIndex_ = 0;
    long sortIndex_ = 0;
};
