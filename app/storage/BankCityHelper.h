#pragma once
// The table "TAX_CITY" of the bank database: the provinces and cities that
// the tax-rebate form offers for the traveller's bank. Read only.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/storage/BankCity.h"
#include "app/storage/BankProv.h"
#include "app/storage/DbHelper.h"

class BankCityHelper : public DbHelper {
public:
    using ProvList = std::vector<std::shared_ptr<BankProv>>;
    using CityList = std::vector<std::shared_ptr<BankCity>>;

    // Each distinct province once, in the order the database gives; nullopt
    // when the database cannot be opened.
    std::optional<ProvList> findProvs();
    // The cities of a province code, in table order.
    std::optional<CityList> findCitysByProvCode(std::string_view provCode);

    // The same on a new helper.
    static std::optional<ProvList> getProvs();
    static std::optional<CityList> getCitysByProvCode(std::string_view provCode);
};
