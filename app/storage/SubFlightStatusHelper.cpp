#include "app/storage/SubFlightStatusHelper.h"

#include <string>

#include "app/storage/CityHelper.h"
#include "app/storage/FollowedFlightMirror.h"
#include "app/storage/StorageArguments.h"

namespace sub_flight_detail {

constexpr const char* kDistinct =
    "SELECT DISTINCT AIRLINE, FLIGHTNO, FLIGHTDATE, DEPCITY, ARRCITY, DEPTIME, ARRTIME, DEPTERM, ARRTERM, SUBTYPE, "
    "FLIGHTSTATUS FROM ZEL_SUBFLIGHTSTATUS ";
constexpr const char* kNewestFirst = " ORDER BY FLIGHTDATE DESC, DEPTIME DESC";
constexpr const char* kFlightKey = "FLIGHTNO = ? AND FLIGHTDATE = ? AND DEPCITY = ? AND ARRCITY = ?";

// A column the statement does not select leaves its field none.
std::optional<std::string> column(const StorageResultSet& rs, std::string_view name) {
    return rs.stringForColumn(name);
}

std::shared_ptr<SubFlightStatus> flightFromRow(const StorageResultSet& rs) {
    auto f = SubFlightStatus::create();
    f->subId = rs.longLongIntForColumn("SUBID");
    f->airline = column(rs, "AIRLINE");
    f->flightNo = column(rs, "FLIGHTNO");
    f->flightDate = column(rs, "FLIGHTDATE");
    f->depTime = column(rs, "DEPTIME");
    f->arrTime = column(rs, "ARRTIME");
    f->depCity = column(rs, "DEPCITY");
    f->arrCity = column(rs, "ARRCITY");
    f->depTerm = column(rs, "DEPTERM");
    f->arrTerm = column(rs, "ARRTERM");
    f->mobile = column(rs, "MOBILE");
    f->name = column(rs, "NAME");
    f->subType = column(rs, "SUBTYPE");
    f->entrance = column(rs, "ENTRANCE");
    f->recvrole = column(rs, "RECVROLE");
    f->createTime = column(rs, "CREATETIME");
    f->flightStatus = column(rs, "FlightStatus");
    return f;
}

std::vector<ns::Value> flightKey(std::string_view no, std::string_view date, std::string_view dep,
                                 std::string_view arr) {
    return {ns::Value(no), ns::Value(date), ns::Value(dep), ns::Value(arr)};
}

void setIfPresent(ns::Dictionary& entry, std::string_view key, const std::optional<std::string>& value) {
    if (value) entry.set(key, ns::Value(*value));
}

}  // namespace sub_flight_detail

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryFlights(
    std::string_view sql, const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kNewMessageDB)) return std::nullopt;
    FlightList out;
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(sub_flight_detail::flightFromRow(rs));
    }
    closeDatabase();
    return out;
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryBySubType(std::string_view subType) {
    using namespace sub_flight_detail;
    return queryFlights(std::string(kDistinct) + "WHERE SUBTYPE = ?" + kNewestFirst, {ns::Value(subType)});
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryAll() {
    return queryFlights(std::string("SELECT * FROM ZEL_SUBFLIGHTSTATUS") + sub_flight_detail::kNewestFirst, {});
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryAllByDistinc() {
    using namespace sub_flight_detail;
    return queryFlights(std::string(kDistinct) + kNewestFirst, {});
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryByFlightNo(std::string_view flightNo,
                                                                                        std::string_view flightDate,
                                                                                        std::string_view depCity,
                                                                                        std::string_view arrCity) {
    using namespace sub_flight_detail;
    return queryFlights(std::string("SELECT * FROM ZEL_SUBFLIGHTSTATUS WHERE ") + kFlightKey,
                        flightKey(flightNo, flightDate, depCity, arrCity));
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryByFlightNo(std::string_view flightNo) {
    return queryFlights("SELECT * FROM ZEL_SUBFLIGHTSTATUS WHERE FLIGHTNO = ?", {ns::Value(flightNo)});
}

std::optional<SubFlightStatusHelper::FlightList> SubFlightStatusHelper::queryByFlightNo(std::string_view flightNo,
                                                                                        std::string_view flightDate,
                                                                                        std::string_view depCity,
                                                                                        std::string_view arrCity,
                                                                                        int subType) {
    using namespace sub_flight_detail;
    auto arguments = flightKey(flightNo, flightDate, depCity, arrCity);
    arguments.push_back(ns::Value(std::to_string(subType)));
    return queryFlights(std::string("SELECT * FROM ZEL_SUBFLIGHTSTATUS WHERE ") + kFlightKey + " AND SUBTYPE = ?",
                        arguments);
}

int SubFlightStatusHelper::getNumberBySubType(std::string_view subType, std::string_view flightNo,
                                              std::string_view flightDate, std::string_view depCity,
                                              std::string_view arrCity) {
    using namespace sub_flight_detail;
    if (!openDataBase(kNewMessageDB)) return 0;
    int count = 0;
    {
        auto arguments = flightKey(flightNo, flightDate, depCity, arrCity);
        arguments.insert(arguments.begin(), ns::Value(subType));
        StorageResultSet rs = db()->executeQuery(
            std::string("SELECT COUNT(*) FROM ZEL_SUBFLIGHTSTATUS WHERE SUBTYPE = ? AND ") + kFlightKey, arguments);
        if (rs.next()) count = intOfText(rs.stringForColumnIndex(0).value_or(""));
    }
    closeDatabase();
    return count;
}

bool SubFlightStatusHelper::insert(const SubFlightStatus& f) {
    if (!openDataBase(kNewMessageDB)) return false;
    bool ok = db()->executeUpdate(
        "INSERT INTO ZEL_SUBFLIGHTSTATUS (SUBID, AIRLINE, FLIGHTDATE, FLIGHTNO, DEPTIME, ARRTIME, DEPCITY, ARRCITY, "
        "DEPTERM, ARRTERM, MOBILE, NAME, SUBTYPE, ENTRANCE, RECVROLE, CREATETIME, FLIGHTSTATUS) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {f.subId, textArgument(f.airline), textArgument(f.flightDate), textArgument(f.flightNo),
         textArgument(f.depTime), textArgument(f.arrTime), textArgument(f.depCity), textArgument(f.arrCity),
         textArgument(f.depTerm), textArgument(f.arrTerm), textArgument(f.mobile), textArgument(f.name),
         textArgument(f.subType), textArgument(f.entrance), textArgument(f.recvrole), textArgument(f.createTime),
         textArgument(f.flightStatus)});
    closeDatabase();
    if (ok) saveSubFlightDataForExtension();
    return ok;
}

bool SubFlightStatusHelper::updateFlightStatus(std::string_view status, std::string_view flightNo,
                                               std::string_view flightDate, std::string_view depCity,
                                               std::string_view arrCity) {
    using namespace sub_flight_detail;
    if (!openDataBase(kNewMessageDB)) return false;
    auto arguments = flightKey(flightNo, flightDate, depCity, arrCity);
    arguments.insert(arguments.begin(), ns::Value(status));
    bool ok = db()->executeUpdate(std::string("UPDATE ZEL_SUBFLIGHTSTATUS SET FlightStatus = ? WHERE ") + kFlightKey,
                                  arguments);
    closeDatabase();
    saveSubFlightDataForExtension();
    return ok;
}

bool SubFlightStatusHelper::deleteBySubId(long long subId) {
    if (!openDataBase(kNewMessageDB)) return false;
    bool ok = db()->executeUpdate("DELETE FROM ZEL_SUBFLIGHTSTATUS WHERE SUBID = ?", {subId});
    closeDatabase();
    if (ok) saveSubFlightDataForExtension();
    return ok;
}

bool SubFlightStatusHelper::deleteAll() {
    bool ok = openDataBase(kNewMessageDB) && db()->executeUpdate("DELETE FROM ZEL_SUBFLIGHTSTATUS", {});
    closeDatabase();
    FollowedFlightMirror::sharedInstance()->saveSubFlightArray(ns::Value::emptyArray());
    return ok;
}

ns::Value SubFlightStatusHelper::mirrorEntries(const FlightList& flights) {
    using sub_flight_detail::setIfPresent;
    ns::Array entries;
    for (std::size_t i = 0; i < flights.size() && i < 2; ++i) {
        const SubFlightStatus& f = *flights[i];
        ns::Dictionary e;
        e.set("SUBID", ns::Value(std::to_string(f.subId)));
        setIfPresent(e, "AIRLINE", f.airline);
        setIfPresent(e, "FLIGHTDATE", f.flightDate);
        setIfPresent(e, "FLIGHTNO", f.flightNo);
        setIfPresent(e, "DEPTIME", f.depTime);
        setIfPresent(e, "ARRTIME", f.arrTime);
        setIfPresent(e, "DEPCITY", f.depCity);
        if (f.depCity) setIfPresent(e, "DEPCITYNAME", CityHelper::getAirportNameByCode(*f.depCity));
        setIfPresent(e, "ARRCITY", f.arrCity);
        if (f.arrCity) setIfPresent(e, "ARRCITYNAME", CityHelper::getAirportNameByCode(*f.arrCity));
        setIfPresent(e, "DEPTERM", f.depTerm);
        setIfPresent(e, "ARRTERM", f.arrTerm);
        setIfPresent(e, "MOBILE", f.mobile);
        setIfPresent(e, "NAME", f.name);
        setIfPresent(e, "ENTRANCE", f.entrance);
        setIfPresent(e, "RECVROLE", f.recvrole);
        setIfPresent(e, "CREATETIME", f.createTime);
        setIfPresent(e, "SUBTYPE", f.subType);
        setIfPresent(e, "FlightStatus", f.flightStatus);
        entries.push_back(ns::Value(std::move(e)));
    }
    return ns::Value(std::move(entries));
}

void SubFlightStatusHelper::saveSubFlightDataForExtension() {
    auto flights = queryAllByDistinc();
    FollowedFlightMirror::sharedInstance()->saveSubFlightArray(mirrorEntries(flights.value_or(FlightList())));
}
