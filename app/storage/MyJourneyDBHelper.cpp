/*
 * Keeps journeys in ZEL_MYJOURNEY, one column list driving the insert and update statements and
 * their arguments. Records come in as objects read by key, and rows go out as dictionaries with
 * lowercase keys. Operations open the journey database and close it before returning. Deleting a
 * journey only clears isVisible, which most of the queries filter on, while clear really empties
 * the table.
 */
#include "app/storage/MyJourneyDBHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"
#include "ns/UserDefaults.h"

namespace my_journey_detail {

// The filter value that means no restriction, for both the year and the airline; it is matched
// exactly.
constexpr const char* kAll = "全部";

void log(const char* message) { ns::logWarning("%s\n", message); }

std::string columnList(const std::vector<std::string>& columns) {
    std::string out;
    for (const auto& c : columns) out += (out.empty() ? "" : ", ") + c;
    return out;
}

// Built once, at the first call, with one placeholder for each column in columnNames order;
// insertArguments must supply values in that same order.
const std::string& insertStatement() {
    static const std::string sql = [] {
        const auto& columns = MyJourneyDBHelper::columnNames();
        std::string marks;
        for (std::size_t i = 0; i < columns.size(); ++i) marks += i ? ", ?" : "?";
        return "INSERT INTO ZEL_MYJOURNEY (" + columnList(columns) + ") VALUES (" + marks + ")";
    }();
    return sql;
}

// Every column but activityId, then the activityId of the WHERE.
const std::string& updateStatement() {
    static const std::string sql = [] {
        const auto& columns = MyJourneyDBHelper::columnNames();
        std::string sets;
        // Starts at 1 to leave out activityId, so the separator test is i > 1 and not i > 0.
        for (std::size_t i = 1; i < columns.size(); ++i) sets += (i > 1 ? ", " : "") + columns[i] + " = ?";
        return "UPDATE ZEL_MYJOURNEY SET " + sets + " WHERE activityId = ?";
    }();
    return sql;
}

// The column names double as the record's keys, so a renamed column needs the same name on the
// record's side.
std::vector<ns::Value> insertArguments(const ns::Object& record) {
    std::vector<ns::Value> out;
    for (const auto& c : MyJourneyDBHelper::columnNames()) out.push_back(record.valueForKey(c));
    return out;
}

// Mirrors updateStatement: columns 1 to the end fill the SET part, then column 0 fills the WHERE.
std::vector<ns::Value> updateArguments(const ns::Object& record) {
    const auto& columns = MyJourneyDBHelper::columnNames();
    std::vector<ns::Value> out;
    for (std::size_t i = 1; i < columns.size(); ++i) out.push_back(record.valueForKey(columns[i]));
    out.push_back(record.valueForKey(columns[0]));
    return out;
}

}  // namespace my_journey_detail

// activityId must stay first, because the update statement and its arguments treat index 0 as the
// row's key. The list is also what updateMyJourneyWithActivityId accepts as column names.
const std::vector<std::string>& MyJourneyDBHelper::columnNames() {
    static const std::vector<std::string> columns = {
        "activityId",     "isFuture",     "isVisible",    "flightNo",     "deptCityCode",  "destCityCode",
        "deptTerminal",   "destTerminal", "deptCityName", "destCityName", "std",           "sta",
        "deptFlightDate", "coupon",       "tktNo",        "tktStatus",    "tktStatusDesc", "templateService",
        "calendarEvent",  "airlineCode",  "flyKilo"};
    return columns;
}

// Updates or inserts each record by activityId inside one exclusive transaction. The result is
// that of the last record's write, so an empty list gives false.
bool MyJourneyDBHelper::insertRecords(const std::vector<const ns::Object*>& records) {
    using namespace my_journey_detail;
    if (!openDataBase(kMyJourneyDB)) {
        log("open DB failure");
        return false;
    }
    StorageDatabase& database = *db();
    if (!database.beginExclusiveTransaction()) {
        log("Error while insert data to ZEL_MYJOURNEY");
        closeDatabase();
        return false;
    }
    bool last = false;
    for (const ns::Object* record : records) {
        ns::Value id = record->valueForKey("activityId");
        bool exists = false;
        {
            // The look-up runs inside the transaction and sees rows written earlier in the batch:
            // with two records of activityId 7 and no stored row, the first inserts and the second
            // updates. The block ends the result set before the write.
            StorageResultSet rs =
                database.executeQuery("SELECT 1 FROM ZEL_MYJOURNEY WHERE activityId = ? LIMIT 1", {id});
            exists = rs.next();
        }
        last = exists ? database.executeUpdate(updateStatement(), updateArguments(*record))
                      : database.executeUpdate(insertStatement(), insertArguments(*record));
    }
    // When the commit fails, the whole batch is rolled back and the result becomes false, whatever
    // the last write gave.
    if (!database.commit()) {
        log("Error while insert data to ZEL_MYJOURNEY");
        database.rollback();
        last = false;
    }
    closeDatabase();
    return last;
}

bool MyJourneyDBHelper::insert(const ns::Object& record) {
    using namespace my_journey_detail;
    return executeUpdateIn(kMyJourneyDB, insertStatement(), insertArguments(record), "open DB failure");
}

// Keys come back in lowercase, so deptFlightDate is read as "deptflightdate". Nullopt means the
// database did not open; no match gives an empty list.
std::optional<MyJourneyDBHelper::RowList> MyJourneyDBHelper::queryRows(std::string_view sql,
                                                                       const std::vector<ns::Value>& arguments,
                                                                       const char* openFailure) {
    if (!openDataBase(kMyJourneyDB)) {
        my_journey_detail::log(openFailure);
        return std::nullopt;
    }
    RowList out;
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(rs.resultDictionaryWithLowercaseKeys());
    }
    closeDatabase();
    return out;
}

// Includes the journeys hidden by deleteByActivityId.
std::optional<MyJourneyDBHelper::RowList> MyJourneyDBHelper::queryAllRows() {
    return queryRows("SELECT * FROM ZEL_MYJOURNEY ORDER BY deptFlightDate DESC", {}, "queryAll openDataBase ");
}

std::optional<MyJourneyDBHelper::RowList> MyJourneyDBHelper::queryVisibleJourneyRows() {
    return queryRows("SELECT * FROM ZEL_MYJOURNEY WHERE isVisible = 1 ORDER BY deptFlightDate DESC", {},
                     "queryAll visible journey openDataBase ");
}

std::optional<MyJourneyDBHelper::RowList> MyJourneyDBHelper::queryByYearRows(std::string_view year,
                                                                             std::string_view airCode) {
    std::string sql = "SELECT * FROM ZEL_MYJOURNEY WHERE isVisible = 1";
    std::vector<ns::Value> arguments;
    if (year != my_journey_detail::kAll) {
        // The bounds are the year and the year after: "2023" gives "2023" and "2024", and a date
        // text such as "2023-05-01" sorts between them. Each condition is added together with its
        // arguments, which keeps placeholders and values in step when either filter is left out.
        sql += " AND deptFlightDate > ? AND deptFlightDate < ?";
        arguments.push_back(ns::Value(year));
        arguments.push_back(ns::Value(std::to_string(static_cast<long long>(intOfText(year)) + 1)));
    }
    if (airCode != my_journey_detail::kAll) {
        sql += " AND airlineCode = ?";
        arguments.push_back(ns::Value(airCode));
    }
    return queryRows(sql + " ORDER BY deptFlightDate DESC", arguments, "queryAll openDataBase ");
}

// A hidden journey, an unknown id and a database that does not open all give nullopt.
std::optional<ns::Value> MyJourneyDBHelper::queryOneActivityRowByActivityId(long long activityId) {
    auto rows = queryRows("SELECT * FROM ZEL_MYJOURNEY WHERE isVisible = 1 AND activityId = ? LIMIT 1", {activityId},
                          "queryAll visible journey openDataBase ");
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front();
}

// Writes every column except activityId, isVisible among them, so the record decides whether a
// hidden journey shows again. It never inserts a row.
bool MyJourneyDBHelper::updateMyJourneyWithActivity(const ns::Object& record) {
    using namespace my_journey_detail;
    if (!openDataBase(kMyJourneyDB)) {
        log("open myjourney DB failure");
        return false;
    }
    bool ok = db()->executeUpdate(updateStatement(), updateArguments(record));
    closeDatabase();
    return ok;
}

bool MyJourneyDBHelper::updateMyJourneyWithActivityId(long long activityId, std::string_view key,
                                                      const std::optional<std::string>& value) {
    // The column name in the statement is the table's own, never the caller's text.
    const std::string* column = nullptr;
    // A column name cannot be bound as a parameter, so it has to be spliced into the SQL. The
    // match is exact, case included, and an unknown key returns false before the database is
    // opened.
    for (const auto& c : columnNames())
        if (c == key) column = &c;
    if (!column) return false;
    if (!openDataBase(kMyJourneyDB)) {
        my_journey_detail::log("open myjourney DB failure");
        return false;
    }
    bool ok = db()->executeUpdate("UPDATE ZEL_MYJOURNEY SET " + *column + " = ? WHERE activityId = ?",
                                  {textArgument(value), activityId});
    closeDatabase();
    return ok;
}

// Hides the row and keeps it, so insertRecords still finds the activityId and updates that row.
bool MyJourneyDBHelper::deleteByActivityId(long long activityId) {
    if (!openDataBase(kMyJourneyDB)) {
        my_journey_detail::log("open myjourney DB failure");
        return false;
    }
    bool ok = db()->executeUpdate("UPDATE ZEL_MYJOURNEY SET isVisible = 0 WHERE activityId = ?", {activityId});
    closeDatabase();
    return ok;
}

bool MyJourneyDBHelper::clear() {
    if (!openDataBase(kMyJourneyDB)) {
        my_journey_detail::log("open DB failure");
        return false;
    }
    bool ok = db()->executeUpdate("DELETE FROM ZEL_MYJOURNEY");
    closeDatabase();
    // These two stored stamps are removed along with the rows; when the database does not open,
    // the early return leaves them in place.
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kMaxModifyTimeStampKey);
    defaults->removeObjectForKey(kMinFlightTimeStampKey);
    defaults->synchronize();
    return ok;
}
