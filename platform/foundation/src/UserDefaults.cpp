/*
 * Stores settings in one property list file per domain, shared with other processes. Getters take
 * the domain's mutex, reload the cached dictionary if the file's identity has changed, and fall
 * back to a process-wide set of registered defaults. Setters also take an advisory file lock,
 * reload, apply their changes and replace the file by renaming a finished temporary one over it.
 * Changes whose write fails stay in memory and are laid over later reloads until a write succeeds.
 * Flushing to disk is put off until synchronize() or process exit.
 */
#include "ns/UserDefaults.h"

#include "PosixIO.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"

namespace ns {
namespace userdefaults_detail {

using posix_io::writeAll;

// The largest defaults file read: a bigger one took the extensions most of a
// minute and hundreds of megabytes to start, and is set aside instead.
constexpr std::uint64_t kMaxFileSize = 32u << 20;

// What tells one version of a file from another without reading it.
struct FileIdentity {
    // False means no file has been seen; such an identity matches no existing file, so the next
    // access that finds one reads it.
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    // A replaced file normally has a new inode, but inode numbers are reused, so time and size are
    // compared as well.
    std::int64_t mtimeNs = 0;
    off_t size = 0;

    bool operator==(const FileIdentity&) const = default;
};

std::int64_t toNs(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{true, st.st_dev, st.st_ino, toNs(st.st_mtim), st.st_size};
}

// The registration domain of the process.
struct Registration {
    // Guards values, which the UserDefaults objects of the process share.
    std::mutex m;
    Dictionary values;
};

std::shared_ptr<Registration> registration() {
    return sharedInstance<Registration>([] { return std::make_shared<Registration>(); });
}

// Files written since their last fsync; flushed by synchronize() and at exit.
struct PendingSync {
    std::mutex m;
    std::set<std::string> paths;
};

PendingSync& pending() {
    static PendingSync* p = new PendingSync;  // outlives every static destructor
    return *p;
}

// Flushes the file and then its directory. The rename that put the file in place is a change to
// the directory, so without the second fsync a crash could bring the old version back.
void syncPath(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    // For a file directly under the root, slash is 0 and the length of 1 keeps "/" instead of an
    // empty path.
    int dir = ::open(path.substr(0, slash ? slash : 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void syncAllAtExit() {
    std::set<std::string> paths;
    {
        // The set is taken out under the lock and the slow fsync calls run without it.
        std::lock_guard lock(pending().m);
        paths.swap(pending().paths);
    }
    for (const auto& p : paths) syncPath(p);
}

void markPending(const std::string& path) {
    static std::once_flag once;
    // The exit handler is registered on the first write, so a process that writes nothing does not
    // get one.
    std::call_once(once, [] { std::atexit(syncAllAtExit); });
    std::lock_guard lock(pending().m);
    pending().paths.insert(path);
}

void syncNow(const std::string& path) {
    {
        // The mark is erased before the flush. A write that lands during the fsync marks the path
        // again; erasing afterwards would lose that mark.
        std::lock_guard lock(pending().m);
        pending().paths.erase(path);
    }
    syncPath(path);
}

// Turns a domain name into a single path component: "a/b" becomes "a_b", and an empty name, "."
// and ".." become "_". Without this a name could lead outside the preferences folder.
std::string plainName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (out.empty() || out == "." || out == "..") out = "_";
    return out;
}

// Gives an empty string when the link cannot be read, which lets the caller try its next choice.
std::string executableName() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.filename().string();
}

// Tries the bundle identifier, then the executable's name, then a fixed name. The result names the
// file, so a different identifier means a different set of stored defaults.
std::string standardDomainName() {
    std::string id = Bundle::mainBundle()->bundleIdentifier();
    if (id.empty()) id = executableName();
    if (id.empty()) id = "zelvane";
    return plainName(id);
}

// Foundation's reading of a string default as a flag.
bool boolFromString(const std::string& s) {
    auto equals = [&](const char* word) { return strcasecmp(s.c_str(), word) == 0; };
    if (equals("yes") || equals("true")) return true;
    if (equals("no") || equals("false")) return false;
    // Other text counts by its leading integer: "12abc" is true, while "y" reads as 0 and is
    // false. Value::boolValue, by contrast, takes "y" as true.
    return Value(s).integerValue() != 0;
}

}  // namespace userdefaults_detail

// One open domain. path and lockPath are set before the object is shared and stay fixed; the other
// members change under m.
struct UserDefaults::State {
    std::string suite;
    std::string path;
    // The lock has a file of its own because each write replaces the data file: a lock on the data
    // file would stay with the old inode, and a newcomer would lock the new one.
    std::string lockPath;

    // Guards values, seen, pending and lockFd. It is taken before the file lock; keep that order,
    // or two threads can wait for each other.
    std::mutex m;
    Value values = Value::emptyDictionary();
    userdefaults_detail::FileIdentity seen;  // the version values came from or went to
    // Changes whose write failed, applied again over every reload until a
    // write succeeds (an absent value is a removal).
    std::vector<std::pair<std::string, Value>> pending;
    // Opened by the first FileLock and kept open for later ones; -1 until then.
    int lockFd = -1;

    ~State() {
        if (lockFd >= 0) ::close(lockFd);
    }

    // The advisory lock of the file, held for one read-modify-write.
    class FileLock {
    public:
        // Blocks until other holders let go. If the file cannot be opened or locked, held() is
        // false and no exception is thrown. Do not nest two on one State: they share lockFd, so
        // the inner destructor would release the outer lock.
        explicit FileLock(State& s) : s_(s) {
            if (s_.lockFd < 0) {
                Error error;
                s_.lockFd = FileManager::defaultManager()->openOwnFileAtPath(s_.lockPath, O_RDWR, &error);
                if (s_.lockFd < 0) {
                    ns::logWarning("UserDefaults: cannot open the lock file: %s\n",
                                   error.localizedDescription().c_str());
                    return;
                }
            }
            // A signal can interrupt the wait, in which case flock is called again.
            int r;
            do r = ::flock(s_.lockFd, LOCK_EX);
            while (r != 0 && errno == EINTR);
            held_ = r == 0;
        }
        ~FileLock() {
            if (held_) ::flock(s_.lockFd, LOCK_UN);
        }
        bool held() const { return held_; }
        FileLock(const FileLock&) = delete;
        FileLock& operator=(const FileLock&) = delete;

    private:
        State& s_;
        bool held_ = false;
    };

    // Reloads values when the file is another version than the one seen.
    // m is held; fileLocked tells whether the caller holds the file lock.
    void refresh(bool fileLocked) {
        namespace ud = userdefaults_detail;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // Other stat errors, such as a denied permission, say nothing about the contents, so
            // the cached values stay.
            if (errno == ENOENT && seen.exists) {
                // Removed by someone else: the domain is empty now.
                values = Value::emptyDictionary();
                seen = {};
                applyPending();
            }
            return;
        }
        // The usual path of a getter ends here, at the cost of one stat call.
        if (ud::identityOf(st) == seen) return;

        // Without blocking: a pipe in the file's place would hold the program
        // for ever. Only a regular file of a sound size is read; anything else
        // is set aside below as an unreadable one.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;  // replaced or removed meanwhile; the next access looks again
        struct stat fst {};
        Data data;
        // Asks about the opened descriptor, not the path: the file may have been replaced since
        // the stat above, and seen must describe the bytes really read.
        bool readOk = ::fstat(fd, &fst) == 0;
        const bool readable = readOk && S_ISREG(fst.st_mode) && std::uint64_t(fst.st_size) <= ud::kMaxFileSize;
        if (readable) {
            data.resize(static_cast<std::size_t>(fst.st_size));
            std::size_t got = 0;
            while (got < data.size()) {
                ssize_t r = ::read(fd, data.data() + got, data.size() - got);
                if (r < 0 && errno == EINTR) continue;
                // Zero means the file became shorter after fstat. The data is cut to what arrived,
                // and the parser decides whether that is still a property list.
                if (r <= 0) break;
                got += static_cast<std::size_t>(r);
            }
            data.resize(got);
        }
        ::close(fd);
        // Nothing was learned about the file, so it is neither loaded nor set aside.
        if (!readOk) return;

        // A property list whose top level is not a dictionary is handled like an unreadable one.
        auto parsed = readable ? readPropertyList(data) : std::nullopt;
        if (parsed && parsed->isDictionary()) {
            values = std::move(*parsed);
            seen = ud::identityOf(fst);
            // Reloading replaced the whole dictionary, so the changes that never reached the file
            // have to be laid over it again.
            applyPending();
            return;
        }
        if (!fileLocked) {
            // Set the file aside only under the lock, so no writer's new version is lost.
            FileLock lock(*this);
            // Starts again from the stat, because another process may have repaired the file
            // during the wait for the lock. Passing true also ends the recursion at this depth.
            refresh(true);
            return;
        }
        setAside();
        seen = {};
        // The cache still holds the last good values, with the pending changes in them, so writing
        // it restores the domain. An empty cache is not written and the file stays absent.
        if (values.count() > 0 && write()) pending.clear();
    }

    void applyPending() {
        for (const auto& [k, v] : pending) {
            // An absent value stands for a removal that has yet to reach the file.
            if (v.isAbsent())
                values.remove(k);
            else
                values.set(k, v);
        }
    }

    void remember(std::string_view key, const Value& value) {
        for (auto& [k, v] : pending)
            if (k == key) {
                // A key has one entry here, holding its latest change: set to 1 and then removed
                // leaves just the removal.
                v = value;
                return;
            }
        pending.emplace_back(std::string(key), value);
    }

    // Moves the bad file out of the way instead of deleting it. A failed move is logged and the
    // caller carries on.
    void setAside() {
        Error error;
        if (const auto target = FileManager::defaultManager()->setAsideItemAtPath(path, &error))
            ns::logWarning("UserDefaults: %s is not a readable property list; moved it to %s\n", path.c_str(),
                           target->c_str());
        else
            ns::logWarning("UserDefaults: %s is not a readable property list and could not be moved: %s\n",
                           path.c_str(), error.localizedDescription().c_str());
    }

    // Replaces the file with values. m and the file lock are held, and the
    // file was refreshed under the lock, so seen is the version replaced.
    bool write() {
        namespace ud = userdefaults_detail;
        Error error;
        auto data = writePropertyList(values, PropertyListFormat::Binary, &error);
        if (!data) {
            ns::logWarning("UserDefaults: cannot encode %s: %s\n", path.c_str(),
                         error.localizedDescription().c_str());
            return false;
        }
        // The temporary is in the same folder, since rename cannot cross file systems.
        // removeStaleTemporaries recognises this name pattern; change the two together.
        std::string tmp = path + ".tmp-XXXXXX";
        int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        bool ok = fd >= 0;
        // errno is saved at once, because the calls that follow may overwrite it before it is
        // logged.
        int err = errno;
        struct stat st {};
        if (ok) {
            // Each version gets a later time than the one it replaces, so a
            // reader's (inode, time, size) never matches a newer version.
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            std::int64_t ns = ud::toNs(now);
            // If the clock was set back, say from 5000 to 4000, the new file gets 5001.
            if (seen.exists && ns <= seen.mtimeNs) ns = seen.mtimeNs + 1;
            // The first entry is the access time, which UTIME_OMIT leaves alone.
            timespec times[2] = {{0, UTIME_OMIT},
                                 {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)}};
            // The order matters: writing changes the modification time, so futimens comes after
            // it, and fstat comes last to record the final identity.
            ok = ud::writeAll(fd, data->data(), data->size()) && ::fchmod(fd, 0600) == 0 &&
                 ::futimens(fd, times) == 0 && ::fstat(fd, &st) == 0;
            err = errno;
            // close can report a write error of its own. An earlier error is kept, as it is the
            // cause.
            if (::close(fd) != 0 && ok) ok = false, err = errno;
            // Readers that open the path get either the whole old file or the whole new one. After
            // a failure the old file is still in place.
            if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, err = errno;
            if (!ok) ::unlink(tmp.c_str());
        }
        if (!ok) {
            ns::logWarning("UserDefaults: cannot write %s: %s\n", path.c_str(), std::strerror(err));
            return false;
        }
        // The rename keeps inode, time and size, so what fstat saw still identifies the file, and
        // our own write does not trigger a reload.
        seen = ud::identityOf(st);
        ud::markPending(path);
        return true;
    }

    // The pointer leads into values and lasts until the next change or reload, so m must be held
    // while it is used.
    const Value* find(std::string_view key) { return values.asDictionary().find(key); }

    // Applies the changes (an absent value removes its key) in one write.
    bool change(const std::vector<std::pair<std::string_view, const Value*>>& changes);

    // Temporary files that a writer killed before its rename left behind.
    // Writers fill and rename theirs under the file lock, so none is live
    // while we hold it.
    void removeStaleTemporaries() {
        const std::filesystem::path file(path);
        const std::string prefix = file.filename().string() + ".tmp-";
        std::error_code ec;
        // Names are collected without the lock, which is then taken just when there is something
        // to delete. A temporary that was live when listed has been renamed or removed by the time
        // we hold the lock, so unlinking it does nothing.
        std::vector<std::filesystem::path> stale;
        std::filesystem::directory_iterator it(file.parent_path(), ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // mkostemp replaces exactly six characters; the length check leaves files with longer
            // or shorter endings alone.
            if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) stale.push_back(it->path());
        }
        if (stale.empty()) return;
        FileLock lock(*this);
        // Without the lock a temporary may belong to a running writer, so they are left for
        // another start.
        if (!lock.held()) return;
        for (const auto& p : stale) ::unlink(p.c_str());
    }
};

UserDefaults::UserDefaults(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is a complete type, as the unique_ptr needs to delete it.
UserDefaults::~UserDefaults() = default;

namespace userdefaults_detail {

std::shared_ptr<UserDefaults> makeDefaults(
    std::string suite, const std::string& folder, const std::string& name,
    std::shared_ptr<UserDefaults> (*make)(std::unique_ptr<UserDefaults::State>)) {
    std::error_code ec;
    // An error is ignored here; if the folder is really missing, opening the lock file or writing
    // fails later and is logged.
    std::filesystem::create_directories(folder, ec);
    auto state = std::make_unique<UserDefaults::State>();
    state->suite = std::move(suite);
    state->path = pathByAppending(folder, name + ".plist");
    state->lockPath = state->path + ".lock";
    // Needs path and lockPath to be set. No other thread can see the state yet, so m is not taken.
    state->removeStaleTemporaries();
    return make(std::move(state));
}

}  // namespace userdefaults_detail

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
    return sharedInstance<UserDefaults>([] { return createWithSuiteName(""); });
}

// An empty name selects the application's own domain, a "group." name goes to that group's folder,
// and others sit beside the application's file. For "group.a/b" the suite name stays as given
// while the file is group.a_b.plist.
std::shared_ptr<UserDefaults> UserDefaults::createWithSuiteName(std::string_view suiteName) {
    namespace ud = userdefaults_detail;
    auto make = [](std::unique_ptr<State> s) { return std::shared_ptr<UserDefaults>(new UserDefaults(std::move(s))); };
    // The global domain cannot be opened as a suite, so callers must expect a null result.
    if (suiteName == "NSGlobalDomain") return nullptr;
    if (suiteName.empty()) return ud::makeDefaults("", preferencesDirectory(), ud::standardDomainName(), make);
    std::string name = ud::plainName(suiteName);
    if (suiteName.rfind("group.", 0) == 0)
        return ud::makeDefaults(std::string(suiteName), pathByAppending(appGroupDirectory(name), "Library/Preferences"),
                                name, make);
    return ud::makeDefaults(std::string(suiteName), preferencesDirectory(), name, make);
}

Value UserDefaults::objectForKey(std::string_view key) const {
    State& s = *state_;
    {
        // The value is copied out under the lock, which ends with this block. The registration
        // lock is taken after it, so the two are not held together and their order cannot cause a
        // deadlock.
        std::lock_guard lock(s.m);
        s.refresh(false);
        if (const Value* v = s.find(key)) return *v;
    }
    auto reg = userdefaults_detail::registration();
    std::lock_guard lock(reg->m);
    return reg->values.get(key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (v.isString()) return v.asString();
    // A stored number is turned into text, so 3 reads as "3"; other types give no value.
    if (v.isNumber()) return v.stringValue();
    return std::nullopt;
}

long UserDefaults::integerForKey(std::string_view key) const {
    Value v = objectForKey(key);
    // Strings are converted too, so "12px" gives 12. Arrays, data and other types give 0.
    return v.isNumber() || v.isString() ? v.integerValue() : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.doubleValue() : 0;
}

float UserDefaults::floatForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.floatValue() : 0;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    Value v = objectForKey(key);
    // Strings use the yes/no rules above, not Value::boolValue.
    if (v.isString()) return userdefaults_detail::boolFromString(v.asString());
    if (v.isBool()) return v.boolValue();
    // Compared as a real number, so 0.5 is true; an integer conversion would cut it to 0.
    if (v.isNumber()) return v.doubleValue() != 0;
    return false;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (v.isData()) return v.asData();
    return std::nullopt;
}

// A value of another type gives the absent value, not an empty array.
Value UserDefaults::arrayForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isArray() ? v : Value();
}

Value UserDefaults::dictionaryForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isDictionary() ? v : Value();
}

namespace userdefaults_detail {

// Whether the key and the value can be stored (a line on stderr when not).
bool storable(std::string_view key, const Value& value) {
    if (!isPropertyListText(key)) {
        ns::logWarning("UserDefaults: a key with a NUL character or invalid UTF-8 cannot be stored\n");
        return false;
    }
    // An absent value passes, since it asks for a removal.
    if (!value.isAbsent() && !isPropertyList(value)) {
        ns::logWarning("UserDefaults: the value for \"%.*s\" is not a property list; not stored\n",
                       static_cast<int>(key.size()), key.data());
        return false;
    }
    return true;
}

}  // namespace userdefaults_detail

// The read-modify-write behind the setters: lock, reload, apply, write. Reloading under the file
// lock is what keeps another process's changes to other keys from being overwritten by an old
// cache.
bool UserDefaults::State::change(const std::vector<std::pair<std::string_view, const Value*>>& changes) {
    std::lock_guard lock(m);
    FileLock fileLock(*this);
    refresh(true);
    // Earlier changes that failed to reach the file count as a change, so they are tried again
    // even if this call alters nothing.
    bool changed = !pending.empty();
    for (const auto& [key, value] : changes) {
        const Value* current = find(key);
        // Skips removals of missing keys and values equal to the stored one. Equality is that of
        // Value, where 5 equals 5.0, so storing 5.0 over 5 keeps the 5.
        if (value->isAbsent() ? !current : current && *current == *value) continue;
        changed = true;
        if (value->isAbsent())
            values.remove(key);
        else
            values.set(key, *value);
    }
    if (!changed) return true;
    if (write()) {
        pending.clear();
        return true;
    }
    // values already has the changes, so getters see them although the result is false;
    // remembering them keeps a reload from undoing them.
    for (const auto& [key, value] : changes) remember(key, *value);
    return false;
}

bool UserDefaults::setObject(const Value& value, std::string_view key) {
    return userdefaults_detail::storable(key, value) && state_->change({{key, &value}});
}

// Stores the acceptable entries in a single write and returns false if some were left out or the
// write failed.
bool UserDefaults::setValuesForKeysWithDictionary(const Value& dictionary) {
    // Holds pointers into dictionary, which outlives the change() call below.
    std::vector<std::pair<std::string_view, const Value*>> changes;
    bool all = true;
    for (const auto& [key, value] : dictionary.asDictionary()) {
        if (userdefaults_detail::storable(key, value))
            changes.emplace_back(key, &value);
        else
            all = false;
    }
    // change() stands first so that it runs even when all is false; the other way round, one bad
    // entry would stop the rest.
    return state_->change(changes) && all;
}

Value UserDefaults::dictionaryRepresentation() const {
    Dictionary out;
    {
        auto reg = userdefaults_detail::registration();
        std::lock_guard lock(reg->m);
        out = reg->values;
    }
    State& s = *state_;
    std::lock_guard lock(s.m);
    s.refresh(false);
    // The domain's values go over the registered ones, matching the precedence in objectForKey.
    for (const auto& [k, v] : s.values.asDictionary()) out.set(k, v);
    return Value(std::move(out));
}

// Registered values live in memory for the life of the process and are not written to a file.
// Registering a key again replaces its earlier default.
void UserDefaults::registerDefaults(const Value& dictionary) {
    auto reg = userdefaults_detail::registration();
    std::lock_guard lock(reg->m);
    for (const auto& [k, v] : dictionary.asDictionary()) reg->values.set(k, v);
}

// Retries failed changes, or just reloads if there are none, then flushes the file. The result
// tells whether the pending changes were written.
bool UserDefaults::synchronize() {
    State& s = *state_;
    std::lock_guard lock(s.m);
    bool ok = true;
    if (!s.pending.empty()) {
        // The file lock ends with this block, so other processes are not kept waiting during the
        // flush below.
        State::FileLock fileLock(s);
        s.refresh(true);
        ok = s.write();
        if (ok) s.pending.clear();
    } else {
        s.refresh(false);
    }
    // If no file is known there is nothing to flush.
    if (s.seen.exists) userdefaults_detail::syncNow(s.path);
    return ok;
}

const std::string& UserDefaults::suiteName() const { return state_->suite; }
const std::string& UserDefaults::path() const { return state_->path; }

}  // namespace ns
