#include "mapindoorsdk/engine/DataBaseHelper.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ns/Log.h"
#include "sqlc/PageCodec.h"

namespace indoor {

namespace database_detail {
std::string& key() {
    static std::string k;
    return k;
}
std::unique_ptr<DataBaseHelper>& helper() {
    static std::unique_ptr<DataBaseHelper> h;
    return h;
}
}  // namespace database_detail

void DataBaseHelper::SetKey(std::string key) { database_detail::key() = std::move(key); }

bool DataBaseHelper::Open(const std::string& path) {
    Close();
    const std::string& key = database_detail::key();
    if (key.empty()) return false;
    sqlite3* db = nullptr;
    int rc = sqlc::open(path, key, SQLITE_OPEN_READWRITE, &db);
    // A file that reads as a database without tables (empty, all zeros) holds
    // no map either.
    int tables = 0;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, "SELECT count(*) FROM sqlite_master WHERE type='table'",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = values && values[0] ? std::atoi(values[0]) : 0;
                return 0;
            },
            &tables, nullptr);
    if (rc == SQLITE_OK && tables == 0) rc = SQLITE_NOTADB;
    if (rc != SQLITE_OK) {
        ns::logWarning("DataBaseHelper: cannot open %s (%d)\n", path.c_str(), rc);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void DataBaseHelper::Close() {
    FreeTable();
    Finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool DataBaseHelper::Exec(const char* sql) {
    return db_ && sql && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool DataBaseHelper::ExecBlob(const char* sql, const void* bytes, int length) {
    if (!db_ || !sql) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_blob(st, 1, bytes, length, SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

bool DataBaseHelper::ExecText(const char* sql, const std::string& text) {
    if (!db_ || !sql) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

bool DataBaseHelper::GetTable(const char* sql) {
    FreeTable();
    if (!db_ || !sql) return false;
    char** result = nullptr;
    int rows = 0, columns = 0;
    if (sqlite3_get_table(db_, sql, &result, &rows, &columns, nullptr) != SQLITE_OK) {
        if (result) sqlite3_free_table(result);
        return false;
    }
    table_ = result;
    rows_ = rows;
    columns_ = columns;
    return true;
}

const char* DataBaseHelper::GetResult(int index) const {
    if (!table_ || index < 0 || (long long)index >= (long long)(rows_ + 1) * columns_) return nullptr;
    return table_[index];
}

const char* DataBaseHelper::GetValue(int row, int column) const {
    if (!table_ || row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
    return table_[column + columns_ * (row + 1)];
}

void DataBaseHelper::FreeTable() {
    if (table_) sqlite3_free_table(table_);
    table_ = nullptr;
    rows_ = columns_ = 0;
}

bool DataBaseHelper::Select(const char* table, const char* columns, const char* condition) {
    Finalize();
    if (!db_ || !table || !columns) return false;
    char sql[1024];
    const int n = condition ? std::snprintf(sql, sizeof sql, "SELECT %s FROM %s WHERE %s", columns, table, condition)
                            : std::snprintf(sql, sizeof sql, "SELECT %s FROM %s", columns, table);
    if (n < 0 || n >= int(sizeof sql)) return false;
    return sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) == SQLITE_OK;
}

bool DataBaseHelper::Step() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }

long long DataBaseHelper::GetInt(int column) const { return statement_ ? sqlite3_column_int64(statement_, column) : 0; }
double DataBaseHelper::GetDouble(int column) const {
    return statement_ ? sqlite3_column_double(statement_, column) : 0;
}
const char* DataBaseHelper::GetText(int column) const {
    return statement_ ? reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)) : nullptr;
}
const void* DataBaseHelper::GetBlob(int column) const {
    return statement_ ? sqlite3_column_blob(statement_, column) : nullptr;
}
int DataBaseHelper::GetBytes(int column) const { return statement_ ? sqlite3_column_bytes(statement_, column) : 0; }

void DataBaseHelper::Finalize() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

DataBaseHelper* GetDataBaseHelper() {
    auto& h = database_detail::helper();
    if (!h) h = std::make_unique<DataBaseHelper>();
    return h.get();
}

void ReleaseDataBaseHelper() { database_detail::helper().reset(); }

}  // namespace indoor
