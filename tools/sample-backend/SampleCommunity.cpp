/*
 * Lays one session's praises and comments over community replies that were already chosen. An
 * accepted praise or comment is recorded under the request's "rsid"; a later topic, topic-list or
 * reply-list call of that session reads the record and adds to the reply, whose own numbers stay
 * the base. The session table and the id counter are shared by all requests and are used under one
 * lock. The recording calls return without changing their own reply, so their effect shows only in
 * later calls.
 */
#include "SampleCommunity.h"

#include <cmath>

#include "ns/Date.h"

namespace sample_community_detail {

// Whether an operation reply (praise, comment) says it went through.
bool accepted(const ns::Value& reply) {
    const ns::Value& presp = reply["presp"];
    // Both levels must agree: a "perrcode" of 0 with a "code" of 0 or less is a refusal, and
    // nothing is recorded for it.
    return presp["perrcode"].integerValue() == 0 && presp["pdata"]["code"].integerValue() > 0;
}

std::int64_t nowMs() { return static_cast<std::int64_t>(std::floor(ns::Date::now().timeIntervalSince1970() * 1000)); }

}  // namespace sample_community_detail

std::int64_t SampleCommunity::userOf(const ns::Value& envelope) {
    // The account table names a known session's user; a session of the
    // program's own form names it before "$$".
    if (const std::int64_t uid = envelope["rparams"]["_uid"].integerValue(); uid > 0) return uid;
    const std::string session = envelope["rsid"].stringValue();
    const auto cut = session.find("$$");
    // With "10086$$abc" the part before the mark gives user 10086. A session without "$$" gives 0,
    // which userRecord() answers with its general record.
    return cut == std::string::npos ? 0 : ns::Value(session.substr(0, cut)).integerValue();
}

ns::Value SampleCommunity::userRecord(std::int64_t uid) {
    // The community's own records of the sample users (as the topic lists give them).
    if (uid == 10086)
        return ns::Value::dictionary({{"id", 10086}, {"nickname", "旅客小周"}, {"faceurl", "head_120_120.png"},
                                      {"lv", "3"}, {"gender", 1}, {"mileage", 128600}});
    if (uid == 10088)
        return ns::Value::dictionary({{"id", 10088}, {"nickname", "旅客小李"}, {"faceurl", "head_120_120.png"},
                                      {"lv", "2"}, {"gender", 2}, {"mileage", 42000}});
    return ns::Value::dictionary({{"id", ns::Value(static_cast<long long>(uid))}, {"nickname", "旅客"},
                                  {"faceurl", "head_120_120.png"}, {"lv", "1"}, {"gender", 1}, {"mileage", 0}});
}

void SampleCommunity::amendTopic(const Session& s, ns::Value& topic) const {
    if (!topic.isDictionary()) return;
    const std::int64_t id = topic["id"].integerValue();
    // Praises are kept as a set of topic ids, so praising a topic twice still adds only one: 12
    // becomes 13.
    if (s.praised.count(id)) {
        topic.set("approvalcount", ns::Value(static_cast<long long>(topic["approvalcount"].integerValue() + 1)));
        topic.set("agree", 1);
    }
    long long added = 0;
    // The comparison adds 1 for a reply to this topic and 0 for others, answers to replies
    // included. A reply file's "rcount" of 5 with two such replies becomes 7.
    for (const auto& r : s.replies) added += r.topic == id;
    if (added > 0) topic.set("rcount", ns::Value(static_cast<long long>(topic["rcount"].integerValue()) + added));
}

void SampleCommunity::amend(const std::string& api, const ns::Value& envelope, ns::Value& reply,
                            sample_state::Effect effect) {
    namespace d = sample_community_detail;
    const std::string session = envelope["rsid"].stringValue();
    if (session.empty() || !reply.isDictionary()) return;
    const ns::Value& params = envelope["rparams"];
    std::lock_guard lock(mutex_);
    // Built after the lock, so it is destroyed before the lock is released and its work on the
    // shared state stays under the mutex.
    const sample_state::PutBack putBack(effect, sessions_, nextReply_);

    if (api == "API_SNS_APPROVAL") {
        if (d::accepted(reply)) sessions_[session].praised.insert(params["id"].integerValue());
        return;
    }
    if (api == "API_SNS_ADDREPLY" || api == "API_SNS_REPLYREPLY") {
        if (!d::accepted(reply)) return;
        Reply r;
        // The counter runs across sessions, so two replies never share an id. The reply list gives
        // this id out, and a later answer names it in "rid".
        r.id = nextReply_++;
        r.topic = params["tid"].integerValue();
        r.answers = api == "API_SNS_REPLYREPLY" ? params["rid"].integerValue() : 0;
        r.uid = userOf(envelope);
        r.content = params["content"].stringValue();
        r.ms = d::nowMs();
        sessions_[session].replies.push_back(std::move(r));
        return;
    }

    // Looked up with find() so that merely reading does not create a session; one that has
    // recorded nothing gets the reply as chosen.
    const auto it = sessions_.find(session);
    if (it == sessions_.end()) return;
    const Session& s = it->second;
    ns::Value presp = reply["presp"];
    ns::Value pdata = presp["pdata"];
    if (!pdata.isDictionary()) return;

    if (api == "API_SNS_TOPICDETAIL") {
        amendTopic(s, pdata);
    } else if (api == "API_SNS_AREATOPICLIST") {
        ns::Value list = pdata["list"];
        if (!list.isArray()) return;
        for (auto& topic : list.mutableArray()) amendTopic(s, topic);
        pdata.set("list", list);
    } else if (api == "API_SNS_TOPICREPLYLIST") {
        // The session's replies close the last page, in the order they were sent.
        if (pdata["next"].integerValue() != 0) return;
        const std::int64_t topic = params["tid"].integerValue();
        // A topic without a list starts from an empty one, so the session's first comment on it
        // still appears.
        ns::Value list = pdata["list"].isArray() ? pdata["list"] : ns::Value::emptyArray();
        for (const auto& r : s.replies) {
            if (r.topic != topic) continue;
            ns::Value record = ns::Value::dictionary({{"id", ns::Value(static_cast<long long>(r.id))},
                                                      {"content", r.content},
                                                      {"ctime", ns::Value(static_cast<long long>(r.ms))},
                                                      {"floor", 1},
                                                      {"rcount", 0},
                                                      {"user", userRecord(r.uid)}});
            // The answered reply is searched in the list built so far, which already holds the
            // session's earlier records, so an answer to one's own comment is found too. If it is
            // not on this page, the record goes out without "reply".
            if (r.answers != 0)
                for (const auto& earlier : list.asArray())
                    if (earlier["id"].integerValue() == r.answers) {
                        ns::Value answered = earlier;
                        // The quoted reply loses its own quote, which keeps the nesting one level
                        // deep however long the chain of answers is.
                        answered.remove("reply");
                        record.set("reply", answered);
                        break;
                    }
            list.append(record);
        }
        pdata.set("list", list);
    } else {
        return;
    }
    // Changes reach the reply only through these two steps, inner part first. The early returns
    // above all come before the first change.
    presp.set("pdata", pdata);
    reply.set("presp", presp);
}
