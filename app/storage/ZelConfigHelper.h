#pragma once
// The table "ZEL_CONFIG" of the cache database: the key/value pairs that must
// outlive every update of the program (the client and device identifiers).
// Every operation opens the database and closes it before it returns; keys,
// values and patterns are always bound arguments.

#include <optional>
#include <string>
#include <string_view>

#include "app/storage/DbHelper.h"
#include "ns/Value.h"

class ZelConfigHelper : public DbHelper {
public:
    // The Value of the first row of the key; none when there is no row, its
    // Value is NULL or the database cannot be opened.
    std::optional<std::string> get(std::string_view key);
    // Updates the key's row or inserts one; a none value stores NULL.
    bool put(std::string_view key, const std::optional<std::string>& value);
    // Rows whose Key is LIKE prefix + "%" (ASCII case ignored), as Key -> Value.
    ns::Dictionary query(std::string_view prefix);
    // Every row as Key -> Value; empty when the table cannot be read. Rows
    // without a Value are left out.
    ns::Dictionary queryAll();
    // Deletes the rows of the key.
    bool deleteKey(std::string_view key);

private:
    ns::Dictionary pairs(std::string_view sql, const std::vector<ns::Value>& arguments);
};
