#pragma once
// The service object of the travellers' community APIs (285-306). It is
// started like ZelService; before its delegate hears of the reply, the reply
// is parsed into a CommunityServiceResponse (by the API's kind: a list, one
// record or an operation's outcome), which the screens read through the view
// of that kind. The request entry makes one instead of a ZelService when the
// API's product id is a community one (servesProductId).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZelCore/Network/CommunityServiceResponse.h"
#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"

class CommunityService : public ZelService {
    ZEL_OBJECT(CommunityService, ZelService)
public:
    static constexpr long kFirstApi = 285;
    static constexpr long kLastApi = 306;

    // Builds apiNameArray and apiIDArray: entry i belongs to API 285 + i.
    void init() override;

    // One of the product ids of apiIDArray.
    static bool servesProductId(std::string_view pid);

    // serviceResponse when serviceType is an API of that kind, else null.
    std::shared_ptr<CommunityServiceListResponse> listResponse() const;
    std::shared_ptr<CommunityServiceObjectResponse> objectResponse() const;
    std::shared_ptr<CommunityServiceOptResponse> optResponse() const;

    // Replaces serviceResponse with the parse of data().
    void handleResponse();
    // P must be a non-empty dictionary; "list" elements that are
    // dictionaries become records of recordClass, others are skipped.
    void parseListResponse(const ns::Value& data, const ns::Class& recordClass);
    void parseObjectResponse(const ns::Value& data, const ns::Class& recordClass);
    void parseOptResponse(const ns::Value& data);

    // ZelUrlRequestDelegate: the reply is parsed before the delegate hears of it.
    void requestDidFinishLoad(const std::shared_ptr<ZelURLRequest>& request) override;

    const std::shared_ptr<CommunityServiceResponse>& serviceResponse() const { return serviceResponse_; }
    void setServiceResponse(std::shared_ptr<CommunityServiceResponse> v) { serviceResponse_ = std::move(v); }
    // The server names of the community APIs, in API-number order.
    const std::vector<std::string>& apiNameArray() const { return apiNameArray_; }
    void setApiNameArray(std::vector<std::string> v) { apiNameArray_ = std::move(v); }
    // Their product ids, in the same order (289 and 290 share one).
    const std::vector<std::string>& apiIDArray() const { return apiIDArray_; }
    void setApiIDArray(std::vector<std::string> v) { apiIDArray_ = std::move(v); }

private:
    std::shared_ptr<CommunityServiceResponse> serviceResponse_;
    std::vector<std::string> apiNameArray_;
    std::vector<std::string> apiIDArray_;
};
