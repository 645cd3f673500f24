#include "app/subscription/SubscribeFlightListDataSource.h"

#include "app/flightsearch/FlightSearchCalls.h"
#include "ns/Dispatch.h"
#include "ns/URLConnection.h"

ZEL_DEFINE_CLASS(SubscribeFlightListDataSource)

namespace subscribe_flight_list_source {
constexpr long kPage = 64, kFollow = 67, kCancel = 68;
}

void SubscribeFlightListDataSource::searchSubscribeFlightListWithParam(const ns::Value& params, long loadingType,
                                                                       ReplyBlock block) {
    isSearchSubscribe = true;
    send(subscribe_flight_list_source::kPage, "API_FLIGHTSTATUS_SEARCHBYAREA", params, loadingType, std::move(block));
}

void SubscribeFlightListDataSource::cancelSubscribeFlightWithParam(const ns::Value& params, ReplyBlock block) {
    isSearchSubscribe = false;
    send(subscribe_flight_list_source::kCancel, "API_FLIGHTSTATUS_CANCELSUBSCRIBE", params, 2, std::move(block));
}

void SubscribeFlightListDataSource::subscribeFlightWithParam(const ns::Value& params, ReplyBlock block) {
    isSearchSubscribe = false;
    send(subscribe_flight_list_source::kFollow, "API_FLIGHTSTATUS_NEWSUBSCRIBE", params, 2, std::move(block));
}

void SubscribeFlightListDataSource::send(long api, const char* apiKey, const ns::Value& params, long loadingType,
                                         ReplyBlock block) {
    blocks_[api] = std::move(block);
    const auto descriptor = ns::Value::dictionary({{"API", api}, {"APIKey", apiKey}});
    if (flightsearch::invoke(descriptor, params, self<SubscribeFlightListDataSource>(), loadingType)) return;
    // Refused unsent: no ending will come, so the block hears it on the next turn.
    std::weak_ptr<SubscribeFlightListDataSource> weak = self<SubscribeFlightListDataSource>();
    ns::dispatchAsync(ns::mainQueue(), [weak, api] {
        if (auto s = weak.lock())
            s->deliver(api, ns::Value(), ns::Error(ns::kURLErrorDomain, ns::kURLErrorNotConnectedToInternet));
    });
}

bool SubscribeFlightListDataSource::cancelPageRequest() {
    if (!service) return false;
    auto running = std::move(service);
    service.reset();
    // The caller ends its loading itself; the cancel's ending is not reported.
    blocks_.erase(subscribe_flight_list_source::kPage);
    running->cancelService();
    return true;
}

void SubscribeFlightListDataSource::serviceDidStartLoad(const std::shared_ptr<ZelService>& started) {
    if (isSearchSubscribe && started->serviceType() == subscribe_flight_list_source::kPage)
        service = started;
    else
        service.reset();
    BaseViewDataSource::serviceDidStartLoad(started);
}

bool SubscribeFlightListDataSource::isStalePage(const std::shared_ptr<ZelService>& ended) {
    if (ended->serviceType() != subscribe_flight_list_source::kPage) return false;
    if (ended != service) return true;
    service.reset();
    return false;
}

void SubscribeFlightListDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& finished) {
    if (!isStalePage(finished)) deliver(finished->serviceType(), finished->data(), std::nullopt);
    hideLoadingForService(finished);
}

void SubscribeFlightListDataSource::handleRequestFailure(const std::shared_ptr<ZelService>& failed) {
    if (failed && !isStalePage(failed)) deliver(failed->serviceType(), ns::Value(), error);
}

void SubscribeFlightListDataSource::deliver(long api, const ns::Value& reply, const std::optional<ns::Error>& failure) {
    auto it = blocks_.find(api);
    if (it == blocks_.end() || !it->second) return;
    // Taken out first: the block may send the next call of its kind.
    auto block = std::move(it->second);
    blocks_.erase(it);
    block(reply, failure);
}
