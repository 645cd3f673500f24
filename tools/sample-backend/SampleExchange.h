#pragma once
// The sample back end's exchange centre: what one session has done, so the
// next replies follow. It does not answer: it marks the request's "rparams"
// and the reply files choose their case by the marks:
// - "_order<ID>" "1" once the order's delivery details were accepted (the
//   records and the order then show it finished), and on the order's own
//   query the recipient typed then: "_name", "_mobile", "_address";
// - "_claimed" "1" on a share-reward claim of an order claimed before;
// - "_seen" "1" on every auction view of a gift after the session's first;
// - "_openIn": milliseconds until the hot gift (2) opens: 65 s on the
//   session's first look at it, "0" on every later look (the screen asks
//   again when its countdown ends).
// Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SampleExchange {
public:
    static constexpr long long kOpenAfterMs = 65000;
    static constexpr const char* kRefusedMobile = "13800000000";

    void annotate(const std::string& apiName, ns::Value& envelope,
                  sample_state::Effect effect = sample_state::Effect::Change);

private:
    std::mutex mutex_;
    struct Recipient {
        std::string name, mobile, address;
    };
    std::map<std::string, Recipient> completed_;  // session + "/" + order
    std::set<std::string> claimed_;    // session + "/" + order
    std::set<std::string> seen_;       // session + "/" + goods
    std::set<std::string> looked_;     // sessions that have seen the hot gift
};
