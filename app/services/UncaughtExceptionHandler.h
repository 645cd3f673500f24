#pragma once
// The program's own crash log. A fatal signal writes a short record, with
// async-signal-safe calls only, to a file opened at install; the default
// action is then restored and the signal raised again, so the process still
// ends as it would have (SIGTERM included, unless the program has its own
// handler for it that ends it in order). An uncaught C++ exception is
// counted and ends in abort(), whose SIGABRT is recorded. At the next launch
// the records become entries of the crash log (a record written before the
// device id was known takes the stored one then), an XML property list
// "zelvane_crash_log.txt" in Documents, which is uploaded (API 132); the
// application delegate deletes it when the server confirms
// (removeCrashLogFileIfConfirmed). At most ten events of a process are
// handled.

#include <memory>
#include <string>
#include <vector>

#include "ns/Value.h"

class ZelService;
class ZelServiceDelegate;

class UncaughtExceptionHandler {
public:
    UncaughtExceptionHandler() = delete;

    static constexpr const char* kSignalExceptionName = "UncaughtExceptionHandlerSignalExceptionName";
    static constexpr const char* kSignalKey = "UncaughtExceptionHandlerSignalKey";
    static constexpr const char* kAddressesKey = "UncaughtExceptionHandlerAddressesKey";
    static constexpr const char* kLogFileName = "zelvane_crash_log.txt";
    static constexpr int kMaxEvents = 10;

    // Turns records of earlier runs into log entries, uploads a log that
    // exists, then installs the signal and terminate handlers.
    static void InstallUncaughtExceptionHandlerWithDelegate(const std::shared_ptr<ZelServiceDelegate>& delegate);
    // Sends the whole log as {"errormsg": JSON text}. A log that does not read
    // as an array is deleted and nothing is sent.
    static void uploadCrashLogData(const std::shared_ptr<ZelServiceDelegate>& delegate);
    static void removeCrashLogFile();
    // For the application delegate's reply callback: deletes the log when the
    // reply of the upload has perrcode 0 and pdata.resultCode 0. True when it did.
    static bool removeCrashLogFileIfConfirmed(const std::shared_ptr<ZelService>& service);
    static bool removeCrashLogFileIfConfirmed(const ns::Value& reply);

    // Appends one record built from the exception (a dictionary with "name",
    // "reason", "userInfo" and optionally "callStackSymbols") to the log.
    static void handleException(const ns::Value& exception);
    static std::vector<std::string> backtrace();
    // The hardware identifier (the machine name of uname).
    static std::string platform();
    static std::string getLogPath();
    // Where the signal handler writes; read back at the next install.
    static std::string getRecordPath();
    static void validateAndSaveCriticalApplicationData();
    static void alertViewClickedButtonAtIndex(long buttonIndex);

    // Moves the records left by the signal handler into the log.
    static void collectPendingRecords();
    // The signal exception of the signal number, as handleException takes it.
    static ns::Value signalException(int signal, const std::vector<std::string>& symbols);
    // Events counted so far in this process.
    static int eventCount();
};
