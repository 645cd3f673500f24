#pragma once
// The sample back end's followed flights as one session changed them: a
// follow the server took (API_FLIGHTSTATUS_NEWSUBSCRIBE answered "result" 1:
// for the traveller, "type" 1, or for another, "type" 0 with the "name" and
// "mobile") joins the session's subscription list (API_FLIGHTSTATUS_SUBSCRIBELIST)
// under the id the reply gives it, and a cancel (API_FLIGHTSTATUS_CANCELSUBSCRIBE
// "rsubId", API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION "subidList") takes
// the subscription out of it. It works on the reply the reply file chose.
// Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "SampleState.h"
#include "ns/Value.h"

class SampleFollows {
public:
    void adjust(const std::string& apiName, const ns::Value& envelope, ns::Value& reply,
                sample_state::Effect effect = sample_state::Effect::Change);

private:
    struct Follow {
        long long subId = 0;
        ns::Value record;  // as the subscription list gives it
        bool forOther = false;
    };
    struct Session {
        std::vector<Follow> added;
        std::set<long long> cancelled;
    };

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    long long nextSubId_ = 8001;
};
