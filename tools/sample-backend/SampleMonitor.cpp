/*
 * Remembers, for each session and trip, which ticket monitor items were switched off and which
 * were last found abnormal. The remind call records a switch-off, the list call shows switched-off
 * items as normal and notes the abnormal ones, and the journey detail clears its warning from both
 * sets. The detail therefore changes only after a list call has been answered for the trip.
 */
#include "SampleMonitor.h"

#include <algorithm>

namespace sample_monitor_detail {

const char* const kBlocks[] = {"tktStatusDetail", "tktTypeDetail", "tktPriceDetail", "psgInfoDetail"};

// The reply's data part with one change applied, written back.
template <class Change>
void changeData(ns::Value& reply, Change change) {
    ns::Value presp = reply["presp"];
    ns::Value pdata = presp["pdata"];
    if (!pdata.isDictionary()) return;
    change(pdata);
    presp.set("pdata", pdata);
    reply.set("presp", presp);
}

}  // namespace sample_monitor_detail

void SampleMonitor::adjust(const std::string& api, const ns::Value& envelope, ns::Value& reply,
                           sample_state::Effect effect) {
    namespace d = sample_monitor_detail;
    const bool list = api == "API_TICKET_MONITOR_LIST", remind = api == "API_TICKET_MONITOR_REMIND",
               detail = api == "API_MYJOURNEYNEW_GETDETAIL";
    if (!list && !remind && !detail) return;
    if (reply["presp"]["perrcode"].intValue() != 0) return;
    // Without a session (logged out) there is nothing to remember it by.
    const std::string session = envelope["rsid"].stringValue();
    const ns::Value& params = envelope["rparams"];
    // The detail call names the trip in "activityId", the two monitor calls in "tid"; both must
    // give the same number for the record to be found.
    const std::int64_t trip = (detail ? params["activityId"] : params["tid"]).longLongValue();
    if (session.empty() || trip == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const sample_state::PutBack putBack(effect, sessions_);
    auto& trips = sessions_[session];

    if (remind) {
        if (reply["presp"]["pdata"]["success"].boolValue()) trips[trip].off.insert(params["itemType"].intValue());
        return;
    }
    if (list) {
        Trip& t = trips[trip];
        d::changeData(reply, [&t](ns::Value& pdata) {
            ns::Value items = pdata["tktMoniItems"];
            if (!items.isDictionary()) return;
            // The findings are replaced on each list, so an item that has become normal no longer
            // counts. A reply without items returns before this and keeps the earlier findings.
            t.abnormal.clear();
            for (const char* key : d::kBlocks) {
                ns::Value block = items[key];
                if (!block.isDictionary()) continue;
                const long type = block["itemType"].intValue();
                if (block["normal"].boolValue()) continue;
                // Noted before the switch-off is looked at, since the detail compares all the
                // findings with the items switched off.
                t.abnormal.insert(type);
                if (t.off.count(type)) {
                    // Among the normal items it reads as what it is now, not as the finding.
                    block.set("normal", true);
                    block.set("itemStatus", kSwitchedOffText);
                    items.set(key, block);
                }
            }
            pdata.set("tktMoniItems", items);
        });
        return;
    }
    auto it = trips.find(trip);
    if (it == trips.end() || it->second.abnormal.empty()) return;
    const Trip& t = it->second;
    // The warning goes only when every abnormal item is switched off: with 1 and 2 off, a finding
    // of 2 clears it, while findings of 2 and 3 leave it. std::includes needs both ranges sorted.
    if (!std::includes(t.off.begin(), t.off.end(), t.abnormal.begin(), t.abnormal.end())) return;
    d::changeData(reply, [](ns::Value& pdata) {
        if (pdata["tktMonitorStatus"].stringValue() == "1") pdata.set("tktMonitorStatus", "0");
    });
}
