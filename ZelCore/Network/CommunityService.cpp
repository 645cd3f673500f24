/*
 * Reads the replies of the community calls and hands the result to the service's delegate. One
 * table, kApis, gives for each service type the server name, the product id, the shape of the
 * reply and the class of its records. When a request finishes, its dictionary is stored,
 * handleResponse looks up the table row and one of three parsers fills a fresh response object.
 * The typed getters then show that one object as a list, object or operation response, according
 * to the current service type.
 */
#include "ZelCore/Network/CommunityService.h"

#include <iterator>

#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/Existence.h"
#include "ZelCore/Models/FirstUse.h"
#include "ZelCore/Models/Foucs.h"
#include "ZelCore/Models/Letter.h"
#include "ZelCore/Models/LetterIndex.h"
#include "ZelCore/Models/ReplyMeItem.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicReply.h"

ZEL_DEFINE_CLASS(CommunityService, [](auto& c) {
    c.property("serviceResponse", &CommunityService::serviceResponse, &CommunityService::setServiceResponse);
})

namespace community_service_detail {

enum class Kind { List, Object, Operation };

struct Api {
    const char* serverName;
    const char* productId;
    Kind kind;
    // A function rather than the class object itself, so the table can be constexpr. List and
    // Object rows must set it, because handleResponse calls it without a test; Operation rows
    // leave it null.
    const ns::Class* (*recordClass)();
};

template <class T>
const ns::Class* classOf() {
    return &T::classObject();
}

// The position of a row is its service type less kFirstApi, so rows must stay in order and new
// ones go at the end. Types 289 and 290 share one server call but still need a row each.
constexpr Api kApis[] = {
    {"getarealist", "1701131", Kind::List, classOf<TopicArea>},           // 285
    {"addtopic", "1701021", Kind::Operation, nullptr},                    // 286
    {"gettopiclist", "1701031", Kind::List, classOf<Topic>},              // 287
    {"gettopicinfo", "1701041", Kind::Object, classOf<Topic>},            // 288
    {"addtopicreply", "1701051", Kind::Operation, nullptr},               // 289
    {"addtopicreply", "1701051", Kind::Operation, nullptr},               // 290
    {"gettopicreplylist", "1701061", Kind::List, classOf<TopicReply>},    // 291
    {"approvaltopic", "1701071", Kind::Operation, nullptr},               // 292
    {"addfavorite", "1701081", Kind::Operation, nullptr},                 // 293
    {"delfavorite", "1701091", Kind::Operation, nullptr},                 // 294
    {"usertopiclist", "1701101", Kind::List, classOf<Topic>},             // 295
    {"userfavoritelist", "1701111", Kind::List, classOf<Topic>},          // 296
    {"usertopicreplylist", "1701121", Kind::List, classOf<ReplyMeItem>},  // 297
    {"sendletter", "1701151", Kind::Operation, nullptr},                  // 298
    {"getlettergroup", "1701161", Kind::List, classOf<LetterIndex>},      // 299
    {"getlettercontent", "1701171", Kind::List, classOf<Letter>},         // 300
    {"userexist", "1701011", Kind::Object, classOf<FirstUse>},            // 301
    {"isareaexist", "1701141", Kind::Object, classOf<Existence>},         // 302
    {"delreply", "1701211", Kind::Operation, nullptr},                    // 303
    {"deltopic", "1701221", Kind::Operation, nullptr},                    // 304
    {"gettopall", "1701231", Kind::List, classOf<Topic>},                 // 305
    {"reporttopic", "1701241", Kind::Operation, nullptr},                 // 306
};
// Stops the build when a row is added or removed without moving kLastApi; it checks the number of
// rows, not their order.
static_assert(std::size(kApis) == CommunityService::kLastApi - CommunityService::kFirstApi + 1);

const Api* apiFor(long serviceType) {
    // Both ends are tested before the subtraction, as the index would otherwise fall outside the
    // table. With 285 as the first type, 288 gives index 3, the "gettopicinfo" row.
    if (serviceType < CommunityService::kFirstApi || serviceType > CommunityService::kLastApi) return nullptr;
    return &kApis[serviceType - CommunityService::kFirstApi];
}

bool isKind(long serviceType, Kind kind) {
    const Api* api = apiFor(serviceType);
    return api && api->kind == kind;
}

std::shared_ptr<BaseObject> recordOf(const ns::Class& cls, const ns::Value& dictionary) {
    // Instances come from the run-time class, so the cast yields null for a class not derived from
    // BaseObject, and null is returned to the caller.
    auto record = std::dynamic_pointer_cast<BaseObject>(cls.createInstance());
    if (record) record->initWithDictionaryRepresentation(dictionary);
    return record;
}

}  // namespace community_service_detail

void CommunityService::init() {
    ZelService::init();
    // Cleared first so that a repeated init does not double the rows. The two arrays run in step:
    // one index gives the name and the id of the same call.
    apiNameArray_.clear();
    apiIDArray_.clear();
    for (const auto& api : community_service_detail::kApis) {
        apiNameArray_.emplace_back(api.serverName);
        apiIDArray_.emplace_back(api.productId);
    }
}

// An id that stands in two rows, such as "1701051", matches at the first; an id not in the table
// gives false.
bool CommunityService::servesProductId(std::string_view pid) {
    for (const auto& api : community_service_detail::kApis)
        if (pid == api.productId) return true;
    return false;
}

// Null when the current service type is not a list call, so callers must test it. The check uses
// the type as it is now, not as it was when the reply came; the two getters below work the same
// way.
std::shared_ptr<CommunityServiceListResponse> CommunityService::listResponse() const {
    if (!community_service_detail::isKind(serviceType(), community_service_detail::Kind::List)) return nullptr;
    return serviceResponse_;
}

std::shared_ptr<CommunityServiceObjectResponse> CommunityService::objectResponse() const {
    if (!community_service_detail::isKind(serviceType(), community_service_detail::Kind::Object)) return nullptr;
    return serviceResponse_;
}

std::shared_ptr<CommunityServiceOptResponse> CommunityService::optResponse() const {
    if (!community_service_detail::isKind(serviceType(), community_service_detail::Kind::Operation)) return nullptr;
    return serviceResponse_;
}

void CommunityService::handleResponse() {
    namespace d = community_service_detail;
    // A new object for each reply, so no list, object or text from an earlier reply is left in it.
    serviceResponse_ = CommunityServiceResponse::create();
    // A reply with no code, or with no data, is no success for the screens:
    // its code reads as malformed or as missing data.
    const ServerReply r(data());
    const auto failure = r.failure();
    // 0 stands for success. This is the code of the reply as a whole; an operation's own code is
    // stored apart by parseOptResponse.
    serviceResponse_->setPerrcode(failure ? failure->code() : 0);
    const ns::Value& pdata = r.success();
    const d::Api* api = d::apiFor(serviceType());
    // After a failure the response carries its code and no content. A successful reply for a type
    // outside the table also ends here, with code 0 and nothing filled in.
    if (!r.succeeded() || !api) return;
    switch (api->kind) {
        case d::Kind::List:
            parseListResponse(pdata, *api->recordClass());
            break;
        case d::Kind::Object:
            parseObjectResponse(pdata, *api->recordClass());
            break;
        case d::Kind::Operation:
            parseOptResponse(pdata);
            break;
    }
}

void CommunityService::parseListResponse(const ns::Value& data, const ns::Class& recordClass) {
    // An empty dictionary counts as no content: neither the lists nor hasMore are set.
    if (!serviceResponse_ || !data.isDictionary() || data.count() == 0) return;
    serviceResponse_->setHasMore(data["next"].integerValue() != 0);
    // A missing key leaves the list as the new response had it, whereas a key with an empty array
    // sets an empty list.
    if (data.contains("list")) {
        std::vector<std::shared_ptr<BaseObject>> list;
        // Elements that are not dictionaries, or give no record, are dropped, so the list can be
        // shorter than the array and positions may differ.
        for (const auto& element : data["list"].asArray())
            if (element.isDictionary())
                if (auto record = community_service_detail::recordOf(recordClass, element)) list.push_back(record);
        serviceResponse_->setList(std::move(list));
    }
    // Independent of "list": a reply may carry either, both or neither.
    if (data.contains("flist")) {
        std::vector<std::shared_ptr<Foucs>> flist;
        for (const auto& element : data["flist"].asArray())
            if (element.isDictionary()) flist.push_back(Foucs::createWithDictionaryRepresentation(element));
        serviceResponse_->setFlist(std::move(flist));
    }
}

void CommunityService::parseObjectResponse(const ns::Value& data, const ns::Class& recordClass) {
    if (!serviceResponse_ || !data.isDictionary() || data.count() == 0) return;
    // The whole data dictionary is the record here, with no inner key as in a list reply.
    serviceResponse_->setObject(community_service_detail::recordOf(recordClass, data));
}

void CommunityService::parseOptResponse(const ns::Value& data) {
    if (!serviceResponse_) return;
    serviceResponse_->setCode(data["code"].integerValue());
    const ns::Value& desc = data["desc"];
    // A number is accepted as text too; any other type clears the text, so that a reader can tell
    // "no text" from an empty one.
    if (desc.isString() || desc.isNumber())
        serviceResponse_->setDesc(desc.stringValue());
    else
        serviceResponse_->setDesc(std::nullopt);
}

void CommunityService::requestDidFinishLoad(const std::shared_ptr<ZelURLRequest>& request) {
    // Holds a strong reference for the whole call, so the service outlives a delegate that lets go
    // of it in the callback; finished() still runs on it afterwards.
    auto me = self<CommunityService>();
    setZelURLRequest(request);
    // Must precede handleResponse, which reads data(). A null request stores an empty value, so
    // the delegate is still told.
    setData(request ? request->responseDic() : ns::Value());
    handleResponse();
    // The delegate is called once the response is complete and before finished(), so it can read
    // the typed getters in its callback.
    if (auto d = serviceDelegate()) d->serviceDidFinishLoad(me);
    finished();
}
