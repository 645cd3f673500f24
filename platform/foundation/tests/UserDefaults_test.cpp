/*
 * Checks ns::UserDefaults against real property list files rather than mocks. Values are mostly
 * written through one instance and read back through another, or through a helper process, so that
 * what is compared has passed through the disk and not just through one instance's memory. Other
 * tests put damaged or odd files where the domain's file belongs, then expect a read to set them
 * aside and a later write to succeed. Suite names and keys are reused between tests, and several
 * expect absent keys or an exact number of set-aside copies, so each test depends on starting with
 * empty domains.
 */
#include "ns/UserDefaults.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ValuePrinter.h"
#include "ns/Base64.h"
#include "ns/FileManager.h"
#include "ns/PropertyList.h"
#include "ns/testing/Fixture.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the helper
// runs with the same environment as the test.
extern char** environ;

namespace userdefaults_test {

constexpr const char* kGroup = "group.ZelvanePro";

// A non-empty environment variable wins; an unset or empty one falls back to the folder of the
// running test binary. That folder comes from /proc, so the lookup does not depend on the working
// directory, but it does need Linux.
std::string helperPath() {
    if (const char* p = std::getenv("ZEL_DEFAULTS_WRITER"); p && *p) return p;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "defaults_writer").string();
}

// Takes the arguments without the program name and puts that in front: {"echo", kGroup} becomes
// exe, echo, the group and a closing null. A failed start records a test failure and returns -1,
// which waitHelper accepts.
pid_t spawnHelper(std::vector<std::string> args) {
    std::string exe = helperPath();
    args.insert(args.begin(), exe);
    // These pointers refer into the strings of args, so they may be collected only after the
    // insert above, which can move the strings. args must not change again before the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns the error number itself instead of setting errno. It does not search
    // PATH, so exe has to be a usable path.
    int rc = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ);
    EXPECT_EQ(rc, 0) << exe;
    return rc == 0 ? pid : -1;
}

// Blocks until the helper ends. A failed spawn, a failed wait and death by a signal all become -1,
// so comparing with 0 accepts nothing but a normal successful exit. The pid check matters because
// waitpid(-1) would wait for any child.
int waitHelper(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lists the files beside the plist whose names start with its full file name plus ".corrupt-".
// rfind with position 0 is a prefix test. The folder must exist, since the iterator throws
// otherwise, and the order of the results is unspecified.
std::vector<std::string> corruptCopies(const std::string& plistPath) {
    std::vector<std::string> out;
    auto folder = std::filesystem::path(plistPath).parent_path();
    std::string prefix = std::filesystem::path(plistPath).filename().string() + ".corrupt-";
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

TEST(UserDefaults, FoundationConversionsOfStoredValues) {
    auto d = ns::UserDefaults::standardUserDefaults();
    d->setObject(ns::Value("42abc"), "text");
    d->setObject(ns::Value(3.75), "real");
    d->setBool(true, "flag");
    d->setInteger(-7, "int");
    d->setObject(ns::Value(ns::dataFromString("raw")), "data");
    d->setObject(ns::Value::array({1, "two"}), "list");
    d->setObject(ns::Value::dictionary({{"a", 1}}), "dict");
    d->setObject(ns::Value(ns::Date(1234.5)), "date");

    // Read through a second instance, so every value has made the trip through the file.
    auto r = ns::UserDefaults::createWithSuiteName("");
    // The empty suite name has to lead to the standard domain's file; otherwise every read below
    // would look at a different domain.
    ASSERT_EQ(r->path(), d->path());
    EXPECT_EQ(r->stringForKey("text"), "42abc");
    // Text converts by its leading digits and the rest is ignored, so "42abc" gives 42.
    EXPECT_EQ(r->integerForKey("text"), 42);
    EXPECT_TRUE(r->boolForKey("text"));
    EXPECT_EQ(r->stringForKey("real"), "3.75");
    // Conversion to an integer cuts off the fraction: 3.75 gives 3, not 4.
    EXPECT_EQ(r->integerForKey("real"), 3);
    EXPECT_FLOAT_EQ(r->floatForKey("real"), 3.75f);
    EXPECT_EQ(r->stringForKey("flag"), "1");
    EXPECT_EQ(r->integerForKey("flag"), 1);
    EXPECT_EQ(r->integerForKey("int"), -7);
    EXPECT_TRUE(r->boolForKey("int"));
    EXPECT_EQ(r->dataForKey("data"), ns::dataFromString("raw"));
    // Data has no text or number form. The string getter can say so with nullopt, while the
    // integer getter has only 0 to return.
    EXPECT_EQ(r->stringForKey("data"), std::nullopt);
    EXPECT_EQ(r->integerForKey("data"), 0);
    EXPECT_EQ(r->arrayForKey("list"), ns::Value::array({1, "two"}));
    EXPECT_FALSE(r->arrayForKey("dict").exists());
    EXPECT_EQ(r->dictionaryForKey("dict")["a"].intValue(), 1);
    EXPECT_FALSE(r->dictionaryForKey("list").exists());
    EXPECT_EQ(r->objectForKey("date"), ns::Value(ns::Date(1234.5)));
    EXPECT_FALSE(r->objectForKey("missing").exists());
    EXPECT_EQ(r->stringForKey("missing"), std::nullopt);
    // A missing key and a stored 0 look the same through the numeric getters; objectForKey tells
    // them apart.
    EXPECT_EQ(r->doubleForKey("missing"), 0);

    struct Case {
        const char* text;
        bool flag;
    } cases[] = {{"YES", true}, {"yes", true},    {"true", true}, {"1", true},    {"2", true},
                 {"NO", false}, {"false", false}, {"0", false},   {"abc", false}, {"", false}};
    for (const auto& c : cases) {
        // r has already read the domain, so each pass also requires it to notice that d has just
        // replaced the value.
        d->setObject(ns::Value(c.text), "b");
        EXPECT_EQ(r->boolForKey("b"), c.flag) << '"' << c.text << '"';
    }
}

TEST(UserDefaults, RemovalRegistrationAndValuesAPlistCannotHold) {
    auto d = ns::UserDefaults::standardUserDefaults();
    // Registered values are a fallback: "shown" reads as "registered" until something is stored
    // under it, and does so again once the stored value is removed.
    d->registerDefaults(ns::Value::dictionary({{"shown", "registered"}, {"onlyRegistered", 5}}));
    EXPECT_EQ(d->stringForKey("shown"), "registered");
    d->setObject(ns::Value("stored"), "shown");
    EXPECT_EQ(d->stringForKey("shown"), "stored");
    auto all = d->dictionaryRepresentation();
    EXPECT_EQ(all["shown"].asString(), "stored");
    EXPECT_EQ(all["onlyRegistered"].intValue(), 5);

    EXPECT_TRUE(d->removeObjectForKey("shown"));
    EXPECT_EQ(d->stringForKey("shown"), "registered");
    d->setObject(ns::Value("x"), "gone");
    // An empty Value() counts as a removal and succeeds, whereas Value::null() below is refused.
    // The two are not interchangeable.
    EXPECT_TRUE(d->setObject(ns::Value(), "gone"));
    EXPECT_FALSE(d->objectForKey("gone").exists());

    d->setObject(ns::Value("kept"), "k");
    EXPECT_FALSE(d->setObject(ns::Value::null(), "k"));
    // The null is looked for inside containers too, and a refused write must leave the earlier
    // "kept" in place.
    EXPECT_FALSE(d->setObject(ns::Value::array({1, ns::Value::null()}), "k"));
    EXPECT_EQ(d->stringForKey("k"), "kept");
    // Several keys in one write, as another instance reads them; what a plist cannot hold is left out.
    EXPECT_FALSE(d->setValuesForKeysWithDictionary(
        ns::Value::dictionary({{"m1", 1}, {"m2", "two"}, {"m3", ns::Value::null()}, {"k", "changed"}})));
    // The false result above does not mean that nothing was written: m3 alone is refused, while
    // m1, m2 and k reach the file.
    auto other = ns::UserDefaults::createWithSuiteName("");
    EXPECT_EQ(other->integerForKey("m1"), 1);
    EXPECT_EQ(other->stringForKey("m2"), "two");
    EXPECT_FALSE(other->objectForKey("m3").exists());
    EXPECT_EQ(other->stringForKey("k"), "changed");

    // The registration domain is never written to the file.
    auto onDisk = ns::readPropertyListFromFile(d->path());
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(onDisk->contains("onlyRegistered"));
}

TEST(UserDefaults, DomainsLiveWhereTheContainerKeepsThem) {
    const std::string home = ns::testing::testHome();
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->path(), home + "/Library/Preferences/com.zelvane.pro.plist");
    auto group = ns::UserDefaults::createWithSuiteName(kGroup);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->path(), home + "/AppGroups/group.ZelvanePro/Library/Preferences/group.ZelvanePro.plist");
    // A refused name yields a null pointer, so the result needs a check before use.
    EXPECT_EQ(ns::UserDefaults::createWithSuiteName("NSGlobalDomain"), nullptr);

    // A suite does not read the standard domain.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("std"), "where");
    EXPECT_FALSE(group->objectForKey("where").exists());
}

TEST(UserDefaults, AnotherInstanceSeesAWriteAtItsNextRead) {
    auto a = ns::UserDefaults::createWithSuiteName(kGroup);
    auto b = ns::UserDefaults::createWithSuiteName(kGroup);
    EXPECT_FALSE(b->objectForKey("HomePageInfo").exists());  // b has read (and cached) the domain
    a->setObject(ns::Value::dictionary({{"pflystatus", "1"}}), "HomePageInfo");
    EXPECT_EQ(b->dictionaryForKey("HomePageInfo")["pflystatus"].asString(), "1");

    // A version of the same size written by someone else is still a new version.
    a->setObject(ns::Value("a"), "one");
    EXPECT_EQ(b->stringForKey("one"), "a");
    auto replaced = b->dictionaryRepresentation();
    // "a" and "b" are equally long, so the file keeps its size and a size comparison alone would
    // miss the change. The write below goes around both instances.
    replaced.set("one", ns::Value("b"));
    ASSERT_TRUE(ns::writePropertyListToFile(replaced, a->path(), ns::PropertyListFormat::Binary));
    EXPECT_EQ(b->stringForKey("one"), "b");
    // The instance that stored "a" itself must also give up its cached value for the one on disk.
    EXPECT_EQ(a->stringForKey("one"), "b");

    // Removing the file empties the domain.
    ASSERT_TRUE(ns::FileManager::defaultManager()->removeItemAtPath(a->path()));
    EXPECT_FALSE(b->objectForKey("one").exists());
}

TEST(UserDefaults, TwoProcessesWritingOneSuiteLoseNoKey) {
    constexpr int kEach = 1000;
    // Both helpers are started before either is waited for, so that their writes can overlap.
    pid_t first = spawnHelper({"write", kGroup, "first", std::to_string(kEach)});
    pid_t second = spawnHelper({"write", kGroup, "second", std::to_string(kEach)});
    EXPECT_EQ(waitHelper(first), 0);
    EXPECT_EQ(waitHelper(second), 0);

    auto suite = ns::UserDefaults::createWithSuiteName(kGroup);
    auto all = suite->dictionaryRepresentation();
    // A writer that saved the whole domain from an outdated copy would drop the other's keys and
    // bring the count below 2000.
    EXPECT_EQ(all.count(), 2u * kEach);
    int missing = 0;
    for (const char* prefix : {"first", "second"})
        for (int i = 0; i < kEach; ++i) {
            // The key carries its own expected value: "first-17" must hold the integer 17.
            // Failures are counted so that a broken run gives one message instead of thousands.
            const ns::Value& v = all[std::string(prefix) + "-" + std::to_string(i)];
            if (!v.isInteger() || v.intValue() != i) ++missing;
        }
    EXPECT_EQ(missing, 0);
}

TEST(UserDefaults, EachProcessSeesTheOthersWrite) {
    auto suite = ns::UserDefaults::createWithSuiteName(kGroup);
    // This read comes before the helper starts, so the instance has already seen the domain
    // without "pong".
    EXPECT_FALSE(suite->objectForKey("pong").exists());
    pid_t echo = spawnHelper({"echo", kGroup});
    ASSERT_GT(echo, 0);
    // Nothing orders this write against the helper's start, so the helper may open the domain
    // before or after "ping" exists. The non-ASCII text must survive both directions unchanged.
    ASSERT_TRUE(suite->setObject(ns::Value("航旅纵横"), "ping"));
    EXPECT_EQ(waitHelper(echo), 0);
    // The same instance, which had read the domain before, sees the reply.
    EXPECT_EQ(suite->stringForKey("pong"), "航旅纵横");
}

TEST(UserDefaults, ACorruptFileIsSetAsideAndTheKeysWeHadSurvive) {
    auto suite = ns::UserDefaults::createWithSuiteName(kGroup);
    suite->setObject(ns::Value("one"), "first");
    suite->setInteger(2, "second");
    auto good = ns::FileManager::defaultManager()->readData(suite->path());
    ASSERT_TRUE(good);
    // A torn binary plist, as a crash in the middle of a foreign write leaves it.
    ns::Data torn(good->begin(), good->begin() + good->size() / 2);
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeData(torn, suite->path()));

    ::testing::internal::CaptureStderr();
    // This read meets the torn file and has to answer from the values the instance already held.
    EXPECT_EQ(suite->stringForKey("first"), "one");
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(suite->path()), std::string::npos) << log;

    auto copies = corruptCopies(suite->path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ns::FileManager::defaultManager()->readData(copies[0]), torn);
    // The values were written back for everyone else.
    auto fresh = ns::UserDefaults::createWithSuiteName(kGroup);
    // This instance never held the values, so it can only have found them in the restored file.
    EXPECT_EQ(fresh->stringForKey("first"), "one");
    EXPECT_EQ(fresh->integerForKey("second"), 2);
}

TEST(UserDefaults, ACorruptFileMetFirstIsReportedAndTheDomainStartsEmpty) {
    auto probe = ns::UserDefaults::createWithSuiteName(kGroup);
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("not a plist", probe->path()));
    // Unlike the instance in the previous test, this one has never read good values, so there is
    // nothing to restore.
    auto suite = ns::UserDefaults::createWithSuiteName(kGroup);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(suite->objectForKey("anything").exists());
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(corruptCopies(suite->path()).size(), 1u);
    EXPECT_TRUE(suite->setObject(ns::Value("new"), "k"));
    EXPECT_EQ(ns::UserDefaults::createWithSuiteName(kGroup)->stringForKey("k"), "new");
}

TEST(UserDefaults, HostileFilesAreSetAsideAndTheProgramGoesOn) {
    // One bad part makes the whole file unusable; the last entry, for instance, gives a date in
    // month 13.
    const ns::Data hostile[] = {
        // plistlib's {'k': '\u00e9\x00'}: U+0000 in a UTF-16 string.
        *ns::base64Decode("YnBsaXN0MDDRAQJRa2IA6QAACAsNAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABI="),
        // Two keys that differ only in invalid bytes: kept, one would be lost at the next write.
        ns::dataFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><dict><key>a\xff</key><integer>1</integer>"
                           "<key>a\xfe</key><integer>2</integer></dict></plist>"),
        ns::dataFromString("<plist><dict><key>when</key><date>2000-13-01T00:00:00Z</date></dict></plist>"),
    };
    int n = 0;
    for (const auto& data : hostile) {
        // Each entry gets its own suite, hostile1 to hostile3, so that the count of set-aside
        // copies stays at one.
        auto d = ns::UserDefaults::createWithSuiteName("hostile" + std::to_string(++n));
        ASSERT_TRUE(ns::FileManager::defaultManager()->writeData(data, d->path()));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(d->objectForKey("k").exists());
        ::testing::internal::GetCapturedStderr();
        auto copies = corruptCopies(d->path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ns::FileManager::defaultManager()->readData(copies[0]), data);
        EXPECT_TRUE(d->setObject(ns::Value("after"), "k"));
        // Equality with a one-key dictionary shows that nothing from the refused file was carried
        // over.
        EXPECT_EQ(ns::readPropertyListFromFile(d->path()), ns::Value::dictionary({{"k", "after"}}));
    }
    // Text a plist cannot hold is refused when it is stored, not mangled when written.
    auto d = ns::UserDefaults::standardUserDefaults();
    ::testing::internal::CaptureStderr();
    // The byte 0xff never occurs in UTF-8. It is tried first in a key, then in a value.
    EXPECT_FALSE(d->setObject(ns::Value(1), "a\xff"));
    EXPECT_FALSE(d->setObject(ns::Value("a\xff"), "b"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(d->objectForKey("b").exists());
}

// What stands where the file belongs is no regular file of a sound size: the
// domain starts empty without waiting for it, and the next write replaces it.
TEST(UserDefaults, APipeADeviceOrAHugeFileIsSetAsideWithoutWaiting) {
    // Each function creates its obstacle at the given path and reports success. A plain open of a
    // pipe for reading waits for a writer, and reading /dev/zero never reaches an end, so either
    // would hang a careless load.
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> places = {
        {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"device", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
        {"huge", [](const std::string& p) {
             // Sparse: 40 MB of nothing but a valid start.
             if (!ns::FileManager::defaultManager()->writeString("<plist><dict/></plist>", p)) return false;
             // Extends the file to 41,943,040 bytes; the added part reads as zeros and takes up
             // hardly any disk space.
             return ::truncate(p.c_str(), 40 << 20) == 0;
         }},
    };
    for (const auto& [name, make] : places) {
        SCOPED_TRACE(name);
        auto probe = ns::UserDefaults::createWithSuiteName(std::string("odd-") + name);
        // The probe is used just for its path. The folder may not exist yet, and none of the three
        // functions would create it.
        std::filesystem::create_directories(std::filesystem::path(probe->path()).parent_path());
        ASSERT_TRUE(make(probe->path()));
        auto d = ns::UserDefaults::createWithSuiteName(std::string("odd-") + name);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(d->objectForKey("k").exists());
        EXPECT_TRUE(d->setObject(ns::Value("after"), "k"));
        d->synchronize();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(corruptCopies(d->path()).size(), 1u);
        EXPECT_EQ(ns::readPropertyListFromFile(d->path()), ns::Value::dictionary({{"k", "after"}}));
    }
}

// A link in a lock file's place is not followed, in the standard domain, a
// suite and the app group alike: nothing appears where it points, and the
// domain is written as before.
TEST(UserDefaults, ALinkInTheLockFilesPlaceIsNotFollowed) {
    // The folder must exist, or following the link could not create a file and the check below
    // would pass for the wrong reason.
    const std::string elsewhere = ns::testing::testHome() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    for (const char* suite : {"", "com.zelvane.requests", kGroup}) {
        SCOPED_TRACE(suite);
        const std::string lock = ns::UserDefaults::createWithSuiteName(suite)->path() + ".lock";
        // symlink fails if the name is taken, so any lock file already there has to go first.
        std::filesystem::remove(lock);
        ASSERT_EQ(::symlink((elsewhere + "/lock").c_str(), lock.c_str()), 0);
        auto d = ns::UserDefaults::createWithSuiteName(suite);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(d->setObject(ns::Value("v"), "k"));
        d->synchronize();
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/lock"));
        // symlink_status looks at the entry itself, so this proves that the link was replaced by a
        // regular file rather than left pointing at one.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
        EXPECT_EQ(ns::UserDefaults::createWithSuiteName(suite)->stringForKey("k"), "v");
    }
}

TEST(UserDefaults, AKilledWritersTemporaryFileIsRemovedAtTheNextOpen) {
    auto first = ns::UserDefaults::createWithSuiteName(kGroup);
    ASSERT_TRUE(first->setObject(ns::Value("kept"), "k"));
    // The two names differ in what follows ".tmp-": six characters here, seven in the next. Only
    // the first is expected to be taken for a leftover of the store's own.
    const std::string left = first->path() + ".tmp-Ab12Cd";
    const std::string other = first->path() + ".tmp-notours";
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("", left));
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("", other));
    // Creating the instance is enough to trigger the cleanup; both existence checks run before any
    // key is read.
    auto next = ns::UserDefaults::createWithSuiteName(kGroup);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(next->stringForKey("k"), "kept");
}

}  // namespace userdefaults_test
