#include "app/storage/ActivityHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace activity_helper_detail {

constexpr const char* kValidStatus =
    "Status IN ('OPEN FOR USE', 'CHECKED IN', 'SUSPENDED', 'LIFT/BOARDED', 'USED/FLOWN')";
constexpr const char* kNewestFirst = " ORDER BY StartTime DESC";

void log(const char* message) { ns::logWarning("%s\n", message); }

std::shared_ptr<Activity> activityFromRow(const StorageResultSet& rs) {
    auto a = Activity::create();
    a->ID = rs.intForColumn("ID");
    a->actType = rs.intForColumn("ActType");
    a->flightDate = rs.stringForColumn("FlightDate").value_or("");
    a->depTime = rs.stringForColumn("DepTime").value_or("");
    a->arrTime = rs.stringForColumn("ArrTime").value_or("");
    a->startTime = rs.longLongIntForColumn("StartTime");
    a->endTime = rs.longLongIntForColumn("EndTime");
    a->createTime = rs.longLongIntForColumn("CreateTime");
    a->modifyTime = rs.longLongIntForColumn("ModifyTime");
    a->contData = rs.dataForColumn("ContData").value_or(ns::Data());
    a->unifyUUID = rs.stringForColumn("UnifyUUID").value_or("");
    a->tktNum = rs.stringForColumn("TktNum").value_or("");
    a->status = rs.stringForColumn("Status").value_or("");
    a->couponID = rs.intForColumn("CouponID");
    a->infoType = rs.intForColumn("InfoType");
    a->idType = rs.intForColumn("IDType");
    a->flightNo = rs.stringForColumn("FlightNo").value_or("");
    a->startPlace = rs.stringForColumn("StartPlace").value_or("");
    a->endPlace = rs.stringForColumn("EndPlace").value_or("");
    a->statInfo = rs.stringForColumn("StatInfo").value_or("");
    a->location = rs.intForColumn("Location");
    a->airline = rs.stringForColumn("Airline").value_or("");
    a->calEvent = rs.intForColumn("CalEvent");
    return a;
}

// Y+1 as decimal text, Y read as Foundation reads an integer.
std::string nextYear(std::string_view year) { return std::to_string(static_cast<long long>(intOfText(year)) + 1); }

}  // namespace activity_helper_detail

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryActivities(std::string_view sql,
                                                                            const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("queryAll openDataBase ");
        return std::nullopt;
    }
    ActivityList out;
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(activity_helper_detail::activityFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool ActivityHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kActivityDB, sql, arguments, "open DB failure");
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryAll() {
    return queryActivities(std::string("SELECT * FROM ZEL_ACTIVITY") + activity_helper_detail::kNewestFirst, {});
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryAvailable() {
    using namespace activity_helper_detail;
    return queryActivities(std::string("SELECT * FROM ZEL_ACTIVITY WHERE ") + kValidStatus + kNewestFirst, {});
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryByYear(std::string_view year,
                                                                        std::string_view airCorp) {
    using namespace activity_helper_detail;
    std::string sql = std::string("SELECT * FROM ZEL_ACTIVITY WHERE ") + kValidStatus;
    std::vector<ns::Value> arguments;
    if (year != kAll) {
        sql += " AND FlightDate > ? AND FlightDate < ?";
        arguments.push_back(ns::Value(year));
        arguments.push_back(ns::Value(nextYear(year)));
    }
    if (airCorp != kAll) {
        sql += " AND Airline = ?";
        arguments.push_back(ns::Value(airCorp));
    }
    return queryActivities(sql + kNewestFirst, arguments);
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryByYear(std::string_view year) {
    using namespace activity_helper_detail;
    return queryActivities(std::string("SELECT * FROM ZEL_ACTIVITY WHERE ") + kValidStatus +
                               " AND FlightDate > ? AND FlightDate < ?" + kNewestFirst,
                           {ns::Value(year), ns::Value(nextYear(year))});
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryBeforeYear(std::string_view year) {
    using namespace activity_helper_detail;
    return queryActivities(
        std::string("SELECT * FROM ZEL_ACTIVITY WHERE ") + kValidStatus + " AND FlightDate < ?" + kNewestFirst,
        {ns::Value(nextYear(year))});
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryByTktNum(std::string_view tktNum) {
    return queryActivities("SELECT * FROM ZEL_ACTIVITY WHERE TktNum = ?", {ns::Value(tktNum)});
}

std::optional<ActivityHelper::ActivityList> ActivityHelper::queryNeedAddEvent() {
    return queryActivities("SELECT * FROM ZEL_ACTIVITY WHERE Location = 1 AND CalEvent = 0", {});
}

bool ActivityHelper::isActivityExist(long long activityId) {
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("open DB failure");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs = db()->executeQuery("SELECT 1 FROM ZEL_ACTIVITY WHERE ID = ? LIMIT 1", {activityId});
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

bool ActivityHelper::ticketExists(std::string_view tktNum, long long couponId) {
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("open DB failure");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs = db()->executeQuery("SELECT 1 FROM ZEL_ACTIVITY WHERE TktNum = ? AND CouponID = ? LIMIT 1",
                                                 {ns::Value(tktNum), couponId});
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

bool ActivityHelper::isActivityExist(std::string_view tktNum, long long couponId) {
    return ticketExists(tktNum, couponId);
}

bool ActivityHelper::activityIsExist(std::string_view tktNum, long long couponId) {
    return ticketExists(tktNum, couponId);
}

bool ActivityHelper::activityIsAddToCal(std::string_view tktNum, long long couponId) {
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("open DB failure");
        return false;
    }
    bool added = false;
    {
        StorageResultSet rs =
            db()->executeQuery("SELECT CalEvent FROM ZEL_ACTIVITY WHERE TktNum = ? AND CouponID = ? LIMIT 1",
                               {ns::Value(tktNum), couponId});
        added = rs.next() && rs.intForColumn("CalEvent") == 1;
    }
    closeDatabase();
    return added;
}

bool ActivityHelper::insert(const Activity& a) {
    return runWrite(
        "INSERT INTO ZEL_ACTIVITY (ID, ActType, FlightDate, DepTime, ArrTime, StartTime, EndTime, CreateTime, "
        "ModifyTime, ContData, UnifyUUID, TktNum, Status, CouponID, InfoType, IDType, FlightNo, StartPlace, EndPlace, "
        "StatInfo, Location, Airline, CalEvent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)",
        {a.ID,         a.actType,    a.flightDate, a.depTime,  a.arrTime,  a.startTime, a.endTime,  a.createTime,
         a.modifyTime, a.contData,   a.unifyUUID,  a.tktNum,   a.status,   a.couponID,  a.infoType, a.idType,
         a.flightNo,   a.startPlace, a.endPlace,   a.statInfo, a.location, a.airline,   a.calEvent});
}

bool ActivityHelper::update(const Activity& a) {
    return runWrite(
        "UPDATE ZEL_ACTIVITY SET ActType = ?, FlightDate = ?, DepTime = ?, ArrTime = ?, StartTime = ?, EndTime = ?, "
        "CreateTime = ?, ModifyTime = ?, ContData = ?, UnifyUUID = ?, TktNum = ?, Status = ?, CouponID = ?, "
        "InfoType = ?, IDType = ?, FlightNo = ?, StartPlace = ?, EndPlace = ?, StatInfo = ?, Location = ?, "
        "Airline = ? WHERE ID = ?",
        {a.actType,    a.flightDate, a.depTime,  a.arrTime,  a.startTime, a.endTime,  a.createTime, a.modifyTime,
         a.contData,   a.unifyUUID,  a.tktNum,   a.status,   a.couponID,  a.infoType, a.idType,     a.flightNo,
         a.startPlace, a.endPlace,   a.statInfo, a.location, a.airline,   a.ID});
}

bool ActivityHelper::updateContentById(long long activityId, const ns::Data& content) {
    return runWrite("UPDATE ZEL_ACTIVITY SET ContData = ?, InfoType = 1 WHERE ID = ?", {content, activityId});
}

bool ActivityHelper::deleteById(long long activityId) {
    return runWrite("DELETE FROM ZEL_ACTIVITY WHERE ID = ?", {activityId});
}

bool ActivityHelper::clear() { return runWrite("DELETE FROM ZEL_ACTIVITY", {}); }

bool ActivityHelper::updateCalEventToYes(std::string_view tktNum, long long couponId) {
    if (!ticketExists(tktNum, couponId)) return false;
    return runWrite("UPDATE ZEL_ACTIVITY SET CalEvent = 1 WHERE TktNum = ? AND CouponID = ?",
                    {ns::Value(tktNum), couponId});
}

bool ActivityHelper::updatDbFrom(std::string_view version) {
    if (version == "1.2") return true;
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("queryAll openDataBase ");
        return false;
    }
    bool ok = true;
    if (version == "1.0") ok = db()->executeUpdate("ALTER TABLE ZEL_ACTIVITY ADD COLUMN CalEvent INTEGER DEFAULT 1");
    closeDatabase();
    return ok;
}

long long ActivityHelper::getMaxModifyTime() {
    if (!openDataBase(kActivityDB)) {
        activity_helper_detail::log("queryAll openDataBase ");
        return 0;
    }
    long long largest = 0;
    {
        StorageResultSet rs = db()->executeQuery("SELECT MAX(CAST(ModifyTime AS INTEGER)) FROM ZEL_ACTIVITY");
        if (rs.next()) largest = longLongOfText(rs.stringForColumnIndex(0).value_or(""));
    }
    closeDatabase();
    return largest;
}
