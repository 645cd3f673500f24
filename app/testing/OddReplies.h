#pragma once
// Replies that are no success although they may look like one, for the tests
// of the screens that act on replies, and a reply handed to a screen as the
// request entry hands it over.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Value.h"

namespace app_testing {

// The value with each leaf (neither list nor dictionary) replaced by f's.
inline ns::Value eachLeaf(const ns::Value& v, const std::function<ns::Value(const ns::Value&)>& f) {
    if (v.isArray()) {
        ns::Value out = ns::Value::emptyArray();
        for (const auto& item : v.asArray()) out.append(eachLeaf(item, f));
        return out;
    }
    if (!v.isDictionary()) return f(v);
    ns::Value out = ns::Value::emptyDictionary();
    for (const auto& [key, item] : v.asDictionary()) out.set(key, eachLeaf(item, f));
    return out;
}

// Made from a successful reply: a gateway's {"code": 1}, the envelope
// without its data, its data without its code, and the data with every leaf
// null or with its numbers and texts swapped.
inline std::vector<std::pair<std::string, ns::Value>> oddReplies(const ns::Value& success) {
    ns::Value withoutData = success;
    withoutData.mutableDictionary()["presp"].remove("pdata");
    ns::Value withoutCode = success;
    withoutCode.mutableDictionary()["presp"].remove("perrcode");
    auto leaves = [&success](const std::function<ns::Value(const ns::Value&)>& leaf) {
        ns::Value r = success;
        r.mutableDictionary()["presp"].set("pdata", eachLeaf(success["presp"]["pdata"], leaf));
        return r;
    };
    return {{"code only", ns::Value::dictionary({{"code", 1}})},
            {"no data", withoutData},
            {"data but no code", withoutCode},
            {"null leaves", leaves([](const ns::Value&) { return ns::Value::null(); })},
            {"swapped leaves", leaves([](const ns::Value& v) {
                 return v.isString() ? ns::Value(static_cast<long long>(v.asString().size()))
                                     : ns::Value(v.stringValue());
             })}};
}

// The screen's call of the API answered with the reply.
inline void answer(ZelServiceDelegate& screen, long api, const ns::Value& reply) {
    auto service = ZelService::create();
    service->setServiceType(api);
    service->setData(reply);
    screen.serviceDidFinishLoad(service);
    ScreenHelpers::settle();
}

}  // namespace app_testing
