/*
 * Reads and writes the key/value table, each operation opening the database, running its
 * statements and closing it again. Both multi-row reads go through pairs and differ only in their
 * SQL. A database that cannot be opened is logged and gives the same empty result as a read that
 * finds nothing, or false for a write.
 */
#include "app/storage/ZelConfigHelper.h"

#include <cstdio>

#include "ns/Log.h"

namespace zel_config_detail {

void log(const char* what) { ns::logWarning("ZelConfigHelper: %s\n", what); }

}  // namespace zel_config_detail

std::optional<std::string> ZelConfigHelper::get(std::string_view key) {
    if (!openDataBase(kCacheDB)) {
        zel_config_detail::log("cannot open the cache database");
        return std::nullopt;
    }
    std::optional<std::string> value;
    {
        // The inner block ends the result set's life before closeDatabase runs, so no statement is
        // still reading when the connection goes; put and pairs do the same.
        StorageResultSet rs =
            db()->executeQuery("SELECT Value FROM ZEL_CONFIG WHERE Key = ? LIMIT 1", {ns::Value(key)});
        if (rs.next()) value = rs.stringForColumn("Value");
    }
    closeDatabase();
    return value;
}

bool ZelConfigHelper::put(std::string_view key, const std::optional<std::string>& value) {
    if (!openDataBase(kCacheDB)) {
        zel_config_detail::log("cannot open the cache database");
        return false;
    }
    bool exists = false;
    {
        // The lookup decides between UPDATE and INSERT, so put adds a row only when it found none
        // for the key.
        StorageResultSet rs = db()->executeQuery("SELECT 1 FROM ZEL_CONFIG WHERE Key = ? LIMIT 1", {ns::Value(key)});
        exists = rs.next();
    }
    // A none value keeps the row with NULL in it, which get then reports as none and pairs skips;
    // removing the row itself takes deleteKey.
    ns::Value bound = value ? ns::Value(*value) : ns::Value::null();
    bool ok = exists
                  ? db()->executeUpdate("UPDATE ZEL_CONFIG SET Value = ? WHERE Key = ?", {bound, ns::Value(key)})
                  : db()->executeUpdate("INSERT INTO ZEL_CONFIG (Key, Value) VALUES (?, ?)", {ns::Value(key), bound});
    if (!ok) zel_config_detail::log("write failed");
    closeDatabase();
    return ok;
}

ns::Dictionary ZelConfigHelper::pairs(std::string_view sql, const std::vector<ns::Value>& arguments) {
    ns::Dictionary out;
    if (!openDataBase(kCacheDB)) {
        zel_config_detail::log("cannot open the cache database");
        return out;
    }
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) {
            auto key = rs.stringForColumn("Key");
            auto value = rs.stringForColumn("Value");
            if (key && value) out.set(*key, ns::Value(*value));
        }
    }
    closeDatabase();
    return out;
}

ns::Dictionary ZelConfigHelper::query(std::string_view prefix) {
    // The prefix is bound but still read as a LIKE pattern, so % and _ inside it are wildcards:
    // "a_b" also finds the key "axb1".
    return pairs("SELECT Key, Value FROM ZEL_CONFIG WHERE Key LIKE ?", {ns::Value(std::string(prefix) + "%")});
}

ns::Dictionary ZelConfigHelper::queryAll() { return pairs("SELECT Key, Value FROM ZEL_CONFIG", {}); }

bool ZelConfigHelper::deleteKey(std::string_view key) {
    if (!openDataBase(kCacheDB)) {
        zel_config_detail::log("cannot open the cache database");
        return false;
    }
    bool ok = db()->executeUpdate("DELETE FROM ZEL_CONFIG WHERE Key = ?", {ns::Value(key)});
    closeDatabase();
    return ok;
}
