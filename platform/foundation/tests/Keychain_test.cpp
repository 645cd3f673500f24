/*
 * Checks a file-backed store of secrets keyed by service and account, both through its static
 * calls and by looking at what they leave on disk. There is no store object to open: the calls
 * share one file under the home directory that ZELVANE_HOME names, with a lock file beside it. The
 * tests damage, replace or re-permission those files between calls and then expect the next call
 * to recover by itself.
 */
#include "ns/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ns/testing/Fixture.h"

namespace keychain_test {

// Returns 0 if the path can't be examined, so a missing file fails the comparison with the
// expected mode. The mask drops the file type bits and leaves the permissions.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

TEST(Keychain, SetGetRemoveByServiceAndAccount) {
    EXPECT_EQ(ns::Keychain::get("login", "alice"), std::nullopt);
    ASSERT_TRUE(ns::Keychain::set("login", "alice", "pa55"));
    ASSERT_TRUE(ns::Keychain::set("login", "bob", "密码"));
    ASSERT_TRUE(ns::Keychain::set("token", "alice", "t-1"));
    // An empty account name is a key like the others, and the zero bytes must survive at both ends
    // of the data.
    ASSERT_TRUE(ns::Keychain::setData("login", "", ns::Data{0, 1, 2, 0}));
    EXPECT_EQ(ns::Keychain::get("login", "alice"), "pa55");
    EXPECT_EQ(ns::Keychain::get("login", "bob"), "密码");
    EXPECT_EQ(ns::Keychain::getData("login", ""), (ns::Data{0, 1, 2, 0}));

    ASSERT_TRUE(ns::Keychain::set("login", "alice", "new"));
    EXPECT_EQ(ns::Keychain::get("login", "alice"), "new");

    EXPECT_TRUE(ns::Keychain::remove("login", "alice"));
    // Removing an entry that doesn't exist counts as success.
    EXPECT_TRUE(ns::Keychain::remove("login", "nobody"));
    EXPECT_EQ(ns::Keychain::get("login", "alice"), std::nullopt);
    EXPECT_EQ(ns::Keychain::get("token", "alice"), "t-1");

    EXPECT_TRUE(ns::Keychain::removeAll("login"));
    EXPECT_EQ(ns::Keychain::get("login", "bob"), std::nullopt);
    EXPECT_EQ(ns::Keychain::getData("login", ""), std::nullopt);
    EXPECT_EQ(ns::Keychain::get("token", "alice"), "t-1");
}

TEST(Keychain, FileIsOwnerOnlyAndModeIsRepaired) {
    ASSERT_TRUE(ns::Keychain::set("s", "a", "secret"));
    const std::string path = ns::Keychain::filePath();
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(std::filesystem::path(path).parent_path()), 0700u);
    ::chmod(path.c_str(), 0644);
    // The read has to work with the loosened mode and also tighten it again, since no write
    // happens before the next check.
    EXPECT_EQ(ns::Keychain::get("s", "a"), "secret");
    EXPECT_EQ(modeOf(path), 0600u);
    // No temporary files are left next to it.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        const std::string name = e.path().filename();
        EXPECT_TRUE(name == "keychain.db" || name == "keychain.db.lock") << name;
    }
}

TEST(Keychain, LivesInTheCurrentHomeAndSurvivesReopening) {
    ASSERT_TRUE(ns::Keychain::set("s", "a", "one"));
    const std::string home = ns::testing::testHome();
    const std::string other = home + "/other-home";
    std::filesystem::create_directories(other);
    // The path follows the variable at each call, so the same process sees a different store as
    // soon as the home changes.
    setenv("ZELVANE_HOME", other.c_str(), 1);
    EXPECT_EQ(ns::Keychain::get("s", "a"), std::nullopt);
    ASSERT_TRUE(ns::Keychain::set("s", "a", "two"));
    // Putting the first home back shows that "two" went to the other store and left this one
    // alone.
    setenv("ZELVANE_HOME", home.c_str(), 1);
    EXPECT_EQ(ns::Keychain::get("s", "a"), "one");
}

TEST(Keychain, CorruptFileIsSetAside) {
    ASSERT_TRUE(ns::Keychain::set("s", "a", "value"));
    const std::string path = ns::Keychain::filePath();
    const std::string good = readFile(path);
    // The last case keeps the length and changes only the byte at index 12, so a length check
    // alone would not notice it.
    const std::string damaged[] = {
        "garbage", good.substr(0, good.size() - 3),  // cut short
        good.substr(0, 12) + "X" + good.substr(13),  // one byte changed
    };
    for (const std::string& bad : damaged) {
        writeFile(path, bad);
        EXPECT_EQ(ns::Keychain::get("s", "a"), std::nullopt);
        // Each round must replace the copy kept from the round before.
        EXPECT_EQ(readFile(path + ".corrupt"), bad);
        // Reading moves the damaged file away but makes no new one; the set below creates it.
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(ns::Keychain::set("s", "a", "value"));
        EXPECT_EQ(ns::Keychain::get("s", "a"), "value");
    }
}

// A pipe in the store's place does not hang the start: it is set aside, with
// a warning, for a new store.
TEST(Keychain, APipeInPlaceOfTheFileIsSetAsideForANewStore) {
    ASSERT_TRUE(ns::Keychain::set("s", "a", "value"));
    const std::string path = ns::Keychain::filePath();
    // mkfifo fails if the path already exists.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    // Opening a pipe for reading normally blocks until a writer appears, so returning at all is
    // part of what is tested.
    EXPECT_EQ(ns::Keychain::get("s", "a"), std::nullopt);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The message is matched only up to the dash, as the name continues with a suffix the test
    // doesn't fix.
    EXPECT_NE(said.find(path + " was not a regular file; moved it to " + path + ".corrupt-"), std::string::npos)
        << said;
    EXPECT_TRUE(ns::Keychain::set("s", "a", "other"));
    EXPECT_EQ(ns::Keychain::get("s", "a"), "other");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
}

// A link in the lock file's place is not followed: nothing appears where it points.
TEST(Keychain, ALinkInTheLockFilesPlaceIsNotFollowed) {
    const std::string elsewhere = ns::testing::testHome() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::string lock = ns::Keychain::filePath() + ".lock";
    // Nothing has been stored in this test yet, so the directory is made here; symlink needs it to
    // exist and the lock's own name to be free.
    std::filesystem::create_directories(std::filesystem::path(lock).parent_path());
    std::filesystem::remove(lock);
    // The link dangles on purpose: creating a file through it would make elsewhere/lock appear,
    // which is checked below.
    ASSERT_EQ(::symlink((elsewhere + "/lock").c_str(), lock.c_str()), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ns::Keychain::set("s", "a", "value"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ns::Keychain::get("s", "a"), "value");
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/lock"));
    // symlink_status looks at the path itself, so a link to a regular file would not pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
}

TEST(Keychain, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    // Each thread writes its own accounts, 40 in all; thread 2 stores "207" under "2-7". As they
    // share one file, a writer that saved a stale copy would drop another's entry.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i)
                ns::Keychain::set("svc", std::to_string(t) + "-" + std::to_string(i), std::to_string(t * 100 + i));
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(ns::Keychain::get("svc", std::to_string(t) + "-" + std::to_string(i)),
                      std::to_string(t * 100 + i));
}

}  // namespace keychain_test
