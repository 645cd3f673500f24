/*
 * Turns what a session did earlier into marks on the request's "rparams", which must be set before
 * a reply is chosen by them. The four tables are keyed by session, three of them with an order or
 * goods id added, and one lock covers them all.
 */
#include "SampleExchange.h"

void SampleExchange::annotate(const std::string& apiName, ns::Value& envelope, sample_state::Effect effect) {
    if (!envelope["rparams"].isDictionary()) return;
    const std::string session = envelope["rsid"].stringValue();
    ns::Value params = envelope["rparams"];
    std::lock_guard<std::mutex> lock(mutex_);
    const sample_state::PutBack putBack(effect, completed_, claimed_, seen_, looked_);
    if (apiName == "API_USERPOINT_EXCHANGEDETAILOBJECTRULER" || apiName == "API_USERPOINT_EXCHANGEDETAILOPERATION") {
        // Details with the refused number are not kept, so the order stays unfinished in later
        // queries. Sending accepted details again replaces the earlier recipient.
        if (params["mobile"].stringValue() != kRefusedMobile)
            completed_[session + "/" + params["orderId"].stringValue()] =
                Recipient{params["name"].stringValue(), params["mobile"].stringValue(), params["address"].stringValue()};
    } else if (apiName == "API_EXCHANGRECORD" || apiName == "API_USERPOINT_EXCHANGEDETAIQUERY") {
        for (const std::string order : {"9001", "9002", "9003"})
            if (completed_.count(session + "/" + order)) params.set("_order" + order, "1");
        if (auto it = completed_.find(session + "/" + params["orderId"].stringValue()); it != completed_.end()) {
            params.set("_name", it->second.name);
            params.set("_mobile", it->second.mobile);
            params.set("_address", it->second.address);
        }
    } else if (apiName == "API_SHARECALLBACKRULER") {
        if (params["module"].stringValue() == "2") {
            const std::string key = session + "/" + params["orderID"].stringValue();
            // insert() reports false when the key was already there, so one step both tests and
            // records: the first claim goes unmarked, the second gets the mark.
            if (!claimed_.insert(key).second) params.set("_claimed", "1");
        }
    } else if (apiName == "API_USERPOINT_AUCTIONDETAIL") {
        if (!seen_.insert(session + "/" + params["goodsId"].stringValue()).second) params.set("_seen", "1");
    } else if (apiName == "API_USERPOINT_PRESENTDETAIL" && params["presentId"].stringValue() == "2") {
        // The first look gives "65000" and records the session; from then on it gives "0".
        const bool first = looked_.insert(session).second;
        params.set("_openIn", first ? std::to_string(kOpenAfterMs) : std::string("0"));
    } else {
        // Other calls, and details of other presents, leave the envelope untouched.
        return;
    }
    envelope.set("rparams", params);
}
