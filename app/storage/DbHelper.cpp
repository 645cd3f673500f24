/*
 * Installs, checks and upgrades the SQLite files in the documents folder, and runs the table
 * classes' statements on them. The launch check first replaces damaged copies, then installs the
 * cache database, then copies or migrates the others by version marker. Statements go through
 * openDataBase and closeDatabase around one handle, db_; while keepsOpen_ is set, closeDatabase
 * leaves that handle open, which is how inTransaction gets several operations onto one connection.
 * openType_ records which database the handle was last opened for.
 */
#include "app/storage/DbHelper.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"

namespace db_helper_detail {

// Rows are found by their type field, not by position. The cache row is looked up like the others
// but is left out of kLaunchOrder, so its version is not compared at launch; only the presence of
// its marker counts.
constexpr DbHelper::DatabaseInfo kDatabases[] = {
    {DbHelper::kPrimaryDB, "PrimaryDB.sqlite", "PrimaryDB", "PrimaryDB", "1.0.3", false},
    {DbHelper::kCacheDB, "CacheDB.sqlite", "CacheDB", DbHelper::kCacheMarker, "1", true},
    {DbHelper::kIMDB, "IMDB.sqlite", "IMDB", "IMDB", "1.2", true},
    {DbHelper::kNewMessageDB, "NewMessageDB.sqlite", "NewMessageDB", "NewMessageDB", "4.0", true},
    {DbHelper::kActivityDB, "ActivityDB.sqlite", "ActivityDB", "ActivityDB", "1.2", true},
    {DbHelper::kBankProvCityDB, "bankprovcity.sqlite", "bankprovcity", "bankprovcity", "1.0", false},
    {DbHelper::kMyJourneyDB, "MyJourneyDB.sqlite", "MyJourneyDB", "MyJourneyDB", "1.1", true},
};

// The launch check's order after the cache database.
constexpr int kLaunchOrder[] = {DbHelper::kPrimaryDB,  DbHelper::kIMDB,        DbHelper::kNewMessageDB,
                                DbHelper::kActivityDB, DbHelper::kMyJourneyDB, DbHelper::kBankProvCityDB};

std::optional<std::string> shippedPath(const DbHelper::DatabaseInfo& info) {
    auto path = ns::Bundle::mainBundle()->pathForResource(info.resourceName, "sqlite");
    if (!path) ns::logWarning("DbHelper: %s.sqlite is missing from the bundle\n", info.resourceName);
    return path;
}

void removeIfPresent(const std::string& path) {
    auto fm = ns::FileManager::defaultManager();
    if (fm->fileExistsAtPath(path)) fm->removeItemAtPath(path);
}

// Copies the shipped file next to the target, then renames it over the
// target. A journal left by the old file would be replayed into the new one,
// so it goes first.
bool installShippedFile(const DbHelper::DatabaseInfo& info, const std::string& target) {
    auto source = shippedPath(info);
    if (!source) return false;
    auto fm = ns::FileManager::defaultManager();
    // The copy sits in the target's own folder, so the rename stays within one file system and
    // swaps the file in a single step.
    std::string incoming = target + ".incoming";
    removeIfPresent(incoming);
    ns::Error error;
    if (!fm->copyItemAtPath(*source, incoming, &error)) {
        ns::logWarning("DbHelper: copying %s failed: %s\n", info.fileName, error.localizedDescription().c_str());
        removeIfPresent(incoming);
        return false;
    }
    // Done only once the copy has succeeded: a failure above leaves the old database together with
    // its journal.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) removeIfPresent(target + suffix);
    if (std::rename(incoming.c_str(), target.c_str()) != 0) {
        ns::logWarning("DbHelper: installing %s failed: %s\n", info.fileName, std::strerror(errno));
        removeIfPresent(incoming);
        return false;
    }
    return true;
}

// Why the regular file at path cannot serve as a database, or "" when it can (or is absent).
std::string damageOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "";
    // SQLite accepts a zero-length file as a new database, so this is told by size before opening.
    if (st.st_size == 0) return "empty";
    // Read-write, so that a journal left by a killed program is rolled back rather than taken for damage.
    StorageDatabase db(path);
    if (!db.open()) return "does not open";
    // SQLite may put off reading the file until the first statement, so a file that is no database
    // can open and still fail here.
    StorageResultSet tables = db.executeQuery("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table'");
    if (!tables.next()) return db.lastErrorMessage();
    if (tables.intForColumn("n") == 0) return "holds no table";
    // Pages may wait in a write-ahead log; without one the file holds them all.
    if (ns::FileManager::defaultManager()->fileExistsAtPath(path + "-wal")) return "";
    // Page count times page size is the length the file should have at least: 10 pages of 4096
    // bytes need 40960, so a file of 36864 bytes is cut short. A longer file passes.
    StorageResultSet pages = db.executeQuery(
        "SELECT (SELECT page_count FROM pragma_page_count()) * (SELECT page_size FROM pragma_page_size()) AS n");
    if (!pages.next()) return db.lastErrorMessage();
    if (pages.longLongIntForColumn("n") > static_cast<long long>(st.st_size)) return "cut short";
    return "";
}

// Moves a damaged database out of the way, keeping it for a look.
bool setAside(const std::string& path, const std::string& why) {
    ns::Error error;
    const auto target = ns::FileManager::defaultManager()->setAsideItemAtPath(path, &error);
    // The false result keeps the launch check from installing the shipped copy over a file that is
    // still in place.
    if (!target) {
        ns::logWarning("DbHelper: %s is damaged (%s) and could not be moved: %s\n", path.c_str(), why.c_str(),
                       error.localizedDescription().c_str());
        return false;
    }
    ns::logWarning("DbHelper: %s is damaged (%s); moved it to %s\n", path.c_str(), why.c_str(), target->c_str());
    return true;
}

// Wraps a name in double quotes and doubles each quote inside it, as SQL asks: a"b becomes "a""b".
// Table and column names cannot be bound as arguments in ALTER TABLE.
std::string quotedIdentifier(std::string_view name) {
    std::string out(1, '"');
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// One object of a database's schema; sql is the statement that creates it.
struct SchemaEntry {
    std::string type;
    std::string name;
    std::string sql;
};

// Tables first, then indexes, triggers and views, in the file's order.
std::vector<SchemaEntry> schemaOf(StorageDatabase& db) {
    std::vector<SchemaEntry> out;
    // Entries without sql are the indexes SQLite makes itself for UNIQUE and PRIMARY KEY; they
    // come with their table. Names beginning with "sqlite_" are reserved and cannot be created by
    // a statement. The ESCAPE clause makes the underscore literal instead of a wildcard.
    StorageResultSet rs = db.executeQuery(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END, rowid");
    while (rs.next())
        out.push_back({rs.stringForColumn("type").value_or(""), rs.stringForColumn("name").value_or(""),
                       rs.stringForColumn("sql").value_or("")});
    return out;
}

// defaultValue is SQL text as the table's definition gives it, quotes included, so it can follow
// DEFAULT unchanged.
struct ColumnInfo {
    std::string name;
    std::string type;
    std::optional<std::string> defaultValue;
};

std::vector<ColumnInfo> columnsOf(StorageDatabase& db, const std::string& table) {
    std::vector<ColumnInfo> out;
    StorageResultSet rs = db.executeQuery("SELECT name, type, dflt_value FROM pragma_table_info(?)", {table});
    while (rs.next())
        out.push_back({rs.stringForColumn("name").value_or(""), rs.stringForColumn("type").value_or(""),
                       rs.stringForColumn("dflt_value")});
    return out;
}

// Applies the shipped layout to target inside the open transaction.
bool applySchema(StorageDatabase& shipped, StorageDatabase& target) {
    std::set<std::string> present;
    // Keys look like "table:zel_city". Names are lowercased because SQLite ignores ASCII case in
    // them, so a mere difference in case does not count as a missing object.
    for (const SchemaEntry& e : schemaOf(target)) present.insert(e.type + ":" + ns::lowercaseString(e.name));
    for (const SchemaEntry& e : schemaOf(shipped)) {
        bool exists = present.count(e.type + ":" + ns::lowercaseString(e.name)) > 0;
        if (!exists) {
            // The statement text is the shipped file's own schema.
            if (!target.executeStatements(e.sql)) return false;
            continue;
        }
        // An index, trigger or view that is already there stays as it is, even if the shipped
        // statement differs. In tables, columns are only added: existing ones keep their type, and
        // extra ones stay.
        if (e.type != "table") continue;
        std::set<std::string> have;
        for (const ColumnInfo& c : columnsOf(target, e.name)) have.insert(ns::lowercaseString(c.name));
        for (const ColumnInfo& c : columnsOf(shipped, e.name)) {
            if (have.count(ns::lowercaseString(c.name))) continue;
            // A TEXT column note with the default 'x' gives ADD COLUMN "note" TEXT DEFAULT 'x'.
            // Rows already in the table then read 'x' there, or NULL when no default is given.
            std::string sql = "ALTER TABLE " + quotedIdentifier(e.name) + " ADD COLUMN " + quotedIdentifier(c.name);
            if (!c.type.empty()) sql += " " + c.type;
            if (c.defaultValue) sql += " DEFAULT " + *c.defaultValue;
            if (!target.executeUpdate(sql)) return false;
        }
    }
    return true;
}

}  // namespace db_helper_detail

const DbHelper::DatabaseInfo* DbHelper::databaseInfo(int type) {
    for (const DatabaseInfo& info : db_helper_detail::kDatabases)
        if (info.type == type) return &info;
    return nullptr;
}

DbHelper::~DbHelper() { closeNow(); }

std::string DbHelper::pathToDatabase(std::string_view fileName) const {
    return ns::pathByAppending(ns::documentsDirectory(), fileName);
}

std::string DbHelper::pathToDatabase() const { return pathToDatabase("CacheDB.sqlite"); }

bool DbHelper::openDataBase(int type) {
    const DatabaseInfo* info = databaseInfo(type);
    if (!info) return false;
    // A kept connection serves its own database only.
    if (keepsOpen_ && db_ && openType_ != type) closeNow();
    if (!db_) db_ = StorageDatabase::databaseWithPath(pathToDatabase(info->fileName));
    openType_ = type;
    if (db_->open()) return true;
    // Dropped so that the next call builds a new handle instead of retrying this one.
    db_.reset();
    return false;
}

bool DbHelper::openDataBase() { return openDataBase(kCacheDB); }

// Table operations call this after each statement. Inside inTransaction it must leave the handle
// alone, or the first row would end the transaction.
void DbHelper::closeDatabase() {
    if (!keepsOpen_) closeNow();
}

void DbHelper::closeNow() {
    if (!db_) return;
    db_->close();
    db_.reset();
}

void DbHelper::setKeepsDatabaseOpen(bool on) {
    keepsOpen_ = on;
    // Turning it on opens nothing; the next operation does.
    if (!on) closeNow();
}

bool DbHelper::executeUpdateIn(int type, std::string_view sql, const std::vector<ns::Value>& arguments,
                               const char* openFailure) {
    if (!openDataBase(type)) {
        if (openFailure) ns::logWarning("%s\n", openFailure);
        return false;
    }
    bool ok = db_->executeUpdate(sql, arguments);
    closeDatabase();
    return ok;
}

// Sets keepsOpen_ for the duration, so operations called in body find db_ open and leave it open.
// The result covers the commit alone: if one of three rows fails and the commit succeeds, the
// other two are written and this returns true, so body must record row failures itself.
bool DbHelper::inTransaction(int type, const std::function<void()>& body, const char* failure) {
    const bool kept = keepsOpen_;
    keepsOpen_ = true;
    bool ok = openDataBase(type) && db_->beginExclusiveTransaction();
    if (ok) {
        body();
        // If body closed the handle or switched to another database, the transaction went with its
        // connection, and this counts as a failure.
        ok = db_ && openType_ == type && db_->commit();
        if (!ok && db_) db_->rollback();
    }
    if (!ok) ns::logWarning("%s\n", failure);
    keepsOpen_ = kept;
    // A connection the caller had chosen to keep survives the transaction.
    if (!kept) closeNow();
    return ok;
}

// True means the database opened; an empty result gives true as well. Unless the helper keeps its
// database open, row must not run another operation on the same helper, since that would close the
// connection under the running statement.
bool DbHelper::executeQueryIn(int type, std::string_view sql, const std::vector<ns::Value>& arguments,
                              const std::function<bool(const StorageResultSet& rs)>& row, const char* openFailure) {
    if (!openDataBase(type)) {
        if (openFailure) ns::logWarning("%s\n", openFailure);
        return false;
    }
    {
        // The statement ends before the connection closes.
        StorageResultSet rs = db_->executeQuery(sql, arguments);
        while (rs.next())
            if (!row(rs)) break;
    }
    closeDatabase();
    return true;
}

bool DbHelper::copyCacheDB() {
    db_helper_detail::removeIfPresent(pathToDatabase(kLegacyCacheFileName));
    const DatabaseInfo& info = *databaseInfo(kCacheDB);
    std::string target = pathToDatabase(info.fileName);
    // An empty file is no user's data: a read before the launch's copy left it.
    auto existing = ns::FileManager::defaultManager()->attributesOfItemAtPath(target);
    // A kept file gives false just as a failed copy does, so callers cannot tell the two apart by
    // the result.
    if (existing && existing->size > 0) {
        ns::logDebug("DbHelper: %s already exists and is kept\n", info.fileName);
        return false;
    }
    return db_helper_detail::installShippedFile(info, target);
}

bool DbHelper::copyDatabase(int type) {
    // The cache database takes its own path, so a copy with content is kept here too.
    if (type == kCacheDB) return copyCacheDB();
    const DatabaseInfo* info = databaseInfo(type);
    if (!info) return false;
    return db_helper_detail::installShippedFile(*info, pathToDatabase(info->fileName));
}

bool DbHelper::CopyPrimaryDB() { return copyDatabase(kPrimaryDB); }
bool DbHelper::CopyImDB() { return copyDatabase(kIMDB); }
bool DbHelper::CopyMessageDB() { return copyDatabase(kNewMessageDB); }
bool DbHelper::CopyActivityDB() { return copyDatabase(kActivityDB); }
bool DbHelper::CopyBankProvCityDB() { return copyDatabase(kBankProvCityDB); }
bool DbHelper::copyJourneyDB() { return copyDatabase(kMyJourneyDB); }

bool DbHelper::migrateDatabase(int type) {
    const DatabaseInfo* info = databaseInfo(type);
    if (!info) return false;
    std::string targetPath = pathToDatabase(info->fileName);
    // Checked before opening, because opening a missing file would create an empty one.
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(targetPath)) return copyDatabase(type);
    auto source = db_helper_detail::shippedPath(*info);
    if (!source) return false;

    StorageDatabase shipped(*source);
    StorageDatabase target(targetPath);
    if (!shipped.openReadOnly() || !target.open()) return false;
    // The lock is taken before the layout is read, so no other connection can change it between
    // the comparison and the commit.
    if (!target.beginExclusiveTransaction()) {
        ns::logInfo("DbHelper: %s is busy; its update waits for the next launch\n", info->fileName);
        return false;
    }
    // A failure at any step rolls back the objects and columns already added. The message is read
    // before the rollback, which could replace it.
    if (!db_helper_detail::applySchema(shipped, target) || !target.commit()) {
        ns::logWarning("DbHelper: updating %s failed: %s\n", info->fileName, target.lastErrorMessage().c_str());
        target.rollback();
        return false;
    }
    return true;
}

bool DbHelper::isInstalled(int type) {
    const DatabaseInfo* info = databaseInfo(type);
    if (!info) return false;
    // The size matters because opening a missing database leaves an empty file behind.
    auto attributes =
        ns::FileManager::defaultManager()->attributesOfItemAtPath(DbHelper().pathToDatabase(info->fileName));
    return attributes && attributes->size > 0;
}

void DbHelper::installDatabasesAtLaunch() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto fm = ns::FileManager::defaultManager();
    DbHelper helper;
    for (const DatabaseInfo& info : db_helper_detail::kDatabases) {
        // Without a marker the database has not been recorded as installed; the steps below deal
        // with it.
        if (!defaults->stringForKey(info.versionMarker)) continue;
        const std::string path = helper.pathToDatabase(info.fileName);
        // Anything but a regular file goes aside as in the place of every file of
        // the program's own, and the shipped copy takes its place.
        std::optional<std::string> aside;
        if (!fm->makeRoomForOwnFileAtPath(path, &aside)) continue;
        // Once something was moved aside, nothing is left at the path to examine.
        const std::string why = aside ? std::string() : db_helper_detail::damageOf(path);
        if (aside || (!why.empty() && db_helper_detail::setAside(path, why)))
            db_helper_detail::installShippedFile(info, path);
    }
    if (!defaults->stringForKey(kCacheMarker)) {
        // The result is not used, since it is false for a kept file; the marker depends on whether
        // the file is there.
        helper.copyCacheDB();
        // An existing cache database counts as installed: it is never replaced.
        if (fm->fileExistsAtPath(helper.pathToDatabase())) defaults->setObject(ns::Value("1"), kCacheMarker);
    }
    for (int type : db_helper_detail::kLaunchOrder) {
        const DatabaseInfo& info = *databaseInfo(type);
        auto stored = defaults->stringForKey(info.versionMarker);
        // Versions are compared as text for equality, not order: a stored "1.1" and a stored "1.3"
        // both bring a database at "1.2" to the step below. A copy replaced above keeps its old
        // marker and is judged by it here.
        if (stored && *stored == info.currentVersion) continue;
        bool installed = info.holdsUserData ? helper.migrateDatabase(type) : helper.copyDatabase(type);
        if (installed) defaults->setObject(ns::Value(info.currentVersion), info.versionMarker);
    }
    defaults->synchronize();
}
