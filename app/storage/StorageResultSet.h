#pragma once
// The rows of one query on a StorageDatabase. Move-only; the statement is
// finished when the result set goes, so it must not outlive the work of one
// table operation. A result set of a statement that failed has no rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ns/Data.h"
#include "ns/Value.h"

struct sqlite3_stmt;

class StorageResultSet {
public:
    StorageResultSet() = default;
    explicit StorageResultSet(sqlite3_stmt* statement);
    StorageResultSet(StorageResultSet&& other) noexcept;
    StorageResultSet& operator=(StorageResultSet&& other) noexcept;
    StorageResultSet(const StorageResultSet&) = delete;
    StorageResultSet& operator=(const StorageResultSet&) = delete;
    ~StorageResultSet();

    // Steps to the next row; false after the last one (and on an error).
    bool next();
    // Whether the statement ran into an error (preparing or stepping).
    bool failed() const { return failed_; }

    // Columns are found by name without regard to ASCII case, as the tables
    // name them in different cases. A missing column reads as null.
    bool hasColumn(std::string_view name) const;
    bool columnIsNull(std::string_view name) const;
    // nullopt for null (or a missing column).
    std::optional<std::string> stringForColumn(std::string_view name) const;
    std::optional<std::string> stringForColumnIndex(int index) const;
    // The number at the start of the column's text, as SQLite converts it; 0 for null.
    int intForColumn(std::string_view name) const;
    long long longLongIntForColumn(std::string_view name) const;
    bool boolForColumn(std::string_view name) const;
    // nullopt for null; an empty blob is empty data.
    std::optional<ns::Data> dataForColumn(std::string_view name) const;
    int columnCount() const;

    // The row as column name -> value (integers, reals, text, data); null
    // columns are left out.
    ns::Value resultDictionary() const;
    // The same with the column names in lower case.
    ns::Value resultDictionaryWithLowercaseKeys() const;

private:
    int columnIndex(std::string_view name) const;
    ns::Value columnValue(int index) const;
    void finish();

    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
    bool done_ = false;
    mutable std::unordered_map<std::string, int> columns_;
};
