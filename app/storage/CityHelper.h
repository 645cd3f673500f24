#pragma once
// The table "ZEL_CITY" of the primary database: cities and airports by code,
// the picker's letter sections and search, and the batch writers of the
// start-up reply and the city list refresh. Every operation opens the
// database and closes it before it returns.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/City.h"
#include "app/storage/DbHelper.h"
#include "ns/Date.h"

// A coordinate in decimal degrees.
struct CityLocation {
    double latitude = 0;
    double longitude = 0;
};

class CityHelper : public DbHelper {
public:
    using CityList = std::vector<std::shared_ptr<City>>;

    // The row of that code; a new empty record when none matches; nullptr
    // when the database cannot be opened.
    std::shared_ptr<City> findCityByCode(std::string_view code);
    std::shared_ptr<City> findAirportByCode(std::string_view code);
    // CityName / CNbabla of the code's row; none when no row matches.
    std::optional<std::string> findCityNameByCode(std::string_view code);
    std::optional<std::string> findAirportNameByCode(std::string_view code);
    // CityCode of the first row whose CNbabla or CityName equals the name.
    std::optional<std::string> findAirportCodeByCityNameOrCNbabla(std::string_view name);
    // CityCode of the first civil airport named in the short form flight
    // replies use: the city's name followed by the start of the airport's
    // ("北京首都" for 北京, 首都国际机场); none when no row fits.
    std::optional<std::string> findAirportCodeByShortName(std::string_view name);
    // Y and X as numbers; (0, 0) when no row matches or the database cannot be opened.
    CityLocation findLocationByCode(std::string_view code);

    // Lists: nullopt when the database cannot be opened. The type is the
    // Iscivil value as text ("1" domestic, "0" international). Matching
    // follows SQL LIKE: ASCII case ignored, "%" and "_" keep their meaning.
    // In-use rows whose Summary begins with the keyword, by CityName.
    std::optional<CityList> findCitySectionGroupBykeyword(std::string_view keyword, std::string_view type);
    // In-use rows of the type whose Summary begins with the text, or whose
    // airport name, city name, code or decoded English name contains it.
    std::optional<CityList> findCityBykeyword(std::string_view text, std::string_view type);
    std::optional<CityList> findCityByType(std::string_view type);
    // In-use rows of both lists whose Summary begins with the keyword.
    std::optional<CityList> findAirportSectionGroupBykeyword(std::string_view keyword);

    bool isAirportExist(std::string_view code);
    bool insertAirport(const City& city);
    // In one transaction; a failed row does not stop the batch.
    bool insertAirports(const CityList& cities);
    // The 14 other columns of the record's code.
    bool updateAirport(const City& city);
    // updateAirport for the codes there are, insertAirport for the others,
    // all in one transaction.
    bool writeAirports(const CityList& cities);
    // The start-up reply's writer, in one transaction: a record in use is
    // updated or inserted, any other deletes its code. The commit's outcome;
    // allWritten, when given, tells whether every row's statement succeeded
    // too (true for an empty list that committed).
    bool updateAirports(const CityList& cities, bool* allWritten = nullptr);
    // Does nothing.
    bool updateAllAirport(const CityList& cities);
    // The largest ModifyTime as decimal text, at least "1"; nullopt when the
    // database cannot be opened.
    std::optional<std::string> queryMaximumModifyTime();

    static std::shared_ptr<City> getCityByCode(std::string_view code);
    static std::optional<std::string> getCityNameByCode(std::string_view code);
    static std::optional<std::string> getAirportNameByCode(std::string_view code);
    static std::optional<std::string> getAirportCodeByName(std::string_view name);
    // The server's city list stamp ("ratimestamp") and when it was stored ("lastratimestamp").
    static std::optional<std::string> getUpdateCityListTimeStamp();
    static std::optional<ns::Date> getLastUpdateCityListTime();
    // Without a stamp, nothing changes.
    static void setUpdateCityListTimeStamp(const std::optional<std::string>& stamp);

private:
    // findCityBykeyword for a text without LIKE's wildcards, from rows kept in
    // memory; nullopt when the database cannot be read (the query decides then).
    std::optional<CityList> searchInMemory(std::string_view text, long long type);
    std::optional<CityList> queryCities(std::string_view sql, const std::vector<ns::Value>& arguments);
    std::shared_ptr<City> findByCode(std::string_view code);
    std::optional<std::string> columnByCode(std::string_view column, std::string_view code);
};
