#pragma once
// Helpers of the reply-record tests: JSON fixtures, reply envelopes and the
// shipped sample replies.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ReplyTemplate.h"
#include "ns/Bundle.h"
#include "ns/Date.h"
#include "ns/Json.h"
#include "ns/Value.h"

namespace record_testing {

inline ns::Value json(std::string_view text) {
    auto v = ns::json::parse(text);
    if (!v) ADD_FAILURE() << "fixture is not JSON: " << text;
    return v.value_or(ns::Value());
}

// A successful reply envelope around pdata (given as JSON text).
inline ns::Value reply(std::string_view pdata) {
    return ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", ""}, {"pdata", json(pdata)}})}});
}

// A reply with the server's error and, when given, a data part.
inline ns::Value errorReply(long code, std::string_view message, std::optional<std::string_view> pdata = {}) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", message}});
    if (pdata) presp.set("pdata", json(*pdata));
    return ns::Value::dictionary({{"presp", presp}});
}

// A successful envelope without "pdata".
inline ns::Value replyWithoutData() { return json(R"({"presp":{"perrcode":0,"perrmsg":""}})"); }

// Every reply of a shipped sample reply file, rendered as the back end
// renders it now: its cases' replies in order, or the file itself. Empty
// (with a failure) when the file is missing or broken.
inline std::vector<ns::Value> sampleReplies(std::string_view apiName) {
    auto path = ns::Bundle::mainBundle()->pathForResource(apiName, "json", "sample-replies");
    if (!path) {
        ADD_FAILURE() << "no sample reply for " << apiName;
        return {};
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ns::json::parse(text.str());
    std::string error;
    auto file = parsed ? reply_template::render(*parsed, {ns::Date::now(), "http://127.0.0.1:8600", ns::Value()}, &error)
                       : std::nullopt;
    if (!file || !file->isDictionary()) {
        ADD_FAILURE() << apiName << " is not a JSON object " << error;
        return {};
    }
    std::vector<ns::Value> replies;
    if (file->contains("cases"))
        for (const ns::Value& c : (*file)["cases"].asArray()) replies.push_back(c["reply"]);
    else
        replies.push_back(*file);
    return replies;
}

}  // namespace record_testing
