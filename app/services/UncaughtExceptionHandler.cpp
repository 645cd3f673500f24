/*
 * Records crashes in two stages, because little is allowed inside a signal handler. The handler
 * appends plain text lines to a record file opened beforehand; at the next install,
 * collectPendingRecords() parses that file into the property list log, which is then uploaded. The
 * log is deleted only when a reply confirms the upload, so an unconfirmed one is sent again at a
 * later install. The handler shares the descriptor, the device lines and the alternate stack with
 * the install call, which must prepare them before the signals are hooked. handleException() skips
 * the first stage and writes to the log directly.
 */
#include "app/services/UncaughtExceptionHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ZelService.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/String.h"
#include "ns/Sandbox.h"

namespace uncaught_exception_detail {

constexpr int kSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP, SIGTERM};
constexpr const char* kRecordFileName = ".zelvane_crash_records";
// Bounds the frame array on the handler's stack: with 8-byte pointers it takes 2048 bytes, which
// fits well within the alternate stack.
constexpr std::size_t kMaxFrames = 256;

std::atomic<int> gEvents{0};
// -1 means that no record file is open; the handler then writes nothing and goes straight on to
// end the process.
std::atomic<int> gRecordFd{-1};
// Held while a record is being written, so that a second signal, on this or another thread, cannot
// mix its lines into it.
std::atomic_flag gWriting = ATOMIC_FLAG_INIT;
// The device part of a record, prepared at install so that the handler only
// copies bytes.
char gDeviceLines[2048];
// The device lines carry no terminating zero, so this length alone says how much to write.
std::size_t gDeviceLinesLength = 0;
char gAltStack[64 * 1024];

// Returns literals only, so it needs no memory. A signal outside the list gives an empty name.
const char* signalName(int sig) {
    switch (sig) {
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGSEGV:
            return "SIGSEGV";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "";
    }
}

// A write may take only part of the bytes, so the loop goes on from where it stopped. An error or
// a zero result ends it, since the handler must not spin.
void writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void writeText(int fd, const char* s) { writeAll(fd, s, std::strlen(s)); }

// Formats by hand because printf is not async-signal-safe. Digits fill the buffer from its end:
// for -15, '5' goes to index 23, '1' to 22 and '-' to 21, and the three bytes from 21 on are
// written.
void writeNumber(int fd, long long v) {
    char buf[24];
    int i = sizeof buf;
    bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    writeAll(fd, buf + i, sizeof buf - static_cast<std::size_t>(i));
}

// Only async-signal-safe calls from here on.
void signalHandler(int sig) {
    // fetch_add returns the old value, so count is this event's own number, starting from 1.
    const int count = gEvents.fetch_add(1) + 1;
    const int fd = gRecordFd.load();
    // The flag is tested last: it is taken only if a record will really be written, and the clear
    // at the end of the block matches it.
    if (count <= UncaughtExceptionHandler::kMaxEvents && fd >= 0 && !gWriting.test_and_set()) {
        writeText(fd, "@@record\nsignal\t");
        writeNumber(fd, sig);
        writeText(fd, "\ntime\t");
        writeNumber(fd, static_cast<long long>(::time(nullptr)));
        writeText(fd, "\n");
        writeAll(fd, gDeviceLines, gDeviceLinesLength);
        void* frames[kMaxFrames];
        int n = ::backtrace(frames, static_cast<int>(kMaxFrames));
        writeText(fd, "symbols\n");
        ::backtrace_symbols_fd(frames, n, fd);
        writeText(fd, "@@end\n");
        ::fsync(fd);
        gWriting.clear();
    }
    // End the process as the signal would have.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its own handler runs, so without unblocking it the raise would
    // stay pending instead of ending the process here.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
}

// Abort raises SIGABRT, so an uncaught C++ exception is recorded by signalHandler under that
// signal. It is counted here and once more there.
void terminateHandler() {
    gEvents.fetch_add(1);
    std::abort();
}

// Tab and line end separate the fields of a record, so a value holding one would be split by
// parseRecords.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return s;
}

// Writes one "key, tab, value" line for each property, the format parseRecords reads back. The
// keys must match those that recordFromException looks up. The result must fit the fixed buffer,
// hence the limit on the copied length.
void prepareDeviceLines() {
    auto app = ns::ApplicationInfo::shared();
    auto device = ns::Device::current();
    std::string lines;
    auto add = [&](const char* key, const std::string& value) {
        lines += key;
        lines += '\t';
        lines += oneLine(value);
        lines += '\n';
    };
    add("displayName", app->displayName());
    add("bundleShortVersionString", app->shortVersionString());
    add("bundleVersion", app->bundleVersion());
    add("model", device->model());
    add("systemName", device->systemName());
    add("systemVersion", device->systemVersion());
    add("platform", UncaughtExceptionHandler::platform());
    if (auto cuuid = LocalDataManager::getCUUID()) add("CUUID", *cuuid);
    gDeviceLinesLength = std::min(lines.size(), sizeof gDeviceLines);
    std::memcpy(gDeviceLines, lines.data(), gDeviceLinesLength);
}

// Reads the log as an array; absent when it is missing or not an array.
ns::Value readLog() {
    auto fm = ns::FileManager::defaultManager();
    std::string path = UncaughtExceptionHandler::getLogPath();
    if (!fm->fileExistsAtPath(path)) return {};
    auto log = ns::readPropertyListFromFile(path);
    if (!log || !log->isArray()) return {};
    return *log;
}

// The log is XML, which holds neither invalid UTF-8 nor control characters
// other than tab and line ends: a crash text carrying them keeps U+FFFD in
// their place rather than losing the whole record.
ns::Value xmlSafe(const ns::Value& value) {
    if (value.isString()) {
        std::u16string text = ns::toUTF16(value.stringValue());
        for (auto& c : text)
            if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') c = 0xFFFD;
        return ns::Value(ns::fromUTF16(text));
    }
    // Containers are copied and cleaned item by item, at every depth; numbers and other values
    // pass through unchanged.
    ns::Value copy = value;
    if (copy.isArray())
        for (auto& item : copy.mutableArray()) item = xmlSafe(item);
    else if (copy.isDictionary())
        for (auto& entry : copy.mutableDictionary()) entry.second = xmlSafe(entry.second);
    return copy;
}

bool writeLog(const ns::Value& log) {
    return ns::writePropertyListToFile(xmlSafe(log), UncaughtExceptionHandler::getLogPath(),
                                       ns::PropertyListFormat::XML);
}

std::string timeStamp(ns::Date date) { return ns::DateFormatter("yyyy-MM-dd hh:mm:ss").stringFromDate(date); }

// One record of the handler's file, as key/value lines and the symbols.
struct PendingRecord {
    ns::Value fields = ns::Value::emptyDictionary();
    std::vector<std::string> symbols;
    int signal = 0;
    double time = 0;
};

// Reads the handler's lines back. A record is added as soon as its "@@record" line appears, so one
// broken off before "@@end" by a dying process is still kept with what it has. Lines outside a
// record are dropped.
std::vector<PendingRecord> parseRecords(std::string_view text) {
    std::vector<PendingRecord> records;
    PendingRecord* current = nullptr;
    bool inSymbols = false;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a final line end the rest counts as the last line, and the emptied text ends the
        // loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line == "@@record") {
            records.emplace_back();
            current = &records.back();
            inSymbols = false;
        } else if (!current) {
            continue;
        } else if (line == "@@end") {
            current = nullptr;
        } else if (inSymbols) {
            // Tested before the tab rule, so a symbol line that contains a tab is kept whole.
            current->symbols.emplace_back(line);
        } else if (line == "symbols") {
            inSymbols = true;
        } else if (auto tab = line.find('\t'); tab != std::string_view::npos) {
            // For "signal", a tab and "11", the key is "signal" and the value "11", which sets
            // signal to 11; keys other than signal and time land in fields.
            std::string_view key = line.substr(0, tab), value = line.substr(tab + 1);
            if (key == "signal")
                current->signal = ns::Value(value).intValue();
            else if (key == "time")
                current->time = ns::Value(value).doubleValue();
            else
                current->fields.set(key, ns::Value(value));
        }
    }
    return records;
}

// Gives both sources one shape: records read from the handler's file and exceptions reported
// through handleException(). Symbols come from the exception's own call stack if it has one, else
// from the address list in userInfo; with neither, the key is left out.
ns::Value recordFromException(const ns::Value& exception, const ns::Value& device, ns::Date when) {
    ns::Value record = ns::Value::emptyDictionary();
    record.set("TimeStamp", timeStamp(when));
    record.set("exception_name", exception["name"].stringValue());
    record.set("exception_reason", exception["reason"].stringValue());
    for (const char* key : {"displayName", "bundleShortVersionString", "bundleVersion", "model", "systemName",
                            "systemVersion", "platform"})
        record.set(key, device[key].stringValue());
    if (device["CUUID"].isString()) record.set("CUUID", device["CUUID"]);
    if (exception["callStackSymbols"].isArray())
        record.set("symbols", exception["callStackSymbols"]);
    else if (exception["userInfo"][UncaughtExceptionHandler::kAddressesKey].isArray())
        record.set("symbols", exception["userInfo"][UncaughtExceptionHandler::kAddressesKey]);
    return record;
}

// Uses the same keys as the handler's device lines, so that recordFromException can take either.
ns::Value currentDevice() {
    auto app = ns::ApplicationInfo::shared();
    auto device = ns::Device::current();
    ns::Value d = ns::Value::dictionary({{"displayName", app->displayName()},
                                         {"bundleShortVersionString", app->shortVersionString()},
                                         {"bundleVersion", app->bundleVersion()},
                                         {"model", device->model()},
                                         {"systemName", device->systemName()},
                                         {"systemVersion", device->systemVersion()},
                                         {"platform", UncaughtExceptionHandler::platform()}});
    if (auto cuuid = LocalDataManager::getCUUID()) d.set("CUUID", *cuuid);
    return d;
}

// The handler appends to a regular file of its own. A pipe in its place
// would hold the start for ever and a link would send the records elsewhere:
// anything but a regular file is set aside for a new one.
int openRecordFile(const std::string& path) {
    ns::Error error;
    // With O_APPEND each write goes to the current end of the file, so after
    // collectPendingRecords() cuts it to zero length the next record starts at the beginning and
    // leaves no gap.
    const int fd = ns::FileManager::defaultManager()->openOwnFileAtPath(path, O_WRONLY | O_APPEND, &error);
    if (fd < 0)
        ns::logWarning("crash records: %s cannot be opened: %s\n", path.c_str(), error.localizedDescription().c_str());
    return fd;
}

// The log is read, extended and written again as a whole; a missing or unreadable one starts as an
// empty array.
void appendRecord(const ns::Value& record) {
    ns::Value log = readLog();
    if (!log.isArray()) log = ns::Value::emptyArray();
    log.append(record);
    if (!writeLog(log)) ns::logWarning("crash log could not be written");
}

}  // namespace uncaught_exception_detail

void UncaughtExceptionHandler::InstallUncaughtExceptionHandlerWithDelegate(
    const std::shared_ptr<ZelServiceDelegate>& delegate) {
    namespace d = uncaught_exception_detail;
    // Everything the handler needs is made now: the record file (first, so
    // that what lies there instead is set aside before it is read), the
    // device lines, the unwinder (its first use may load a library and
    // allocate).
    int old = d::gRecordFd.exchange(d::openRecordFile(getRecordPath()));
    // A repeated install swaps in the new descriptor first and closes the old one after, so the
    // handler does not pick up a closed one from the variable.
    if (old >= 0) ::close(old);
    // Comes before the upload, so that a crash of the previous run is already in the log that is
    // sent now.
    collectPendingRecords();
    if (ns::FileManager::defaultManager()->fileExistsAtPath(getLogPath())) uploadCrashLogData(delegate);

    d::prepareDeviceLines();
    void* warm[4];
    ::backtrace(warm, 4);

    // A stack overflow leaves no room on the normal stack to run a handler; SA_ONSTACK below makes
    // it use this memory instead. The setting belongs to the thread that calls install.
    stack_t alt{};
    alt.ss_sp = d::gAltStack;
    alt.ss_size = sizeof d::gAltStack;
    ::sigaltstack(&alt, nullptr);
    for (int sig : d::kSignals) {
        // A program that ends on SIGTERM as on closing its window (its
        // handler hands it to the main loop) keeps that: it is no crash.
        struct sigaction current {};
        if (sig == SIGTERM && ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
            current.sa_handler != SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_handler = d::signalHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        ::sigaction(sig, &sa, nullptr);
    }
    std::set_terminate(d::terminateHandler);
}

// Moves the handler's records into the log. The record file is emptied only after the log has been
// written, so a failed write loses nothing; text without a single record is discarded as well.
void UncaughtExceptionHandler::collectPendingRecords() {
    namespace d = uncaught_exception_detail;
    auto fm = ns::FileManager::defaultManager();
    std::string path = getRecordPath();
    auto text = fm->readString(path);
    if (!text || text->empty()) return;
    auto records = d::parseRecords(*text);
    if (!records.empty()) {
        ns::Value log = d::readLog();
        if (!log.isArray()) log = ns::Value::emptyArray();
        // The handler's device lines are made at install, before the first
        // run's install call brings the device id: it is known by now.
        const std::optional<std::string> cuuid = LocalDataManager::getCUUID();
        for (auto& r : records) {
            ns::Value exception = signalException(r.signal, r.symbols);
            // signalException always adds the address list, even an empty one. Removing it keeps
            // an empty "symbols" entry out of the log.
            if (r.symbols.empty()) exception.mutableDictionary()["userInfo"].remove(kAddressesKey);
            // A device id that the record already carries takes precedence over the current one.
            if (cuuid && !r.fields["CUUID"].isString()) r.fields.set("CUUID", *cuuid);
            log.append(d::recordFromException(exception, r.fields, ns::Date::dateWithTimeIntervalSince1970(r.time)));
        }
        if (!d::writeLog(log)) {
            ns::logWarning("crash log could not be written");
            return;  // keep the records for the next launch
        }
    }
    // Empty the file in place: the handler of this process may hold it open.
    if (::truncate(path.c_str(), 0) != 0) fm->removeItemAtPath(path);
}

// Sends the whole log as JSON text in one parameter. The file stays on disk here;
// removeCrashLogFileIfConfirmed() deletes it once the reply says so.
void UncaughtExceptionHandler::uploadCrashLogData(const std::shared_ptr<ZelServiceDelegate>& delegate) {
    ns::Value log = uncaught_exception_detail::readLog();
    if (!log.isArray()) {
        // Nothing could be sent from it, now or later.
        removeCrashLogFile();
        return;
    }
    ns::Value params = ns::Value::dictionary({{"errormsg", ns::json::write(log)}});
    ns::Value api = ns::Value::dictionary({{"API", 132}, {"APIKey", "API_CRASHREPORT_UPLOAD"}});
    ZelRequestHandler::invoke(api, params, delegate, 0);
}

void UncaughtExceptionHandler::removeCrashLogFile() {
    auto fm = ns::FileManager::defaultManager();
    std::string path = getLogPath();
    if (fm->fileExistsAtPath(path)) fm->removeItemAtPath(path);
}

bool UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(const std::shared_ptr<ZelService>& service) {
    // 132 is the number uploadCrashLogData sends, so replies to other calls cannot delete the log.
    if (!service || service->serviceType() != 132) return false;
    return removeCrashLogFileIfConfirmed(service->data());
}

bool UncaughtExceptionHandler::removeCrashLogFileIfConfirmed(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& result = r.success()["resultCode"];
    // Both conditions are needed: a successful envelope with a result code other than 0 keeps the
    // log for another try.
    if (!r.succeeded() || reply_values::code(result) != 0) return false;
    removeCrashLogFile();
    return true;
}

void UncaughtExceptionHandler::handleException(const ns::Value& exception) {
    validateAndSaveCriticalApplicationData();
    uncaught_exception_detail::appendRecord(uncaught_exception_detail::recordFromException(
        exception, uncaught_exception_detail::currentDevice(), ns::Date::now()));
}

// Allocates memory and so is not for the signal handler, which writes its symbols straight to the
// descriptor.
std::vector<std::string> UncaughtExceptionHandler::backtrace() {
    void* frames[uncaught_exception_detail::kMaxFrames];
    int n = ::backtrace(frames, static_cast<int>(uncaught_exception_detail::kMaxFrames));
    std::vector<std::string> out;
    char** symbols = ::backtrace_symbols(frames, n);
    if (!symbols) return out;
    for (int i = 0; i < n; ++i) out.emplace_back(symbols[i]);
    // The strings lie in the same block as the pointer array, so one free releases them all; the
    // texts were copied before.
    std::free(symbols);
    return out;
}

std::string UncaughtExceptionHandler::platform() {
    struct utsname u {};
    if (::uname(&u) != 0) return {};
    return u.machine;
}

std::string UncaughtExceptionHandler::getLogPath() {
    return ns::pathByAppending(ns::documentsDirectory(), kLogFileName);
}

std::string UncaughtExceptionHandler::getRecordPath() {
    return ns::pathByAppending(ns::documentsDirectory(), uncaught_exception_detail::kRecordFileName);
}

void UncaughtExceptionHandler::validateAndSaveCriticalApplicationData() {}

// Button 1 sends the log and button 0 discards it; another index leaves the file alone.
void UncaughtExceptionHandler::alertViewClickedButtonAtIndex(long buttonIndex) {
    if (buttonIndex == 1)
        uploadCrashLogData(nullptr);
    else if (buttonIndex == 0)
        removeCrashLogFile();
}

// Dresses a signal as an exception, so that it passes through recordFromException like a reported
// one. SIGSEGV, for instance, gives the reason "Signal SIGSEGV was raised."
ns::Value UncaughtExceptionHandler::signalException(int signal, const std::vector<std::string>& symbols) {
    ns::Value list = ns::Value::emptyArray();
    for (const auto& s : symbols) list.append(s);
    std::string reason = "Signal ";
    reason += uncaught_exception_detail::signalName(signal);
    reason += " was raised.";
    return ns::Value::dictionary({{"name", kSignalExceptionName},
                                  {"reason", reason},
                                  {"userInfo", ns::Value::dictionary({{kSignalKey, signal}, {kAddressesKey, list}})}});
}

// Also counts events for which no record was written, such as those beyond kMaxEvents.
int UncaughtExceptionHandler::eventCount() { return uncaught_exception_detail::gEvents.load(); }
