/*
 * Dates fare searches by the day asked for and fits the chosen replies to the clock.
 * withSearchDay() marks the request first; pageFares() later reads its "_day" mark to tell whether
 * the search is for today, so the marked envelope must be the one handed to it.
 * markNeighbourDays() stands alone and needs only the reply and the time. Times of day are
 * compared as minutes since midnight, in Shanghai time.
 */
#include "SampleFares.h"

#include <algorithm>

#include "ns/DateFormatter.h"
#include "ns/Locale.h"
#include "ns/TimeZone.h"

namespace sample_fares {

namespace fares_detail {

ns::DateFormatter formatter(const char* pattern) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(ns::TimeZone::timeZoneWithName("Asia/Shanghai").value_or(ns::TimeZone::utc()));
    // A fixed locale keeps these patterns independent of the settings of the machine the server
    // runs on.
    f.setLocale(ns::Locale("en_US_POSIX"));
    return f;
}

// "HH:mm" as minutes of the day, or -1.
int minutesOf(const std::string& t) {
    if (t.size() != 5 || t[2] != ':') return -1;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (t[i] < '0' || t[i] > '9') return -1;
    // "08:35" becomes 8 * 60 + 35 = 515, so times compare as plain numbers.
    return ((t[0] - '0') * 10 + (t[1] - '0')) * 60 + (t[3] - '0') * 10 + (t[4] - '0');
}

}  // namespace fares_detail

ns::Value withSearchDay(const std::string& apiName, ns::Value envelope, ns::Date now) {
    const char* key = apiName == "API_TICKETSEARCH_SEARCH"         ? "rbegdate"
                      : apiName == "API_TICKETSEARCH_SEARCH_INTER" ? "departureDate"
                                                                   : nullptr;
    if (!key || !envelope["rparams"].isDictionary()) return envelope;
    const auto compact = fares_detail::formatter("yyyyMMdd");
    const std::string asked = envelope["rparams"][key].stringValue();
    auto day = compact.dateFromString(asked);
    // The day must format back to the very text that was asked for, which rejects a date that a
    // lenient reading would shift to another day. The fallback formats and parses now, which drops
    // the time and leaves the start of today.
    if (!day || compact.stringFromDate(*day) != asked) day = compact.dateFromString(compact.stringFromDate(now));
    if (!day) return envelope;
    ns::Value params = envelope["rparams"];
    params.set("_flyDay", fares_detail::formatter("yyyy年MM月dd日").stringFromDate(*day));
    const auto dashed = fares_detail::formatter("yyyy-MM-dd");
    params.set("_day", dashed.stringFromDate(*day));
    // Noon of the day, so the next day is found whatever the hour.
    params.set("_nextDay", dashed.stringFromDate(day->dateByAddingTimeInterval(12 * 3600 + 86400)));
    envelope.set("rparams", params);
    return envelope;
}

void pageFares(const std::string& apiName, const ns::Value& envelope, ns::Value& reply, ns::Date now) {
    if (apiName != "API_TICKETSEARCH_SEARCH") return;
    ns::Value pdata = reply["presp"]["pdata"];
    if (!pdata["parray"].isArray()) return;
    const ns::Array& listed = pdata["parray"].asArray();
    const std::size_t pageSize = static_cast<std::size_t>(std::max(0, pdata["pageSize"].intValue()));
    // A list longer than its page size is taken as the whole day, to be cut here; a shorter one is
    // a page already.
    const bool wholeDay = pageSize > 0 && listed.size() > pageSize;
    const bool today = envelope["rparams"]["_day"].stringValue() ==
                       fares_detail::formatter("yyyy-MM-dd").stringFromDate(now);
    if (!today && !wholeDay) return;
    const int clock = fares_detail::minutesOf(fares_detail::formatter("HH:mm").stringFromDate(now));
    ns::Array fares;
    for (const ns::Value& f : listed) {
        const int departs = fares_detail::minutesOf(f["pbegtime"].stringValue());
        // At 10:30 the clock is 630: a fare at 10:30 is dropped and one at 10:31 stays. A time
        // that can't be read gives -1 and is kept.
        if (!today || departs < 0 || departs > clock) fares.push_back(f);
    }
    const long dropped = static_cast<long>(listed.size() - fares.size());
    if (wholeDay) {
        // The size is set before the cut, so it counts the day's remaining fares and not those of
        // the page.
        pdata.set("size", ns::Value(static_cast<long>(fares.size())));
        const std::size_t page = static_cast<std::size_t>(std::max(1, envelope["rparams"]["page"].intValue()));
        // With 25 fares and 10 a page, page 3 starts at 20 and holds 5. Page 4 would start at 30;
        // the limit puts it at 25, the end, so it is empty. A page below 1 counts as 1.
        const auto from = fares.begin() + static_cast<long>(std::min(fares.size(), (page - 1) * pageSize));
        fares = ns::Array(from, from + static_cast<long>(std::min<std::size_t>(fares.end() - from, pageSize)));
    } else if (dropped > 0) {
        // A total of 23 with 2 dropped becomes 21, but never less than the number of fares still
        // listed.
        pdata.set("size", ns::Value(std::max(static_cast<long>(fares.size()), pdata["size"].intValue() - dropped)));
    }
    pdata.set("parray", ns::Value(std::move(fares)));
    ns::Value presp = reply["presp"];
    presp.set("pdata", pdata);
    reply.set("presp", presp);
}

void markNeighbourDays(const std::string& apiName, ns::Value& reply, ns::Date now) {
    if (apiName != "API_FLIGHTSTATUS_NEIGHBORFLIGHT") return;
    ns::Value pdata = reply["presp"]["pdata"];
    if (!pdata["parray"].isArray()) return;
    const int clock = fares_detail::minutesOf(fares_detail::formatter("HH:mm").stringFromDate(now));
    ns::Array flights = pdata["parray"].asArray();
    for (ns::Value& f : flights) {
        if (!f.isDictionary()) continue;
        const int dep = fares_detail::minutesOf(f["pbegtime"].stringValue());
        const int arr = fares_detail::minutesOf(f["pendtime"].stringValue());
        // A flight with an unreadable time keeps the marks it came with.
        if (dep < 0 || arr < 0) continue;
        const bool leavesTomorrow = dep < clock;
        f.set("depad", leavesTomorrow ? "+1" : "");
        // At 22:00, a flight from 23:30 to 01:10 leaves today and gets "+1" on its arrival only;
        // one from 06:00 to 08:00 gets it on both.
        f.set("arrad", leavesTomorrow || arr < dep ? "+1" : "");
    }
    pdata.set("parray", ns::Value(std::move(flights)));
    ns::Value presp = reply["presp"];
    presp.set("pdata", pdata);
    reply.set("presp", presp);
}

}  // namespace sample_fares
