#pragma once
// Base of every table class: the seven resource databases, known by type
// number, their copies in the documents folder, and one handle opened and
// closed around each table operation. No connection is kept between
// operations and none is shared, so a table-class instance belongs to one
// thread at a time and the file's own locking orders the connections.
//
// The databases ship in the bundle ("<name>.sqlite", built from resources/db)
// and are used from copies in the documents folder. installDatabasesAtLaunch()
// decides from version markers in the standard user defaults which copies to
// install or bring up to date.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/StorageDatabase.h"

class DbHelper {
public:
    static constexpr int kPrimaryDB = 0;       // cities, airports, airlines
    static constexpr int kCacheDB = 1;         // configuration, user row, push messages
    static constexpr int kIMDB = 2;            // letter sessions, friends
    static constexpr int kNewMessageDB = 3;    // message summaries, followed flights, flight and trip messages
    static constexpr int kActivityDB = 4;      // trips
    static constexpr int kBankProvCityDB = 5;  // bank provinces and cities
    static constexpr int kMyJourneyDB = 6;     // journeys

    // One row of the database table; nullptr for an unknown type.
    struct DatabaseInfo {
        int type;
        const char* fileName;       // in the documents folder
        const char* resourceName;   // in the bundle, type "sqlite"
        const char* versionMarker;  // key in the standard user defaults
        const char* currentVersion;
        bool holdsUserData;  // brought up to date in place instead of replaced
    };
    static const DatabaseInfo* databaseInfo(int type);

    DbHelper() = default;
    virtual ~DbHelper();
    DbHelper(const DbHelper&) = delete;
    DbHelper& operator=(const DbHelper&) = delete;

    // The documents folder joined with the name; without one, CacheDB's path.
    std::string pathToDatabase(std::string_view fileName) const;
    std::string pathToDatabase() const;

    // Opens the database of that type: an unknown type gives false and leaves
    // the handle alone; a handle already held is reused; a missing file is
    // created empty. On failure the handle is dropped.
    bool openDataBase(int type);
    // The same for the cache database.
    bool openDataBase();
    // Closes the handle, unless the helper keeps it open.
    void closeDatabase();
    // On: the table operations of this helper share one connection, opened by
    // the first and closed when the helper goes or this is turned off (a
    // screen that runs many look-ups and searches keeps SQLite's page cache).
    bool keepsDatabaseOpen() const { return keepsOpen_; }
    void setKeepsDatabaseOpen(bool on);
    // One statement in a connection of its own to the database of that type:
    // opened, run and closed. openFailure, when given, is the console line for
    // a database that does not open.
    bool executeUpdateIn(int type, std::string_view sql, const std::vector<ns::Value>& arguments,
                         const char* openFailure = nullptr);
    // One query the same way: row is called for each row of the result until
    // it returns false. False when the database does not open (openFailure,
    // when given, is the console line for it).
    bool executeQueryIn(int type, std::string_view sql, const std::vector<ns::Value>& arguments,
                        const std::function<bool(const StorageResultSet& rs)>& row, const char* openFailure = nullptr);

    // Runs body inside one exclusive transaction of the database of that type:
    // the table operations of this helper in body share its connection, so a
    // list of rows costs one commit, not one each. body uses this database
    // only. False, with failure logged and nothing written, when the database
    // does not open, the transaction does not begin or its commit fails.
    bool inTransaction(int type, const std::function<void()>& body, const char* failure);

    const std::shared_ptr<StorageDatabase>& db() const { return db_; }
    void setDb(std::shared_ptr<StorageDatabase> db) { db_ = std::move(db); }

    // Installs the shipped cache database unless a documents copy exists
    // (it holds the identifiers and the user row, so it is never replaced);
    // removes the file name earlier releases used.
    bool copyCacheDB();
    // Each replaces the documents copy of its type by the shipped file. The
    // shipped file is copied beside the target and renamed over it, so a
    // failed copy leaves the old copy in place.
    bool CopyPrimaryDB();
    bool CopyImDB();
    bool CopyMessageDB();
    bool CopyActivityDB();
    bool CopyBankProvCityDB();
    bool copyJourneyDB();
    bool copyDatabase(int type);

    // Brings the documents copy of a user-data database to the shipped layout
    // while keeping its rows: tables and indexes it lacks are created, columns
    // it lacks are added (with the shipped default). Without a documents copy
    // the shipped file is installed. All in one transaction.
    bool migrateDatabase(int type);

    // The launch check, once per launch before the first screen: the cache
    // database when "DBv1.0" is absent, then every other database whose marker
    // is absent or not its current version, in the order PrimaryDB, IMDB,
    // NewMessageDB, ActivityDB, MyJourneyDB, bankprovcity. A marker is stored
    // only once its database is in place, so a failed copy is tried again at
    // the next launch. Reference databases are replaced; user-data ones are
    // migrated in place. Before that, an installed copy that cannot serve
    // (not a regular file, empty, not a database, without tables, cut short)
    // is moved aside to "<file>.corrupt-<UTC time>" and the shipped one put in
    // its place, as unreadable property lists are.
    static void installDatabasesAtLaunch();
    // Whether the database's copy is in the documents folder (not empty).
    static bool isInstalled(int type);

    static constexpr const char* kCacheMarker = "DBv1.0";
    static constexpr const char* kLegacyCacheFileName = "qorin_new.sqlite";

private:
    void closeNow();

    std::shared_ptr<StorageDatabase> db_;
    bool keepsOpen_ = false;
    int openType_ = -1;
};
