#pragma once
// Shared by the storage tests: a fixture that registers the record classes
// and puts fresh copies of the shipped databases into the test's documents
// folder (each test has its own home), plus small SQL helpers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/AppClasses.h"
#include "app/storage/DbHelper.h"
#include "app/storage/StorageDatabase.h"
#include "ns/FileManager.h"
#include "ns/Value.h"

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
    }

    // The shipped database of the type, copied into the documents folder.
    static void install(int type) { ASSERT_TRUE(DbHelper().copyDatabase(type)) << "type " << type; }

    // Runs fixed SQL on the documents copy of a type.
    static void exec(int type, std::string_view sql) {
        DbHelper helper;
        ASSERT_TRUE(helper.openDataBase(type));
        ASSERT_TRUE(helper.db()->executeStatements(sql)) << sql;
    }

    // The first column of the first row of a query, as an integer; -1 when
    // the database or the query fails.
    static long long scalar(int type, std::string_view sql) {
        DbHelper helper;
        if (!helper.openDataBase(type)) return -1;
        StorageResultSet rs = helper.db()->executeQuery(sql);
        if (!rs.next()) return -1;
        return ns::Value(rs.stringForColumnIndex(0).value_or("")).longLongValue();
    }

    // A file that is no database in the type's place: the database cannot be opened.
    static void blockDatabase(int type) {
        DbHelper helper;
        std::string path = helper.pathToDatabase(DbHelper::databaseInfo(type)->fileName);
        ASSERT_TRUE(ns::FileManager::defaultManager()->writeString(std::string(4096, 'x'), path));
    }
};
