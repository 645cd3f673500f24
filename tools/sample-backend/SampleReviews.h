#pragma once
// The sample back end's flight reviews: what one session has written about
// the story flight (HU7601 to 杭州, the paging home's trip), so that the next review list shows it. It does
// not answer: it marks the request's "rparams" with "_review" ("0" nothing,
// "1" the own review 6101, "2" with its addition 6102), and the reply files
// choose their case by that mark. Safe across the server's worker threads.

#include <map>
#include <mutex>
#include <string>

#include "SampleState.h"
#include "ns/Value.h"

class SampleReviews {
public:
    static constexpr const char* kStoryFlight = "HU7601";
    static constexpr const char* kOwnReview = "6101";
    static constexpr const char* kAddition = "6102";

    void annotate(const std::string& apiName, ns::Value& envelope,
                  sample_state::Effect effect = sample_state::Effect::Change);

private:
    std::mutex mutex_;
    std::map<std::string, int> state_;  // by session
};
