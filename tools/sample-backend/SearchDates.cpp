/*
 * Rewrites the eight-digit date of two search calls inside their envelope; any other call or date
 * comes back unchanged.
 */
#include "SearchDates.h"

namespace sample_dates {

namespace dates_detail {
bool isCompactDate(const std::string& t) {
    if (t.size() != 8) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace dates_detail

using dates_detail::isCompactDate;

ns::Value withHyphenatedSearchDate(const std::string& apiName, ns::Value envelope) {
    const char* key = nullptr;
    if (apiName == "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO")
        key = "deptFlightDate";
    else if (apiName == "API_FLIGHTSTATUS_SEARCHBYAREA")
        key = "rdate";
    if (!key || !envelope["rparams"].isDictionary()) return envelope;
    const std::string date = envelope["rparams"][key].stringValue();
    if (!isCompactDate(date)) return envelope;
    ns::Value params = envelope["rparams"];
    // "20240305" becomes "2024-03-05". The dictionary is read out, changed and set again, so the
    // other parameters stay in the envelope.
    params.set(key, date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2));
    envelope.set("rparams", params);
    return envelope;
}

}  // namespace sample_dates
