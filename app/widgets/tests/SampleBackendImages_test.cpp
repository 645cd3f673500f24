// The URL image view against the sample back end's pictures, as the program
// meets them: served by the back end's image address.
#include <string>

#include "WidgetsTestSupport.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/URLImageCache.h"
#include "ns/Bundle.h"

namespace sample_backend_images_test {

using widgets_testing::widthOf;

class SampleBackendImages : public widgets_testing::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
    }
    static std::string picture(const std::string& name) {
        return service_testing::SampleBackendProcess::shared().origin() + "/zelvane/getImage?filekey=" + name;
    }
    ui::ImagePtr placeholder = widgets_testing::solidImage(7, 7, 0, 0, 255);
};

TEST_F(SampleBackendImages, FetchedOnceThenServedFromTheCache) {
    const std::string url = picture("topic_320_240.png");
    auto first = TTTableImageItem::createWithFrame({0, 0, 160, 120});
    first->loadURL(url, placeholder);
    EXPECT_EQ(first->image(), placeholder);
    ASSERT_TRUE(waitFor([&] { return widthOf(first->image()) == 320; }));
    EXPECT_TRUE(URLImageCache::sharedImageCache()->hasDataForURL(url));

    // A second view shows it at once, without a fetch.
    auto second = TTTableImageItem::createWithFrame({0, 0, 160, 120});
    second->loadURL(url, placeholder);
    EXPECT_EQ(widthOf(second->image()), 320u);
}

TEST_F(SampleBackendImages, ARecycledViewShowsOnlyItsLatestPicture) {
    auto cell = TTTableImageItem::createWithFrame({0, 0, 60, 60});
    cell->loadURL(picture("head_120_120.png"), placeholder);
    cell->loadURL(picture("weather_sunny_64_64.png"), placeholder);
    ASSERT_TRUE(waitFor([&] { return widthOf(cell->image()) == 64; }));
    settle();  // the earlier fetch has ended too by now
    EXPECT_TRUE(URLImageCache::sharedImageCache()->hasDataForURL(picture("head_120_120.png")));
    EXPECT_EQ(widthOf(cell->image()), 64u);
}

TEST_F(SampleBackendImages, AFileAddressIsRefused) {
    auto item = TTTableImageItem::createWithFrame({0, 0, 60, 60});
    const std::string path = ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/images/head_120_120.png";
    item->loadURL("file://" + path, placeholder);
    settle();
    EXPECT_EQ(item->image(), placeholder);
}

}  // namespace sample_backend_images_test
