#include "app/storage/StorageResultSet.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

#include "ns/Log.h"
#include "ns/String.h"

StorageResultSet::StorageResultSet(sqlite3_stmt* statement) : statement_(statement) {
    if (!statement_) failed_ = true;
}

StorageResultSet::StorageResultSet(StorageResultSet&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      failed_(other.failed_),
      done_(other.done_),
      columns_(std::move(other.columns_)) {}

StorageResultSet& StorageResultSet::operator=(StorageResultSet&& other) noexcept {
    if (this != &other) {
        finish();
        statement_ = std::exchange(other.statement_, nullptr);
        failed_ = other.failed_;
        done_ = other.done_;
        columns_ = std::move(other.columns_);
    }
    return *this;
}

StorageResultSet::~StorageResultSet() { finish(); }

void StorageResultSet::finish() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

bool StorageResultSet::next() {
    if (!statement_ || done_) return false;
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        sqlite3* db = sqlite3_db_handle(statement_);
        ns::logWarning("StorageDatabase: %s\n", db ? sqlite3_errmsg(db) : "query failed");
    }
    return false;
}

int StorageResultSet::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

int StorageResultSet::columnIndex(std::string_view name) const {
    if (!statement_) return -1;
    if (columns_.empty()) {
        int n = sqlite3_column_count(statement_);
        for (int i = 0; i < n; ++i) {
            const char* c = sqlite3_column_name(statement_, i);
            if (c) columns_.emplace(ns::lowercaseString(c), i);  // the first of a repeated name wins
        }
    }
    auto it = columns_.find(ns::lowercaseString(name));
    return it == columns_.end() ? -1 : it->second;
}

bool StorageResultSet::hasColumn(std::string_view name) const { return columnIndex(name) >= 0; }

bool StorageResultSet::columnIsNull(std::string_view name) const {
    int i = columnIndex(name);
    return i < 0 || sqlite3_column_type(statement_, i) == SQLITE_NULL;
}

std::optional<std::string> StorageResultSet::stringForColumnIndex(int index) const {
    if (!statement_ || index < 0 || index >= sqlite3_column_count(statement_)) return std::nullopt;
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(statement_, index);
    int size = sqlite3_column_bytes(statement_, index);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::optional<std::string> StorageResultSet::stringForColumn(std::string_view name) const {
    return stringForColumnIndex(columnIndex(name));
}

int StorageResultSet::intForColumn(std::string_view name) const {
    int i = columnIndex(name);
    return i < 0 ? 0 : sqlite3_column_int(statement_, i);
}

long long StorageResultSet::longLongIntForColumn(std::string_view name) const {
    int i = columnIndex(name);
    return i < 0 ? 0 : static_cast<long long>(sqlite3_column_int64(statement_, i));
}

bool StorageResultSet::boolForColumn(std::string_view name) const { return intForColumn(name) != 0; }

std::optional<ns::Data> StorageResultSet::dataForColumn(std::string_view name) const {
    int i = columnIndex(name);
    if (i < 0 || sqlite3_column_type(statement_, i) == SQLITE_NULL) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, i));
    int size = sqlite3_column_bytes(statement_, i);
    if (!bytes || size <= 0) return ns::Data();
    return ns::Data(bytes, bytes + size);
}

ns::Value StorageResultSet::columnValue(int index) const {
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER:
            return ns::Value(static_cast<long long>(sqlite3_column_int64(statement_, index)));
        case SQLITE_FLOAT:
            return ns::Value(sqlite3_column_double(statement_, index));
        case SQLITE_TEXT:
            return ns::Value(stringForColumnIndex(index).value_or(std::string()));
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
            int size = sqlite3_column_bytes(statement_, index);
            return ns::Value(bytes && size > 0 ? ns::Data(bytes, bytes + size) : ns::Data());
        }
        default:
            return ns::Value();
    }
}

ns::Value StorageResultSet::resultDictionary() const {
    ns::Dictionary row;
    int n = columnCount();
    for (int i = 0; i < n; ++i) {
        ns::Value v = columnValue(i);
        if (v.exists()) row.set(sqlite3_column_name(statement_, i), std::move(v));
    }
    return ns::Value(std::move(row));
}

ns::Value StorageResultSet::resultDictionaryWithLowercaseKeys() const {
    ns::Dictionary row;
    int n = columnCount();
    for (int i = 0; i < n; ++i) {
        ns::Value v = columnValue(i);
        if (v.exists()) row.set(ns::lowercaseString(sqlite3_column_name(statement_, i)), std::move(v));
    }
    return ns::Value(std::move(row));
}
