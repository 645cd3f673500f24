#include "ns/FileManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ns/Bundle.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"

namespace filemanager_test {

std::string inHome(const std::string& rel) { return ns::pathByAppending(ns::testing::testHome(), rel); }

TEST(FileManager, CopyAndMoveRefuseAnExistingTarget) {
    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->writeString("new", inHome("a.txt")));
    ASSERT_TRUE(fm->writeString("old", inHome("b.txt")));

    ns::Error error;
    EXPECT_FALSE(fm->copyItemAtPath(inHome("a.txt"), inHome("b.txt"), &error));
    EXPECT_EQ(error.code(), ns::kFileWriteFileExistsError);
    EXPECT_EQ(error.userInfo()["NSFilePath"].asString(), inHome("b.txt"));
    EXPECT_FALSE(fm->moveItemAtPath(inHome("a.txt"), inHome("b.txt")));
    EXPECT_EQ(fm->readString(inHome("b.txt")), "old");
    EXPECT_TRUE(fm->fileExistsAtPath(inHome("a.txt")));

    EXPECT_TRUE(fm->copyItemAtPath(inHome("a.txt"), inHome("c.txt")));
    EXPECT_EQ(fm->readString(inHome("c.txt")), "new");
    EXPECT_TRUE(fm->moveItemAtPath(inHome("c.txt"), inHome("d.txt")));
    EXPECT_FALSE(fm->fileExistsAtPath(inHome("c.txt")));
    EXPECT_EQ(fm->readString(inHome("d.txt")), "new");

    // Folders copy with their contents.
    ASSERT_TRUE(fm->createDirectoryAtPath(inHome("tree/sub"), true));
    ASSERT_TRUE(fm->writeString("leaf", inHome("tree/sub/leaf.txt")));
    EXPECT_TRUE(fm->copyItemAtPath(inHome("tree"), inHome("tree2")));
    EXPECT_EQ(fm->readString(inHome("tree2/sub/leaf.txt")), "leaf");
    EXPECT_FALSE(fm->copyItemAtPath(inHome("missing"), inHome("x"), &error));
    EXPECT_EQ(error.code(), ns::kFileNoSuchFileError);
}

TEST(FileManager, FoldersListingAttributesAndRemoval) {
    auto fm = ns::FileManager::defaultManager();
    ns::Error error;
    EXPECT_FALSE(fm->createDirectoryAtPath(inHome("x/y/z"), false, &error));
    EXPECT_TRUE(fm->createDirectoryAtPath(inHome("x/y/z"), true));
    EXPECT_TRUE(fm->createDirectoryAtPath(inHome("x/y/z"), true));  // already there is fine
    EXPECT_FALSE(fm->createDirectoryAtPath(inHome("x/y/z"), false, &error));
    EXPECT_EQ(error.code(), ns::kFileWriteFileExistsError);

    ASSERT_TRUE(fm->writeString("12345", inHome("x/b.txt")));
    ASSERT_TRUE(fm->writeString("", inHome("x/a.txt")));
    EXPECT_EQ(fm->contentsOfDirectoryAtPath(inHome("x")), (std::vector<std::string>{"a.txt", "b.txt", "y"}));
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(inHome("nothing"), &error));
    EXPECT_EQ(error.code(), ns::kFileNoSuchFileError);

    bool isDir = false;
    EXPECT_TRUE(fm->fileExistsAtPath(inHome("x/y"), &isDir));
    EXPECT_TRUE(isDir);
    EXPECT_TRUE(fm->fileExistsAtPath(inHome("x/b.txt"), &isDir));
    EXPECT_FALSE(isDir);
    auto attrs = fm->attributesOfItemAtPath(inHome("x/b.txt"));
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrs->size, 5u);
    EXPECT_TRUE(attrs->isRegularFile);
    EXPECT_GT(attrs->modificationDate.timeIntervalSince1970(), 1.6e9);

    EXPECT_TRUE(fm->removeItemAtPath(inHome("x")));
    EXPECT_FALSE(fm->fileExistsAtPath(inHome("x")));
    EXPECT_FALSE(fm->removeItemAtPath(inHome("x")));
}

TEST(FileManager, AtomicWritesReplaceWholeAndLeaveNoTemporaryFile) {
    auto fm = ns::FileManager::defaultManager();
    std::string path = ns::pathByAppending(ns::cachesDirectory(), "userinfo.dat");
    ASSERT_TRUE(fm->writeData(ns::dataFromString("first version, longer"), path));
    ASSERT_TRUE(fm->writeData(ns::Data{0, 1, 2}, path));
    EXPECT_EQ(fm->readData(path), (ns::Data{0, 1, 2}));
    EXPECT_EQ(fm->contentsOfDirectoryAtPath(ns::cachesDirectory()), (std::vector<std::string>{"userinfo.dat"}));

    ns::Error error;
    EXPECT_FALSE(fm->readData(inHome("none.dat"), &error));
    EXPECT_EQ(error.code(), ns::kFileNoSuchFileError);
    EXPECT_FALSE(fm->writeString("x", inHome("no/such/folder/f.txt"), true, &error));
    EXPECT_EQ(error.code(), ns::kFileNoSuchFileError);
}

// Whatever stands in a home file's place, a read ends at once: a pipe, a
// device, a folder or a file past the bound is no data.
TEST(FileManager, ReadsOnlyRegularFilesOfBoundedSize) {
    auto fm = ns::FileManager::defaultManager();
    const std::string pipe = inHome("pipe"), device = inHome("zero"), big = inHome("big");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    {
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fseek(f, (64L << 20) + 1, SEEK_SET);
        std::fputc('x', f);
        std::fclose(f);
    }
    for (const std::string& path : {pipe, device, big, ns::testing::testHome()}) {
        ns::Error error;
        EXPECT_FALSE(fm->readData(path, &error)) << path;
        EXPECT_NE(error.code(), 0) << path;
    }
    ASSERT_TRUE(fm->writeString("fine", inHome("small")));
    EXPECT_EQ(fm->readString(inHome("small")), std::optional<std::string>("fine"));
}

// What cannot be used goes aside under a name not yet taken; when every name
// is taken the failure names the last one tried, and the item stays.
TEST(FileManager, SetsAsideUnderAFreeNameAndNamesTheLastTriedWhenNoneIsFree) {
    auto fm = ns::FileManager::defaultManager();
    const std::string path = inHome("records");
    ASSERT_TRUE(fm->writeString("first", path));
    const auto first = fm->setAsideItemAtPath(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(fm->readString(*first), "first");
    ASSERT_TRUE(fm->writeString("second", path));
    const auto second = fm->setAsideItemAtPath(path);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_EQ(fm->readString(*first), "first");

    // Every name of this second and the next two taken but the last: that one is tried.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> lastNames;
    for (std::time_t t : {now, now + 1, now + 2}) {
        std::tm tm{};
        ::gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
        const std::string base = path + ".corrupt-" + stamp;
        std::ofstream(base) << "";
        for (int n = 2; n < 99; ++n) std::ofstream(base + "-" + std::to_string(n)) << "";
        lastNames.push_back(base + "-99");
    }
    ASSERT_TRUE(fm->writeString("third", path));
    const auto third = fm->setAsideItemAtPath(path);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->substr(third->size() - 3), "-99") << *third;
    // Now none is free: the failure names the last name tried.
    for (const auto& name : lastNames) std::ofstream(name, std::ios::app) << "";
    ASSERT_TRUE(fm->writeString("fourth", path));
    ns::Error error;
    EXPECT_FALSE(fm->setAsideItemAtPath(path, &error));
    EXPECT_EQ(error.code(), ns::kFileWriteFileExistsError);
    const std::string named = error.userInfo()["NSFilePath"].stringValue();
    EXPECT_TRUE(fm->fileExistsAtPath(named)) << named;
    EXPECT_EQ(named.substr(named.size() - 3), "-99") << named;
    EXPECT_EQ(fm->readString(path), "fourth");
}

// A file the program keeps for itself opens only as a regular file of its
// own: a link (dangling or not), a pipe or a folder in its place is set aside
// with a warning for a new file, without waiting and without touching what
// the link names.
TEST(FileManager, OwnFilesOpenOnlyAsRegularFilesOfTheirOwn) {
    auto fm = ns::FileManager::defaultManager();
    const std::string elsewhere = inHome("elsewhere");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool setAside;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, false},
        {"a regular file", [&](const std::string& p) { ASSERT_TRUE(fm->writeString("kept", p)); }, false},
        {"a dangling link", [&](const std::string& p) { ASSERT_EQ(::symlink(elsewhere.c_str(), p.c_str()), 0); }, true},
        {"a link to a file",
         [&](const std::string& p) {
             ASSERT_TRUE(fm->writeString("", elsewhere));
             ASSERT_EQ(::symlink(elsewhere.c_str(), p.c_str()), 0);
         },
         true},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        {"a folder", [&](const std::string& p) { ASSERT_TRUE(fm->createDirectoryAtPath(p, false)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = inHome(std::string("own-") + std::to_string(&c - cases));
        c.make(path);
        ::testing::internal::CaptureStderr();
        const int fd = fm->openOwnFileAtPath(path, O_RDWR);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
        // The warning names where what stood there went, and it is there.
        const std::size_t to = said.find(path + " was not a regular file; moved it to " + path + ".corrupt-");
        EXPECT_EQ(to != std::string::npos, c.setAside) << said;
        int asides = 0;
        for (const auto& e : std::filesystem::directory_iterator(ns::testing::testHome()))
            asides += e.path().string().rfind(path + ".corrupt-", 0) == 0;
        EXPECT_EQ(asides, c.setAside ? 1 : 0);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        if (std::string_view(c.what) != "a regular file") {
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        // What a link named was neither made nor written.
        EXPECT_EQ(::stat(elsewhere.c_str(), &st) == 0 ? st.st_size : 0, 0);
        std::filesystem::remove(elsewhere);
    }
}

// The home is the owner's alone, also one an older start left open.
TEST(Sandbox, TheHomeIsTheOwnersOnly) {
    const std::string saved = std::getenv("ZELVANE_HOME") ? std::getenv("ZELVANE_HOME") : "";
    for (bool existing : {false, true}) {
        const std::string home = inHome(existing ? "old-home" : "new-home");
        if (existing) {
            ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        }
        ::setenv("ZELVANE_HOME", home.c_str(), 1);
        EXPECT_EQ(ns::sharedHomeDirectory(), home);
        struct stat st {};
        ASSERT_EQ(::stat(home.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << home;
    }
    ::setenv("ZELVANE_HOME", saved.c_str(), 1);
}

TEST(Bundle, FindsShippedResourcesAndNothingElse) {
    auto bundle = ns::Bundle::mainBundle();
    auto settings = bundle->pathForResource("settings", "json");
    ASSERT_TRUE(settings) << "resources at " << bundle->resourcePath();
    EXPECT_EQ(*settings, bundle->resourcePath() + "/settings.json");
    EXPECT_EQ(bundle->pathForResource("settings", ".json"), settings);
    EXPECT_EQ(bundle->pathForResource("settings.json", ""), settings);
    EXPECT_EQ(bundle->pathForResource("missing", "png"), std::nullopt);
    EXPECT_EQ(bundle->pathForResource("settings", "json", "images"), std::nullopt);
    EXPECT_EQ(bundle->pathForResource("../resources/settings", "json"), std::nullopt);

    EXPECT_EQ(bundle->bundleIdentifier(), "com.zelvane.pro");
    EXPECT_EQ(bundle->displayName(), "Zelvane");
    EXPECT_EQ(bundle->shortVersionString(), "4.4.108");
    EXPECT_EQ(bundle->bundleVersion(), "4.4.108.1");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion").asString(), "4.4.108.1");
    EXPECT_FALSE(bundle->objectForInfoDictionaryKey("NoSuchKey").exists());

    auto fm = ns::FileManager::defaultManager();
    ASSERT_TRUE(fm->createDirectoryAtPath(inHome("bundle/db"), true));
    ASSERT_TRUE(fm->writeString("x", inHome("bundle/db/CacheDB.sqlite")));
    auto other = ns::Bundle::createWithPath(inHome("bundle"));
    EXPECT_EQ(other->pathForResource("CacheDB", "sqlite", "db"), inHome("bundle/db/CacheDB.sqlite"));
    EXPECT_EQ(other->pathForResource("CacheDB", "sqlite"), std::nullopt);
    EXPECT_TRUE(other->infoDictionary().isDictionary());
    EXPECT_EQ(other->bundleIdentifier(), "");
}

// An extension's identity and container: its own standard defaults under
// PlugIns/<id>/, the app group where the phone program has it.
TEST(Bundle, AnExtensionHasItsOwnIdentityAndContainerButTheSharedGroup) {
    const std::string group = ns::appGroupDirectory("group.ZelvanePro");
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("phone"), "who");
    ns::UserDefaults::standardUserDefaults()->synchronize();

    ns::Bundle::setMainInfoFileName("Info-widget.json");
    const std::string id = ns::Bundle::mainBundle()->bundleIdentifier();
    EXPECT_EQ(id, "com.zelvane.pro.widget");
    EXPECT_EQ(ns::Bundle::mainBundle()->objectForInfoDictionaryKey("NSExtension")["NSExtensionPrincipalClass"],
              ns::Value("TodayViewController"));
    ns::usePlugInContainer(id);
    ns::releaseSharedInstance<ns::UserDefaults>();
    EXPECT_EQ(ns::homeDirectory(), inHome("PlugIns/com.zelvane.pro.widget"));
    EXPECT_EQ(ns::preferencesDirectory(), inHome("PlugIns/com.zelvane.pro.widget/Library/Preferences"));
    EXPECT_EQ(ns::sharedHomeDirectory(), ns::testing::testHome());
    EXPECT_EQ(ns::appGroupDirectory("group.ZelvanePro"), group);
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("who").exists());

    ns::usePlugInContainer("");
    ns::Bundle::setMainInfoFileName("");
    EXPECT_EQ(ns::homeDirectory(), ns::testing::testHome());
    EXPECT_EQ(ns::Bundle::mainBundle()->bundleIdentifier(), "com.zelvane.pro");
}

}  // namespace filemanager_test
