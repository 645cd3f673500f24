#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "av/CameraFeed.h"
#include "av/CaptureDevice.h"
#include "av/CaptureMetadataOutput.h"
#include "av/CaptureStillImageOutput.h"
#include "av/CaptureVideoPreviewLayer.h"
#include "av/CodeReader.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/Image.h"

namespace capture_test {

const std::string kQR = "QRID=ZV2026TEST 值机";
const std::string kEAN = "6901234567892";

std::string fixture(const char* name) {
    return ns::testing::sourceDir() + "/platform/avfoundation/tests/fixtures/" + name;
}

void setting(const char* key, ns::Value v) { ns::Settings::shared()->setOverride(key, std::move(v)); }

class Codes : public av::CaptureMetadataOutputObjectsDelegate {
public:
    void captureOutputDidOutputMetadataObjects(av::CaptureOutput&, const std::vector<av::MetadataObjectPtr>& objects,
                                               const av::CaptureConnectionPtr&) override {
        ++calls;
        texts.clear();
        for (const auto& o : objects) texts.push_back(o->type() + " " + o->stringValue());
        last = objects;
    }
    int calls = 0;
    std::vector<std::string> texts;
    std::vector<av::MetadataObjectPtr> last;
};

struct Camera {
    av::CaptureSessionPtr session = av::CaptureSession::create();
    av::CaptureDeviceInputPtr input;
    ns::ErrorPtr error;

    explicit Camera(av::CaptureDevicePosition position = av::CaptureDevicePosition::Back) {
        input = av::CaptureDeviceInput::deviceInputWithDevice(av::CaptureDevice::deviceWithPosition(position), &error);
        if (input) session->addInput(input);
    }
};

TEST(Capture, MetadataOutputReadsTheChosenCodesInsideItsRegion) {
    ASSERT_TRUE(av::CameraFeed::showImageFile(fixture("two-codes.png")));
    Camera camera;
    ASSERT_TRUE(camera.input) << camera.error->localizedDescription();
    auto output = av::CaptureMetadataOutput::create();
    auto codes = std::make_shared<Codes>();
    output->setMetadataObjectsDelegate(codes);
    EXPECT_TRUE(output->availableMetadataObjectTypes().empty());
    camera.session->addOutput(output);
    EXPECT_EQ(output->availableMetadataObjectTypes().size(), av::readableCodeTypes().size());
    camera.session->startRunning();

    // Nothing chosen reads nothing.
    ns::Clock::advanceBy(0.5);
    EXPECT_EQ(codes->calls, 0);

    const std::vector<std::string> both = {av::kMetadataObjectTypeQRCode, av::kMetadataObjectTypeEAN13Code};
    struct Case {
        std::vector<std::string> types;
        cg::Rect region;
        std::vector<std::string> texts;
    };
    const std::string qr = std::string(av::kMetadataObjectTypeQRCode) + " " + kQR;
    const std::string ean = std::string(av::kMetadataObjectTypeEAN13Code) + " " + kEAN;
    for (const Case& c :
         {Case{both, {0, 0, 0.5, 1}, {qr}}, Case{both, {0.5, 0, 0.5, 1}, {ean}},
          Case{{av::kMetadataObjectTypeEAN13Code}, {0, 0, 1, 1}, {ean}},
          Case{{av::kMetadataObjectTypeCode128Code}, {0, 0, 1, 1}, {}}, Case{both, {0, 0, 1, 0.2}, {}}}) {
        codes->calls = 0;
        codes->texts.clear();
        output->setMetadataObjectTypes(c.types);
        output->setRectOfInterest(c.region);
        ns::Clock::advanceBy(0.1);
        EXPECT_EQ(codes->texts, c.texts) << c.region.origin.x << " " << c.types.size();
        EXPECT_EQ(codes->calls, c.texts.empty() ? 0 : 1);
    }

    // Where the QR code lies: the left half, in unit coordinates of the frame.
    output->setMetadataObjectTypes(both);
    output->setRectOfInterest({0, 0, 0.5, 1});
    ns::Clock::advanceBy(0.1);
    ASSERT_EQ(codes->last.size(), 1u);
    const cg::Rect b = codes->last[0]->bounds();
    EXPECT_GT(b.origin.x, 0.05);
    EXPECT_LT(b.origin.x + b.size.width, 0.45);
    EXPECT_GT(b.origin.y, 0.25);
    // On a 320 x 240 preview of that frame the box is in points.
    auto layer = av::CaptureVideoPreviewLayer::layerWithSession(camera.session);
    layer->setFrame({0, 0, 320, 240});
    ns::Clock::advanceBy(0.1);
    auto shown = layer->transformedMetadataObjectForMetadataObject(codes->last[0]);
    EXPECT_NEAR(shown->bounds().origin.x, b.origin.x * 320, 1e-6);
    EXPECT_EQ(layer->metadataOutputRectOfInterestForRect({0, 0, 160, 240}), (cg::Rect{0, 0, 0.5, 1}));

    // A dark lens: the delegate hears nothing more.
    av::CameraFeed::showNothing();
    codes->calls = 0;
    ns::Clock::advanceBy(0.5);
    EXPECT_EQ(codes->calls, 0);
    camera.session->stopRunning();
}

TEST(Capture, PreviewAndStillPictureShowWhatTheCameraSees) {
    ASSERT_TRUE(av::CameraFeed::showImageFile(fixture("two-codes.png")));
    Camera camera;
    auto still = av::CaptureStillImageOutput::create();
    camera.session->addOutput(still);
    auto layer = av::CaptureVideoPreviewLayer::layerWithSession(camera.session);
    layer->setFrame({0, 0, 320, 568});
    layer->setVideoGravity(av::kLayerVideoGravityResizeAspectFill);

    // Not running: the handler hears so.
    std::vector<std::string> log;
    auto handler = [&](const cg::ImageRef& image, const ns::ErrorPtr& error) {
        log.push_back(image ? std::to_string(image->width()) + "x" + std::to_string(image->height())
                            : "error " + std::to_string(error ? error->code() : 0));
    };
    still->captureStillImageAsynchronouslyFromConnection(still->connectionWithMediaType(av::kMediaTypeVideo), handler);
    ns::Clock::advanceBy(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"error " + std::to_string(av::kErrorSessionNotRunning)});
    EXPECT_FALSE(layer->contents());

    camera.session->startRunning();
    ns::Clock::advanceBy(0.1);
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->width(), 640u);
    still->captureStillImageAsynchronouslyFromConnection(still->connectionWithMediaType(av::kMediaTypeVideo), handler);
    EXPECT_TRUE(still->isCapturingStillImage());
    ns::Clock::advanceBy(0.1);
    EXPECT_EQ(log.back(), "640x480");
    EXPECT_EQ(av::readCodes(*camera.session->lastFrame()).size(), 2u);
    EXPECT_FALSE(av::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(camera.session->lastFrame()).empty());

    // The zoom cuts the middle of each frame.
    camera.input->device()->setVideoZoomFactor(2);
    ns::Clock::advanceBy(0.1);
    EXPECT_EQ(layer->contents()->width(), 320u);
    EXPECT_EQ(layer->contents()->height(), 240u);

    // Stopping with a picture asked for: an error, not silence.
    still->captureStillImageAsynchronouslyFromConnection(nullptr, handler);
    camera.session->stopRunning();
    ns::Clock::advanceBy(0.1);
    EXPECT_EQ(log.back(), "error " + std::to_string(av::kErrorSessionNotRunning));
    // No more frames once stopped.
    auto before = layer->contents();
    av::CameraFeed::showNothing();
    ns::Clock::advanceBy(0.5);
    EXPECT_EQ(layer->contents(), before);
}

TEST(Capture, CamerasTorchZoomAndAccess) {
    auto back = av::CaptureDevice::defaultDeviceWithMediaType(av::kMediaTypeVideo);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position(), av::CaptureDevicePosition::Back);
    EXPECT_EQ(av::CaptureDevice::devicesWithMediaType(av::kMediaTypeVideo).size(), 2u);
    EXPECT_TRUE(av::CaptureDevice::devicesWithMediaType(av::kMediaTypeAudio).empty());
    // The same camera every time, with its state.
    back->setTorchMode(av::CaptureTorchMode::On);
    EXPECT_TRUE(av::CaptureDevice::deviceWithPosition(av::CaptureDevicePosition::Back)->isTorchActive());
    auto front = av::CaptureDevice::deviceWithPosition(av::CaptureDevicePosition::Front);
    ASSERT_TRUE(front);
    EXPECT_FALSE(front->hasTorch());
    front->setTorchMode(av::CaptureTorchMode::On);
    EXPECT_EQ(front->torchMode(), av::CaptureTorchMode::Off);
    back->setVideoZoomFactor(9);
    EXPECT_EQ(back->videoZoomFactor(), 4);
    back->setVideoZoomFactor(0.5);
    EXPECT_EQ(back->videoZoomFactor(), 1);

    // Access: asked once, then remembered.
    setting("camera.answer", ns::Value("deny"));
    EXPECT_EQ(av::CaptureDevice::authorizationStatusForMediaType(av::kMediaTypeVideo),
              av::AuthorizationStatus::NotDetermined);
    Camera denied;
    EXPECT_FALSE(denied.input);
    ASSERT_TRUE(denied.error);
    EXPECT_EQ(denied.error->code(), av::kErrorApplicationIsNotAuthorizedToUseDevice);
    EXPECT_EQ(av::CaptureDevice::authorizationStatusForMediaType(av::kMediaTypeVideo), av::AuthorizationStatus::Denied);
    setting("camera.answer", ns::Value("allow"));
    bool granted = true;
    av::CaptureDevice::requestAccessForMediaType(av::kMediaTypeVideo, [&](bool g) { granted = g; });
    ns::Clock::advanceBy(0.1);
    EXPECT_FALSE(granted);

    // No camera at all.
    setting("camera.source", ns::Value("none"));
    EXPECT_TRUE(av::CaptureDevice::devicesWithMediaType(av::kMediaTypeVideo).empty());
    EXPECT_FALSE(back->isConnected());
    av::CaptureDevice::setAuthorizationStatus(av::AuthorizationStatus::Authorized);
    ns::ErrorPtr error;
    EXPECT_FALSE(av::CaptureDeviceInput::deviceInputWithDevice(back, &error));
    EXPECT_EQ(error->code(), av::kErrorDeviceNotConnected);
}

TEST(Capture, FramesComeFromTheSettingsFilesInTurnAndBadFilesAreRefused) {
    const std::string junk = ns::pathByAppending(ns::testing::testHome(), "notes.png");
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString("not a picture", junk, true));
    ns::Error error;
    EXPECT_FALSE(av::CameraFeed::showImageFile(junk, &error));
    EXPECT_FALSE(error.localizedDescription().empty());
    EXPECT_FALSE(av::CameraFeed::showImageFile(junk + ".missing"));

    // Without frames the camera sees a dark picture.
    setting("camera.frames", ns::Value::emptyArray());
    auto dark = av::CameraFeed::nextFrame();
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->pixelAt(10, 10).r, 18);

    ns::Value frames{ns::Array{ns::Value(fixture("two-codes.png")), ns::Value(junk)}};
    setting("camera.frames", frames);
    auto a = av::CameraFeed::nextFrame();
    auto b = av::CameraFeed::nextFrame();
    auto c = av::CameraFeed::nextFrame();
    EXPECT_EQ(a->width(), 640u);
    EXPECT_EQ(b, dark);  // the file that is no picture
    EXPECT_EQ(c, a);     // decoded once, shown again in turn
    // A picture put before the camera stands in front of the files.
    av::CameraFeed::showNothing();
    EXPECT_EQ(av::CameraFeed::nextFrame(), dark);
    av::CameraFeed::useSource();
    EXPECT_EQ(av::CameraFeed::nextFrame()->width(), 640u);
}

// Codes that name no character set: UTF-8 bytes (read by zbar alone as
// Shift-JIS), GB 18030 bytes and Shift-JIS bytes each read as written.
TEST(CodeTexts, EachCharacterSetReadsAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"qr-utf8-url.png", "http://www.zelvane.com/机场"},
        {"qr-gb18030-text.png", "北京首都国际机场T3航站楼"},
        {"qr-shift-jis-text.png", "東京駅はこちらです"},
        {"two-codes.png", "QRID=ZV2026TEST 值机"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        auto image = ui::Image::imageWithContentsOfFile(fixture(name));
        ASSERT_TRUE(image);
        const auto codes = av::readCodes(*image->CGImage(), {av::kMetadataObjectTypeQRCode});
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].text, text);
    }
    // Bytes of no text keep what is valid of them and stay valid UTF-8.
    EXPECT_EQ(av::textOfBytes(std::string("A\xff\xfe" "B", 4), ""), "A\uFFFD\uFFFDB");
}

}  // namespace capture_test
