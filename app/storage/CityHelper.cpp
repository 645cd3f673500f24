/*
 * Looks up, searches and writes the city and airport rows of ZEL_CITY. Most reads go through
 * queryCities, which opens the database, turns each row into a City and closes it again. The
 * picker's keyword search first tries searchInMemory, which filters a copy of the in-use rows
 * shared by the whole process, and falls back to SQL when that cannot answer. Batch writers run
 * their statements inside inTransaction, while the update times of the city list live in the user
 * defaults, apart from the table.
 */
#include "app/storage/CityHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "app/storage/StorageArguments.h"
#include "app/storage/Utf16Base64.h"
#include "ns/Log.h"
#include "ns/UserDefaults.h"

namespace city_helper_detail {

// The space at the end lets callers append their WHERE clause directly.
constexpr const char* kSelect = "SELECT * FROM ZEL_CITY ";

// Fifteen columns, matched by position with the values of insertArguments; change the two
// together.
constexpr const char* kInsert =
    "INSERT INTO ZEL_CITY (CityCode, CityMiniName, CityName, CNbabla, County, Iscivil, IsUse, ModifyTime, "
    "Province, Scale, Summary, Type, X, Y, Enname) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Sets the insert's columns in the same order, but with CityCode moved to the end, which is the
// order updateArguments produces.
constexpr const char* kUpdate =
    "UPDATE ZEL_CITY SET CityMiniName = ?, CityName = ?, CNbabla = ?, County = ?, Iscivil = ?, IsUse = ?, "
    "ModifyTime = ?, Province = ?, Scale = ?, Summary = ?, Type = ?, X = ?, Y = ?, Enname = ? WHERE CityCode = ?";

constexpr const char* kExists = "SELECT 1 FROM ZEL_CITY WHERE CityCode = ? LIMIT 1";

void log(const char* message) { ns::logWarning("%s\n", message); }

// Reads by column name, so the extra column that searchInMemory selects does no harm. The two
// flags are read as text and then converted, with NULL taken as an empty text.
std::shared_ptr<City> cityFromRow(const StorageResultSet& rs) {
    auto city = City::create();
    city->cityCode = rs.stringForColumn("CityCode");
    city->cityMiniName = rs.stringForColumn("CityMiniName");
    city->cityName = rs.stringForColumn("CityName");
    city->cNbabla = rs.stringForColumn("CNbabla");
    city->county = rs.stringForColumn("County");
    city->iscivil = intOfText(rs.stringForColumn("Iscivil").value_or(""));
    city->isUse = intOfText(rs.stringForColumn("IsUse").value_or(""));
    city->modifyTime = rs.stringForColumn("ModifyTime");
    city->province = rs.stringForColumn("Province");
    city->scale = rs.stringForColumn("Scale");
    city->summary = rs.stringForColumn("Summary");
    city->type = rs.stringForColumn("Type");
    city->x = rs.stringForColumn("X");
    city->y = rs.stringForColumn("Y");
    if (auto stored = rs.stringForColumn("Enname")) city->enname = utf16Base64Decode(*stored);
    return city;
}

// A city without an English name is stored with an empty text, not NULL.
std::string storedEnglishName(const City& city) { return city.enname ? utf16Base64Encode(*city.enname) : ""; }

std::vector<ns::Value> insertArguments(const City& c) {
    return {textArgument(c.cityCode),
            textArgument(c.cityMiniName),
            textArgument(c.cityName),
            textArgument(c.cNbabla),
            textArgument(c.county),
            c.iscivil,
            c.isUse,
            textArgument(c.modifyTime),
            textArgument(c.province),
            textArgument(c.scale),
            textArgument(c.summary),
            textArgument(c.type),
            textArgument(c.x),
            textArgument(c.y),
            storedEnglishName(c)};
}

// The insert's values with the code, the key, moved last for the WHERE.
std::vector<ns::Value> updateArguments(const City& c) {
    std::vector<ns::Value> arguments = insertArguments(c);
    // Rotating left by one turns code, mini name, name, ..., English name into mini name, name,
    // ..., English name, code. This holds as long as the code stays first in insertArguments.
    std::rotate(arguments.begin(), arguments.begin() + 1, arguments.end());
    return arguments;
}

// The result set ends with this function, so the look-up is finished before writeRow starts its
// update or insert.
bool rowExists(StorageDatabase& db, const std::optional<std::string>& code) {
    StorageResultSet rs = db.executeQuery(kExists, {textArgument(code)});
    return rs.next();
}

// The row of the city updated, or inserted when it has none.
bool writeRow(StorageDatabase& db, const City& city) {
    return rowExists(db, city.cityCode) ? db.executeUpdate(kUpdate, updateArguments(city))
                                        : db.executeUpdate(kInsert, insertArguments(city));
}

// The picker's type arrives as text; as a number, "1" is compared with Iscivil as the integer 1.
ns::Value typeArgument(std::string_view type) { return intOfText(type); }

// ---- the search over the in-use rows, kept in memory ----
//
// A search by keyword tests four columns and a decoded one of every row; the
// picker runs one per keystroke. For a text without LIKE's wildcards the
// rows of the table are tested in memory, in the same order and with the same
// rules as the query (ASCII letters without regard to case, a NULL column
// never matches), and kept until the database file changes.

struct FileStamp {
    // Device and inode identify the file itself, so a database put in place of another at the same
    // path gets a different stamp even if the size is equal.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long modifiedNs = 0;
    std::uint32_t changeCounter = 0;  // bytes 24..27 of the SQLite header, bumped by every commit
    bool operator==(const FileStamp&) const = default;
};

// Gives none when the file cannot be opened or is shorter than 28 bytes, because four bytes are
// read from offset 24. The caller then leaves the cache alone.
std::optional<FileStamp> stampOf(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    unsigned char header[4] = {0, 0, 0, 0};
    const bool ok =
        ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 24) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    if (!ok) return std::nullopt;
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // Seconds and nanoseconds are joined into one number, so two writes within the same second can
    // still differ.
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // The counter is stored with its high byte first: bytes 0, 0, 1, 2 give 258. Each byte is
    // widened to unsigned before the shift, since a top byte of 128 or more would not fit a signed
    // int shifted by 24.
    stamp.changeCounter = static_cast<std::uint32_t>(header[0]) << 24 | static_cast<std::uint32_t>(header[1]) << 16 |
                          static_cast<std::uint32_t>(header[2]) << 8 | header[3];
    return stamp;
}

// Marks a row whose Iscivil is not stored as an integer, so that it matches neither list, 0 or 1.
constexpr long long kNoType = -0x7fffffffffffffffLL;

struct SearchRow {
    long long iscivil = kNoType;
    std::shared_ptr<City> city;  // as read; an English name that does not decode is none, as in the query
};

// The mutex guards all the other members. The rows count as current while loaded is true and both
// path and stamp equal those of the database file.
struct SearchCache {
    std::mutex mutex;
    std::string path;
    FileStamp stamp;
    std::vector<SearchRow> rows;
    bool loaded = false;
};

// A function-local static is built once, on the first call, even when threads race for it. All
// CityHelper objects therefore share one cache and one lock.
SearchCache& searchCache() {
    static SearchCache cache;
    return cache;
}

// Only A to Z move, by 32, so "A" (65) becomes "a" (97). Bytes of multi-byte UTF-8 characters are
// above 127 and stay as they are.
unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Compares as many bytes as a has and does not check b, so callers must pass two views of equal
// length.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(static_cast<unsigned char>(a[i])) != asciiLower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// An empty prefix matches any text that is present, as LIKE '%' does, while none fails. The size
// test comes first so that both views have the same length.
bool beginsWith(const std::optional<std::string>& text, std::string_view prefix) {
    return text && text->size() >= prefix.size() &&
           sameIgnoringAsciiCase(std::string_view(*text).substr(0, prefix.size()), prefix);
}

bool contains(const std::optional<std::string>& text, std::string_view needle) {
    if (!text) return false;
    if (needle.empty()) return true;
    const std::string_view hay(*text);
    // A five-byte text and a three-byte needle are compared at starts 0, 1 and 2. Adding on the
    // left, instead of subtracting the needle's size, keeps the unsigned arithmetic from wrapping
    // when the needle is longer than the text.
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (sameIgnoringAsciiCase(hay.substr(i, needle.size()), needle)) return true;
    return false;
}

// Search results are copies, so a caller that changes a City does not change the cached row. A
// member added to City must be copied here too, or it is missing from results found in memory.
std::shared_ptr<City> copyOf(const City& c) {
    auto out = City::create();
    out->cityCode = c.cityCode;
    out->cityMiniName = c.cityMiniName;
    out->cityName = c.cityName;
    out->cNbabla = c.cNbabla;
    out->county = c.county;
    out->iscivil = c.iscivil;
    out->isUse = c.isUse;
    out->modifyTime = c.modifyTime;
    out->province = c.province;
    out->scale = c.scale;
    out->summary = c.summary;
    out->type = c.type;
    out->x = c.x;
    out->y = c.y;
    out->enname = c.enname;
    return out;
}

}  // namespace city_helper_detail

// Nullopt means the search could not be done here and the caller should ask the database; an empty
// list is a real answer without matches. The lock is held throughout, so a second search waits for
// a running load instead of starting its own.
std::optional<CityHelper::CityList> CityHelper::searchInMemory(std::string_view text, long long type) {
    using namespace city_helper_detail;
    const std::string path = pathToDatabase(databaseInfo(kPrimaryDB)->fileName);
    SearchCache& cache = searchCache();
    std::lock_guard lock(cache.mutex);
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) return std::nullopt;
    if (!cache.loaded || cache.path != path || !(cache.stamp == *stamp)) {
        // The database is opened only for a reload; while the stamp is unchanged, a search costs
        // one small file read and a pass over the rows.
        if (!openDataBase(kPrimaryDB)) return std::nullopt;
        std::vector<SearchRow> rows;
        bool ok = false;
        {
            // IsUse is filtered while loading, so the loop below need not test it. The typeof
            // column tells real integers from texts that merely look like numbers.
            StorageResultSet rs = db()->executeQuery(
                "SELECT *, typeof(Iscivil) = 'integer' AS ZelCivilIsInteger FROM ZEL_CITY WHERE IsUse = 1", {});
            while (rs.next()) {
                SearchRow row;
                // Only an integer equals the type in the query.
                row.iscivil = rs.intForColumn("ZelCivilIsInteger") ? rs.longLongIntForColumn("Iscivil") : kNoType;
                row.city = cityFromRow(rs);
                rows.push_back(std::move(row));
            }
            // Asked while the result set still exists. A read that broke off half-way must not be
            // cached, or its partial list would be served until the file changed.
            ok = !rs.failed();
        }
        closeDatabase();
        // The earlier rows and stamp stay in place, so the next search sees the mismatch again and
        // retries the load.
        if (!ok) return std::nullopt;
        // The stamp is from before the load: a write meanwhile makes the next search load again.
        cache.stamp = *stamp;
        cache.path = path;
        cache.rows = std::move(rows);
        cache.loaded = true;
    }
    CityList out;
    for (const SearchRow& row : cache.rows) {
        if (row.iscivil != type) continue;
        const City& c = *row.city;
        // The summary must begin with the text, while the other columns may hold it anywhere:
        // "bei" finds the summary "beijing", but "jing" does not find it through that column.
        const bool match = beginsWith(c.summary, text) || contains(c.cityCode, text) || contains(c.cityName, text) ||
                           contains(c.cNbabla, text) || contains(c.enname, text);
        if (match) out.push_back(copyOf(c));
    }
    return out;
}

// Nullopt stands for a database that did not open, an empty list for no matching rows. The inner
// block ends the result set before the database is closed.
std::optional<CityHelper::CityList> CityHelper::queryCities(std::string_view sql,
                                                            const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("findCitySectionGroupBykeyword openDataBase ");
        return std::nullopt;
    }
    CityList out;
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(city_helper_detail::cityFromRow(rs));
    }
    closeDatabase();
    return out;
}

// Returns a null pointer when the database does not open and a new, empty City when the code is
// unknown, so a non-null result does not prove that the code exists.
std::shared_ptr<City> CityHelper::findByCode(std::string_view code) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CityCode = ? LIMIT 1", {ns::Value(code)});
    if (!rows) return nullptr;
    return rows->empty() ? City::create() : rows->front();
}

std::shared_ptr<City> CityHelper::findCityByCode(std::string_view code) { return findByCode(code); }

std::shared_ptr<City> CityHelper::findAirportByCode(std::string_view code) { return findByCode(code); }

// Unlike findByCode, this does not separate the failures: an unopened database, an unknown code
// and a NULL name all give none.
std::optional<std::string> CityHelper::findCityNameByCode(std::string_view code) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CityCode = ? LIMIT 1", {ns::Value(code)});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->cityName;
}

std::optional<std::string> CityHelper::findAirportNameByCode(std::string_view code) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CityCode = ? LIMIT 1", {ns::Value(code)});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->cNbabla;
}

// The text must equal a whole airport or city name; partial names are left to
// findAirportCodeByShortName.
std::optional<std::string> CityHelper::findAirportCodeByCityNameOrCNbabla(std::string_view name) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CNbabla = ?1 OR CityName = ?1 LIMIT 1",
                            {ns::Value(name)});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->cityCode;
}

// Splits the name into a full city name followed by the start of an airport name. With CityName
// "AB" and CNbabla "CDE", the name "ABCD" matches: its first two characters are the city, and the
// remaining "CD" begins the airport. "AB" alone fails, since something must follow the city. The
// length test on CityName matters because an empty one would be a prefix of every text. Only rows
// with Iscivil 1 are considered.
std::optional<std::string> CityHelper::findAirportCodeByShortName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    auto rows = queryCities(std::string(city_helper_detail::kSelect) +
                                "WHERE Iscivil = 1 AND length(CityName) > 0 AND length(CNbabla) > 0 "
                                "AND substr(?1, 1, length(CityName)) = CityName AND length(?1) > length(CityName) "
                                "AND substr(CNbabla, 1, length(?1) - length(CityName)) = "
                                "substr(?1, length(CityName) + 1) LIMIT 1",
                            {ns::Value(name)});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->cityCode;
}

CityLocation CityHelper::findLocationByCode(std::string_view code) {
    auto city = findByCode(code);
    if (!city) return {};
    // The latitude, y, goes first and the longitude, x, second. An unknown code arrives here as an
    // empty City, so both are converted from empty texts.
    return {ns::Value(city->y.value_or("")).doubleValue(), ns::Value(city->x.value_or("")).doubleValue()};
}

// The keyword is matched at the start of Summary only, and a % or _ inside it acts as a wildcard.
std::optional<CityHelper::CityList> CityHelper::findCitySectionGroupBykeyword(std::string_view keyword,
                                                                              std::string_view type) {
    return queryCities(std::string(city_helper_detail::kSelect) +
                           "WHERE Summary LIKE ?1 || '%' AND Iscivil = ?2 AND IsUse = 1 ORDER BY CityName ASC",
                       {ns::Value(keyword), city_helper_detail::typeArgument(type)});
}

// The numbered parameters bind by number, not by place, so ?2 may stand before ?1 in the
// statement.
std::optional<CityHelper::CityList> CityHelper::findCityBykeyword(std::string_view text, std::string_view type) {
    // A text with % or _ goes straight to SQL, because the memory search compares those characters
    // literally. An empty result from memory is returned as it is; only nullopt falls through to
    // the query.
    if (text.find_first_of("%_") == std::string_view::npos)
        if (auto found = searchInMemory(text, intOfText(type))) return found;
    // The decoded English name is tested last, so rows that match on a plain
    // column skip the decoding.
    return queryCities(std::string(city_helper_detail::kSelect) +
                           "WHERE IsUse = 1 AND Iscivil = ?2 AND (Summary LIKE ?1 || '%' "
                           "OR CNbabla LIKE '%' || ?1 || '%' OR CityName LIKE '%' || ?1 || '%' "
                           "OR CityCode LIKE '%' || ?1 || '%' OR decoded_text(Enname) LIKE '%' || ?1 || '%')",
                       {ns::Value(text), city_helper_detail::typeArgument(type)});
}

std::optional<CityHelper::CityList> CityHelper::findCityByType(std::string_view type) {
    return queryCities(std::string(city_helper_detail::kSelect) + "WHERE Iscivil = ? AND IsUse = 1",
                       {city_helper_detail::typeArgument(type)});
}

// There is no test on Iscivil, so domestic and international rows come back together.
std::optional<CityHelper::CityList> CityHelper::findAirportSectionGroupBykeyword(std::string_view keyword) {
    return queryCities(std::string(city_helper_detail::kSelect) + "WHERE Summary LIKE ? || '%' AND IsUse = 1",
                       {ns::Value(keyword)});
}

// Rows with any IsUse count as existing, and false also covers a database that did not open.
bool CityHelper::isAirportExist(std::string_view code) {
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("open DB failure");
        return false;
    }
    bool exists = city_helper_detail::rowExists(*db(), std::string(code));
    closeDatabase();
    return exists;
}

bool CityHelper::insertAirport(const City& city) {
    return executeUpdateIn(kPrimaryDB, city_helper_detail::kInsert, city_helper_detail::insertArguments(city),
                           "open DB failure");
}

// Null entries are skipped and the outcome of each insert is not looked at, so the result is that
// of the transaction alone.
bool CityHelper::insertAirports(const CityList& cities) {
    using namespace city_helper_detail;
    return inTransaction(
        kPrimaryDB,
        [&] {
            StorageDatabase& database = *db();
            for (const auto& city : cities)
                if (city) database.executeUpdate(kInsert, insertArguments(*city));
        },
        "Error while insert data to ZEL_CITY");
}

// The row is found by the city's code; with an unknown code the statement changes no row and
// inserts none.
bool CityHelper::updateAirport(const City& city) {
    return executeUpdateIn(kPrimaryDB, city_helper_detail::kUpdate, city_helper_detail::updateArguments(city),
                           "open DB failure");
}

// Writes each city whatever its isUse, so a row marked 0 is kept with that mark, where
// updateAirports would delete it.
bool CityHelper::writeAirports(const CityList& cities) {
    using namespace city_helper_detail;
    return inTransaction(
        kPrimaryDB,
        [&] {
            StorageDatabase& database = *db();
            for (const auto& city : cities)
                if (city) writeRow(database, *city);
        },
        "Error while update data to ZEL_CITY");
}

// Any isUse other than 1 deletes the row, so 2 is treated like 0. The return value tells about the
// transaction, allWritten about the single statements as well.
bool CityHelper::updateAirports(const CityList& cities, bool* allWritten) {
    using namespace city_helper_detail;
    bool every = true;
    const bool committed = inTransaction(
        kPrimaryDB,
        [&] {
            StorageDatabase& database = *db();
            for (const auto& city : cities) {
                if (!city) continue;
                const bool ok = city->isUse == 1 ? writeRow(database, *city)
                                                 : database.executeUpdate("DELETE FROM ZEL_CITY WHERE CityCode = ?",
                                                                          {textArgument(city->cityCode)});
                // The statement has already run when this is evaluated, so an earlier failure does
                // not keep later cities from being written.
                every = every && ok;
            }
        },
        "Error while update data to ZEL_CITY");
    // Both parts are needed: the statements may all succeed and the commit still fail, or the
    // commit succeed after one of them failed.
    if (allWritten) *allWritten = committed && every;
    return committed;
}

bool CityHelper::updateAllAirport(const CityList&) { return false; }

std::optional<std::string> CityHelper::queryMaximumModifyTime() {
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("ZEL_CITY openDataBase ");
        return std::nullopt;
    }
    // Starting at 1 makes an empty table answer "1". Stamps are compared as numbers, so "10" beats
    // "9".
    long long largest = 1;
    {
        StorageResultSet rs = db()->executeQuery("SELECT ModifyTime FROM ZEL_CITY");
        while (rs.next()) {
            long long stamp = longLongOfText(rs.stringForColumnIndex(0).value_or(""));
            if (stamp > largest) largest = stamp;
        }
    }
    closeDatabase();
    return std::to_string(largest);
}

// The static look-ups each work on a temporary helper and return its result, so callers need not
// keep one.
std::shared_ptr<City> CityHelper::getCityByCode(std::string_view code) { return CityHelper().findCityByCode(code); }

std::optional<std::string> CityHelper::getCityNameByCode(std::string_view code) {
    return CityHelper().findCityNameByCode(code);
}

std::optional<std::string> CityHelper::getAirportNameByCode(std::string_view code) {
    return CityHelper().findAirportNameByCode(code);
}

std::optional<std::string> CityHelper::getAirportCodeByName(std::string_view name) {
    return CityHelper().findAirportCodeByCityNameOrCNbabla(name);
}

// The stamp last saved by setUpdateCityListTimeStamp, not the one computed from the table by
// queryMaximumModifyTime.
std::optional<std::string> CityHelper::getUpdateCityListTimeStamp() {
    return ns::UserDefaults::standardUserDefaults()->stringForKey("ratimestamp");
}

std::optional<ns::Date> CityHelper::getLastUpdateCityListTime() {
    ns::Value v = ns::UserDefaults::standardUserDefaults()->objectForKey("lastratimestamp");
    // A missing entry or one of another type counts as no earlier update.
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

// Saves the given stamp together with the device's current time, so the two entries describe the
// same update. Without a stamp neither is touched and the earlier pair remains.
void CityHelper::setUpdateCityListTimeStamp(const std::optional<std::string>& stamp) {
    if (!stamp) return;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(*stamp), "ratimestamp");
    defaults->setObject(ns::Value(ns::Date::now()), "lastratimestamp");
    defaults->synchronize();
}
