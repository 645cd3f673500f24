/*
 * Sends the journey sync and the delete, routes the service callbacks and reads the stored
 * journeys back for display. A sync first clears currentSync_, then registers itself there when it
 * starts; finish, failure and cancel callbacks act only for that registered service and merely
 * hide the loading sign for others. A good reply is stored when paging is on, and then the block
 * is called. The delete goes through a delegate object of its own, so it touches neither
 * currentSync_ nor the block.
 */
#include "app/journey/MyJourneyDataSource.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/URLConnection.h"

ZEL_DEFINE_CLASS(MyJourneyDataSource)

namespace my_journey_data_detail {

// The delete's own delegate, so that its outcome stays apart from the sync.
class DeleteCall : public ZelServiceDelegate {
public:
    // Keeps the activity id with the completion, because the local row is addressed by that id
    // once the server has answered.
    DeleteCall(long id, MyJourneyDataSource::DeleteCompletion done) : id_(id), done_(std::move(done)) {}

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        BaseViewDataSource::hideLoadingForService(service);
        // Its success carries nothing to read.
        const ServerReply r(service->data(), ServerReply::Needs::CodeOnly);
        if (!r.succeeded()) {
            finish(false, r.message(MyJourneyDataSource::kDeleteFailedMessage));
            return;
        }
        ns::logDebug("网络行程删除成功！\n");
        // Runs only after the server's confirmation. The local result decides just the log line;
        // the completion hears success either way, since the server has already accepted the
        // delete.
        if (MyJourneyDBHelper().deleteByActivityId(id_)) ns::logDebug("行程删除成功\n");
        finish(true, std::string());
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) override {
        BaseViewDataSource::hideLoadingForService(service);
        finish(false, MyJourneyDataSource::kDeleteFailedMessage);
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override {
        BaseViewDataSource::hideLoadingForService(service);
        finish(false, MyJourneyDataSource::kDeleteFailedMessage);
    }

private:
    void finish(bool ok, const std::string& message) {
        // The completion is moved out before it is called, so a call that re-enters finish does
        // not run it again. A moved-from std::function has no specified content, hence the
        // explicit null afterwards.
        if (auto done = std::move(done_)) done(ok, message);
        done_ = nullptr;
    }
    long id_;
    MyJourneyDataSource::DeleteCompletion done_;
};

}  // namespace my_journey_data_detail

void MyJourneyDataSource::getMyJourneyConfigureInfo(const std::shared_ptr<GetMyJourneyConfigRequest>& request,
                                                    bool paging, CallBackBlock block) {
    requestModel = request;
    enablePaging_ = paging;
    callBackBlock = std::move(block);
    // Whatever is in flight now is stale once this one starts.
    currentSync_.reset();
    ns::Value params = request ? request->transformRequestToDic() : ns::Value::emptyDictionary();
    // Each request takes a number of its own. If request 1 is refused and request 2 is asked for
    // before the queued block runs, the block compares 2 with 1 and stays silent.
    const unsigned long asked = ++syncsAsked_;
    if (ZelRequestHandler::invoke(
            ns::Value::dictionary({{"API", ns::Value(kSyncService)}, {"APIKey", ns::Value("API_MYJOURNEYNEW_SYNC")}}),
            params, self<MyJourneyDataSource>(), 0))
        return;
    // Refused unsent (no network): no ending will come, so the caller hears the failure on the
    // next turn, as after a transport failure, unless a newer sync was asked for meanwhile.
    std::weak_ptr<MyJourneyDataSource> weak = self<MyJourneyDataSource>();
    // Queued rather than called here, so the caller's block does not run before
    // getMyJourneyConfigureInfo has returned. The weak pointer lets the data source go away in the
    // meantime.
    ns::dispatchAsync(ns::mainQueue(), [weak, asked] {
        auto s = weak.lock();
        if (!s || s->syncsAsked_ != asked) return;
        s->error = ns::Error(ns::kURLErrorDomain, ns::kURLErrorNotConnectedToInternet);
        s->handleRequestFailure(nullptr);
    });
}

bool MyJourneyDataSource::isCurrent(const std::shared_ptr<ZelService>& service) const {
    // An empty or expired currentSync_ locks to null, and the test for a non-null service keeps
    // that from matching a null argument.
    return service && currentSync_.lock() == service;
}

void MyJourneyDataSource::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // Only the sync registers itself; another kind of service starting here must not displace the
    // sync being waited for.
    if (service && service->serviceType() == kSyncService) currentSync_ = service;
    BaseViewDataSource::serviceDidStartLoad(service);
}

void MyJourneyDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (isCurrent(service) && service->serviceType() == kSyncService) {
        // Cleared before the reply is handled, because the block may ask for a newer sync, and a
        // reset after it could wipe out that sync's registration.
        currentSync_.reset();
        getMyJourneyPageConfigureSuccess(service->data());
    }
    hideLoadingForService(service);
}

void MyJourneyDataSource::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                      const ns::ErrorPtr& failure) {
    // The failure of a superseded sync must not reach the base handling, or the block of the newer
    // request could hear an error that is not its own.
    if (!isCurrent(service)) {
        hideLoadingForService(service);
        return;
    }
    currentSync_.reset();
    BaseViewDataSource::serviceDidFailLoadWithError(service, failure);
}

void MyJourneyDataSource::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (!isCurrent(service)) {
        hideLoadingForService(service);
        return;
    }
    currentSync_.reset();
    BaseViewDataSource::serviceDidCancelLoad(service);
}

// readReply stands first in the condition so that it also runs with paging off; with the operands
// swapped, such a sync would reach the block with its reply unread. Without a requestModel nothing
// is read and the block is not called.
void MyJourneyDataSource::getMyJourneyPageConfigureSuccess(const ns::Value& reply) {
    if (!requestModel) return;
    // Only a reply that succeeded is stored; the block hears any other's failure.
    if (readReply(reply) && enablePaging_)
        if (auto model = std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(responseModel);
            model && model->myJourneyConfigModel())
            saveMyJourneyToDB(model->myJourneyConfigModel()->activityInfoArray());
    callBack();
}

bool MyJourneyDataSource::saveMyJourneyToDB(const JourneyList& journeys) {
    // An empty list returns false without opening the database, so false does not always mean a
    // failed insert.
    if (journeys.empty()) return false;
    const bool ok = MyJourneyDBHelper().insertActivityArray(journeys);
    if (ok) ns::logDebug("我的行程数组插入成功\n");
    return ok;
}

// Puts future journeys whose ticket is still "OPEN FOR USE" behind the other future ones and keeps
// the query's order within each group. Rows A (open), B (another status), C (open) and D (ended)
// give future B, A, C and ended D. A query without a result gives two empty lists.
MyJourneyDataSource::StoredJourneys MyJourneyDataSource::readMyJourneyFromDB() {
    StoredJourneys out;
    auto rows = MyJourneyDBHelper().queryVisibleJourney<ActivityInfo>();
    if (!rows) return out;
    JourneyList checkedOrOther, open;
    for (const auto& j : *rows) {
        if (j->isFuture() != 1) {
            out.ended.push_back(j);
            continue;
        }
        const ns::Value& s = j->tktStatus();
        (s.isString() && s.asString() == "OPEN FOR USE" ? open : checkedOrOther).push_back(j);
    }
    out.future = std::move(checkedOrOther);
    out.future.insert(out.future.end(), open.begin(), open.end());
    return out;
}

void MyJourneyDataSource::deleteMyJourneyDB(long activityId, DeleteCompletion completion) {
    auto call = std::make_shared<my_journey_data_detail::DeleteCall>(activityId, std::move(completion));
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kDeleteService)}, {"APIKey", ns::Value("API_DELET_ADDFLIGHT")}}),
        ns::Value::dictionary({{"pid", ns::Value(static_cast<long long>(activityId))}}), call, 0);
}
