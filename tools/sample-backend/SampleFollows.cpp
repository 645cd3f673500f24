/*
 * Keeps each session's follows and cancels and rebuilds the subscription list from them. A follow
 * or cancel is recorded only when the chosen reply says it went through; the list call then
 * filters the reply's records by the cancelled ids and adds the session's own follows. Follows and
 * cancels are stored apart and neither is erased, so the list is worked out afresh on each call.
 * The id given out on a follow is what ties a later cancel to it.
 */
#include "SampleFollows.h"

#include <algorithm>

namespace sample_follows_detail {

// The data part of the reply, for reading and writing back.
struct Data {
    // The members are initialised in this order, each from the one before, so reply has to stay
    // first.
    ns::Value& reply;
    ns::Value presp = reply["presp"], pdata = presp["pdata"];
    void write() {
        presp.set("pdata", pdata);
        reply.set("presp", presp);
    }
};

// Only the number 0 says a cancel went through, as the programs read it.
bool cancelled(const ns::Value& pdata) {
    const ns::Value& result = pdata["result"];
    // The type is tested first, so that a missing "result" or the text "0" is not taken for a
    // cancel that went through.
    return (result.isInteger() || result.isReal()) && result.doubleValue() == 0;
}

}  // namespace sample_follows_detail

void SampleFollows::adjust(const std::string& api, const ns::Value& envelope, ns::Value& reply,
                           sample_state::Effect effect) {
    namespace d = sample_follows_detail;
    const bool follow = api == "API_FLIGHTSTATUS_NEWSUBSCRIBE", cancelOne = api == "API_FLIGHTSTATUS_CANCELSUBSCRIBE",
               cancelMany = api == "API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION",
               list = api == "API_FLIGHTSTATUS_SUBSCRIBELIST";
    if (!follow && !cancelOne && !cancelMany && !list) return;
    // Without a session (logged out) there is nothing to remember it by.
    const std::string session = envelope["rsid"].stringValue();
    if (session.empty() || reply["presp"]["perrcode"].intValue() != 0) return;
    const ns::Value& params = envelope["rparams"];
    d::Data data{reply};
    if (!data.pdata.isDictionary()) return;
    std::lock_guard lock(mutex_);
    const sample_state::PutBack putBack(effect, sessions_, nextSubId_);
    Session& s = sessions_[session];

    if (follow) {
        if (data.pdata["result"].intValue() != 1) return;
        Follow f;
        f.subId = nextSubId_++;
        // Only a "type" that is present and 0 means another traveller; without one the follow is
        // the user's own.
        f.forOther = params["type"].exists() && params["type"].intValue() == 0;
        const std::string number = params["flightNo"].stringValue();
        f.record = ns::Value::dictionary({{"flightNo", number},
                                          {"airlineCode", number.substr(0, 2)},
                                          {"airlineName", ""},
                                          {"deptFlightDate", params["deptFlightDate"].stringValue()},
                                          {"deptAirportCode", params["deptAirportCode"].stringValue()},
                                          {"destAirportCode", params["destAirportCode"].stringValue()}});
        // The two lists have different shapes: a follow for another carries its id in "subIds" and
        // again with the contact, where the filter below looks for it; an own follow has a single
        // "subId".
        if (f.forOther) {
            f.record.set("subIds", ns::Value::array({ns::Value(f.subId)}));
            f.record.set("contactInfoList",
                         ns::Value::array({ns::Value::dictionary({{"name", params["name"].stringValue()},
                                                                  {"mobile", params["mobile"].stringValue()},
                                                                  {"subId", ns::Value(f.subId)}})}));
        } else {
            f.record.set("subId", ns::Value(f.subId));
        }
        s.added.push_back(std::move(f));
        // The id the list gives it, so that a cancel by it finds it.
        data.pdata.set("subId", ns::Value(s.added.back().subId));
        data.write();
        return;
    }
    if (cancelOne || cancelMany) {
        if (!d::cancelled(data.pdata)) return;
        if (cancelOne) s.cancelled.insert(params["rsubId"].longLongValue());
        // A cancel only adds ids. Since each follow takes a new id from the counter, following a
        // flight again is not hidden by the cancel of its earlier follow.
        for (const auto& id : params["subidList"].asArray()) s.cancelled.insert(id.longLongValue());
        return;
    }
    // With nothing recorded the list goes out exactly as the reply file gave it.
    if (data.pdata["result"].intValue() != 1 || (s.added.empty() && s.cancelled.empty())) return;
    const auto gone = [&](const ns::Value& id) { return s.cancelled.count(id.longLongValue()) > 0; };
    const auto keyOf = [](const ns::Value& f) {
        return f["flightNo"].stringValue() + " " + f["deptFlightDate"].stringValue();
    };
    // A flight followed again is listed once; a cancel by either of its ids takes it out.
    std::set<std::string> dropped, kept;
    // The reply file may list the same flight under another id, so cancelling the session's own
    // follow must drop it by flight and date. After follow 8001, its cancel and follow 8002, the
    // file's record is left out and 8002 is listed.
    for (const auto& f : s.added)
        if (!f.forOther && s.cancelled.count(f.subId)) dropped.insert(keyOf(f.record));
    ns::Value own = ns::Value::emptyArray(), others = ns::Value::emptyArray();
    for (const auto& f : data.pdata["subForSelfList"].asArray())
        if (!gone(f["subId"]) && !dropped.count(keyOf(f)) && kept.insert(keyOf(f)).second) own.append(f);
    for (ns::Value f : data.pdata["subForOtherList"].asArray()) {
        // Cancels work on single contacts: with two contacts and one cancelled, the flight stays
        // with the other, and "subIds" is rebuilt to match. A flight with no contact left is
        // skipped.
        ns::Value contacts = ns::Value::emptyArray(), ids = ns::Value::emptyArray();
        for (const auto& c : f["contactInfoList"].asArray())
            if (!gone(c["subId"])) {
                contacts.append(c);
                ids.append(c["subId"]);
            }
        if (contacts.count() == 0) continue;
        f.set("contactInfoList", contacts);
        f.set("subIds", ids);
        others.append(f);
    }
    for (const auto& f : s.added) {
        if (s.cancelled.count(f.subId)) continue;
        if (f.forOther)
            others.append(f.record);
        else if (kept.insert(keyOf(f.record)).second)
            own.append(f.record);
    }
    data.pdata.set("subForSelfList", own);
    data.pdata.set("subForOtherList", others);
    data.write();
}
