#include "SamplePoints.h"

#include <cmath>

#include "ns/Date.h"

namespace sample_points_detail {

// Milliseconds from now until tomorrow 14:20 in Asia/Shanghai (UTC+8, no
// summer time).
long long untilDeparture() {
    const double now = ns::Date::now().timeIntervalSince1970();
    const double local = now + 8 * 3600;
    const double midnight = std::floor(local / 86400) * 86400 - 8 * 3600;
    const double departure = midnight + 86400 + 14 * 3600 + 20 * 60;
    return static_cast<long long>((departure - now) * 1000);
}

bool isGameApi(const std::string& api) {
    return api == "API_DELAY_ENTRANCE" || api == "API_USERPOINTSGUESS" || api == "API_USERPOINTSTATUS" ||
           api == "API_GUESS_EXCHANGE" || api == "API_GUESS_TRIPS" || api == "API_GETBETRECORD" ||
           api == "API_DELAY_PREDICTDETAIL" || api == "API_DELAY_BET" || api == "API_DELAY_BETINIT";
}

}  // namespace sample_points_detail

void SamplePoints::annotate(const std::string& apiName, ns::Value& envelope) {
    if (!sample_points_detail::isGameApi(apiName) || !envelope["rparams"].isDictionary()) return;
    const std::string session = envelope["rsid"].stringValue();
    ns::Value params = envelope["rparams"];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A bet without an activity is the sample trip's; CA1501's is closed.
        if (apiName == "API_USERPOINTSGUESS" && !session.empty() &&
            params["activityId"].stringValue() != kClosedActivity)
            guessed_.insert(session);
        if (guessed_.count(session)) params.set("_guessed", "1");
        // A stake of 0 is refused (the reply file says so), any other counts.
        if (apiName == "API_DELAY_BET" && !session.empty() && params["betPeas"].stringValue() != "0")
            predicted_[session] = {static_cast<long>(params["predictTime"].integerValue()),
                                   params["betPeas"].longLongValue()};
        if (auto it = predicted_.find(session); it != predicted_.end()) {
            const Prediction& p = it->second;
            const std::string minutes = std::to_string(p.minutes < 0 ? -p.minutes : p.minutes) + "分钟";
            params.set("_predicted", "1");
            params.set("_predictText", (p.minutes < 0 ? "提前" : "延误") + minutes);
            params.set("_predictTime", p.minutes < 0 ? "提前" + minutes : minutes);
            params.set("_predictPeas", ns::Value(p.peas));
        }
    }
    params.set("_deptMs", sample_points_detail::untilDeparture());
    envelope.set("rparams", params);
}
