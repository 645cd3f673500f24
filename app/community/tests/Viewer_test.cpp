// The picture viewer: a cached picture opens without loading, an uncached
// one loads from the server, other addresses load nothing, saving goes to
// the album; and the photo browser's deletions.
#include "CommunityTestSupport.h"
#include "app/community/DetailImageViewController.h"
#include "app/community/PhotoBrowserViewController.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/widgets/URLImageCache.h"
#include "ui/SavedPhotosAlbum.h"

namespace community_testing {

namespace {


class Edits : public PhotoEditDelegate {
public:
    void updatePhotoViewsDelelet(const ns::Value& remaining, const ns::Value& deleted) override {
        left.push_back(remaining.isArray() ? remaining.asArray().size() : 0);
        gone.push_back(deleted["name"].stringValue());
    }
    std::vector<size_t> left;
    std::vector<std::string> gone;
};

}  // namespace

class ViewerTest : public CommunityTest {
protected:
    std::shared_ptr<DetailImageViewController> open(const std::string& url, const std::string& preview = "") {
        auto viewer = DetailImageViewController::create();
        viewer->setImageurl(url);
        viewer->setSmallImageurl(preview);
        viewer->setInitRect({20, 100, 80, 60});
        viewer->slidUpByController(nav);
        return viewer;
    }
};

TEST_F(ViewerTest, TheAngleForEachWayThePhoneIsHeld) {
    const double pi = 3.14159265358979323846;
    struct Case {
        long orientation;
        double angle;
    } cases[] = {{1, 0}, {2, pi}, {3, pi / 2}, {4, 3 * pi / 2}, {5, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DetailImageViewController::angleForOrientation(c.orientation), c.angle) << c.orientation;
}

TEST_F(ViewerTest, ACachedPictureOpensAtOnceWithoutLoadingAndIsSaved) {
    // A closed port: any load would fail and leave no picture.
    const std::string url = "http://127.0.0.1:" + std::to_string(service_testing::closedPort()) + "/big.png";
    URLImageCache::sharedImageCache()->storeData(*ui::ImagePNGRepresentation(*picture(64, 48)), url);
    auto viewer = open(url);
    ASSERT_TRUE(viewer->weathermap());
    EXPECT_TRUE(viewer->coverView());
    ui::testing::advance(2);
    EXPECT_FALSE(viewer->isLoading());
    EXPECT_TRUE(viewer->saveButton());
    shot("community-viewer-cached");

    const size_t before = ui::SavedPhotosAlbum::albumFiles().size();
    viewer->save();
    ui::testing::advance(0.5);
    EXPECT_EQ(ui::SavedPhotosAlbum::albumFiles().size(), before + 1);
    EXPECT_EQ(alertText(), "图片已经保存到您的相册");
    dismissAlerts();
    viewer->back();
    ui::testing::advance(2);
}

TEST_F(ViewerTest, ThePictureFitsTheWidthWhenItOpensAndAfterATurn) {
    struct Case {
        double w, h;
    } cases[] = {{640, 480}, {600, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const std::string url = "http://127.0.0.1:" + std::to_string(service_testing::closedPort()) + "/fit" +
                                std::to_string(int(c.w)) + ".png";
        URLImageCache::sharedImageCache()->storeData(*ui::ImagePNGRepresentation(*picture(c.w, c.h)), url);
        auto viewer = open(url);
        ui::testing::advance(2);
        ASSERT_TRUE(viewer->zoomView());
        const cg::Rect opened = viewer->zoomView()->getImageFrame();
        EXPECT_NEAR(opened.width(), viewer->zoomView()->bounds().width(), 0.5);
        EXPECT_NEAR(opened.height(), viewer->zoomView()->bounds().width() * c.h / c.w, 0.5);
        viewer->orientationChanged(3);
        EXPECT_NEAR(viewer->zoomView()->getImageFrame().width(), viewer->zoomView()->bounds().width(), 0.5);
        viewer->orientationChanged(1);
        viewer->back();
        ui::testing::advance(2);
    }
}

TEST_F(ViewerTest, AnUncachedPictureLoadsFromTheServer) {
    auto viewer = open(urlFileKey::imageUrl("terminal_320_240.png"));
    EXPECT_FALSE(viewer->weathermap());
    ui::testing::advance(1);
    ns::Clock::runUntil([&] { return !viewer->isLoading(); }, 10);
    ui::testing::advance(1);
    ASSERT_TRUE(viewer->weathermap());
    EXPECT_GT(viewer->weathermap()->size().width, 0);
    viewer->back();
    ui::testing::advance(2);
}

TEST_F(ViewerTest, OnlyWebAddressesLoad) {
    for (const std::string url : {"file:///etc/hosts", "ftp://example.com/a.png", "javascript:alert(1)"}) {
        auto viewer = open(url);
        ui::testing::advance(1);
        EXPECT_FALSE(viewer->isLoading()) << url;
        EXPECT_FALSE(viewer->weathermap()) << url;
        viewer->back();
        ui::testing::advance(2);
    }
}

TEST_F(ViewerTest, TheBrowserDeletesTheShownPhotoAndClosesWithTheLast) {
    ns::Array list;
    for (const char* name : {"a", "b", "c"})
        list.push_back(ns::Value::dictionary({{"name", name}, {"selectedImage", ns::Value(picture(30, 20))}}));
    auto edits = std::make_shared<Edits>();
    auto browser = PhotoBrowserViewController::create();
    browser->setImagesArray(ns::Value(list));
    browser->setCurrentIndex(2);
    browser->setDelegate(edits);
    push(browser);

    browser->deleteAlbum();
    EXPECT_EQ(browser->shownIndex(), 1);
    browser->deleteAlbum();
    browser->deleteAlbum();
    settle();
    EXPECT_EQ(edits->gone, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(edits->left, (std::vector<size_t>{2, 1, 0}));
    // The caller's list stays as it was.
    EXPECT_EQ(browser->imagesArray().asArray().size(), 3u);
    EXPECT_NE(top(), browser);
}

}  // namespace community_testing
