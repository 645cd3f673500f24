/*
 * Turns a session's bets and predictions into marks on the request. Calls that show no bean
 * balance pass through untouched. For the others the bet or stake is recorded first and the marks
 * are derived afterwards, so the request that places a bet already sees its own effect. The three
 * containers share the session as key and one mutex.
 */
#include "SamplePoints.h"

#include <algorithm>

namespace sample_points_detail {

bool isGameApi(const std::string& api) {
    return api == "API_DELAY_ENTRANCE" || api == "API_USERPOINTSGUESS" || api == "API_USERPOINTSTATUS" ||
           api == "API_GUESS_EXCHANGE" || api == "API_GUESS_TRIPS" || api == "API_GETBETRECORD" ||
           api == "API_DELAY_PREDICTDETAIL" || api == "API_DELAY_BET" || api == "API_DELAY_BETINIT";
}

// The replies that tell the session's balance of beans.
bool showsBeans(const std::string& api) {
    return isGameApi(api) || api == "API_GETPEASDETAILLIST_NEW" || api == "API_NEWBEANSGETDETAIL" ||
           api == "API_USERPOINTCENTER" || api == "API_USERPOINTSDEALSLIST" || api == "API_USERPOINT_AUCTIONDETAIL";
}

}  // namespace sample_points_detail

void SamplePoints::annotate(const std::string& apiName, ns::Value& envelope, sample_state::Effect effect) {
    namespace d = sample_points_detail;
    if (!d::showsBeans(apiName) || !envelope["rparams"].isDictionary()) return;
    const std::string session = envelope["rsid"].stringValue();
    ns::Value params = envelope["rparams"];
    std::lock_guard<std::mutex> lock(mutex_);
    const sample_state::PutBack putBack(effect, guessed_, predicted_, spent_);
    // A bet without an activity is the sample trip's; CA1501's is closed.
    if (apiName == "API_USERPOINTSGUESS" && !session.empty() && params["activityId"].stringValue() != kClosedActivity &&
        guessed_.insert(session).second)
        spent_[session] += kGuessStake;
    // The insert above succeeds once per session, so a repeated bet keeps this mark but costs
    // kGuessStake only once.
    if (guessed_.count(session)) params.set("_guessed", "1");
    // A stake of 0 is refused (the reply file says so), any other counts.
    if (apiName == "API_DELAY_BET" && !session.empty() && params["betPeas"].stringValue() != "0") {
        // A new prediction replaces the last one while the stakes add up: after 10 and then 20,
        // peas is 20 but spent_ has grown by 30.
        predicted_[session] = {static_cast<long>(params["predictTime"].integerValue()),
                               params["betPeas"].longLongValue()};
        spent_[session] += std::max(0LL, params["betPeas"].longLongValue());
    }
    if (auto it = predicted_.find(session); it != predicted_.end()) {
        const Prediction& p = it->second;
        // The sign picks the wording: -15 gives "提前15分钟" in both texts, 20 gives "延误20分钟" and
        // plain "20分钟".
        const std::string minutes = std::to_string(p.minutes < 0 ? -p.minutes : p.minutes) + "分钟";
        params.set("_predicted", "1");
        params.set("_predictText", (p.minutes < 0 ? "提前" : "延误") + minutes);
        params.set("_predictTime", p.minutes < 0 ? "提前" + minutes : minutes);
        params.set("_predictPeas", ns::Value(p.peas));
    }
    const auto spent = spent_.find(session);
    // With the bet and a stake of 100 this is 520 - 125 = 395.
    params.set("_beans", ns::Value(kStartingBeans - (spent == spent_.end() ? 0 : spent->second)));
    envelope.set("rparams", params);
}
