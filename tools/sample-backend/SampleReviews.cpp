/*
 * Moves a per-session state between 0, 1 and 2 on publish, addition and delete requests, then
 * marks the request with the state after the move, so a publish request already carries its own
 * result.
 */
#include "SampleReviews.h"

void SampleReviews::annotate(const std::string& apiName, ns::Value& envelope, sample_state::Effect effect) {
    if (apiName.rfind("API_MYJOURNEY_", 0) != 0 || !envelope["rparams"].isDictionary()) return;
    const std::string session = envelope["rsid"].stringValue();
    ns::Value params = envelope["rparams"];
    const std::string topic = params["topicId"].stringValue();
    std::lock_guard<std::mutex> lock(mutex_);
    const sample_state::PutBack putBack(effect, state_);
    // A session seen for the first time starts at 0, because operator[] value-initialises the int.
    int& state = state_[session];
    if (apiName == "API_MYJOURNEY_PULISHREVIEW" && params["flightNo"].stringValue() == kStoryFlight)
        state = 1;
    else if (apiName == "API_MYJOURNEY_PULISHADDITIONREVIEW" && topic == kOwnReview && state >= 1)
        state = 2;
    else if (apiName == "API_MYJOURNEY_DELETEREVIEW" && topic == kOwnReview)
        state = 0;
    else if (apiName == "API_MYJOURNEY_DELETEREVIEW" && topic == kAddition && state == 2)
        state = 1;
    params.set("_review", std::to_string(state));
    envelope.set("rparams", params);
}
