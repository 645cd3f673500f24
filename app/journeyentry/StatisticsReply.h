#pragma once
// What the statistics models share: reading a reply member as text, integer
// or list, and posting a statistics call whose outcome is one of success
// (a "pdata" object in a reply with "perrcode" 0), failure (any other reply)
// or a transport failure (logged only).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/ReplyValues.h"
#include "app/services/ZelBaseModel.h"
#include "ns/Value.h"

namespace statistics_reply {

inline constexpr const char* kFailureText = "行程统计网络请求失败了";

// A text member: a number is taken as its text; absent, null or any other kind: none.
std::string text(const ns::Value& v);
using reply_values::integer;
// A list member; anything else is the empty list.
ns::Array list(const ns::Value& v);

// The "pdata" object of a successful reply (ServerReply); nullopt for any
// other reply.
std::optional<ns::Value> successData(const ns::Value& reply);

// Posts api with params through model; success gets the "pdata" object.
void post(const std::shared_ptr<ZelBaseModel>& model, long api, const char* apiKey, const ns::Value& params,
          std::function<void(const ns::Value& pdata)> success, std::function<void(const std::string&)> failure);

}  // namespace statistics_reply
