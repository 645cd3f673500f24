#pragma once
// The one door through which the phone program talks to its server. Class
// operations only; no state of its own. For each call it:
//   - refuses to start without a network, with the notice "请检查网络设置"
//     (the delegate hears nothing);
//   - wraps the caller's delegate in a reply adapter (ZelRequestAdapter);
//   - wraps the parameters in the body {"rparams"} with the client, session
//     and device identifiers of the local-data facade, each when longer than
//     one character;
//   - sends install and re-install calls (0 and 1) at once, one at a time;
//   - sends any other call only with a client identifier, through the
//     community service when the API's product id is a community one;
//   - without one, queues the call (ServiceQueue) and has one re-install call
//     sent first; after its reply the call is sent again, or fails once when
//     no client identifier came.
// Results reach the caller only through its delegate, via the adapter.
//
// The community builders at the end make the parameters of one community API
// each and send them through invoke.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ns/URLRequest.h"
#include "ns/Value.h"
#include "ui/Image.h"

class ZelRequestHandler {
public:
    ZelRequestHandler() = delete;

    using Delegate = std::shared_ptr<ZelServiceDelegate>;

    // api is the descriptor {"API": service number, "APIKey": API name}.
    // False only when the call was refused unsent for want of a network:
    // then the delegate hears nothing, so a caller that has already changed
    // its screen must put it back itself. Otherwise the delegate hears one
    // ending.
    static bool invoke(const ns::Value& api, const ns::Value& params, const Delegate& delegate, long loadingType);
    // An upload: params gains "rsid" and "rcid" (no "rparams", no "rcuuid")
    // and goes in the query, the stream as the body; a community API is sent
    // as a plain call without the stream. A queued upload keeps its stream
    // and goes again as an upload.
    static void invokeWithStream(const ns::Value& api, ns::Value& params, ns::URLRequest::BodyReader stream,
                                 const Delegate& delegate, long loadingType);
    // Completes params (identifiers whatever their length, header values,
    // the time as "rkey") and uploads the image as JPEG at quality 0.5.
    static void uploadImage(const ns::Value& api, ns::Value& params, const ui::ImagePtr& image,
                            const Delegate& delegate, long loadingType);

    static bool connectedToNetwork();
    // Queues the call at once and, for the first one, runs the install step
    // (on a global queue), which asks the main thread for the re-install.
    static void syncRequestInstall(const ns::Value& queuedCall);
    // Sends the re-install call (main thread).
    static void requestReInstall(long loadingType);
    // Creates the adapters' live list when it does not exist yet.
    static void addRequest();
    // Sends a call of the install queue again, by the road it came from.
    static void sendQueuedCall(const ns::Value& queuedCall);

    // Tests watch what is posted: the request object of every call sent
    // from now on (nullptr restores the plain ZelURLRequest).
    using RequestFactory = std::function<std::shared_ptr<ZelURLRequest>()>;
    static void setRequestFactory(RequestFactory factory);
    static std::shared_ptr<ZelURLRequest> makeRequest();

    // ---- community builders ----
    struct Location {
        double latitude = 0;
        double longitude = 0;
    };

    static void getAreaList(std::uint32_t type, const Delegate& delegate, long loadingType);
    static void addTopic(std::int64_t areaId, const std::string& content, Location location,
                         const std::optional<std::string>& imageKey, const Delegate& delegate, long loadingType);
    static void addTopic(const std::string& areaId, const std::string& content, Location location,
                         const std::optional<std::string>& imageKey, const std::string& locationSting,
                         const Delegate& delegate, long loadingType);
    static void getAreaTopicList(std::int64_t areaId, std::int64_t pageSize, std::int64_t fromId,
                                 const Delegate& delegate, long loadingType);
    static void getAreaTopicList(const std::string& areaId, std::int64_t pageSize, std::int64_t index,
                                 const std::optional<std::string>& order, const Delegate& delegate, long loadingType);
    static void getTopicDetail(std::int64_t topicId, bool viewCount, const Delegate& delegate, long loadingType);
    static void addReply(std::int64_t topicId, std::int64_t userId, const std::string& content, Location location,
                         const std::optional<std::string>& imageKey, const Delegate& delegate, long loadingType);
    static void replyReply(std::int64_t topicId, std::int64_t userId, std::int64_t origReplyId,
                           std::int64_t origReplyUserId, const std::string& content, Location location,
                           const std::optional<std::string>& imageKey, const Delegate& delegate, long loadingType);
    // The two forms of getTopicReplyList:pageSize:... take the same types.
    static void getTopicReplyListPageSizeFromId(std::int64_t topicId, std::int64_t pageSize, std::int64_t fromId,
                                                const Delegate& delegate, long loadingType);
    static void getTopicReplyListPageSizeIndex(std::int64_t topicId, std::int64_t pageSize, std::int64_t index,
                                               const Delegate& delegate, long loadingType);
    static void approval(std::int64_t topicId, const Delegate& delegate, long loadingType);
    static void addFavorite(std::int64_t topicId, const Delegate& delegate, long loadingType);
    static void removeFavorite(std::int64_t topicId, const Delegate& delegate, long loadingType);
    static void getMyTopicList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate, long loadingType);
    static void getFavoriteList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate, long loadingType);
    static void getReplyMeList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate, long loadingType);
    static void sendMessage(std::int64_t receiverUserId, const std::string& content, const Delegate& delegate,
                            long loadingType);
    static void getMessageIndex(const Delegate& delegate, long loadingType);
    static void getMessageList(std::int64_t otherUserId, const Delegate& delegate, long loadingType);
    static void checkFirstUse(const Delegate& delegate, long loadingType);
    // "to" is sent only for type 1.
    static void checkArea(std::uint32_t type, const std::string& from, const std::string& to, const Delegate& delegate,
                          long loadingType);
    static void delreply(std::int64_t replyId, const Delegate& delegate, long loadingType);
    static void deltopic(std::int64_t topicId, const Delegate& delegate, long loadingType);
    static void getTopAll(std::int64_t areaType, std::int64_t pageSize, std::int64_t index,
                          const std::optional<std::string>& order, const Delegate& delegate, long loadingType);
    static void reporttopic(std::int64_t topicId, std::int64_t reportType, const Delegate& delegate, long loadingType);
};
