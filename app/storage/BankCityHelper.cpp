/*
 * Lists provinces, and the cities of one province, from the same TAX_CITY rows. Each finder opens
 * the bank database, copies the rows into records and closes it again; the static forms run the
 * finders on a temporary helper.
 */
#include "app/storage/BankCityHelper.h"

#include <cstdio>

#include "ns/Log.h"

std::optional<BankCityHelper::ProvList> BankCityHelper::findProvs() {
    if (!openDataBase(kBankProvCityDB)) {
        ns::logWarning("findProvs openDataBase \n");
        return std::nullopt;
    }
    ProvList out;
    {
        // DISTINCT compares name and code together, so one code under two names would give two
        // entries.
        StorageResultSet rs = db()->executeQuery("SELECT DISTINCT provname, provcode FROM TAX_CITY");
        while (rs.next()) {
            auto p = BankProv::create();
            // A NULL column becomes an empty text, since the record's members cannot be none.
            p->provName = rs.stringForColumn("provname").value_or("");
            p->provCode = rs.stringForColumn("provcode").value_or("");
            out.push_back(std::move(p));
        }
    }
    closeDatabase();
    return out;
}

std::optional<BankCityHelper::CityList> BankCityHelper::findCitysByProvCode(std::string_view provCode) {
    if (!openDataBase(kBankProvCityDB)) {
        ns::logWarning("findProvs openDataBase \n");
        return std::nullopt;
    }
    CityList out;
    {
        // The code is bound as text; one without cities gives an empty list, not nullopt.
        StorageResultSet rs =
            db()->executeQuery("SELECT cityname, citycode FROM TAX_CITY WHERE provcode = ?", {ns::Value(provCode)});
        while (rs.next()) {
            auto c = BankCity::create();
            c->cityName = rs.stringForColumn("cityname").value_or("");
            c->cityCode = rs.stringForColumn("citycode").value_or("");
            out.push_back(std::move(c));
        }
    }
    closeDatabase();
    return out;
}

std::optional<BankCityHelper::ProvList> BankCityHelper::getProvs() { return BankCityHelper().findProvs(); }

std::optional<BankCityHelper::CityList> BankCityHelper::getCitysByProvCode(std::string_view provCode) {
    return BankCityHelper().findCitysByProvCode(provCode);
}
