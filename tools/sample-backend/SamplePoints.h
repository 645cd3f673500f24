#pragma once
// The sample back end's bean games: what one session has done (a delay bet
// placed, predictions staked), so that the next status shows the bet as
// placed and the balance what is left. It does not answer: it marks the
// request's "rparams" with "_guessed" ("1" once the session's bet went
// through), "_predicted" ("1" once the session's prediction was staked, with
// "_predictText" "延误N分钟" or "提前N分钟", "_predictTime" "N分钟" and
// "_predictPeas" of the session's last prediction) and, on every reply that
// tells the balance, "_beans" (the sample traveller's kStartingBeans less the
// bet's kGuessStake and the stakes), and the reply files choose their case by
// those marks and echo them. Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SamplePoints {
public:
    // The bet of the sample trip's activity; the other activity (CA1501, in
    // the air) is closed to bets.
    static constexpr const char* kOpenActivity = "5203002";
    static constexpr const char* kClosedActivity = "5203001";
    static constexpr long long kStartingBeans = 520;
    static constexpr long long kGuessStake = 25;  // what the delay bet takes

    void annotate(const std::string& apiName, ns::Value& envelope,
                  sample_state::Effect effect = sample_state::Effect::Change);

private:
    std::mutex mutex_;
    std::set<std::string> guessed_;  // sessions whose bet went through
    struct Prediction {
        long minutes = 0;
        long long peas = 0;
    };
    std::map<std::string, Prediction> predicted_;  // each session's last staked prediction
    std::map<std::string, long long> spent_;       // beans each session staked
};
