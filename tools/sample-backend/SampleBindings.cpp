/*
 * Remembers which social accounts a session released or bound and applies that to its later bound
 * lists. A granted change stores true or false under the session and type, and a list reply is
 * rebuilt from its own types and that record. Replies with a nonzero perrcode are neither recorded
 * nor altered.
 */
#include "SampleBindings.h"

#include <algorithm>
#include <vector>

void SampleBindings::adjust(const std::string& api, const ns::Value& envelope, ns::Value& reply,
                            sample_state::Effect effect) {
    const bool list = api == "API_BOUNDLISTINIT", release = api == "API_RELIEVEBOUND", bind = api == "API_TWITTERBIND";
    if (!list && !release && !bind) return;
    ns::Value presp = reply["presp"];
    if (presp["perrcode"].intValue() != 0) return;
    // Without a session (logged out) there is nothing to remember it by.
    const std::string session = envelope["rsid"].stringValue();
    if (session.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const sample_state::PutBack putBack(effect, sessions_);

    if (!list) {
        if (presp["pdata"]["status"].intValue() == 1)
            sessions_[session][envelope["rparams"]["rtwitterType"].longLongValue()] = bind;
        return;
    }
    // Looked up with find() because [] would add an empty entry for a session that changed
    // nothing.
    auto it = sessions_.find(session);
    ns::Value pdata = presp["pdata"];
    if (it == sessions_.end() || !pdata["boundedStatus"].isArray()) return;
    // With [1, 2] in the reply and a record of 1 released and 3 bound, the list becomes [2, 3].
    std::vector<long long> types;
    for (const auto& t : pdata["boundedStatus"].asArray())
        if (auto changed = it->second.find(t.longLongValue()); changed == it->second.end() || changed->second)
            types.push_back(t.longLongValue());
    for (const auto& [type, bound] : it->second)
        if (bound && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    ns::Value bounded = ns::Value::emptyArray();
    for (long long t : types) bounded.append(ns::Value(t));
    pdata.set("boundedStatus", bounded);
    presp.set("pdata", pdata);
    reply.set("presp", presp);
}
