#pragma once
// The server calls of the my-journeys screen: the paged journey sync
// ("API_MYJOURNEYNEW_SYNC", 177), whose journeys it stores in ZEL_MYJOURNEY
// when paging, and the delete ("API_DELET_ADDFLIGHT", 220); and the stored
// visible journeys, split into future and ended ones.
//
// The block of a sync hears the reply model of that very call, or, for a
// transport failure or cancellation, no model and the error. A reply of an
// earlier sync that arrives after a newer one started is dropped. The delete
// has its own completion and never reaches the sync's block; the journey is
// hidden only once the server confirmed it. Owned by its screen; main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Models/GetMyJourneyConfigRequest.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "ns/Value.h"

class ActivityInfo;

class MyJourneyDataSource : public BaseViewDataSource {
    ZEL_OBJECT(MyJourneyDataSource, BaseViewDataSource)
public:
    using JourneyList = std::vector<std::shared_ptr<ActivityInfo>>;
    struct StoredJourneys {
        JourneyList future;  // "0"
        JourneyList ended;   // "1"
    };
    // ok, or the message to show (the server's, or a general one).
    using DeleteCompletion = std::function<void(bool ok, const std::string& message)>;

    static constexpr long kSyncService = 177;
    static constexpr long kDeleteService = 220;
    static constexpr const char* kDeleteFailedMessage = "行程删除失败，请稍后再试";

    void getMyJourneyConfigureInfo(const std::shared_ptr<GetMyJourneyConfigRequest>& request, bool enablePaging,
                                   CallBackBlock block);
    static bool saveMyJourneyToDB(const JourneyList& journeys);
    static StoredJourneys readMyJourneyFromDB();
    // Asks the server to delete; on its confirmation hides the stored journey.
    void deleteMyJourneyDB(long activityId, DeleteCompletion completion);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void getMyJourneyPageConfigureSuccess(const ns::Value& reply);

    bool enablePaging() const { return enablePaging_; }
    void setEnablePaging(bool v) { enablePaging_ = v; }

private:
    bool isCurrent(const std::shared_ptr<ZelService>& service) const;

    bool enablePaging_ = false;
    // The sync that started last; none between sending a newer one and its start.
    std::weak_ptr<ZelService> currentSync_;
    unsigned long syncsAsked_ = 0;  // tells a refused sync's late failure from a newer sync
};
