/*
 * Builds the sync replies as nested ns::Value dictionaries. trip gives one flat trip, and
 * syncReply wraps an array of them in the presp and pdata levels, beside the flags that steer the
 * import. Whatever is not an argument is fixed, so two trips differ just in what a test passes.
 */
#pragma once
// Trips of the trip sync's reply (API 176) and the reply itself, as the
// server sends them: for the journey tests and the sync's benchmark.

#include <string>

#include "ns/Value.h"

namespace journey_testing {

// A trip of the 176 reply.
inline ns::Value trip(long pid, const std::string& ticket, const std::string& flightNo, const std::string& date,
                      const std::string& dep, const std::string& arr, int location = 1,
                      const std::string& status = "OPEN FOR USE") {
    // Both times derive from pid, so a higher pid is also a later trip: pid 13 gives pstarttime
    // 13000 and pmodifytime 13. The cast comes before the multiplication, so the product is formed
    // in long long.
    return ns::Value::dictionary({{"pid", ns::Value(pid)},
                                  {"pacttype", ns::Value(1)},
                                  {"pflytknum", ns::Value(ticket)},
                                  {"pcoupon", ns::Value("1")},
                                  {"ptkstatus", ns::Value(status)},
                                  {"pflynum", ns::Value(flightNo)},
                                  {"pflydate", ns::Value(date)},
                                  {"pflybegtime", ns::Value(dep)},
                                  {"pflyendtime", ns::Value(arr)},
                                  {"pbegaddress", ns::Value("PEK")},
                                  {"pendaddress", ns::Value("SHA")},
                                  {"pbegcity", ns::Value("北京")},
                                  {"pendcity", ns::Value("上海")},
                                  {"pflybegterm", ns::Value("T3")},
                                  {"pflyendterm", ns::Value("T2")},
                                  {"pstarttime", ns::Value(static_cast<long long>(pid) * 1000)},
                                  {"pmodifytime", ns::Value(static_cast<long long>(pid))},
                                  {"statInfo", ns::Value("未使用")},
                                  {"location", ns::Value(location)}});
}

// enforce is a string, "1" for a forced reply. auth is a whole Value so that a test can send the
// number 1 or the string "1".
inline ns::Value syncReply(const ns::Value& trips, const std::string& enforce = "0",
                           const ns::Value& auth = ns::Value(0)) {
    // perrcode 0 marks success. Tests find historyflag "1" and tripamount "3" again in the
    // defaults.
    return ns::Value::dictionary(
        {{"presp",
          ns::Value::dictionary(
              {{"perrcode", ns::Value(0)},
               {"perrmsg", ns::Value("")},
               {"pdata", ns::Value::dictionary({{"historyflag", ns::Value("1")},
                                                {"enforceflag", ns::Value(enforce)},
                                                {"ptraveldata", trips},
                                                {"ptripstat", ns::Value::dictionary({{"tripamount", ns::Value("3")}})},
                                                {"userAuthenConfig", auth}})}})}});
}

}  // namespace journey_testing
