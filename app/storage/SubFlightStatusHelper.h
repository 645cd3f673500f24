#pragma once
// The table "ZEL_SUBFLIGHTSTATUS" of the message database: every flight the
// user follows, for themself ("1") or for another person ("0"). A flight is
// its number, date, departure and arrival; it has one row per subscription.
// Every change is mirrored at once to the Today widget's list (the first two
// distinct flights, newest first) through FollowedFlightMirror.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/storage/DbHelper.h"
#include "app/storage/SubFlightStatus.h"
#include "ns/Value.h"

class SubFlightStatusHelper : public DbHelper {
public:
    using FlightList = std::vector<std::shared_ptr<SubFlightStatus>>;

    // Lists give nullopt when the database cannot be opened. The distinct
    // listings select only the flight, its times, terminals, type and
    // status: their records have subId 0 and none for the other texts.
    // Newest FlightDate first, then newest DepTime.
    std::optional<FlightList> queryBySubType(std::string_view subType);
    std::optional<FlightList> queryAll();
    std::optional<FlightList> queryAllByDistinc();
    std::optional<FlightList> queryByFlightNo(std::string_view flightNo, std::string_view flightDate,
                                              std::string_view depCity, std::string_view arrCity);
    std::optional<FlightList> queryByFlightNo(std::string_view flightNo);
    std::optional<FlightList> queryByFlightNo(std::string_view flightNo, std::string_view flightDate,
                                              std::string_view depCity, std::string_view arrCity, int subType);
    // 0 when the database cannot be opened.
    int getNumberBySubType(std::string_view subType, std::string_view flightNo, std::string_view flightDate,
                           std::string_view depCity, std::string_view arrCity);

    // Each rewrites the mirror after a change that reached the table.
    bool insert(const SubFlightStatus& flight);
    // Every row of the flight, whatever its type; the mirror is rewritten
    // whatever the update's outcome.
    bool updateFlightStatus(std::string_view status, std::string_view flightNo, std::string_view flightDate,
                            std::string_view depCity, std::string_view arrCity);
    bool deleteBySubId(long long subId);
    // Every row (a logout: they name other people and their numbers); the
    // mirror is emptied as well, whatever the table's outcome.
    bool deleteAll();
    void saveSubFlightDataForExtension();

    // The mirror's entries for a listing (at most the first two records).
    static ns::Value mirrorEntries(const FlightList& flights);

private:
    std::optional<FlightList> queryFlights(std::string_view sql, const std::vector<ns::Value>& arguments);
};
