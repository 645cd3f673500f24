// The map data archive: unpacked into its folder only when every entry is
// safe; an entry leaving the folder rejects the whole archive.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/airport/MapdataArchive.h"
#include "ns/testing/Fixture.h"

namespace airport_archive_test {

namespace fs = std::filesystem;

// For a link, bytes holds the path it points to instead of file contents.
struct Entry {
    std::string name, bytes;
    bool link = false;
};

// Writes the entries in the given order and their names unchanged, which is how the unsafe names
// get into an archive. A failed ASSERT leaves only this helper; the calling test goes on.
void writeZip(const fs::path& path, const std::vector<Entry>& entries) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zf);
    for (const auto& e : entries) {
        // Zeroed, so a plain entry carries no unix mode. For a link the octal 0120777 combines the
        // symlink type 0120000 with the permissions 0777.
        zip_fileinfo info{};
        // A link as unix makers store it: the mode in the high half.
        if (e.link) info.external_fa = (0120777u << 16);
        ASSERT_EQ(zipOpenNewFileInZip2(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zf, e.bytes.data(), unsigned(e.bytes.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

class ArchiveTest : public ::testing::Test {
protected:
    fs::path home() const { return ns::testing::testHome(); }
    fs::path folder() const { return home() / "Documents" / "mapdatalomar"; }
    // Lists files and links but not folders, so the empty Documents folder does not show up. Links
    // are tested separately because is_regular_file follows them and would miss a dangling one.
    // The order of the walk is unspecified, so a comparison with more than one name would need
    // sorting.
    std::vector<std::string> everything() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(home()))
            if (e.is_regular_file() || e.is_symlink()) out.push_back(fs::relative(e.path(), home()).string());
        return out;
    }
};

TEST_F(ArchiveTest, AGoodArchiveUnpacksOnce) {
    fs::create_directories(home() / "Documents");
    const fs::path zip = home() / "good.zip";
    writeZip(zip, {{"bj/indoor/PEK_T3/index.dat", "idx"}, {"cache/logo.png.cache", "logo"}});
    ASSERT_TRUE(MapdataArchive::unpack(zip.string(), folder().string()));
    EXPECT_TRUE(fs::exists(folder() / "bj/indoor/PEK_T3/index.dat"));
    EXPECT_FALSE(fs::exists(folder().string() + ".part"));
    // Unpacked before: the archive is not read again.
    fs::remove(zip);
    // The archive is gone by now, so success can only come from the folder that already exists.
    EXPECT_TRUE(MapdataArchive::unpack(zip.string(), folder().string()));
}

TEST_F(ArchiveTest, EntriesLeavingTheFolderRejectTheArchive) {
    struct Case {
        const char* what;
        Entry bad;
    };
    const Case cases[] = {
        {"parent folder", {"../escaped.txt", "x"}},
        {"deeper parent folder", {"bj/../../escaped.txt", "x"}},
        {"absolute name", {(fs::temp_directory_path() / "zel-absolute-escaped.txt").string(), "x"}},
        {"backslashes", {"..\\escaped.txt", "x"}},
        {"a link", {"bj/link", "/etc/passwd", true}},
        // Cut to the reader's 1,023 bytes, a name would end without its zero.
        {"a name longer than the reader takes", {"bj/" + std::string(1100, 'n'), "x"}},
    };
    fs::create_directories(home() / "Documents");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path zip = home() / "bad.zip";
        fs::remove(zip);
        // The bad entry stands between two good ones. Rejecting the archive must therefore leave
        // nothing of index.dat, which comes before it, nor of late.txt, which comes after it.
        writeZip(zip, {{"bj/indoor/PEK_T3/index.dat", "idx"}, c.bad, {"cache/late.txt", "late"}});
        EXPECT_FALSE(MapdataArchive::unpack(zip.string(), folder().string()));
        EXPECT_FALSE(fs::exists(folder()));
        EXPECT_FALSE(fs::exists(folder().string() + ".part"));
        EXPECT_FALSE(fs::exists(home() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(home() / "Documents" / "escaped.txt"));
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "zel-absolute-escaped.txt"));
        // Catches leftovers at places the checks above do not name, such as the link itself. The
        // absolute name points outside the home folder, so it needs its own check.
        EXPECT_EQ(everything(), std::vector<std::string>{"bad.zip"});
    }
    // No folder was left by the cases above, so a missing archive is a failure here, unlike in the
    // test where the folder already existed.
    EXPECT_FALSE(MapdataArchive::unpack((home() / "missing.zip").string(), folder().string()));
}

// Two dots count only as a whole path component: a..b/c and ..a/b pass, while a/.. fails. The name
// a/../b is refused too, although it would end inside the folder.
TEST(ArchiveNames, SafeAndUnsafeNames) {
    for (const char* ok : {"a.txt", "bj/indoor/PEK_T3/index.dat", "dir/", "a..b/c", "..a/b"})
        EXPECT_TRUE(MapdataArchive::isSafeEntryName(ok)) << ok;
    for (const char* bad : {"", "/abs", "..", "../x", "a/../b", "a/..", "a\\b", "C:/x"})
        EXPECT_FALSE(MapdataArchive::isSafeEntryName(bad)) << bad;
}

}  // namespace airport_archive_test
