// The boarding-pass QR cache: its index and trim, names from outside data
// that must stay inside the folder, and the image shared with the watch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"

namespace qr_image_test {

// An opaque grey square. A pixel takes four bytes, so the buffer holds 256 and a row 32; the bytes
// at 3, 7, 11 and so on are the alpha, raised to 255 whatever the shade.
ui::ImagePtr image(std::uint8_t shade) {
    std::vector<std::uint8_t> rgba(8 * 8 * 4, shade);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return ui::Image::imageWithCGImage(cg::Image::createWithRGBA(8, 8, rgba.data(), 8 * 4));
}

std::string name(int i) { return "sid_20160510_CA1501_" + std::to_string(i) + ".jpg"; }

// Walks subfolders as well, so a file that landed in one shows up with a slash in its relative
// path. Sorted because directory iteration has no set order.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        out.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

class QRImageTest : public ::testing::Test {
protected:
    // Set before each test because saving an image also passes it to ExtensionDataManager.
    void SetUp() override { ExtensionDataManager::setGroups("group.ZelvanePro"); }
};

TEST_F(QRImageTest, EverySaveTrimsToTenAndANewInstanceReadsTheIndex) {
    auto cache = QRImageManager::create();
    // Twelve saves against a limit of ten push out the two oldest, 0 and 1, which leaves 2 at the
    // front and 11 at the back. The highest shade is 11 * 20 = 220, so it fits a byte.
    for (int i = 0; i < 12; ++i) cache->saveQRImage(image(static_cast<std::uint8_t>(i * 20)), name(i));
    ASSERT_EQ(cache->fileNameArray().size(), QRImageManager::kLimit);
    EXPECT_EQ(cache->fileNameArray().front(), name(2));
    EXPECT_EQ(cache->fileNameArray().back(), name(11));
    EXPECT_FALSE(cache->getQRImage(name(0)));
    EXPECT_FALSE(cache->getQRImage(name(1)));
    EXPECT_TRUE(cache->getQRImage(name(2)));
    EXPECT_EQ(filesIn(cache->rootFolderName()).size(), QRImageManager::kLimit + 1);  // and the index

    // Saving a cached name again rewrites it and moves it to the end.
    cache->saveQRImage(image(250), name(2));
    // The fresh instance has to take the new order from the saved index. With 2 moved to the end,
    // 3 is now the oldest, and the count stays at ten because the second save adds no duplicate
    // entry.
    auto again = QRImageManager::create();
    ASSERT_EQ(again->fileNameArray().size(), QRImageManager::kLimit);
    EXPECT_EQ(again->fileNameArray().front(), name(3));
    EXPECT_EQ(again->fileNameArray().back(), name(2));
    EXPECT_EQ(again->fileNameArray(), cache->fileNameArray());
    EXPECT_TRUE(again->getQRImage(name(2)));

    // A removed name leaves the index file at once.
    again->removeImageNamed(name(5));
    EXPECT_FALSE(again->getQRImage(name(5)));
    auto third = QRImageManager::create();
    EXPECT_EQ(third->fileNameArray().size(), QRImageManager::kLimit - 1);
    EXPECT_EQ(std::count(third->fileNameArray().begin(), third->fileNameArray().end(), name(5)), 0);
}

TEST_F(QRImageTest, HostileNamesStayInsideTheFolder) {
    auto cache = QRImageManager::create();
    const std::string folder = cache->rootFolderName();
    // The explicit length of 12 keeps the bytes after the NUL; from the bare literal the string
    // would end at "nul".
    const std::string hostile[] = {
        "../../evil.jpg",
        "../Library/Preferences/x.plist",
        "a/b/c.jpg",
        "/etc/passwd",
        "..",
        ".",
        "",
        std::string("nul\0byte.jpg", 12),
        "qrIndex",
        std::string(400, 'x') + ".jpg",
        "..\\..\\win.jpg",
    };
    // Eleven names are one more than the cache keeps, so each image is read back right after its
    // own save, before a later trim can drop it. The lookup takes the raw name, so saving and
    // reading must map it the same way.
    for (const auto& n : hostile) {
        cache->saveQRImage(image(90), n);
        const std::string safe = QRImageManager::safeFileName(n);
        EXPECT_EQ(safe.find('/'), std::string::npos) << n;
        EXPECT_EQ(safe.find(".."), std::string::npos) << n;
        EXPECT_LE(safe.size(), QRImageManager::kMaxNameBytes) << n;
        EXPECT_TRUE(cache->getQRImage(n)) << n;
    }
    // The names differ only in their last character, after 400 equal ones. Plain shortening would
    // make them collide and one image would overwrite the other.
    EXPECT_NE(QRImageManager::safeFileName(std::string(400, 'x') + "a"),
              QRImageManager::safeFileName(std::string(400, 'x') + "b"));
    // Nothing was written beside the folder, and the index still reads.
    for (const auto& f : filesIn(folder)) EXPECT_EQ(f.find('/'), std::string::npos) << f;
    // From QRFolder inside the documents directory, one parent step leads to the documents and two
    // to the home directory, so these are the places where an unfiltered "../../evil.jpg" or a
    // half-filtered one could land.
    EXPECT_FALSE(std::filesystem::exists(ns::homeDirectory() + "/evil.jpg"));
    EXPECT_FALSE(std::filesystem::exists(ns::documentsDirectory() + "/evil.jpg"));
    const auto documents = ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(ns::documentsDirectory());
    EXPECT_EQ(documents.value_or(std::vector<std::string>{}), (std::vector<std::string>{"QRFolder"}));
    EXPECT_EQ(QRImageManager::create()->fileNameArray(), cache->fileNameArray());
}

TEST_F(QRImageTest, AnIndexThatNamesPathsIsNotFollowed) {
    auto cache = QRImageManager::create();
    const std::string victim = ns::documentsDirectory() + "/keep.txt";
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("keep", victim));
    // Twelve entries are put into the index by hand, the first pointing out of the folder. Loading
    // must drop that one, which leaves the 11 plain names.
    ns::Value names = ns::Value::array({"../keep.txt"});
    for (int i = 0; i < 11; ++i) names.append(name(i));
    cache->saveData(*ns::KeyedArchiver::archivedDataWithRootObject(names), QRImageManager::kIndexFileName);
    auto tampered = QRImageManager::create();
    EXPECT_EQ(tampered->fileNameArray().size(), 11u);
    // Eleven entries are one over the limit, so this trim has something to remove, and keep.txt
    // must not be it.
    tampered->optimizeImageCache();
    EXPECT_TRUE(std::filesystem::exists(victim));
}

TEST_F(QRImageTest, NamesKeepTheSessionOutAndTheLatestImageIsShared) {
    // The first 20 characters depend on the session alone: the same session with other parts gives
    // the same prefix, another session a different one. The four characters of "/../" each become
    // an underscore, so "999/../1234" turns into "999____1234".
    const std::string n = QRImageManager::imageName("SESSION-SECRET-7788", "2016-05-10", "999/../1234", "1");
    EXPECT_EQ(n.find("SESSION"), std::string::npos);
    EXPECT_EQ(n.substr(20), "_2016-05-10_999____1234_1.jpg");
    EXPECT_EQ(QRImageManager::imageName("SESSION-SECRET-7788", "a", "b", "c").substr(0, 20), n.substr(0, 20));
    EXPECT_NE(QRImageManager::imageName("OTHER", "a", "b", "c").substr(0, 20), n.substr(0, 20));

    auto cache = QRImageManager::create();
    cache->saveQRImage(image(10), n);
    EXPECT_EQ(ExtensionDataManager::getQRImageName(), n);
    const auto shared = ExtensionDataManager::getQRImageData(n);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(ui::Image::imageWithData(*shared));
    cache->removeImageNamed(n);
    EXPECT_FALSE(ExtensionDataManager::getQRImageName());

    // Under system version 6.1 a save fills the cache but shares nothing. The version goes back to
    // 9.0 before the shared name is asked for, so the empty answer comes from the save and not
    // from the query being refused.
    ns::Settings::shared()->setOverride("systemVersion", "6.1");
    cache->saveQRImage(image(10), "old.jpg");
    EXPECT_TRUE(cache->getQRImage("old.jpg"));
    ns::Settings::shared()->setOverride("systemVersion", "9.0");
    EXPECT_FALSE(ExtensionDataManager::getQRImageName());
}

}  // namespace qr_image_test
