#pragma once
// The server calls of the subscribe flight list: the route list's page
// request (64), kept while it runs so that a follow tap or a day change can
// cancel it, the cancel (68) and the follow (67). Each call's reply
// dictionary goes to the block given with it; a call that fails, is
// cancelled or is refused unsent (no network) reaches its block as an error
// without a reply, so the screen can end what it started. Owned by its
// screen; main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/uifoundation/BaseViewDataSource.h"
#include "ns/Error.h"
#include "ns/Value.h"

class SubscribeFlightListDataSource : public BaseViewDataSource {
    ZEL_OBJECT(SubscribeFlightListDataSource, BaseViewDataSource)
public:
    using ReplyBlock = std::function<void(const ns::Value& reply, const std::optional<ns::Error>& error)>;

    void searchSubscribeFlightListWithParam(const ns::Value& params, long loadingType, ReplyBlock block);
    void cancelSubscribeFlightWithParam(const ns::Value& params, ReplyBlock block);
    void subscribeFlightWithParam(const ns::Value& params, ReplyBlock block);

    // Cancels the running page request; false when none runs.
    bool cancelPageRequest();

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void handleRequestFailure(const std::shared_ptr<ZelService>& service) override;

    // Whether the call sent last is a page request.
    bool isSearchSubscribe = false;
    // The running page request, none for the other calls.
    std::shared_ptr<ZelService> service;

private:
    void send(long api, const char* apiKey, const ns::Value& params, long loadingType, ReplyBlock block);
    // A page request that is no longer the running one (cancelled or
    // overtaken): its ending is not reported. Forgets the running one when
    // it ends.
    bool isStalePage(const std::shared_ptr<ZelService>& ended);
    void deliver(long api, const ns::Value& reply, const std::optional<ns::Error>& error);

    // One block per service number: a follow's reply never reaches the
    // block of a page request sent after it.
    std::map<long, ReplyBlock> blocks_;
};
