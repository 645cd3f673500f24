#include "app/storage/CityHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "app/storage/Utf16Base64.h"
#include "ns/UserDefaults.h"

namespace city_helper_detail {

constexpr const char* kSelect = "SELECT * FROM ZEL_CITY ";

constexpr const char* kInsert =
    "INSERT INTO ZEL_CITY (CityCode, CityMiniName, CityName, CNbabla, County, Iscivil, IsUse, ModifyTime, "
    "Province, Scale, Summary, Type, X, Y, Enname) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* kUpdate =
    "UPDATE ZEL_CITY SET CityMiniName = ?, CityName = ?, CNbabla = ?, County = ?, Iscivil = ?, IsUse = ?, "
    "ModifyTime = ?, Province = ?, Scale = ?, Summary = ?, Type = ?, X = ?, Y = ?, Enname = ? WHERE CityCode = ?";

constexpr const char* kExists = "SELECT 1 FROM ZEL_CITY WHERE CityCode = ? LIMIT 1";

void log(const char* message) { std::fprintf(stderr, "%s\n", message); }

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

std::vector<ns::Value> updateArguments(const City& c) {
    return {textArgument(c.cityMiniName),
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
            storedEnglishName(c),
            textArgument(c.cityCode)};
}

bool rowExists(StorageDatabase& db, const std::optional<std::string>& code) {
    StorageResultSet rs = db.executeQuery(kExists, {textArgument(code)});
    return rs.next();
}

ns::Value typeArgument(std::string_view type) { return intOfText(type); }

// Opens PrimaryDB and writes rows in one exclusive transaction; a failure
// is logged with the given text and answers NO.
template <class Rows>
bool inTransaction(DbHelper& helper, const char* failure, Rows&& rows) {
    if (!helper.openDataBase(DbHelper::kPrimaryDB)) {
        log("open DB failure");
        return false;
    }
    StorageDatabase& database = *helper.db();
    bool ok = database.beginExclusiveTransaction();
    if (ok) {
        rows(database);
        ok = database.commit();
        if (!ok) {
            log(failure);
            database.rollback();
        }
    } else {
        log(failure);
    }
    helper.closeDatabase();
    return ok;
}

}  // namespace city_helper_detail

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

std::shared_ptr<City> CityHelper::findByCode(std::string_view code) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CityCode = ? LIMIT 1", {ns::Value(code)});
    if (!rows) return nullptr;
    return rows->empty() ? City::create() : rows->front();
}

std::shared_ptr<City> CityHelper::findCityByCode(std::string_view code) { return findByCode(code); }

std::shared_ptr<City> CityHelper::findAirportByCode(std::string_view code) { return findByCode(code); }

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

std::optional<std::string> CityHelper::findAirportCodeByCityNameOrCNbabla(std::string_view name) {
    auto rows = queryCities(std::string(city_helper_detail::kSelect) + "WHERE CNbabla = ?1 OR CityName = ?1 LIMIT 1",
                            {ns::Value(name)});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()->cityCode;
}

CityLocation CityHelper::findLocationByCode(std::string_view code) {
    auto city = findByCode(code);
    if (!city) return {};
    return {ns::Value(city->y.value_or("")).doubleValue(), ns::Value(city->x.value_or("")).doubleValue()};
}

std::optional<CityHelper::CityList> CityHelper::findCitySectionGroupBykeyword(std::string_view keyword,
                                                                              std::string_view type) {
    return queryCities(std::string(city_helper_detail::kSelect) +
                           "WHERE Summary LIKE ?1 || '%' AND Iscivil = ?2 AND IsUse = 1 ORDER BY CityName ASC",
                       {ns::Value(keyword), city_helper_detail::typeArgument(type)});
}

std::optional<CityHelper::CityList> CityHelper::findCityBykeyword(std::string_view text, std::string_view type) {
    // Cheaper tests first (short codes before the longer names); the decoded
    // English name last, so rows that match on a plain column skip the decoding.
    return queryCities(std::string(city_helper_detail::kSelect) +
                           "WHERE IsUse = 1 AND Iscivil = ?2 AND (Summary LIKE ?1 || '%' "
                           "OR CityCode LIKE '%' || ?1 || '%' OR CityName LIKE '%' || ?1 || '%' "
                           "OR CNbabla LIKE '%' || ?1 || '%' OR decoded_text(Enname) LIKE '%' || ?1 || '%')",
                       {ns::Value(text), city_helper_detail::typeArgument(type)});
}

std::optional<CityHelper::CityList> CityHelper::findCityByType(std::string_view type) {
    return queryCities(std::string(city_helper_detail::kSelect) + "WHERE Iscivil = ? AND IsUse = 1",
                       {city_helper_detail::typeArgument(type)});
}

std::optional<CityHelper::CityList> CityHelper::findAirportSectionGroupBykeyword(std::string_view keyword) {
    return queryCities(std::string(city_helper_detail::kSelect) + "WHERE Summary LIKE ? || '%' AND IsUse = 1",
                       {ns::Value(keyword)});
}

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
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("open DB failure");
        return false;
    }
    bool ok = db()->executeUpdate(city_helper_detail::kInsert, city_helper_detail::insertArguments(city));
    closeDatabase();
    return ok;
}

bool CityHelper::insertAirports(const CityList& cities) {
    using namespace city_helper_detail;
    return inTransaction(*this, "Error while insert data to ZEL_CITY", [&](StorageDatabase& database) {
        for (const auto& city : cities)
            if (city) database.executeUpdate(kInsert, insertArguments(*city));
    });
}

bool CityHelper::updateAirport(const City& city) {
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("open DB failure");
        return false;
    }
    bool ok = db()->executeUpdate(city_helper_detail::kUpdate, city_helper_detail::updateArguments(city));
    closeDatabase();
    return ok;
}

bool CityHelper::updateAirports(const CityList& cities) {
    using namespace city_helper_detail;
    return inTransaction(*this, "Error while update data to ZEL_CITY", [&](StorageDatabase& database) {
        for (const auto& city : cities) {
            if (!city) continue;
            bool exists = rowExists(database, city->cityCode);
            if (city->isUse == 1) {
                if (exists)
                    database.executeUpdate(kUpdate, updateArguments(*city));
                else
                    database.executeUpdate(kInsert, insertArguments(*city));
            } else {
                database.executeUpdate("DELETE FROM ZEL_CITY WHERE CityCode = ?", {textArgument(city->cityCode)});
            }
        }
    });
}

bool CityHelper::updateAllAirport(const CityList&) { return false; }

std::optional<std::string> CityHelper::queryMaximumModifyTime() {
    if (!openDataBase(kPrimaryDB)) {
        city_helper_detail::log("ZEL_CITY openDataBase ");
        return std::nullopt;
    }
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

std::optional<std::string> CityHelper::getUpdateCityListTimeStamp() {
    return ns::UserDefaults::standardUserDefaults()->stringForKey("ratimestamp");
}

std::optional<ns::Date> CityHelper::getLastUpdateCityListTime() {
    ns::Value v = ns::UserDefaults::standardUserDefaults()->objectForKey("lastratimestamp");
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

void CityHelper::setUpdateCityListTimeStamp(const std::optional<std::string>& stamp) {
    if (!stamp) return;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(*stamp), "ratimestamp");
    defaults->setObject(ns::Value(ns::Date::now()), "lastratimestamp");
    defaults->synchronize();
}
