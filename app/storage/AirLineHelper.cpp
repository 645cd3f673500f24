/*
 * Reads and writes airline rows, turning each table row into an AirLine record and back. The list
 * and look-up queries share queryAirlines, which opens the database, runs one statement and builds
 * a record per row. The English name and the logo are kept encoded in the table: airlineFromRow
 * decodes them, storedForm encodes them, and the keyword search decodes the name inside its SQL.
 * The batch writer looks up each code first and then picks an insert, an update or a delete, all
 * inside one exclusive transaction.
 */
#include "app/storage/AirLineHelper.h"

#include <cstdio>

#include "app/storage/AirlineIconMap.h"
#include "app/storage/StorageArguments.h"
#include "app/storage/Utf16Base64.h"
#include "ns/Log.h"
#include "ns/Settings.h"

namespace airline_helper_detail {

constexpr const char* kListFailure = "ZEL_AIRLINE openDataBase ";
constexpr const char* kLookUpFailure = "ZEL_AIRLINE openDataBase";

void log(const char* message) { ns::logWarning("%s\n", message); }

// The shipped table names logos by their picture key alone: they come from
// the picture server the program is configured with. A server's full
// address stays as it is.
std::optional<std::string> logoAddress(std::optional<std::string> stored) {
    // None, an empty text and anything holding "://" pass through unchanged, so an address that
    // was already completed is not given the prefix twice. With a base of "B", the key "k1"
    // becomes "B/getImage?filekey=k1".
    if (!stored || stored->empty() || stored->find("://") != std::string::npos) return stored;
    return ns::Settings::shared()->string("api.imageFrontBaseURL") + "/getImage?filekey=" + *stored;
}

// Columns are read by name, so the order of the table's columns does not matter to SELECT *. A
// NULL NameEn or IconURL skips the decoding, and a NULL IsUse is read as an empty text.
std::shared_ptr<AirLine> airlineFromRow(const StorageResultSet& rs) {
    auto a = AirLine::create();
    a->ID = rs.longLongIntForColumn("ID");
    a->code = rs.stringForColumn("Code");
    a->name = rs.stringForColumn("Name");
    if (auto stored = rs.stringForColumn("NameEn")) a->nameEn = utf16Base64Decode(*stored);
    // These three members repeat name, nameEn and code instead of reading columns of their own, so
    // the copies must come after the lines that fill their sources.
    a->aircorpName = a->name;
    a->aircorpENG = a->nameEn;
    a->airCode = a->code;
    if (auto stored = rs.stringForColumn("IconURL")) a->iconUrl = logoAddress(utf16Base64Decode(*stored));
    a->modifyTime = rs.stringForColumn("ModifyTime");
    a->isUse = intOfText(rs.stringForColumn("IsUse").value_or(""));
    return a;
}

// The stored forms of one record: logo ("" without one), stamp ("0" without
// one), English name (NULL without one).
struct StoredAirline {
    ns::Value iconUrl;
    ns::Value modifyTime;
    ns::Value nameEn;
};

StoredAirline storedForm(const AirLine& a) {
    StoredAirline s;
    s.iconUrl = a.iconUrl ? utf16Base64Encode(*a.iconUrl) : std::string();
    // An empty stamp is stored like a missing one, as "0". Such a row cannot raise the result of
    // queryLargestTimeStamp, which starts at 1.
    s.modifyTime = a.modifyTime && !a.modifyTime->empty() ? *a.modifyTime : std::string("0");
    if (a.nameEn) s.nameEn = utf16Base64Encode(*a.nameEn);
    return s;
}

constexpr const char* kInsert =
    "INSERT INTO ZEL_AIRLINE (Code, Name, NameEn, IconURL, ModifyTime, IsUse) VALUES (?, ?, ?, ?, ?, ?)";

// The values follow the column order of kInsert; a column added there needs its value at the same
// place here.
std::vector<ns::Value> insertArguments(const AirLine& a, const StoredAirline& s) {
    return {textArgument(a.code), textArgument(a.name), s.nameEn, s.iconUrl, s.modifyTime, a.isUse};
}

}  // namespace airline_helper_detail

std::optional<AirLineHelper::AirLineList> AirLineHelper::queryAirlines(std::string_view sql,
                                                                       const std::vector<ns::Value>& arguments,
                                                                       const char* openFailure) {
    if (!openDataBase(kPrimaryDB)) {
        airline_helper_detail::log(openFailure);
        return std::nullopt;
    }
    AirLineList out;
    {
        // The inner block ends the result set before closeDatabase runs, so no statement is still
        // reading when the database is closed.
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(airline_helper_detail::airlineFromRow(rs));
    }
    closeDatabase();
    return out;
}

std::optional<AirLineHelper::AirLineList> AirLineHelper::queryAll() {
    return queryAirlines("SELECT * FROM ZEL_AIRLINE", {}, airline_helper_detail::kListFailure);
}

std::shared_ptr<AirLine> AirLineHelper::queryByCode(std::string_view code) {
    auto rows = queryAirlines("SELECT * FROM ZEL_AIRLINE WHERE Code = ? LIMIT 1", {ns::Value(code)},
                              airline_helper_detail::kLookUpFailure);
    if (!rows) return nullptr;
    // Callers can tell the two failures apart: a null pointer means the database did not open, a
    // fresh record without a code means no row matched.
    return rows->empty() ? AirLine::create() : rows->front();
}

std::shared_ptr<AirLine> AirLineHelper::queryByNameOrCode(std::string_view text) {
    // ?1 stands twice in the statement but is one parameter, so a single argument serves both
    // comparisons.
    auto rows = queryAirlines("SELECT * FROM ZEL_AIRLINE WHERE Code = ?1 OR Name = ?1 LIMIT 1", {ns::Value(text)},
                              airline_helper_detail::kLookUpFailure);
    if (!rows) return nullptr;
    return rows->empty() ? AirLine::create() : rows->front();
}

std::optional<std::string> AirLineHelper::flightIconUrlqueryByCode(const std::optional<std::string>& code) {
    if (code) {
        if (auto url = AirlineIconMap::sharedInstance()->urlForCode(*code)) return url;
    }
    auto rows = queryAirlines("SELECT * FROM ZEL_AIRLINE WHERE Code = ? LIMIT 1", {textArgument(code)},
                              airline_helper_detail::kLookUpFailure);
    // An unopened database and an unknown code both end as none, as does a row whose logo is NULL.
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->iconUrl;
}

std::optional<AirLineHelper::AirLineList> AirLineHelper::queryByKeyword(std::string_view text) {
    return queryAirlines(
        "SELECT * FROM ZEL_AIRLINE WHERE Code LIKE '%' || ?1 || '%' OR Name LIKE '%' || ?1 || '%' "
        "OR decoded_text(NameEn) LIKE '%' || ?1 || '%'",
        {ns::Value(text)}, airline_helper_detail::kListFailure);
}

bool AirLineHelper::insert(const AirLine& airline) {
    using namespace airline_helper_detail;
    return executeUpdateIn(kPrimaryDB, kInsert, insertArguments(airline, storedForm(airline)), "open DB failure");
}

bool AirLineHelper::updateAirlineArray(const AirLineList& airlines, bool* allWritten) {
    using namespace airline_helper_detail;
    // Set before the first early return, so a caller that passes the flag reads false when the
    // database or the transaction cannot be opened.
    if (allWritten) *allWritten = false;
    if (!openDataBase(kPrimaryDB)) {
        log("open DB failure");
        return false;
    }
    StorageDatabase& database = *db();
    if (!database.beginExclusiveTransaction()) {
        log("Error while insert data to ZEL_AIRLINE");
        closeDatabase();
        return false;
    }
    bool last = false;
    bool every = true;
    for (const auto& airline : airlines) {
        if (!airline) continue;
        StoredAirline s = storedForm(*airline);
        bool exists = false;
        {
            // The look-up runs inside the transaction and so sees the batch's own earlier writes.
            // If a new code comes twice, the first entry inserts it and the second, with isUse 1,
            // updates that row or, with isUse 0, deletes it.
            StorageResultSet rs = database.executeQuery("SELECT 1 FROM ZEL_AIRLINE WHERE Code = ? LIMIT 1",
                                                        {textArgument(airline->code)});
            exists = rs.next();
        }
        if (!exists) {
            last = database.executeUpdate(kInsert, insertArguments(*airline, s));
        } else if (airline->isUse == 1) {
            last = database.executeUpdate(
                "UPDATE ZEL_AIRLINE SET Name = ?, NameEn = ?, IconURL = ?, ModifyTime = ?, IsUse = ? WHERE Code = ?",
                {textArgument(airline->name), s.nameEn, s.iconUrl, s.modifyTime, airline->isUse,
                 textArgument(airline->code)});
        } else if (airline->isUse == 0) {
            last = database.executeUpdate("DELETE FROM ZEL_AIRLINE WHERE Code = ?", {textArgument(airline->code)});
        } else {
            // A known code with another isUse, such as 2, changes neither last nor every, so the
            // outcome of the statement before it stands.
            continue;  // nothing to write for it
        }
        // A failed statement does not stop the batch. If an insert fails and the update after it
        // succeeds, last ends true and every stays false.
        every = every && last;
    }
    if (!database.commit()) {
        log("Error while insert data to ZEL_AIRLINE");
        // After a failed commit nothing of the batch is kept, so both outcomes are reset even when
        // each statement succeeded.
        database.rollback();
        last = every = false;
    }
    closeDatabase();
    if (allWritten) *allWritten = every;
    return last;
}

std::optional<std::string> AirLineHelper::queryLargestTimeStamp() {
    if (!openDataBase(kPrimaryDB)) {
        airline_helper_detail::log(airline_helper_detail::kListFailure);
        return std::nullopt;
    }
    long long largest = 1;
    {
        StorageResultSet rs = db()->executeQuery("SELECT ModifyTime FROM ZEL_AIRLINE");
        while (rs.next()) {
            // Stamps are compared as numbers, since as text "9" would sort after "10". A NULL
            // stamp is read as an empty text.
            long long stamp = longLongOfText(rs.stringForColumnIndex(0).value_or(""));
            if (stamp > largest) largest = stamp;
        }
    }
    closeDatabase();
    return std::to_string(largest);
}
