// The community builders of ZelRequestHandler: one community API each.

#include "app/services/ZelRequestHandler.h"

namespace zel_request_community_detail {

using Location = ZelRequestHandler::Location;

// Pairs a number and a name in the shape invoke takes; descriptor(285, "API_SNS_AREALIST") gives
// "API" 285 and "APIKey" "API_SNS_AREALIST". Nothing here checks that the two belong together.
ns::Value descriptor(long number, const char* name) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", name}});
}

// Adds both coordinates whatever they hold. Location starts at 0 and 0, so a caller without a
// position sends two zeros, not a missing pair of keys.
void setLocation(ns::Value& params, Location location) {
    params.set("longitude", location.longitude);
    params.set("latitude", location.latitude);
}

// Without a key "imgkey" is left out altogether; a present but empty string still goes out, since
// only the presence of the optional is tested.
void setImageKey(ns::Value& params, const std::optional<std::string>& imageKey) {
    if (imageKey) params.set("imgkey", *imageKey);
}

// "pagesize", "from" and "order" "id desc": the lists continued after an id.
ns::Value pageFrom(std::int64_t pageSize, std::int64_t fromId) {
    // Both numbers go as given, so a fromId of 0 is sent as "from" 0 and not dropped.
    return ns::Value::dictionary({{"pagesize", pageSize}, {"from", fromId}, {"order", "id desc"}});
}

// The common last step of the builders. The bool of invoke is dropped here and the builders return
// nothing, so a caller learns the outcome through its delegate alone, and hears nothing when the
// call was refused for want of a network.
void send(long number, const char* name, const ns::Value& params, const ZelRequestHandler::Delegate& delegate,
          long loadingType) {
    ZelRequestHandler::invoke(descriptor(number, name), params, delegate, loadingType);
}

}  // namespace zel_request_community_detail

void ZelRequestHandler::getAreaList(std::uint32_t type, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(285, "API_SNS_AREALIST", ns::Value::dictionary({{"type", type}}), delegate,
                                       loadingType);
}

// This overload sends "areaid" as a number, the other as a string, both to API 286. It takes no
// location text, so "location" is missing from its parameters.
void ZelRequestHandler::addTopic(std::int64_t areaId, const std::string& content, Location location,
                                 const std::optional<std::string>& imageKey, const Delegate& delegate,
                                 long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary({{"areaid", areaId}, {"content", content}, {"origin", "iphone"}});
    d::setLocation(params, location);
    d::setImageKey(params, imageKey);
    d::send(286, "API_SNS_ADDTOPIC", params, delegate, loadingType);
}

// Besides the coordinates this form always sends "location", even when the text is empty, while
// "imgkey" still depends on the optional: seven members with an image key, six without.
void ZelRequestHandler::addTopic(const std::string& areaId, const std::string& content, Location location,
                                 const std::optional<std::string>& imageKey, const std::string& locationSting,
                                 const Delegate& delegate, long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary({{"areaid", areaId}, {"content", content}, {"origin", "iphone"}});
    d::setLocation(params, location);
    params.set("location", locationSting);
    d::setImageKey(params, imageKey);
    d::send(286, "API_SNS_ADDTOPIC", params, delegate, loadingType);
}

// Joins the area id with the members of pageFrom; the key names don't overlap, so nothing is
// overwritten. 12, 20 and 501 send "areaid" 12, "pagesize" 20, "from" 501 and "order" "id desc".
void ZelRequestHandler::getAreaTopicList(std::int64_t areaId, std::int64_t pageSize, std::int64_t fromId,
                                         const Delegate& delegate, long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary({{"areaid", areaId}});
    // The named value outlives the loop; calling asDictionary() on a temporary in the loop header
    // could leave the loop reading destroyed members.
    const ns::Value page = d::pageFrom(pageSize, fromId);
    for (const auto& [key, value] : page.asDictionary()) params.set(key, value);
    d::send(287, "API_SNS_AREATOPICLIST", params, delegate, loadingType);
}

// Callers count from 0 and the server is sent a count from 1: index 0 goes as 1, index 4 as 5.
// Without an order "id" is sent; a given order, even an empty one, goes as it is. The API is that
// of the overload above, but paged by index, not by a starting id.
void ZelRequestHandler::getAreaTopicList(const std::string& areaId, std::int64_t pageSize, std::int64_t index,
                                         const std::optional<std::string>& order, const Delegate& delegate,
                                         long loadingType) {
    zel_request_community_detail::send(
        287, "API_SNS_AREATOPICLIST",
        ns::Value::dictionary(
            {{"areaid", areaId}, {"pagesize", pageSize}, {"index", index + 1}, {"order", order.value_or("id")}}),
        delegate, loadingType);
}

// A false viewCount leaves "view" out instead of sending 0, so the parameters are then the id
// alone.
void ZelRequestHandler::getTopicDetail(std::int64_t topicId, bool viewCount, const Delegate& delegate,
                                       long loadingType) {
    ns::Value params = ns::Value::dictionary({{"id", topicId}});
    if (viewCount) params.set("view", 1);
    zel_request_community_detail::send(288, "API_SNS_TOPICDETAIL", params, delegate, loadingType);
}

// The topic goes as "tid" here, whereas getTopicDetail sends it as "id"; the key depends on the
// API, so the two can't be unified on this side alone.
void ZelRequestHandler::addReply(std::int64_t topicId, std::int64_t userId, const std::string& content,
                                 Location location, const std::optional<std::string>& imageKey,
                                 const Delegate& delegate, long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary({{"tid", topicId}, {"tuid", userId}, {"content", content}});
    d::setLocation(params, location);
    d::setImageKey(params, imageKey);
    d::send(289, "API_SNS_ADDREPLY", params, delegate, loadingType);
}

// Sends what addReply sends plus the original reply as "rid" and its user as "ruid", under an API
// of its own. The four ids share one type, so swapped arguments still compile: the order is topic,
// user, original reply, original reply's user.
void ZelRequestHandler::replyReply(std::int64_t topicId, std::int64_t userId, std::int64_t origReplyId,
                                   std::int64_t origReplyUserId, const std::string& content, Location location,
                                   const std::optional<std::string>& imageKey, const Delegate& delegate,
                                   long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary(
        {{"tid", topicId}, {"tuid", userId}, {"rid", origReplyId}, {"ruid", origReplyUserId}, {"content", content}});
    d::setLocation(params, location);
    d::setImageKey(params, imageKey);
    d::send(290, "API_SNS_REPLYREPLY", params, delegate, loadingType);
}

void ZelRequestHandler::getTopicReplyListPageSizeFromId(std::int64_t topicId, std::int64_t pageSize,
                                                        std::int64_t fromId, const Delegate& delegate,
                                                        long loadingType) {
    namespace d = zel_request_community_detail;
    ns::Value params = ns::Value::dictionary({{"tid", topicId}});
    const ns::Value page = d::pageFrom(pageSize, fromId);
    for (const auto& [key, value] : page.asDictionary()) params.set(key, value);
    d::send(291, "API_SNS_TOPICREPLYLIST", params, delegate, loadingType);
}

// Shifts the index by one as the string form of getAreaTopicList does, so index 0 goes as 1. No
// "order" is sent here, unlike in the form that continues from an id.
void ZelRequestHandler::getTopicReplyListPageSizeIndex(std::int64_t topicId, std::int64_t pageSize, std::int64_t index,
                                                       const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(
        291, "API_SNS_TOPICREPLYLIST",
        ns::Value::dictionary({{"tid", topicId}, {"pagesize", pageSize}, {"index", index + 1}}), delegate, loadingType);
}

void ZelRequestHandler::approval(std::int64_t topicId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(292, "API_SNS_APPROVAL", ns::Value::dictionary({{"id", topicId}}), delegate,
                                       loadingType);
}

void ZelRequestHandler::addFavorite(std::int64_t topicId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(293, "API_SNS_ADDFAVORITE", ns::Value::dictionary({{"id", topicId}}), delegate,
                                       loadingType);
}

// Takes the same single parameter as addFavorite; only the API number and name tell removing from
// adding.
void ZelRequestHandler::removeFavorite(std::int64_t topicId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(294, "API_SNS_REMOVEFAVORITE", ns::Value::dictionary({{"id", topicId}}),
                                       delegate, loadingType);
}

// The parameters name no user; whose list is meant can only come from the identifiers invoke adds
// around them. The same holds for getFavoriteList and getReplyMeList, which differ from this one
// only in their API.
void ZelRequestHandler::getMyTopicList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate,
                                       long loadingType) {
    zel_request_community_detail::send(295, "API_SNS_MYTOPICLIST",
                                       zel_request_community_detail::pageFrom(pageSize, fromId), delegate, loadingType);
}

void ZelRequestHandler::getFavoriteList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate,
                                        long loadingType) {
    zel_request_community_detail::send(296, "API_SNS_FAVORITELIST",
                                       zel_request_community_detail::pageFrom(pageSize, fromId), delegate, loadingType);
}

void ZelRequestHandler::getReplyMeList(std::int64_t pageSize, std::int64_t fromId, const Delegate& delegate,
                                       long loadingType) {
    zel_request_community_detail::send(297, "API_SNS_REPLYMELIST",
                                       zel_request_community_detail::pageFrom(pageSize, fromId), delegate, loadingType);
}

void ZelRequestHandler::sendMessage(std::int64_t receiverUserId, const std::string& content, const Delegate& delegate,
                                    long loadingType) {
    zel_request_community_detail::send(298, "API_SNS_SENDMESSAGE",
                                       ns::Value::dictionary({{"receiveuid", receiverUserId}, {"content", content}}),
                                       delegate, loadingType);
}

// The API gets no parameter from the caller, so a fixed pair keeps the dictionary from being
// empty; checkFirstUse does the same.
void ZelRequestHandler::getMessageIndex(const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(299, "API_SNS_MESSAGEINDEX",
                                       ns::Value::dictionary({{"dummy_key", "dummy_value"}}), delegate, loadingType);
}

void ZelRequestHandler::getMessageList(std::int64_t otherUserId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(300, "API_SNS_MESSAGELIST", ns::Value::dictionary({{"suid", otherUserId}}),
                                       delegate, loadingType);
}

void ZelRequestHandler::checkFirstUse(const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(301, "API_SNS_FIRST_USE", ns::Value::dictionary({{"dummy_key", "dummy_value"}}),
                                       delegate, loadingType);
}

// For types other than 1 the argument to is ignored, so checkArea(2, "PEK", "SHA", ...) sends just
// "from" "PEK" and "type" 2.
void ZelRequestHandler::checkArea(std::uint32_t type, const std::string& from, const std::string& to,
                                  const Delegate& delegate, long loadingType) {
    ns::Value params = ns::Value::dictionary({{"from", from}, {"type", type}});
    if (type == 1) params.set("to", to);
    zel_request_community_detail::send(302, "API_SNS_CHECK_AREA", params, delegate, loadingType);
}

// The "id" here is a reply id; deltopic sends a topic id under the same key, and only the API
// tells them apart.
void ZelRequestHandler::delreply(std::int64_t replyId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(303, "API_SNS_DELREPLY", ns::Value::dictionary({{"id", replyId}}), delegate,
                                       loadingType);
}

void ZelRequestHandler::deltopic(std::int64_t topicId, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(304, "API_SNS_DELTOPIC", ns::Value::dictionary({{"id", topicId}}), delegate,
                                       loadingType);
}

// The index goes out unshifted, so 0 is sent as 0, unlike in getAreaTopicList and
// getTopicReplyListPageSizeIndex, which add 1. A missing order becomes "id".
void ZelRequestHandler::getTopAll(std::int64_t areaType, std::int64_t pageSize, std::int64_t index,
                                  const std::optional<std::string>& order, const Delegate& delegate, long loadingType) {
    zel_request_community_detail::send(
        305, "API_SNS_GETTOPALL",
        ns::Value::dictionary(
            {{"atype", areaType}, {"pagesize", pageSize}, {"index", index}, {"order", order.value_or("id")}}),
        delegate, loadingType);
}

void ZelRequestHandler::reporttopic(std::int64_t topicId, std::int64_t reportType, const Delegate& delegate,
                                    long loadingType) {
    zel_request_community_detail::send(306, "API_SNS_REPORTTOPIC",
                                       ns::Value::dictionary({{"id", topicId}, {"rtype", reportType}}), delegate,
                                       loadingType);
}
