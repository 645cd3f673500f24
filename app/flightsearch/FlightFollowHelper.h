#pragma once
// The one place where following a flight for oneself leaves its trace: a
// successful follow reply stores the followed-flight row (subscription type
// "1", the server's subscription id) that the followed-flight cards, the
// widget, the watch and the car screens read; a successful cancel deletes
// the row by that id. The status page, the subscription screens and the
// route list's preview all go through here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/SubFlightStatus.h"
#include "ns/Value.h"

class FlightStatusInfoModel;

class FlightFollowHelper {
public:
    FlightFollowHelper() = delete;

    // The "result" of a subscribe reply: 1 succeeds, -2 is a duplicate, -3
    // the daily limit, anything else fails.
    enum class Result { Followed, Duplicate, DailyLimit, Failed };
    static Result resultOfCode(long code);
    // "关注成功", or the alert text of the failure.
    static std::string messageFor(Result result);

    // A follow reply for the record: nullopt for a reply that is no success
    // (no code, an error code or no data; nothing is stored); otherwise the
    // result, with the row stored when it is Followed. The id comes from "subId" (or "psubid"); a row without one
    // is not stored, as it could never be cancelled. The record takes the id.
    static std::optional<Result> recordFollowReply(const std::shared_ptr<SubFlightStatus>& record,
                                                   const ns::Value& reply);
    // What a follow reply that is no success is told with: the server's
    // message, else the failure text of messageFor.
    static std::string failureText(const ns::Value& reply);
    // Whether a cancel reply says the subscriptions are gone: "perrcode" 0
    // and a "result" of 0. Anything else, a missing result included, keeps
    // them.
    static bool cancelSucceeded(const ns::Value& reply);
    // A cancel reply for subId (or every id of a flight): true when it
    // succeeded, and then the rows are gone.
    static bool recordCancelReply(long long subId, const ns::Value& reply);
    static bool recordCancelReply(const std::vector<long long>& subIds, const ns::Value& reply);

    // The own-follow record of a flight: airline (first two characters of
    // the number), number, date, times, airport codes, terminals, status,
    // subscription type "1", entrance "1", receiver role "0".
    static std::shared_ptr<SubFlightStatus> recordFor(const std::string& flightNo, const std::string& flightDate,
                                                      const std::string& depTime, const std::string& arrTime,
                                                      const std::string& depCity, const std::string& arrCity,
                                                      const std::string& depTerm, const std::string& arrTerm,
                                                      const std::string& status);
    static std::shared_ptr<SubFlightStatus> recordFor(const FlightStatusInfoModel& flight);
};
