#include <optional>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "app/widgets/UIImageView+ZelWebImageView.h"
#include "app/widgets/URLImageCache.h"
#include "app/widgets/ViewerImageLoader.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"

namespace image_file_cache_test {

using widgets_testing::widthOf;

class ImageFileCache : public widgets_testing::WidgetsTest {
protected:
    static std::string fileFor(const std::string& url) {
        return ns::pathByAppending(ns::documentsDirectory(), CryptUtil::md5(url) + ".png");
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); }

    widgets_testing::PictureServer server;
};

TEST_F(ImageFileCache, FileNamesAreTheURLDigestAndAlwaysSafe) {
    // The digest only ever gives characters of the configured alphabet.
    const std::string alphabet = ns::Settings::shared()->string("crypto.digestAlphabet");
    ASSERT_EQ(alphabet.size(), 64u);
    EXPECT_TRUE(ZelWebImageView::isFileNameSafe(alphabet));

    std::vector<std::string> urls = {"", "http://127.0.0.1/a.png", "http://例子.cn/图片.png?x=1&y=2", "a/b/../c"};
    for (int i = 0; i < 500; ++i) urls.push_back("http://img.example.com/p/" + std::to_string(i * 7919) + ".png");
    for (const auto& url : urls) {
        const std::string digest = CryptUtil::md5(url);
        EXPECT_EQ(digest.size(), 11u) << url;
        EXPECT_TRUE(ZelWebImageView::isFileNameSafe(digest)) << url << " -> " << digest;
        EXPECT_EQ(ZelWebImageView::pictureFilePathForURL(url), std::optional<std::string>(fileFor(url)));
    }
    EXPECT_EQ(CryptUtil::md5("http://a/1.png"), CryptUtil::md5(std::string("http://a/1.png")));

    struct Case {
        const char* digest;
        bool safe;
    };
    for (const Case& c : std::initializer_list<Case>{{"aZ09_-", true},
                                                     {"", false},
                                                     {"a/b", false},
                                                     {"..", false},
                                                     {"a.b", false},
                                                     {"a*b", false},
                                                     {"a~b", false},
                                                     {"a b", false},
                                                     {"\xe4\xbe\x8b", false}})
        EXPECT_EQ(ZelWebImageView::isFileNameSafe(c.digest), c.safe) << c.digest;
}

TEST_F(ImageFileCache, AnUnsafeDigestAlphabetKeepsNoFile) {
    std::string alphabet = ns::Settings::shared()->string("crypto.digestAlphabet");
    for (char& c : alphabet)
        if (c == '_' || c == '-') c = '/';
    ns::Settings::shared()->setOverride("crypto.digestAlphabet", ns::Value(alphabet));
    std::string url;
    std::size_t width = 0;
    for (int i = 0; url.empty() && i < 200; ++i) {
        const std::string candidate = server.pic(20 + i);
        if (CryptUtil::md5(candidate).find('/') != std::string::npos) {
            url = candidate;
            width = static_cast<std::size_t>(20 + i);
        }
    }
    ASSERT_FALSE(url.empty());
    EXPECT_FALSE(ZelWebImageView::pictureFilePathForURL(url));

    auto view = ZelWebImageView::loadPicFromURL(url, "CA");
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitFor([&] { return widthOf(view->image()) == width; }));  // still shown
    settle();
    auto names = ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(ns::documentsDirectory());
    EXPECT_TRUE(!names || names->empty());
}

TEST_F(ImageFileCache, FetchedOnceThenReadFromItsFile) {
    const std::string url = server.pic(24);
    auto first = ZelWebImageView::loadPicFromURL(url, "CA");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), cg::RectZero);
    EXPECT_EQ(first->image(), ui::Image::imageNamed("CA"));  // the placeholder by name
    ASSERT_TRUE(waitFor([&] { return widthOf(first->image()) == 24; }));
    ASSERT_TRUE(waitFor([&] { return exists(fileFor(url)); }));
    // The file holds the picture's PNG encoding, not the fetched bytes.
    auto bytes = ns::FileManager::defaultManager()->readData(fileFor(url));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(widthOf(ui::Image::imageWithData(*bytes)), 24u);
    // Not in the URL image cache.
    EXPECT_FALSE(URLImageCache::sharedImageCache()->hasDataForURL(url));

    auto second = ZelWebImageView::loadPicFromURL(url, "CA");
    EXPECT_EQ(widthOf(second->image()), 24u);  // at once
    settle();
    EXPECT_EQ(server.totalHits(), 1);
}

// A kept file that does not decode is fetched again and replaced.
TEST_F(ImageFileCache, AnUndecodableFileIsFetchedAgain) {
    const std::string url = server.pic(26);
    const std::string path = fileFor(url);
    ns::FileManager::defaultManager()->createDirectoryAtPath(ns::documentsDirectory(), true);
    for (const std::string& junk : {std::string(), std::string("\x89PNG\r\n\x1a\n cut short")}) {
        ASSERT_TRUE(ns::FileManager::defaultManager()->writeData(ns::dataFromString(junk), path));
        auto view = ZelWebImageView::loadPicFromURL(url, "CA");
        EXPECT_EQ(view->image(), ui::Image::imageNamed("CA"));
        ASSERT_TRUE(waitFor([&] { return widthOf(view->image()) == 26; }));
        // The file is written off the main thread.
        EXPECT_TRUE(waitFor([&] {
            auto bytes = ns::FileManager::defaultManager()->readData(path);
            return bytes && widthOf(ui::Image::imageWithData(*bytes)) == 26u;
        }));
    }
    EXPECT_EQ(server.totalHits(), 2);
}

TEST_F(ImageFileCache, EmptyURLsGiveNoView) {
    for (const auto& url : std::vector<std::optional<std::string>>{std::nullopt, "", "null", "(null)"})
        EXPECT_FALSE(ZelWebImageView::loadPicFromURL(url, "CA")) << url.value_or("nil");
    settle();
    EXPECT_EQ(server.totalHits(), 0);
}

TEST_F(ImageFileCache, AFailedFetchKeepsThePlaceholderAndWritesNothing) {
    const std::string url = server.url("/missing.png");
    auto view = ZelWebImageView::loadPicFromURL(url, "CA");
    ASSERT_TRUE(waitFor([&] { return server.hits("/missing.png") == 1; }));
    settle();
    EXPECT_EQ(view->image(), ui::Image::imageNamed("CA"));
    EXPECT_FALSE(exists(fileFor(url)));
}

TEST_F(ImageFileCache, ViewerLoaderWithoutURLReportsError412Once) {
    auto loader = ViewerImageLoader::sharedInstance();
    EXPECT_EQ(loader, ViewerImageLoader::sharedInstance());
    EXPECT_EQ(loader->timeoutInterval(), 30);
    for (const auto& url : std::vector<std::optional<std::string>>{std::nullopt, ""}) {
        int calls = 0;
        std::optional<ns::Error> error;
        loader->loadImageForURL(url, [&](const ui::ImagePtr& image, const std::optional<ns::Error>& e) {
            ++calls;
            EXPECT_FALSE(image);
            error = e;
        });
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), ViewerImageLoader::kErrorDomain);
        EXPECT_EQ(error->code(), 412);
        EXPECT_EQ(error->localizedDescription(), "You must set a url");
    }
    settle();
    EXPECT_EQ(server.totalHits(), 0);
}

TEST_F(ImageFileCache, ViewerLoaderAnswersHitsAtOnceAndMissesLater) {
    auto loader = ViewerImageLoader::sharedInstance();
    const std::string url = server.pic(18);
    ui::ImagePtr got;
    bool onMain = false;
    loader->loadImageForURL(url, [&](const ui::ImagePtr& image, const std::optional<ns::Error>& e) {
        EXPECT_FALSE(e);
        got = image;
        onMain = ns::isMainThread();
    });
    EXPECT_FALSE(got);  // a miss is never answered before the call returns
    ASSERT_TRUE(waitFor([&] { return got != nullptr; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(widthOf(got), 18u);
    EXPECT_TRUE(URLImageCache::sharedImageCache()->hasDataForURL(url));

    got = nullptr;
    loader->loadImageForURL(url, [&](const ui::ImagePtr& image, const std::optional<ns::Error>&) { got = image; });
    EXPECT_EQ(widthOf(got), 18u);  // before it returned
    loader->cancelRequestForUrl(url);
    loader->cancelAllRequests();
    settle();
    EXPECT_EQ(server.totalHits(), 1);
}

// The viewer is told of a failure too, so that it never waits for good.
TEST_F(ImageFileCache, ViewerLoaderReportsFailures) {
    auto loader = ViewerImageLoader::sharedInstance();
    for (const std::string& url :
         {server.url("/missing.png"), server.url("/text.png"), std::string("file:///etc/hosts")}) {
        int calls = 0;
        std::optional<ns::Error> error;
        loader->loadImageForURL(url, [&](const ui::ImagePtr& image, const std::optional<ns::Error>& e) {
            ++calls;
            EXPECT_FALSE(image);
            error = e;
        });
        ASSERT_TRUE(waitFor([&] { return calls > 0; })) << url;
        settle();
        EXPECT_EQ(calls, 1) << url;
        EXPECT_TRUE(error) << url;
        EXPECT_FALSE(URLImageCache::sharedImageCache()->hasDataForURL(url)) << url;
    }
}

}  // namespace image_file_cache_test
