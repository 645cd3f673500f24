#include <gtest/gtest.h>

#include "StartupBackend.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "app/profile/UserInfo.h"
#include "app/services/PicOperation.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/ZelCache.h"
#include "ns/Bundle.h"
#include "ns/RunLoop.h"
#include "ns/URLConnection.h"
#include "ns/URLRequest.h"

namespace pic_operation_test {

// Keeps the URL (with the session header after a space) and the body of
// every upload it sends on.
class UploadCapture : public ZelURLRequest {
    ZEL_OBJECT(UploadCapture, ZelURLRequest)
public:
    static inline std::vector<std::pair<std::string, ns::Data>>* sent = nullptr;

protected:
    std::shared_ptr<ns::URLConnection> openConnection(const ns::URLRequest& request) override {
        ns::URLRequest copy = request;
        ns::Data body = request.HTTPBody();
        if (const auto& reader = request.HTTPBodyStream(); reader && *reader) {
            std::uint8_t buf[4096];
            for (long n; (n = (*reader)(buf, sizeof buf)) > 0;) body.insert(body.end(), buf, buf + n);
            copy.setHTTPBodyStream(ns::URLRequest::streamWithData(body));
        }
        const auto sid = request.valueForHTTPHeaderField("rsid");
        if (sent) sent->emplace_back(request.URL() + " rsid:" + sid.value_or("none"), body);
        return ZelURLRequest::openConnection(copy);
    }
};

}  // namespace pic_operation_test

ZEL_DEFINE_CLASS(pic_operation_test::UploadCapture)

namespace pic_operation_test {

class Screen : public UploadDelegate {
public:
    std::vector<std::string> heard;
    void uploadSuccess() override { heard.push_back("success"); }
    void uploadFailed() override { heard.push_back("failed"); }
    void uploadImageSuccess(const ns::Value&) override { heard.push_back("imageSuccess"); }
    void uploadImageFailed(const ns::Value&) override { heard.push_back("imageFailed"); }
    void uploadFailedShowDescription(const std::string& d) override { heard.push_back("description:" + d); }
};

class PicOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startup_backend::installDatabases());
        ASSERT_TRUE(startup_backend::useBackend());
        UploadCapture::sent = &sent;
        ZelRequestHandler::setRequestFactory([] { return UploadCapture::create(); });
        op = PicOperation::create();
        op->setTheImage(ui::Image::imageWithContentsOfFile(ns::Bundle::main()->resourcePath() +
                                                           "/sample-replies/images/topic_320_240.png"));
        ASSERT_TRUE(op->theImage());
        op->setDelegate(screen);
    }
    void TearDown() override {
        ZelRequestHandler::setRequestFactory(nullptr);
        UploadCapture::sent = nullptr;
    }
    bool waitHeard(std::size_t n = 1) {
        return startup_backend::runUntil([&] { return screen->heard.size() >= n; });
    }
    static bool startsWith(const ns::Data& d, std::initializer_list<std::uint8_t> prefix) {
        return d.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), d.begin());
    }

    std::vector<std::pair<std::string, ns::Data>> sent;
    std::shared_ptr<PicOperation> op;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(PicOperationTest, HeadUploadIsPngThenStoresTheHeadAddress) {
    auto user = UserInfo::create();
    user->sid = "SID-7";
    ZelCache::sharedCache()->_setUserInfo(user);
    op->newUploading();
    ASSERT_TRUE(waitHeard());
    EXPECT_EQ(screen->heard, std::vector<std::string>{"success"});
    ASSERT_EQ(sent.size(), 2u);  // the upload, then the head-address call
    EXPECT_TRUE(startsWith(sent[0].second, {0x89, 'P', 'N', 'G'}));
    EXPECT_NE(sent[0].first.find("module=headphoto"), std::string::npos) << sent[0].first;
    EXPECT_EQ(sent[0].first.find("rsid="), std::string::npos) << sent[0].first;
    EXPECT_TRUE(sent[0].first.ends_with(" rsid:SID-7")) << sent[0].first;
    EXPECT_NE(LocalDataManager::getActiveUser()->headUrl.find("head_120_120.png"), std::string::npos);
}

TEST_F(PicOperationTest, ReviewImagesAreFullQualityJpegWithTheirIndex) {
    op->uploadingImage({}, 4);
    ASSERT_TRUE(waitHeard());
    op->newUploadingImage();
    ASSERT_TRUE(waitHeard(2));
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"imageSuccess", "imageSuccess"}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(startsWith(sent[0].second, {0xFF, 0xD8}));
    EXPECT_NE(sent[0].first.find("index=4"), std::string::npos) << sent[0].first;
    EXPECT_NE(sent[1].first.find("index=2"), std::string::npos) << sent[1].first;
    // Phone-change proof at quality 0.2 is smaller than the same picture at 1.0.
    op->uploadNewContacts(ns::Value::dictionary({{"oldMobile", "13800000000"}, {"newMobile", "13900000000"}}));
    ASSERT_TRUE(waitHeard(3));
    EXPECT_EQ(screen->heard.back(), "success");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(startsWith(sent[2].second, {0xFF, 0xD8}));
    EXPECT_LT(sent[2].second.size(), sent[0].second.size());
    EXPECT_TRUE(sent[2].first.ends_with(" rsid:")) << sent[2].first;  // nobody logged in
}

TEST_F(PicOperationTest, CertificateApisAndDescriptions) {
    op->setCertFlag(3);
    op->uploading();
    ASSERT_TRUE(waitHeard());
    EXPECT_EQ(screen->heard.back(), "success");  // 29
    op->setCertFlag(2);
    op->uploading();
    ASSERT_TRUE(waitHeard(2));  // 26 answers pstatus 0 with a description
    EXPECT_EQ(screen->heard.back(), "description:证件照片不清晰，请重新上传");
}

TEST_F(PicOperationTest, ScreenThatHasGoneIsNotTold) {
    op->newUploadingImage();
    screen.reset();
    ASSERT_TRUE(startup_backend::runUntil([&] { return sent.size() == 1; }));
    ns::RunLoop::main().runUntil([] { return false; }, 0.5);
    SUCCEED();
}

}  // namespace pic_operation_test
