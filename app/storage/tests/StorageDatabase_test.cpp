#include "app/storage/StorageDatabase.h"

#include <gtest/gtest.h>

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
