#include "app/storage/StorageDatabase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ns/Sandbox.h"

// A statement that cannot run must report failure, or a write to a missing
// table (an old database file) would be taken for success.
TEST(StorageDatabase, StatementsThatCannotRunReportFailure) {
    StorageDatabase db(ns::pathByAppending(ns::documentsDirectory(), "t.sqlite"));
    EXPECT_FALSE(db.executeUpdate("INSERT INTO T VALUES (1)")) << "no open handle";
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE T (A INTEGER)"));
    EXPECT_FALSE(db.executeUpdate("INSERT INTO MISSING VALUES (1)"));
    EXPECT_TRUE(db.executeQuery("SELECT * FROM MISSING").failed());
    EXPECT_FALSE(db.executeUpdate("INSERT INTO T VALUES (?)", {1, 2})) << "argument count";
    EXPECT_TRUE(db.executeUpdate("INSERT INTO T VALUES (?)", {1}));
}

// What a writer opens is the program's own: a link or a pipe in the place of
// the file or of one of its journals is set aside with a warning for a new
// one, so nothing is written through the link and nothing waits on the pipe.
TEST(StorageDatabase, ALinkOrAPipeInTheFilesOrAJournalsPlaceIsSetAside) {
    const std::string dir = ns::documentsDirectory();
    const std::string elsewhere = ns::pathByAppending(dir, "elsewhere");
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        for (bool link : {true, false}) {
            const std::string path = ns::pathByAppending(dir, "t.sqlite"), own = path + suffix;
            SCOPED_TRACE(own + (link ? " a link" : " a pipe"));
            ASSERT_EQ(link ? ::symlink(elsewhere.c_str(), own.c_str()) : ::mkfifo(own.c_str(), 0600), 0);
            ::testing::internal::CaptureStderr();
            {
                StorageDatabase db(path);
                ASSERT_TRUE(db.open());
                EXPECT_TRUE(db.executeUpdate("CREATE TABLE T (A INTEGER)"));
                EXPECT_TRUE(db.executeUpdate("INSERT INTO T VALUES (1)"));
            }
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find(own + " was not a regular file; moved it to " + own + ".corrupt-"), std::string::npos)
                << said;
            EXPECT_FALSE(std::filesystem::exists(elsewhere));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }
}
