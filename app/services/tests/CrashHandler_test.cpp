#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "StartupBackend.h"
#include "app/services/UncaughtExceptionHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/ZelCache.h"
#include "ns/FileManager.h"
#include "ns/PropertyList.h"
#include "ns/Singleton.h"
#include "ns/testing/Fixture.h"

namespace crash_handler_test {

// The sanitizer's own handlers would take the signal before ours.
const std::vector<std::string> kChildEnv = {
    "ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"};

int crash(const char* how) {
    return startup_backend::runProgram(startup_backend::buildTreeProgram("app/zel_crasher"), {how}, kChildEnv);
}

ns::Value log() {
    auto v = ns::readPropertyListFromFile(UncaughtExceptionHandler::getLogPath());
    return v ? *v : ns::Value();
}

bool logExists() { return ns::FileManager::defaultManager()->fileExistsAtPath(UncaughtExceptionHandler::getLogPath()); }

class CrashHandler : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startup_backend::installDatabases()); }
};

TEST_F(CrashHandler, SignalsEndTheChildAndLeaveOneRecordEach) {
    struct Case {
        const char* how;
        int signal;
        const char* name;
    };
    const Case cases[] = {{"segv", SIGSEGV, "SIGSEGV"}, {"term", SIGTERM, "SIGTERM"}, {"throw", SIGABRT, "SIGABRT"}};
    ASSERT_TRUE(LocalDataManager::saveCUUID(std::string("CUUID-42")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        int status = crash(c.how);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);  // not swallowed
        UncaughtExceptionHandler::collectPendingRecords();
        ns::Value records = log();
        ASSERT_TRUE(records.isArray());
        const ns::Value& r = records[records.count() - 1];
        EXPECT_EQ(r["exception_name"].stringValue(), UncaughtExceptionHandler::kSignalExceptionName);
        EXPECT_EQ(r["exception_reason"].stringValue(), std::string("Signal ") + c.name + " was raised.");
        EXPECT_EQ(r["CUUID"].stringValue(), "CUUID-42");
        EXPECT_EQ(r["systemVersion"].stringValue(), "9.0");
        EXPECT_FALSE(r["platform"].stringValue().empty());
        EXPECT_EQ(r["TimeStamp"].stringValue().size(), 19u);
        ASSERT_TRUE(r["symbols"].isArray());
        EXPECT_GT(r["symbols"].count(), 1u);
    }
    // Each crash added one record, oldest first; the pending file was emptied.
    EXPECT_EQ(log().count(), 3u);
    UncaughtExceptionHandler::collectPendingRecords();
    EXPECT_EQ(log().count(), 3u);
}

// A pipe or a link in the record file's place is set aside and a new file
// made: the start does not wait on the pipe, and the records go nowhere else.
TEST_F(CrashHandler, WhatIsNoRegularFileInTheRecordsPlaceIsSetAside) {
    const std::string path = UncaughtExceptionHandler::getRecordPath();
    const std::string elsewhere = ns::testing::testHome() + "/elsewhere";
    std::ofstream(elsewhere) << "";
    struct Case {
        const char* what;
        std::function<int()> make;
    };
    const Case cases[] = {{"a pipe", [&] { return mkfifo(path.c_str(), 0600); }},
                          {"a link", [&] { return symlink(elsewhere.c_str(), path.c_str()); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        ASSERT_EQ(c.make(), 0);
        const int status = crash("segv");
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(std::filesystem::file_size(elsewhere), 0u);
        UncaughtExceptionHandler::collectPendingRecords();
    }
    // Each crash was recorded in the new file.
    EXPECT_EQ(log().count(), 2u);
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        aside += entry.path().filename().string().rfind(".zelvane_crash_records.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 2u);
}

TEST_F(CrashHandler, FirstRunCrashCarriesTheDeviceIdThatCameAfterInstall) {
    int status = crash("first-run-segv");
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The next start reads the stored identifiers afresh.
    ns::releaseSharedInstance<ZelCache>();
    UncaughtExceptionHandler::collectPendingRecords();
    ns::Value records = log();
    ASSERT_TRUE(records.isArray());
    ASSERT_EQ(records.count(), 1u);
    EXPECT_EQ(records[0]["CUUID"].stringValue(), "CUUID-FIRST");
}

TEST_F(CrashHandler, NormalRunLeavesNothing) {
    int status = crash("exit");
    ASSERT_TRUE(WIFEXITED(status));
    UncaughtExceptionHandler::collectPendingRecords();
    EXPECT_FALSE(logExists());
}

TEST_F(CrashHandler, NextStartUploadsAndConfirmedReplyDeletes) {
    ASSERT_TRUE(startup_backend::useBackend());
    ASSERT_TRUE(WIFSIGNALED(crash("segv")));
    UncaughtExceptionHandler::collectPendingRecords();
    ASSERT_TRUE(logExists());
    // The application delegate's part: delete on the server's confirmation.
    auto delegate = std::make_shared<startup_backend::RecordingDelegate>();
    delegate->onFinish = [](const std::shared_ptr<ZelService>& service) {
        UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(service);
    };
    UncaughtExceptionHandler::uploadCrashLogData(delegate);
    ASSERT_TRUE(startup_backend::runUntil([&] { return delegate->ended(); }));
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(delegate->finished[0]->serviceType(), 132);
    EXPECT_FALSE(logExists());
}

// The log is XML: a reason with control characters or broken UTF-8 is kept,
// with U+FFFD in place of what XML cannot hold.
TEST_F(CrashHandler, AReasonXmlCannotHoldIsKeptWithReplacements) {
    UncaughtExceptionHandler::handleException(
        ns::Value::dictionary({{"name", "NSRangeException"}, {"reason", std::string("bad\x01index\xff\tend", 14)}}));
    ASSERT_TRUE(logExists());
    EXPECT_EQ(log()[0]["exception_reason"].stringValue(), "bad\uFFFDindex\uFFFD\tend");
}

TEST_F(CrashHandler, OnlyAConfirmedReplyDeletes) {
    ns::Value noStack = UncaughtExceptionHandler::signalException(SIGBUS, {});
    noStack.mutableDictionary()["userInfo"].remove(UncaughtExceptionHandler::kAddressesKey);
    UncaughtExceptionHandler::handleException(noStack);
    ASSERT_TRUE(logExists());
    EXPECT_FALSE(log()[0].contains("symbols"));
    const ns::Value refused[] = {
        ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"resultCode", 1}})}})}}),
        ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", 5}, {"pdata", ns::Value::dictionary({{"resultCode", 0}})}})}}),
        ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}})}}),
        // A text code would read as 0 by Foundation's conversion: not a confirmation, nor is a
        // result code "E01" or "0" written as text.
        ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", "ok"}, {"pdata", ns::Value::dictionary({{"resultCode", 0}})}})}}),
        ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"resultCode", "E01"}})}})}}),
        ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"resultCode", "0"}})}})}}),
        ns::Value::emptyDictionary(),
    };
    for (const auto& reply : refused) {
        EXPECT_FALSE(UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(reply));
        EXPECT_TRUE(logExists());
    }
    EXPECT_TRUE(UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"resultCode", 0}})}})}})));
    EXPECT_FALSE(logExists());
}

TEST_F(CrashHandler, UnreadableLogIsDiscardedWithoutUpload) {
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("not a plist", UncaughtExceptionHandler::getLogPath()));
    auto delegate = std::make_shared<startup_backend::RecordingDelegate>();
    UncaughtExceptionHandler::uploadCrashLogData(delegate);
    EXPECT_FALSE(logExists());
    EXPECT_FALSE(delegate->ended());
    // A new crash then starts a fresh log.
    UncaughtExceptionHandler::handleException(UncaughtExceptionHandler::signalException(SIGILL, {"frame"}));
    EXPECT_EQ(log().count(), 1u);
}

}  // namespace crash_handler_test
