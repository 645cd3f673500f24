#pragma once
// The sample back end's ticket monitor remembers, per session (the
// request's "rsid"; none when it is empty) and trip, the reminders switched off (不再提醒, a
// successful API_TICKET_MONITOR_REMIND of "tid" and "itemType"). It works on
// the reply the reply file chose: the trip's monitor list
// (API_TICKET_MONITOR_LIST) shows a switched-off item as normal, with the
// state text kSwitchedOffText, and once
// every item the list found abnormal is off, the trip's journey detail
// (API_MYJOURNEYNEW_GETDETAIL) reports its ticket as normal
// ("tktMonitorStatus" "0" in place of "1"). Safe across the server's worker
// threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SampleMonitor {
public:
    static constexpr const char* kSwitchedOffText = "已关闭提醒";

    void adjust(const std::string& apiName, const ns::Value& envelope, ns::Value& reply,
                sample_state::Effect effect = sample_state::Effect::Change);

private:
    struct Trip {
        std::set<long> abnormal;  // as the monitor list last found them
        std::set<long> off;
    };

    std::mutex mutex_;
    std::map<std::string, std::map<std::int64_t, Trip>> sessions_;
};
