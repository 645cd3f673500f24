/*
 * Wraps one SQLite connection: opening with an early check of the file, binding of typed
 * arguments, statements and transactions. executeQuery is the centre, as it prepares and binds a
 * statement and hands it to a StorageResultSet; executeUpdate and the transaction calls run
 * through it. Without an open connection the calls fail or return neutral values, so open() or
 * openReadOnly() has to succeed first.
 */
#include "app/storage/StorageDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

#include "app/storage/Utf16Base64.h"
#include "ns/FileManager.h"
#include "ns/Log.h"

namespace storage_database_detail {

// Backs the SQL function decoded_text, letting a statement compare or search the decoded form of a
// stored text. NULL and text that does not decode both give NULL, so a comparison on them does not
// match and the statement goes on.
void decodedTextFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char* text = sqlite3_value_text(argv[0]);
    // Asked for after sqlite3_value_text, because that call may convert the value and so change
    // its byte count.
    int size = sqlite3_value_bytes(argv[0]);
    std::string_view stored(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<std::size_t>(size) : 0);
    // One buffer per thread: a search decodes every row it scans.
    thread_local std::string decoded;
    if (!utf16Base64DecodeInto(stored, decoded)) {
        sqlite3_result_null(context);
        return;
    }
    // SQLite must take its own copy, since the next call on this thread overwrites the buffer.
    sqlite3_result_text(context, decoded.data(), static_cast<int>(decoded.size()), SQLITE_TRANSIENT);
}

// Each value type maps to one SQLite storage class; types without a case of their own are bound as
// NULL. Text and data are copied, so the arguments need not outlive the call.
bool bindArgument(sqlite3_stmt* statement, int index, const ns::Value& v) {
    switch (v.type()) {
        case ns::Value::Type::Bool:
            return sqlite3_bind_int64(statement, index, v.boolValue() ? 1 : 0) == SQLITE_OK;
        case ns::Value::Type::Integer:
            return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(v.longLongValue())) == SQLITE_OK;
        case ns::Value::Type::Real:
            return sqlite3_bind_double(statement, index, v.doubleValue()) == SQLITE_OK;
        case ns::Value::Type::String: {
            const std::string& s = v.asString();
            return sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
                   SQLITE_OK;
        }
        case ns::Value::Type::Data: {
            const ns::Data& d = v.asData();
            // Binding a null pointer would store NULL; the zero-length blob keeps empty data
            // distinct from absent data.
            if (d.empty()) return sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
            return sqlite3_bind_blob64(statement, index, d.data(), d.size(), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case ns::Value::Type::Date:
            // Dates are stored as seconds since 1970, with fractions.
            return sqlite3_bind_double(statement, index, v.asDate().timeIntervalSince1970()) == SQLITE_OK;
        default:
            return sqlite3_bind_null(statement, index) == SQLITE_OK;
    }
}

}  // namespace storage_database_detail

std::shared_ptr<StorageDatabase> StorageDatabase::databaseWithPath(std::string path) {
    return std::make_shared<StorageDatabase>(std::move(path));
}

StorageDatabase::StorageDatabase(std::string path) : path_(std::move(path)) {}

StorageDatabase::~StorageDatabase() { close(); }

bool StorageDatabase::open() { return openWithFlags(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

bool StorageDatabase::openReadOnly() { return openWithFlags(SQLITE_OPEN_READONLY); }

bool StorageDatabase::openWithFlags(int flags) {
    // An open connection is kept with the mode it has: open() after openReadOnly() stays read-only
    // until close().
    if (db_) return true;
    // SQLite would write through a link (or create its missing target) or
    // wait on a pipe, at the file and at its journals alike: what it opens
    // for writing are files of the program's own.
    if (flags & SQLITE_OPEN_READWRITE)
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            if (!ns::FileManager::defaultManager()->makeRoomForOwnFileAtPath(path_ + suffix)) {
                ns::logWarning("StorageDatabase: cannot open %s\n", path_.c_str());
                return false;
            }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        ns::logWarning("StorageDatabase: cannot open %s: %s\n", path_.c_str(),
                     db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when opening fails, and it has to be released; a
        // null handle is ignored.
        sqlite3_close_v2(db);
        return false;
    }
    // Makes a statement wait for another connection's lock for up to this time before it fails as
    // busy.
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    // SQLite reads the file lazily; reading the schema now makes a file that
    // is not a database (or not a file) fail here rather than in the first statement.
    char* message = nullptr;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) != SQLITE_OK) {
        ns::logWarning("StorageDatabase: cannot open %s: %s\n", path_.c_str(),
                     message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return false;
    }
    // Functions belong to a connection, so this is repeated at each opening. The deterministic
    // flag tells SQLite that equal input gives equal output.
    sqlite3_create_function_v2(db, "decoded_text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               storage_database_detail::decodedTextFunction, nullptr, nullptr, nullptr);
    // Set only once every check has passed, so a failed opening leaves the object closed and open
    // to another try.
    db_ = db;
    return true;
}

void StorageDatabase::close() {
    if (!db_) return;
    // An unfinished transaction is undone first; otherwise a close deferred by a living statement
    // could leave it open, along with its locks.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Deferred when a result set is still alive: the statement's end finishes the close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Prepares only the first statement of the text; several at once go through executeStatements.
// Each failure path finalizes the statement and returns a failed result set.
StorageResultSet StorageDatabase::executeQuery(std::string_view sql, const std::vector<ns::Value>& arguments) {
    if (!db_) return StorageResultSet(nullptr);  // failed
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        ns::logWarning("StorageDatabase: %s (%.*s)\n", sqlite3_errmsg(db_), static_cast<int>(sql.size()),
                     sql.data());
        sqlite3_finalize(statement);
        return StorageResultSet(nullptr);  // failed
    }
    // SQLite treats unbound parameters as NULL, so too few arguments would otherwise run and
    // quietly store or match nothing.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != arguments.size()) {
        ns::logWarning("StorageDatabase: %zu arguments for %d parameters (%.*s)\n", arguments.size(),
                     sqlite3_bind_parameter_count(statement), static_cast<int>(sql.size()), sql.data());
        sqlite3_finalize(statement);
        return StorageResultSet(nullptr);  // failed
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // SQLite numbers parameters from 1, so arguments[0] goes to parameter 1.
        if (!storage_database_detail::bindArgument(statement, static_cast<int>(i + 1), arguments[i])) {
            ns::logWarning("StorageDatabase: %s\n", sqlite3_errmsg(db_));
            sqlite3_finalize(statement);
            return StorageResultSet(nullptr);  // failed
        }
    }
    return StorageResultSet(statement);
}

// True means that the statement ran to its end, not that it touched a row; changes() tells how
// many.
bool StorageDatabase::executeUpdate(std::string_view sql, const std::vector<ns::Value>& arguments) {
    StorageResultSet rs = executeQuery(sql, arguments);
    if (rs.failed()) return false;
    // The statement does its work while being stepped, so errors such as a violated constraint
    // show only after this loop.
    while (rs.next()) {
    }
    return !rs.failed();
}

// Takes no arguments and stops at the first error. Outside a transaction, the statements before
// the failing one keep their effect.
bool StorageDatabase::executeStatements(std::string_view sql) {
    if (!db_) return false;
    // A string_view need not end in a null character, which sqlite3_exec requires.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        ns::logWarning("StorageDatabase: %s\n", message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Takes the write lock at once, so a conflict with another connection shows here and not halfway
// through the writes.
bool StorageDatabase::beginExclusiveTransaction() { return executeUpdate("BEGIN EXCLUSIVE TRANSACTION"); }

bool StorageDatabase::commit() { return executeUpdate("COMMIT TRANSACTION"); }

bool StorageDatabase::rollback() { return executeUpdate("ROLLBACK TRANSACTION"); }

// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, including a
// rollback it performs itself after certain errors.
bool StorageDatabase::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// Counts the rows of the latest INSERT, UPDATE or DELETE; other statements leave the number as it
// was.
int StorageDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

long long StorageDatabase::lastInsertRowId() const {
    return db_ ? static_cast<long long>(sqlite3_last_insert_rowid(db_)) : 0;
}

std::string StorageDatabase::lastErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : "no open database"; }
