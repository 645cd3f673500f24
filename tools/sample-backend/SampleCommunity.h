#pragma once
// The sample back end's airport community as one session changed it: the
// topics it praised and the comments and answers it sent, so that the next
// topic, topic list and reply list show them. The canned reply is chosen as
// for any API; amend() then changes it: a praised topic counts one praise
// more and says "agree" 1, a commented topic counts its new replies, and the
// last page of a topic's replies ends with them, newest last. Safe across
// the server's worker threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "SampleState.h"
#include "ns/Value.h"

class SampleCommunity {
public:
    // After the canned reply is chosen: keeps what an accepted praise or
    // comment of the request's session did, and brings the reply of a topic,
    // topic-list or reply-list call up to date with the session's praises
    // and comments. Other APIs are left alone.
    void amend(const std::string& apiName, const ns::Value& envelope, ns::Value& reply,
               sample_state::Effect effect = sample_state::Effect::Change);

private:
    struct Reply {
        std::int64_t id = 0, topic = 0, answers = 0;  // answers: the reply answered, 0 for a comment
        std::int64_t uid = 0;
        std::string content;
        std::int64_t ms = 0;
    };
    struct Session {
        std::set<std::int64_t> praised;
        std::vector<Reply> replies;
    };

    static std::int64_t userOf(const ns::Value& envelope);
    static ns::Value userRecord(std::int64_t uid);
    void amendTopic(const Session& s, ns::Value& topic) const;

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::int64_t nextReply_ = 9700;
};
