#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ns/Crypto.h"
#include "ns/testing/Fixture.h"
#include "sqlc/PageCodec.h"

namespace sqlitecodec_test {

constexpr const char* kKey = "wqenm7tk";

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string digest(const std::uint8_t* p, std::size_t n) { return ns::crypto::hexString(ns::crypto::sha256({p, n})); }

// A plain database with a few hundred rows over several pages.
std::string makePlainDatabase(const std::string& name) {
    const std::string path = ns::testing::testHome() + "/" + name;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* sql =
        "PRAGMA page_size=1024; CREATE TABLE SPACE_FACE_F2(FID INTEGER, NAME TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400) "
        "INSERT INTO SPACE_FACE_F2 SELECT i, '登机口C' || i FROM n;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
}

int countRows(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM SPACE_FACE_F2", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// A fixed page 1 and page 2 of 512 bytes enciphered with the map key: the
// key derivation, the per-page key and IV and the page-1 header rule all
// show in these bytes, so any change to them is caught here.
TEST(PageCodec, EnciphersAFixedPageToTheCommittedBytes) {
    const sqlc::PageCodec codec(kKey);
    EXPECT_EQ(ns::crypto::hexString({codec.key().data(), codec.key().size()}), "6537b2ff81d5973656cfe0daff62c43a");

    std::vector<std::uint8_t> page(512);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = std::uint8_t(i * 7 + 3);
    std::memcpy(page.data(), "SQLite format 3", 16);
    const std::uint8_t header[8] = {0x02, 0x00, 0x01, 0x01, 0x00, 0x40, 0x20, 0x20};
    std::memcpy(page.data() + 16, header, 8);
    auto one = page, two = page;
    ASSERT_TRUE(codec.encipherPage(1, one.data(), one.size()));
    ASSERT_TRUE(codec.encipherPage(2, two.data(), two.size()));
    EXPECT_EQ(digest(one.data(), one.size()), "e487bc769362680cbcd9686cc6cae87d9fb9ea10f7a118a04a150a4b7e975465");
    EXPECT_EQ(digest(two.data(), two.size()), "eaf489b8fb589c0a99ee28228b385683fa160748e4c4844e2ac863dc8dabfe63");
    // Page 1 keeps its size and format bytes readable; the rest is changed.
    EXPECT_EQ(std::memcmp(one.data() + 16, header, 8), 0);
    EXPECT_NE(std::memcmp(one.data(), page.data(), 16), 0);

    ASSERT_TRUE(codec.decipherPage(1, one.data(), one.size()));
    ASSERT_TRUE(codec.decipherPage(2, two.data(), two.size()));
    EXPECT_EQ(one, page);
    EXPECT_EQ(two, page);
    // Another key does not pass page 1's check.
    auto again = page;
    ASSERT_TRUE(codec.encipherPage(1, again.data(), again.size()));
    EXPECT_FALSE(sqlc::PageCodec("wqenm7tx").decipherPage(1, again.data(), again.size()));
}

// A whole database: enciphered, plain SQLite cannot read it; through the
// codec with the key it reads, writes and reads back; a wrong key, a plain
// file and a missing file do not open as a database.
TEST(PageCodec, DatabaseRoundTripThroughTheVfs) {
    const auto plain = makePlainDatabase("plain.db");
    const auto ciphered = ns::testing::testHome() + "/map.db";
    std::string error;
    ASSERT_TRUE(sqlc::encipherFile(plain, ciphered, kKey, &error)) << error;
    const auto bytes = readAll(ciphered);
    ASSERT_EQ(bytes.size(), readAll(plain).size());
    EXPECT_NE(std::memcmp(bytes.data(), "SQLite format 3", 16), 0);
    EXPECT_EQ(bytes[16], 0x04);  // 1024-byte pages, readable
    EXPECT_EQ(bytes[17], 0x00);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ciphered.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(countRows(db), -1);
    EXPECT_EQ(sqlite3_errcode(db), SQLITE_NOTADB);
    sqlite3_close(db);

    ASSERT_EQ(sqlc::open(ciphered, kKey, SQLITE_OPEN_READWRITE, &db), SQLITE_OK);
    EXPECT_EQ(countRows(db), 400);
    // A write goes back enciphered, with no journal file left beside it.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE SPACE_FACE_F2 SET NAME='问询处' WHERE FID=7", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO SPACE_FACE_F2 VALUES(401, zeroblob(3000))", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(std::filesystem::exists(ciphered + "-journal"));
    sqlite3_close(db);
    ASSERT_EQ(sqlc::open(ciphered, kKey, SQLITE_OPEN_READONLY, &db), SQLITE_OK);
    EXPECT_EQ(countRows(db), 401);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT NAME FROM SPACE_FACE_F2 WHERE FID=7", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "问询处");
    sqlite3_finalize(st);
    sqlite3_close(db);
    const auto after = readAll(ciphered);
    std::string needle = "问询处";
    EXPECT_EQ(std::search(after.begin(), after.end(), needle.begin(), needle.end()), after.end());

    // The file deciphers back into one plain SQLite reads.
    const auto back = ns::testing::testHome() + "/back.db";
    ASSERT_TRUE(sqlc::decipherFile(ciphered, back, kKey, &error)) << error;
    ASSERT_EQ(sqlite3_open_v2(back.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(countRows(db), 401);
    sqlite3_close(db);

    struct Case {
        std::string path, key;
    };
    for (const Case& c : {Case{ciphered, "wrongkey"}, Case{plain, kKey}}) {
        SCOPED_TRACE(c.path + " " + c.key);
        int rc = sqlc::open(c.path, c.key, SQLITE_OPEN_READONLY, &db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, SQLITE_NOTADB);
        sqlite3_close(db);
    }
    EXPECT_FALSE(sqlc::decipherFile(ciphered, back, "wrongkey", &error));
    const auto missing = ns::testing::testHome() + "/missing.db";
    EXPECT_EQ(sqlc::open(missing, kKey, SQLITE_OPEN_READWRITE, &db), SQLITE_CANTOPEN);
    sqlite3_close(db);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(sqlc::encipherFile(missing, back, kKey, &error));
}

}  // namespace sqlitecodec_test
