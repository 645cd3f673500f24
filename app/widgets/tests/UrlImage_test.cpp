#include <functional>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/URLImageCache.h"
#include "app/widgets/URLImageFetcher.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/URLConnection.h"
#include "ns/testing/Fixture.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace url_image_test {

using widgets_testing::widthOf;

class UrlImage : public widgets_testing::WidgetsTest {
protected:
    static bool hasCached(const std::string& url) { return URLImageCache::sharedImageCache()->hasDataForURL(url); }

    widgets_testing::PictureServer server;
    ui::ImagePtr placeholder = widgets_testing::solidImage(7, 7, 0, 0, 255);
    TTTableImageItemPtr item = TTTableImageItem::createWithFrame({10, 20, 100, 60});
};

TEST_F(UrlImage, SecondLoadOfAFetchedPictureComesFromTheCache) {
    const std::string url = server.pic(40);
    item->loadURL(url, placeholder);
    EXPECT_EQ(item->image(), placeholder);  // while it is fetched
    ASSERT_TRUE(waitFor([&] { return widthOf(item->image()) == 40; }));
    EXPECT_EQ(server.totalHits(), 1);

    // Each load form, on a fresh view, from memory and then from disk only.
    for (bool fromDisk : {false, true}) {
        if (fromDisk) URLImageCache::sharedImageCache()->clearMemory();
        auto other = TTTableImageItem::createWithFrame({0, 0, 50, 50});
        other->loadURL(url, placeholder);
        EXPECT_EQ(widthOf(other->image()), 40u) << "at once, fromDisk " << fromDisk;
        auto centred = TTTableImageItem::createWithFrame({0, 0, 50, 50});
        centred->loadURLCenterDefaultImage(url, placeholder);
        EXPECT_EQ(widthOf(centred->image()), 40u);
        EXPECT_FALSE(centred->centerPlaceholder());
        auto animated = TTTableImageItem::createWithFrame({0, 0, 50, 50});
        animated->loadURL(url, true);
        ASSERT_TRUE(waitFor([&] { return widthOf(animated->image()) == 40; }));
        EXPECT_EQ(animated->alpha(), 1);
        EXPECT_EQ(widthOf(other->imageFromCacheWithUrl(url)), 40u);
    }
    settle();
    EXPECT_EQ(server.totalHits(), 1);
}

TEST_F(UrlImage, NoURL) {
    item->loadURL(std::nullopt, placeholder);
    EXPECT_EQ(item->image(), placeholder);
    item->loadURL(std::string(), placeholder);
    EXPECT_EQ(item->image(), placeholder);

    auto shown = widgets_testing::solidImage(3, 3, 0, 255, 0);
    item->setImage(shown);
    item->loadURL(std::nullopt, true);
    EXPECT_EQ(item->image(), shown);  // the animated form leaves the picture
    EXPECT_FALSE(item->imageFromCacheWithUrl(std::nullopt));
    item->loadURLFromCache(server.pic(3));  // nothing cached
    EXPECT_FALSE(item->image());
    settle();
    EXPECT_EQ(server.totalHits(), 0);
}

// Each way of loading, as a list cell reuses the view: the earlier URL's
// picture arrives after the later one's and must not replace it.
TEST_F(UrlImage, ARecycledViewNeverShowsTheEarlierURLsPicture) {
    struct Form {
        const char* name;
        std::function<void(TTTableImageItem&, const std::string&)> load;
    };
    const std::vector<Form> forms = {
        {"defaultImage", [&](TTTableImageItem& v, const std::string& u) { v.loadURL(u, placeholder); }},
        {"history", [&](TTTableImageItem& v, const std::string& u) { v.loadURL(u, placeholder, true); }},
        {"centred", [&](TTTableImageItem& v, const std::string& u) { v.loadURLCenterDefaultImage(u, placeholder); }},
        {"animated", [&](TTTableImageItem& v, const std::string& u) { v.loadURL(u, true); }},
        {"plain", [&](TTTableImageItem& v, const std::string& u) { v.loadURL(u); }},
    };
    int width = 20;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        widgets_testing::PictureServer slowServer;
        auto cell = TTTableImageItem::createWithFrame({0, 0, 80, 80});
        const std::string earlier = slowServer.slow(width), later = server.pic(width + 1);
        form.load(*cell, earlier);
        ASSERT_TRUE(waitFor([&] { return slowServer.hits("/slow/" + std::to_string(width) + ".png") == 1; }));
        form.load(*cell, later);
        ASSERT_TRUE(waitFor([&] { return widthOf(cell->image()) == static_cast<std::size_t>(width + 1); }));
        EXPECT_FALSE(cell->centerPlaceholder());

        slowServer.release();
        ASSERT_TRUE(waitFor([&] { return hasCached(earlier); }));  // its handler has run
        settle();
        EXPECT_EQ(widthOf(cell->image()), static_cast<std::size_t>(width + 1));
        EXPECT_EQ(cell->URL(), later);
        width += 2;
    }

    // A later load served from the cache, or with no URL, wins as well.
    widgets_testing::PictureServer slowServer;
    auto cell = TTTableImageItem::createWithFrame({0, 0, 80, 80});
    cell->loadURL(slowServer.slow(60), placeholder);
    cell->loadURLFromCache(server.pic(40));
    cell->loadURL(std::nullopt, placeholder);
    slowServer.release();
    ASSERT_TRUE(waitFor([&] { return hasCached(slowServer.slow(60)); }));
    settle();
    EXPECT_EQ(cell->image(), placeholder);
}

TEST_F(UrlImage, OnlyHttpAndHttpsAreFetched) {
    // A real picture on disk: a file URL must not read it.
    const std::string path = ns::pathByAppending(ns::testing::testHome(), "secret.png");
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeData(widgets_testing::redPNG(9), path));
    for (const std::string& url : {"file://" + path, "FILE://" + path, path, std::string("ftp://127.0.0.1/a.png"),
                                   std::string("data:image/png;base64,AAAA"), std::string("http:///a.png"),
                                   std::string("javascript:alert(1)")}) {
        EXPECT_FALSE(URLImageFetcher::isFetchable(url)) << url;
        auto view = TTTableImageItem::createWithFrame({0, 0, 20, 20});
        view->loadURL(url, placeholder);
        bool failed = false;
        long code = 0;
        URLImageFetcher::fetch(
            url, true, [](const ui::ImagePtr&) {},
            [&](const ns::Error& e) {
                failed = true;
                code = e.code();
            });
        ASSERT_TRUE(waitFor([&] { return failed; })) << url;
        EXPECT_EQ(code, ns::kURLErrorUnsupportedURL) << url;
        EXPECT_EQ(view->image(), placeholder) << url;
        EXPECT_FALSE(hasCached(url)) << url;
    }
    for (const std::string& url : {server.pic(1), std::string("HTTPS://example.com/x.png")})
        EXPECT_TRUE(URLImageFetcher::isFetchable(url)) << url;
}

TEST_F(UrlImage, AFetchThatStallsTimesOut) {
    ns::Settings::shared()->setOverride("network.imageTimeout", ns::Value(0.3));
    auto animated = TTTableImageItem::createWithFrame({0, 0, 40, 40});
    animated->setLoadingActivityViewHiden(false);
    animated->loadURL(server.slow(5), true);
    EXPECT_TRUE(animated->loadingActivityView()->isAnimating());

    std::optional<ns::Error> error;
    URLImageFetcher::fetch(
        server.slow(6), true, [](const ui::ImagePtr&) {}, [&](const ns::Error& e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }, 8));
    EXPECT_EQ(error->code(), ns::kURLErrorTimedOut);
    ASSERT_TRUE(waitFor([&] { return !animated->loadingActivityView()->isAnimating(); }));
    EXPECT_FALSE(animated->image());
    EXPECT_FALSE(hasCached(server.slow(5)));
}

TEST_F(UrlImage, FailedFetchesLeaveThePlaceholder) {
    for (const std::string& url : {server.url("/missing.png"), server.url("/text.png"), std::string("not a url")}) {
        auto view = TTTableImageItem::createWithFrame({0, 0, 20, 20});
        view->loadURL(url, placeholder);
        settle();
        EXPECT_EQ(view->image(), placeholder) << url;
        EXPECT_FALSE(hasCached(url)) << url;
    }
}

TEST_F(UrlImage, HistoryPicturesAreGreyButThePlaceholderWhileFetchingIsNot) {
    auto isGrey = [](const ui::ImagePtr& image) {
        if (!image) return false;
        auto p = image->CGImage()->pixelAt(0, 0);
        return p.r == p.g && p.g == p.b;
    };
    item->loadURL(std::nullopt, placeholder, true);
    EXPECT_TRUE(isGrey(item->image()));

    item->loadURL(server.pic(12), placeholder, true);
    EXPECT_EQ(item->image(), placeholder);
    EXPECT_FALSE(isGrey(item->image()));
    ASSERT_TRUE(waitFor([&] { return widthOf(item->image()) == 12; }));
    EXPECT_TRUE(isGrey(item->image()));

    auto hit = TTTableImageItem::createWithFrame({0, 0, 20, 20});
    hit->loadURL(server.pic(12), placeholder, true);
    EXPECT_TRUE(isGrey(hit->image()));
    hit->loadURL(server.pic(12), placeholder, false);
    EXPECT_FALSE(isGrey(hit->image()));
}

TEST_F(UrlImage, CentredPlaceholderGoesWhenTheFetchedPictureArrives) {
    auto window = ui::Window::create();
    window->addSubview(item);
    item->loadURLCenterDefaultImage(server.pic(14), placeholder);
    ASSERT_TRUE(item->centerPlaceholder());
    EXPECT_EQ(item->centerPlaceholder()->image(), placeholder);
    EXPECT_FALSE(item->image());
    item->layoutIfNeeded();
    EXPECT_EQ(item->centerPlaceholder()->frame().size, cg::Size(7, 7));
    EXPECT_EQ(item->centerPlaceholder()->center(), item->center());
    ASSERT_TRUE(waitFor([&] { return widthOf(item->image()) == 14; }));
    EXPECT_FALSE(item->centerPlaceholder());
    EXPECT_EQ(item->subviews().size(), 0u);

    // A placeholder left by a pending load stays when a later call is a hit.
    widgets_testing::PictureServer slowServer;
    item->loadURLCenterDefaultImage(slowServer.slow(3), placeholder);
    auto pending = item->centerPlaceholder();
    ASSERT_TRUE(pending);
    item->loadURLCenterDefaultImage(server.pic(14), placeholder);
    EXPECT_EQ(item->centerPlaceholder(), pending);
    EXPECT_EQ(widthOf(item->image()), 14u);
    EXPECT_FALSE(item->imageFromCacheWithUrl(slowServer.slow(3)));
    EXPECT_EQ(item->centerPlaceholder(), pending);
    EXPECT_TRUE(item->imageFromCacheWithUrl(server.pic(14)));
    EXPECT_FALSE(item->centerPlaceholder());  // removed by a cache read that finds the picture
}

TEST_F(UrlImage, AnimatedLoadFadesInAndWorksTheIndicator) {
    item->setLoadingActivityViewHiden(false);
    auto indicator = item->loadingActivityView();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(indicator->center(), item->center());
    item->setLoadingActivityViewHiden(true);
    EXPECT_TRUE(indicator->isHidden());
    item->setLoadingActivityViewHiden(false);
    EXPECT_EQ(item->loadingActivityView(), indicator);  // made once

    item->loadURL(server.pic(16), true);
    EXPECT_TRUE(indicator->isAnimating());
    ASSERT_TRUE(waitFor([&] { return widthOf(item->image()) == 16; }));
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_EQ(item->alpha(), 1);  // the model value; the layer animates from 0
    auto presented = item->layer()->presentationLayer();
    EXPECT_LT(presented->opacity(), 0.5);
    ui::testing::advance(TTTableImageItem::kFadeInDuration + 0.05);
    EXPECT_EQ(item->layer()->presentationLayer()->opacity(), 1);
}

// Three URLs, the middle one failing: two pictures, the last URL's first.
TEST_F(UrlImage, ListLoaderGivesThePicturesInReverseOrderWithoutTheFailures) {
    // One entry is a cache hit, read in the background.
    auto warm = TTTableImageItem::createWithFrame({0, 0, 10, 10});
    warm->loadURL(server.pic(11), placeholder);
    ASSERT_TRUE(waitFor([&] { return hasCached(server.pic(11)); }));

    const std::vector<std::string> urls = {server.pic(11), server.url("/missing.png"), server.pic(33)};
    int calls = 0;
    std::vector<std::size_t> widths;
    item->loadImagesWithUrl(urls, [&](const std::vector<ui::ImagePtr>& images) {
        ++calls;
        for (const auto& image : images) widths.push_back(widthOf(image));
    });
    EXPECT_EQ(item->imagesURLArray(), urls);
    ASSERT_EQ(item->imagesArray().count(), 3u);
    EXPECT_EQ(item->imagesArray()[0].asString(), urls[2]);  // filled from the last
    EXPECT_EQ(item->imagesArray()[2].asString(), urls[0]);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(widths, (std::vector<std::size_t>{33, 11}));
    EXPECT_EQ(item->loadCount(), 3);
    EXPECT_EQ(item->imagesArray()[1].asString(), urls[1]);  // the failure keeps its URL
    EXPECT_EQ(server.hits("/pic/11.png"), 1);

    // Every entry failing gives an empty array.
    calls = 0;
    widths = {42};
    item->loadImagesWithUrl({server.url("/missing.png"), "file:///etc/passwd"},
                            [&](const std::vector<ui::ImagePtr>& images) {
                                ++calls;
                                widths.assign(1, images.size());
                            });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(widths, std::vector<std::size_t>{0});

    // An empty list starts nothing and never completes.
    calls = 0;
    const int before = server.totalHits();
    item->loadImagesWithUrl({}, [&](const std::vector<ui::ImagePtr>&) { ++calls; });
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.totalHits(), before);
}

TEST_F(UrlImage, ARestartedListIgnoresTheEarlierListsReports) {
    widgets_testing::PictureServer slowServer;
    int firstCalls = 0, secondCalls = 0;
    std::vector<std::size_t> widths;
    item->loadImagesWithUrl({slowServer.slow(2), server.pic(4)},
                            [&](const std::vector<ui::ImagePtr>&) { ++firstCalls; });
    ASSERT_TRUE(waitFor([&] { return hasCached(server.pic(4)); }));
    item->loadImagesWithUrl({server.pic(5), server.pic(6), server.pic(7)},
                            [&](const std::vector<ui::ImagePtr>& images) {
                                ++secondCalls;
                                for (const auto& image : images) widths.push_back(widthOf(image));
                            });
    slowServer.release();
    ASSERT_TRUE(waitFor([&] { return secondCalls > 0 && hasCached(slowServer.slow(2)); }));
    settle();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(widths, (std::vector<std::size_t>{7, 6, 5}));
    EXPECT_EQ(item->loadCount(), 3);
}

TEST_F(UrlImage, FactoriesAndArchiving) {
    auto a = TTTableImageItem::itemWithText("ignored", std::string("http://x/a.png"), std::string("ignored"));
    EXPECT_EQ(a->imageURL(), std::optional<std::string>("http://x/a.png"));
    EXPECT_EQ(a->URL(), "");
    auto b = TTTableImageItem::itemWithText("t", std::string("http://x/b.png"), placeholder, std::nullopt);
    EXPECT_EQ(b->defaultImage(), placeholder);
    EXPECT_FALSE(b->image());

    auto c = TTTableImageItem::itemWithFrame({1, 2, 30, 40}, server.pic(8), placeholder, std::nullopt);
    EXPECT_EQ(c->frame(), cg::Rect(1, 2, 30, 40));
    EXPECT_EQ(c->image(), placeholder);
    ASSERT_TRUE(waitFor([&] { return widthOf(c->image()) == 8; }));
    auto d = TTTableImageItem::itemWithFrame({0, 0, 5, 5}, server.pic(8), placeholder, std::nullopt);
    EXPECT_EQ(widthOf(d->image()), 8u);

    // Only imageURL is kept by key-value coding (and so by archiving).
    EXPECT_EQ(a->valueForKey("imageURL"), ns::Value("http://x/a.png"));
    auto fresh = TTTableImageItem::create();
    EXPECT_TRUE(fresh->valueForKey("imageURL").isAbsent());
    EXPECT_TRUE(fresh->setValueForKey("imageURL", ns::Value("http://x/c.png")));
    EXPECT_EQ(fresh->imageURL(), std::optional<std::string>("http://x/c.png"));
}

}  // namespace url_image_test
