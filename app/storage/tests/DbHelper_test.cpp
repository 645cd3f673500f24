/*
 * Checks how the seven database files get into the documents folder at launch and how they are
 * opened by type number. A launch compares the version marker in the user defaults with the
 * current version of each database and installs, upgrades or leaves the file accordingly; a
 * damaged file or a link is set aside first. The tests prepare markers and files by hand, call
 * installDatabasesAtLaunch() and then read rows, markers and the log. Most of them leave a
 * telltale change in a table, since the row counts afterwards reveal whether a file was replaced.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "StorageTestSupport.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"

namespace db_helper_test {

// The type numbers openDataBase accepts; 7 and -1 are refused in OpeningByType. A new type has to
// be added here too, or the loops over this array would pass it by.
constexpr int kAllTypes[] = {0, 1, 2, 3, 4, 5, 6};

std::optional<std::string> marker(const char* key) {
    return ns::UserDefaults::standardUserDefaults()->stringForKey(key);
}

void setMarker(const char* key, const char* value) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value(value), key);
}

// The info record is dereferenced without a check, so the type must be one of kAllTypes.
bool documentExists(int type) {
    return ns::FileManager::defaultManager()->fileExistsAtPath(
        DbHelper().pathToDatabase(DbHelper::databaseInfo(type)->fileName));
}

// Every marker at its current version, so a launch touches nothing.
void markAllCurrent() {
    for (int type : kAllTypes) {
        const auto* info = DbHelper::databaseInfo(type);
        setMarker(info->versionMarker, info->currentVersion);
    }
}

// A later launch of the program: singletons (bundle, user defaults) start
// again from what is on disk, with the bundle of the given folder.
class Relaunch {
public:
    // Saves the folder without changing anything yet. An unset variable stays nullopt, apart from
    // an empty text, so that the destructor can unset it again.
    Relaunch() {
        const char* r = std::getenv("ZELVANE_RESOURCES");
        if (r) saved_ = r;
    }
    // Runs even when an ASSERT leaves the test early, so later tests in the same process get their
    // bundle folder back.
    ~Relaunch() { withBundle(saved_); }
    void withBundle(const std::optional<std::string>& folder) {
        if (folder)
            setenv("ZELVANE_RESOURCES", folder->c_str(), 1);
        else
            unsetenv("ZELVANE_RESOURCES");
        // Has to follow the change of the environment: the singletons are built again on next use
        // and then see the new folder. Objects fetched earlier belong to the former launch.
        ns::resetSingletons();
    }
    const std::optional<std::string>& shippedBundle() const { return saved_; }

private:
    std::optional<std::string> saved_;
};


// Installs nothing by itself, so each test decides which files and markers exist before the
// launch.
class DbHelperTest : public StorageTest {};

TEST_F(DbHelperTest, FirstLaunchInstallsAllSevenAndStoresEveryMarker) {
    DbHelper::installDatabasesAtLaunch();
    for (int type : kAllTypes) {
        const auto* info = DbHelper::databaseInfo(type);
        EXPECT_TRUE(documentExists(type)) << info->fileName;
        EXPECT_EQ(marker(info->versionMarker), std::string(info->currentVersion)) << info->versionMarker;
    }
    EXPECT_EQ(marker("DBv1.0"), "1");
    // The shipped files carry their tables and reference rows.
    EXPECT_GT(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 50);
    // Lower bounds instead of exact numbers let the shipped reference data grow without a change
    // here.
    EXPECT_GT(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_AIRLINE"), 15);
    EXPECT_GT(scalar(DbHelper::kBankProvCityDB, "SELECT count(DISTINCT provcode) FROM TAX_CITY"), 30);
    // The user tables must be exactly empty, because a shipped row would show up as the
    // traveller's own data.
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_MESSAGE"), 0);
    EXPECT_EQ(scalar(DbHelper::kIMDB, "SELECT count(*) FROM ZEL_FRIENDLIST"), 0);
    EXPECT_EQ(scalar(DbHelper::kNewMessageDB, "SELECT count(*) FROM TripMessage"), 0);
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT count(*) FROM ZEL_ACTIVITY"), 0);
    EXPECT_EQ(scalar(DbHelper::kMyJourneyDB, "SELECT count(*) FROM ZEL_MYJOURNEY"), 0);
}

TEST_F(DbHelperTest, TheCacheAskedForBeforeTheInstallReadsNothingAndLeavesNoFile) {
    // The crash handler asks for the device id before the launch installs the databases.
    ::testing::internal::CaptureStderr();
    // Reading the id goes through the cache, whose database is not there yet. The read must
    // neither run a statement on a missing table nor leave a new empty file behind, which the log
    // and file checks below confirm.
    EXPECT_EQ(LocalDataManager::getCUUID(), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no such table"), std::string::npos) << log;
    EXPECT_FALSE(documentExists(DbHelper::kCacheDB));
    DbHelper::installDatabasesAtLaunch();
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_CONFIG"), 0);
    // The cache was first asked for when there was no database; saving must work in the same
    // process once the install has run.
    ASSERT_TRUE(LocalDataManager::saveCUUID(std::string("dev-1")));
    EXPECT_EQ(LocalDataManager::getCUUID(), std::optional<std::string>("dev-1"));
}

TEST_F(DbHelperTest, LaunchWithCurrentMarkersCopiesNothing) {
    DbHelper::installDatabasesAtLaunch();
    // An emptied table is a mark that only a fresh copy would undo. The count is still 0 after the
    // second launch, so no copy took place, and the inserted activity row tells the same of a user
    // database.
    exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_CITY");
    exec(DbHelper::kActivityDB, "INSERT INTO ZEL_ACTIVITY (ID, TktNum) VALUES (7, '999')");
    DbHelper::installDatabasesAtLaunch();
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 0);
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT count(*) FROM ZEL_ACTIVITY"), 1);
}

TEST_F(DbHelperTest, RaisingOnlyPrimaryDBReplacesOnlyIt) {
    DbHelper::installDatabasesAtLaunch();
    exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_CITY");
    exec(DbHelper::kBankProvCityDB, "DELETE FROM TAX_CITY");
    exec(DbHelper::kActivityDB, "INSERT INTO ZEL_ACTIVITY (ID, TktNum) VALUES (7, '999')");
    exec(DbHelper::kCacheDB, "INSERT INTO ZEL_CONFIG (Key, Value) VALUES ('CLIENTID', 'c-1')");
    // Lowering the stored marker has the effect of a newer shipped version: 1.0.2 against the
    // current 1.0.3. The cities come back, while TAX_CITY stays empty and the rows of the user
    // databases remain.
    setMarker("PrimaryDB", "1.0.2");
    DbHelper::installDatabasesAtLaunch();
    EXPECT_GT(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 50);
    EXPECT_EQ(marker("PrimaryDB"), "1.0.3");
    EXPECT_EQ(scalar(DbHelper::kBankProvCityDB, "SELECT count(*) FROM TAX_CITY"), 0);
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT count(*) FROM ZEL_ACTIVITY"), 1);
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_CONFIG"), 1);
}

TEST_F(DbHelperTest, ExistingCacheDatabaseIsKeptAndLegacyFileRemoved) {
    // The launch will find a cache database on disk but no DBv1.0 marker. It must then go by the
    // file itself and keep the row d-1 instead of copying over it.
    markAllCurrent();
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("DBv1.0");
    install(DbHelper::kCacheDB);
    exec(DbHelper::kCacheDB, "INSERT INTO ZEL_CONFIG (Key, Value) VALUES ('CUUID', 'd-1')");
    std::string legacy = DbHelper().pathToDatabase("qorin_new.sqlite");
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("old", legacy));

    EXPECT_FALSE(DbHelper().copyCacheDB());  // never over an existing copy
    // Written again so that the launch below meets a legacy file, whatever the direct
    // copyCacheDB() call did with the first one.
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("old", legacy));
    DbHelper::installDatabasesAtLaunch();
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(legacy));
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_CONFIG WHERE Value = 'd-1'"), 1);
    EXPECT_EQ(marker("DBv1.0"), "1");
}

// At a later launch a copy that cannot serve is moved aside and the shipped
// one installed: the traveller can log in and store journeys again.
TEST_F(DbHelperTest, ADamagedCopyAtALaterLaunchIsSetAsideAndInstalledAgain) {
    auto fm = ns::FileManager::defaultManager();
    // One way to spoil a file: apply changes what lies at the path, and said is the text the
    // launch must then write to stderr. An ASSERT inside the lambda returns from the lambda alone,
    // so a failed apply marks the test as failed but the loop goes on.
    struct Damage {
        const char* name;
        std::function<void(const std::string& path)> apply;
        const char* said;
    };
    // The kinds need different checks to be noticed. The 5000 bytes of x lack the SQLite header,
    // whereas the cut to 4196 bytes leaves that header intact, so its first bytes alone do not
    // give it away.
    const Damage damages[] = {
        {"empty", [&](const std::string& p) { ASSERT_TRUE(fm->writeString("", p)); }, "is damaged (empty)"},
        {"garbage", [&](const std::string& p) { ASSERT_TRUE(fm->writeString(std::string(5000, 'x'), p)); },
         "is damaged"},
        {"cut short", [&](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 4096 + 100), 0); }, "is damaged"},
        {"a folder",
         [&](const std::string& p) {
             // The file has to go first, because a folder cannot be created where a file of that
             // name exists.
             ASSERT_TRUE(fm->removeItemAtPath(p));
             ASSERT_TRUE(fm->createDirectoryAtPath(p, true));
         },
         "was not a regular file"},
    };
    for (const Damage& d : damages) {
        for (int type : {DbHelper::kCacheDB, DbHelper::kMyJourneyDB}) {
            SCOPED_TRACE(std::string(d.name) + " " + DbHelper::databaseInfo(type)->fileName);
            const std::string path = DbHelper().pathToDatabase(DbHelper::databaseInfo(type)->fileName);
            // This first launch guarantees a sound file and current markers. The second one
            // therefore has no version reason to copy, and a fresh file can only be due to the
            // damage.
            DbHelper::installDatabasesAtLaunch();
            d.apply(path);
            ::testing::internal::CaptureStderr();
            DbHelper::installDatabasesAtLaunch();
            const std::string log = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find(d.said), std::string::npos) << log;
            // Both tables are read in each round, so the database that was not damaged is checked
            // along with the one that was.
            EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_CONFIG"), 0);
            EXPECT_EQ(scalar(DbHelper::kMyJourneyDB, "SELECT count(*) FROM ZEL_MYJOURNEY"), 0);
            // The damaged file is kept beside it.
            int asides = 0;
            const auto names = fm->contentsOfDirectoryAtPath(ns::documentsDirectory());
            for (const auto& name : names.value_or(std::vector<std::string>{}))
                if (name.rfind(std::string(DbHelper::databaseInfo(type)->fileName) + ".corrupt-", 0) == 0) ++asides;
            // At least one, not exactly one: the files set aside in earlier rounds stay in the
            // same folder, so up to four can lie there for a type by the last kind of damage.
            EXPECT_GE(asides, 1);
        }
    }
    // A sound copy with rows is left alone.
    exec(DbHelper::kActivityDB, "INSERT INTO ZEL_ACTIVITY (ID, TktNum) VALUES (7, '999')");
    DbHelper::installDatabasesAtLaunch();
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT count(*) FROM ZEL_ACTIVITY"), 1);
}

// A link in a database's place is never written through: the launch's check,
// or a read before it, sets it aside with a warning, and the launch's check
// puts the shipped copy in its place.
TEST_F(DbHelperTest, ALinkInADatabasesPlaceIsNeverWrittenThrough) {
    const std::string path = DbHelper().pathToDatabase();
    const std::string elsewhere = ns::testing::testHome() + "/elsewhere";
    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->createDirectoryAtPath(elsewhere, true));
    for (bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "read before the check" : "the check");
        DbHelper::installDatabasesAtLaunch();
        ASSERT_TRUE(fm->removeItemAtPath(path));
        // The link's target does not exist. An open that followed the link and created the file
        // would make CacheDB.sqlite in the other folder, which is what the fileExistsAtPath check
        // below looks for.
        ASSERT_EQ(::symlink((elsewhere + "/CacheDB.sqlite").c_str(), path.c_str()), 0);
        ::testing::internal::CaptureStderr();
        if (readFirst) {
            DbHelper db;
            // The open succeeds because the link is moved away and a new file takes its place.
            // That file is still without tables, so the launch afterwards has to put the shipped
            // copy there for ZEL_CONFIG to be readable.
            EXPECT_TRUE(db.openDataBase(DbHelper::kCacheDB));
            db.closeDatabase();
        }
        DbHelper::installDatabasesAtLaunch();
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Matched up to ".corrupt-" so that the rest of the new name is left open.
        EXPECT_NE(log.find(path + " was not a regular file; moved it to " + path + ".corrupt-"), std::string::npos)
            << log;
        EXPECT_FALSE(fm->fileExistsAtPath(elsewhere + "/CacheDB.sqlite"));
        struct stat st {};
        // lstat examines the entry itself, where stat would follow a link and report on its
        // target; only so does S_ISREG prove that a real file is back.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT count(*) FROM ZEL_CONFIG"), 0);
    }
}

TEST_F(DbHelperTest, FailedCopyKeepsOldCopyAndIsRetriedAtNextLaunch) {
    Relaunch relaunch;
    DbHelper::installDatabasesAtLaunch();
    // One row is left as the sign of the old copy: 0 would mean the table was lost, more than 50
    // that the shipped file was installed.
    exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_CITY WHERE CityCode <> 'PEK'");
    setMarker("PrimaryDB", "1.0.2");

    // A bundle that lacks PrimaryDB.sqlite: the copy fails.
    std::string broken = ns::pathByAppending(ns::testing::testHome(), "broken-bundle");
    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->createDirectoryAtPath(broken, true));
    // Read before the switch to the broken bundle, because mainBundle() would name the broken
    // folder afterwards. The same path serves to switch back.
    std::string shipped = ns::Bundle::mainBundle()->bundlePath();
    for (const char* name : {"Info.json", "CacheDB.sqlite", "IMDB.sqlite", "NewMessageDB.sqlite",
                             "ActivityDB.sqlite", "bankprovcity.sqlite", "MyJourneyDB.sqlite"})
        ASSERT_TRUE(fm->copyItemAtPath(ns::pathByAppending(shipped, name), ns::pathByAppending(broken, name)));
    relaunch.withBundle(broken);
    DbHelper::installDatabasesAtLaunch();
    // The marker may rise only after a copy that worked. Had it moved to 1.0.3 here, the next
    // launch would see a current version and not try again.
    EXPECT_EQ(marker("PrimaryDB"), "1.0.2");
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 1);  // the old copy stays

    relaunch.withBundle(shipped);
    DbHelper::installDatabasesAtLaunch();
    EXPECT_EQ(marker("PrimaryDB"), "1.0.3");
    EXPECT_GT(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 50);
}

TEST_F(DbHelperTest, NewVersionOfUserDatabaseKeepsRowsAndGainsTablesAndColumns) {
    markAllCurrent();
    // Older markers for these two make the launch treat them as outdated, while the others count
    // as current. The files are created with hand-written layouts before the launch, so it has
    // rows to keep.
    setMarker("ActivityDB", "1.0");
    setMarker("NewMessageDB", "3.0");
    // An activity database of the layout before the calendar flag, and a
    // message database that has only its summary table.
    exec(DbHelper::kActivityDB,
         "CREATE TABLE ZEL_ACTIVITY (ID INTEGER, ActType INTEGER, FlightDate TEXT, DepTime TEXT, ArrTime TEXT, "
         "StartTime INTEGER, EndTime INTEGER, CreateTime INTEGER, ModifyTime INTEGER, ContData BLOB, UnifyUUID TEXT, "
         "TktNum TEXT, Status TEXT, CouponID INTEGER, InfoType INTEGER, IDType INTEGER, FlightNo TEXT, "
         "StartPlace TEXT, EndPlace TEXT, StatInfo TEXT, Location INTEGER, Airline TEXT);"
         "INSERT INTO ZEL_ACTIVITY (ID, TktNum, CouponID, Status) VALUES (11, '781-1', 1, 'OPEN FOR USE');");
    exec(DbHelper::kNewMessageDB,
         "CREATE TABLE ZEL_MSGSUMMARY (SummaryId INTEGER, Ispublic INTEGER, MsgId INTEGER);"
         "INSERT INTO ZEL_MSGSUMMARY VALUES (5, 1, 50);");

    DbHelper::installDatabasesAtLaunch();
    EXPECT_EQ(marker("ActivityDB"), "1.2");
    EXPECT_EQ(marker("NewMessageDB"), "4.0");
    // Rows kept; an old trip counts as already in the calendar.
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT CalEvent FROM ZEL_ACTIVITY WHERE ID = 11"), 1);
    // The hand-made table had no index, so both were added by the launch.
    EXPECT_EQ(scalar(DbHelper::kActivityDB,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ZEL_ACTIVITY'"),
              2);
    EXPECT_EQ(scalar(DbHelper::kNewMessageDB, "SELECT MsgId FROM ZEL_MSGSUMMARY WHERE SummaryId = 5"), 50);
    // count(MsgStamp) skips NULL and count(*) does not, so the kept row gives 0 + 1 = 1. That
    // proves two things at once: the column now exists, and the old row has no value in it.
    EXPECT_EQ(scalar(DbHelper::kNewMessageDB, "SELECT count(MsgStamp) + count(*) FROM ZEL_MSGSUMMARY"), 1);
    for (const char* table : {"ZEL_SUBFLIGHTSTATUS", "FlightMessage", "TripMessage"})
        EXPECT_EQ(scalar(DbHelper::kNewMessageDB,
                         (std::string("SELECT count(*) FROM sqlite_master WHERE name = '") + table + "'").c_str()),
                  1)
            << table;
}

TEST_F(DbHelperTest, OpeningByType) {
    DbHelper helper;
    // A number outside 0 to 6 is refused before there is a handle, so db() stays null and closing
    // must cope with that.
    EXPECT_FALSE(helper.openDataBase(7));
    EXPECT_FALSE(helper.openDataBase(-1));
    EXPECT_EQ(helper.db(), nullptr);
    helper.closeDatabase();  // nothing to close

    // A missing file is created empty; its statements find nothing.
    ASSERT_FALSE(documentExists(DbHelper::kMyJourneyDB));
    ASSERT_TRUE(helper.openDataBase(DbHelper::kMyJourneyDB));
    auto first = helper.db();
    EXPECT_TRUE(helper.openDataBase(DbHelper::kMyJourneyDB));
    EXPECT_EQ(helper.db(), first);  // reused, not reopened
    EXPECT_TRUE(documentExists(DbHelper::kMyJourneyDB));
    // The new file has no such table, yet the query gives a result whose next() is false. Callers
    // thus see a missing table in the same way as an empty one.
    EXPECT_FALSE(helper.db()->executeQuery("SELECT * FROM ZEL_MYJOURNEY").next());
    helper.closeDatabase();
    EXPECT_EQ(helper.db(), nullptr);

    // A file that cannot be opened drops the handle.
    blockDatabase(DbHelper::kIMDB);
    EXPECT_FALSE(helper.openDataBase(DbHelper::kIMDB));
    EXPECT_EQ(helper.db(), nullptr);
}

}  // namespace db_helper_test
