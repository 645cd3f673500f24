/*
 * Sorts each answer to a statistics call into an outcome for the screen: the success callback gets
 * the data of a reply that ServerReply accepts, and a rejected reply ends in the failure callback
 * with one fixed text. A network error reaches neither callback.
 */
#include "app/journeyentry/StatisticsReply.h"
#include "ZelCore/Models/ServerReply.h"

#include <cstdio>

#include "ns/Log.h"

namespace statistics_reply {

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

ns::Array list(const ns::Value& v) { return v.isArray() ? v.asArray() : ns::Array(); }

std::optional<ns::Value> successData(const ns::Value& reply) {
    // Only a plain success counts; a server error code is a failure the screens can tell.
    const ServerReply r(reply);
    if (!r.succeeded()) return std::nullopt;
    return r.success();
}

// Both callbacks are copied into the handlers given to the model, so the caller's own need not
// outlive this call; either may be empty and is tested before use.
void post(const std::shared_ptr<ZelBaseModel>& model, long api, const char* apiKey, const ns::Value& params,
          std::function<void(const ns::Value& pdata)> success, std::function<void(const std::string&)> failure) {
    const ns::Value descriptor = ns::Value::dictionary({{"API", ns::Value(api)}, {"APIKey", ns::Value(apiKey)}});
    model->postWithAPI(
        descriptor, params,
        [success, failure](const ns::Value& reply) {
            ns::logDebug("%s\n", reply.description().c_str());
            const auto pdata = successData(reply);
            if (!pdata) {
                if (failure) failure(kFailureText);
                return;
            }
            if (success) success(*pdata);
        },
        [failure](const ns::Value&) {
            if (failure) failure(kFailureText);
        },
        [] { ns::logDebug("行程统计--网络异常\n"); });
}

}  // namespace statistics_reply
