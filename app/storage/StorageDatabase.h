#pragma once
// A thin handle on one SQLite database file: open and close, statements with
// bound arguments, exclusive transactions. Values are always bound, never
// pasted into the statement text. Every connection waits for a busy file
// (another connection's write) before it gives up, since reference-data
// writes run on a background queue while screens read.
//
// Each connection also knows the SQL function decoded_text(x), which reads a
// column stored as Base64 of UTF-16 (see Utf16Base64.h), so that searches can
// match the decoded English names inside the statement.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/StorageResultSet.h"
#include "ns/Value.h"

struct sqlite3;

class StorageDatabase {
public:
    // How long a statement waits for a file another connection has locked.
    static constexpr int kBusyTimeoutMilliseconds = 5000;

    static std::shared_ptr<StorageDatabase> databaseWithPath(std::string path);
    explicit StorageDatabase(std::string path);
    ~StorageDatabase();
    StorageDatabase(const StorageDatabase&) = delete;
    StorageDatabase& operator=(const StorageDatabase&) = delete;

    const std::string& databasePath() const { return path_; }

    // Opens read-write, creating an empty file where none exists; a file that
    // is not a database does not open. Anything but a regular file (a link, a
    // pipe) in the file's place or its journals' is set aside for a new one
    // (ns::FileManager::makeRoomForOwnFileAtPath). Opening an open handle
    // succeeds at once.
    bool open();
    // Opens an existing file without writing to it.
    bool openReadOnly();
    // Closes the handle (a rolled-back transaction if one is still open).
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Arguments bind to the statement's "?" parameters in order: absent and
    // null as NULL, bools and integers as 64-bit integers, reals, strings as
    // text, data as blobs. Without an open handle or for a statement that
    // does not prepare, the result has no rows and failed() is true.
    StorageResultSet executeQuery(std::string_view sql, const std::vector<ns::Value>& arguments = {});
    // True when the statement ran to its end.
    bool executeUpdate(std::string_view sql, const std::vector<ns::Value>& arguments = {});
    // Several statements without arguments (fixed schema text only).
    bool executeStatements(std::string_view sql);

    bool beginExclusiveTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // Rows changed by the last update.
    int changes() const;
    long long lastInsertRowId() const;
    std::string lastErrorMessage() const;

private:
    bool openWithFlags(int flags);

    std::string path_;
    sqlite3* db_ = nullptr;
};
