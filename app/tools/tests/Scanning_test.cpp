// The scanners against the sample back end, with the camera seeing the code
// pictures of resources/sample-camera: what each picture reads as, 扫一扫 and
// the server's answers, the result page and what it may open, 行程单验真 with
// its guide, torch and the two calls, the second QR screen, and the download
// page.
#include "app/ticket/tests/TicketTestSupport.h"

#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/PassengerInfo.h"
#include "app/journey/MyFlightJourneyTicketViewController.h"
#include "app/profile/ZelAccountCenterViewController.h"
#include "app/ticket_monitor/TicketCertificateViewController.h"
#include "app/tools/CodeScanSession.h"
#include "app/tools/QRScanViewController.h"
#include "app/tools/ScanDownloadController.h"
#include "app/tools/ScanOneDViewController.h"
#include "app/tools/ScanQRViewController.h"
#include "app/tools/ScanResultViewController.h"
#include "app/tools/ScannedText.h"
#include "av/CameraFeed.h"
#include "av/CaptureDevice.h"
#include "av/CodeReader.h"
#include "av/SystemSound.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "ui/Pasteboard.h"

namespace scanning_test {

// Takes the bare name, without folder or extension, so the same name serves the camera feed and a
// direct read of the file.
std::string picture(const std::string& name) {
    return ns::testing::sourceDir() + "/resources/sample-camera/" + name + ".png";
}

// Puts a test on a 320 x 568 screen with nothing before the camera, so no code is read until the
// test shows one. The feed is static and outlives the test object, hence the reset in TearDown.
class ScanTest : public ticket_testing::TicketTest {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the feed changes while the base fixture
        // stands.
        TicketTest::SetUp();
        useScreen(320, 568);
        av::CameraFeed::showNothing();
    }
    void TearDown() override {
        av::CameraFeed::useSource();
        TicketTest::TearDown();
    }
    // ASSERT_TRUE needs a void function and, on failure, leaves just this helper: the calling test
    // runs on and fails later at its own waits.
    static void camera(const std::string& name) { ASSERT_TRUE(av::CameraFeed::showImageFile(picture(name))) << name; }
    bool waitForAlert() {
        return waitFor([] { return frontAlert() != nullptr; });
    }
    template <class T>
    std::shared_ptr<T> waitForTop() {
        // The result of the wait is not used. After a timeout the cast below gives null, so
        // callers must assert the pointer before they use it.
        waitFor([this] { return std::dynamic_pointer_cast<T>(top()) != nullptr; });
        return std::dynamic_pointer_cast<T>(top());
    }
};

// ---- The pictures ------------------------------------------------------------------

TEST(CodePictures, EachReadsAsItsText) {
    // Picture name and the exact text it must give, hidden and control characters included. Later
    // tests show the same pictures to the camera and rely on these readings.
    const std::pair<const char*, const char*> cases[] = {
        {"qr-checkin", "QRID=ZV2026CHECKIN"},
        {"qr-expired", "QRID=ZV2026EXPIRED"},
        {"qr-url", "http://127.0.0.1:8600/web/download.html"},
        {"qr-text", "欢迎乘坐云翼航班"},
        {"qr-own-scheme", "zelvane://share?targetURL=x"},
        {"qr-file", "file:///etc/passwd"},
        {"qr-script", "javascript:alert(document.cookie)"},
        {"qr-bidi", "http://www.zelvane.com/\u202etxt.exe"},
        {"qr-controls", "http://www.zelvane.com/\x1b[31mred\x07\r\n"},
        {"qr-zero-width", "http://www.zelvane.com\u200b.evil.example/"},
        {"certificate", "ATC 20261217 CA1501 9992153456789"},
        {"itinerary-receipt", "8840012345 0001"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        auto codes = CodeScanSession::readImage(ui::Image::imageWithContentsOfFile(picture(name)));
        // Stops the test before codes[0] is touched when a picture gives no code.
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].text, text);
        // The receipt is the one Code 128 picture in the table; the certificate is a QR code like
        // the rest.
        EXPECT_EQ(codes[0].type, std::string(name) == "itinerary-receipt" ? av::kMetadataObjectTypeCode128Code
                                                                          : av::kMetadataObjectTypeQRCode);
    }
    // A picture without a readable code gives an empty list, not an entry with empty text.
    EXPECT_TRUE(CodeScanSession::readImage(ui::Image::imageWithContentsOfFile(picture("unreadable"))).empty());
    // The download page's own code leads to the download.
    auto own = CodeScanSession::readImage(ui::Image::imageNamed("zelvanepro_download.png"));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].text, "http://127.0.0.1:8600/web/download.html");
}

// ---- 扫一扫 ------------------------------------------------------------------------

TEST_F(ScanTest, TheAccountTabOpensTheScanner) {
    // Starts from the account screen, so the entry itself is tested and not just the scanner.
    push(ZelAccountCenterViewController::create());
    tapText("扫一扫");
    EXPECT_EQ(topClass(), "ScanQRViewController");
}

TEST_F(ScanTest, ScanScreenLayoutAndHint) {
    struct Case {
        // Screen size, then the hint's top, height and font size. On the 320 screen the height is
        // the 16 of the 375 screen scaled by width: 16 * 320 / 375 = 13.65.
        double w, h, y, height, font;
    } cases[] = {{320, 568, 457, 320 * 16.0 / 375, 13}, {375, 667, 553, 16, 16}};
    for (const auto& c : cases) {
        // The screen size is set before the controller is built, so the layout is made for this
        // size.
        useScreen(c.w, c.h);
        auto scan = ScanQRViewController::create();
        push(scan);
        EXPECT_EQ(scan->title(), "扫一扫");
        ASSERT_TRUE(scan->navigationItem()->rightBarButtonItem());
        EXPECT_TRUE(ui::testing::findViewWithText("相册"));
        EXPECT_EQ(scan->tipLabel()->text(), "请将二维码放入框内，即可自动扫描");
        EXPECT_DOUBLE_EQ(scan->tipLabel()->frame().minY(), c.y);
        // A tolerance, as 13.65... has no exact binary form.
        EXPECT_NEAR(scan->tipLabel()->frame().size.height, c.height, 1e-9);
        EXPECT_DOUBLE_EQ(scan->tipLabel()->font()->pointSize(), c.font);
        // The frame: 60 from the sides, square, its centre 44 above the middle.
        const cg::Rect frame = scan->scanFrameView()->scanRect();
        const cg::Rect b = scan->view()->bounds();
        EXPECT_DOUBLE_EQ(frame.minX(), 60);
        // With 60 left free on both sides the square measures 200 on the 320 screen and 255 on the
        // 375 one.
        EXPECT_DOUBLE_EQ(frame.size.width, frame.size.height);
        EXPECT_DOUBLE_EQ(frame.midY(), b.size.height / 2 - 44);
        EXPECT_EQ(scan->scanFrameView()->cornerViews()[0]->backgroundColor(),
                  ui::Color::colorWithRed(0, 200.0 / 255, 20.0 / 255));
        // The old scanner must be gone before the next pass changes the screen size.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ScanTest, OptionalLookAndZoom) {
    // Fixes the largest zoom at 8, so that the slider's limit below does not depend on the camera
    // in use.
    ns::Settings::shared()->setOverride("camera.maxZoom", ns::Value(8));
    auto scan = ScanQRViewController::create();
    // Both options are set before the push, so they are in place when the screen builds its views.
    scan->setIsQQSimulator(true);
    scan->setIsVideoZoom(true);
    push(scan);
    // The bar, the torch and the slider are looked at once the camera is ready.
    ASSERT_TRUE(waitFor([&] { return scan->isCameraReady(); }));
    ASSERT_TRUE(scan->bottomItemsView());
    // The bar is 100 high and starts 164 above the view's lower edge, which leaves 64 free below
    // it.
    EXPECT_EQ(scan->bottomItemsView()->frame(), cg::Rect(0, scan->view()->bounds().maxY() - 164, 320, 100));
    EXPECT_DOUBLE_EQ(scan->btnFlash()->center().x, 160);
    EXPECT_EQ(scan->topTitle()->text(), "将取景框对准二维码即可自动扫描");
    EXPECT_DOUBLE_EQ(scan->topTitle()->center().y, 38);
    tap(scan->btnFlash());
    EXPECT_TRUE(scan->isOpenFlash());
    tap(scan->btnFlash());
    EXPECT_FALSE(scan->isOpenFlash());
    // The zoom slider: a quarter of the camera's largest zoom; a tap on the view hides it.
    ASSERT_TRUE(scan->zoomView());
    // 8 / 4 = 2, from the override above.
    EXPECT_FLOAT_EQ(scan->zoomView()->maximumValue(), 2);
    EXPECT_DOUBLE_EQ(scan->zoomView()->frame().size.width, 240);
    scan->toggleZoomView();
    EXPECT_TRUE(scan->zoomView()->isHidden());
    // The album button opens the album.
    tap(scan->btnPhoto());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController()));
}

TEST_F(ScanTest, CameraRefusedShowsTheSettingsHint) {
    // Set before the push, so the scanner meets the refusal as it starts.
    av::CaptureDevice::setAuthorizationStatus(av::AuthorizationStatus::Denied);
    push(ScanQRViewController::create());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), "请您在设置中检查是否开启相机权限");
}

TEST_F(ScanTest, TheServersAnswerDecidesWhatFollows) {
    // Type 2, errCode 0: the message, then the screen closes. The text goes whole.
    auto scan = ScanQRViewController::create();
    push(scan);
    camera("qr-checkin");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), "签到成功，已领取10旅豆");
    // Counts run over the whole test: this is the first call, and the checks below go on from it.
    ASSERT_EQ(count(96), 1u);
    EXPECT_EQ(sent(96)[0]["qrCode"].stringValue(), "QRID=ZV2026CHECKIN");
    answerAlert("确定");
    EXPECT_NE(top(), scan);

    // errCode 17: the message, then the next frame's code is sent again.
    av::CameraFeed::showNothing();
    // The first scanner closed itself, so a new one is needed. The feed was emptied before this,
    // or the new screen would read the check-in picture again.
    scan = ScanQRViewController::create();
    push(scan);
    camera("qr-expired");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), "二维码已过期，请重新扫描");
    // One call from the check-in code and one from this. The picture stays before the lens, so
    // reading must rest while the message is up.
    EXPECT_EQ(count(96), 2u) << "one call while the message shows";
    answerAlert("确定");
    // Unlike errCode 0, this answer keeps the scanner open.
    EXPECT_EQ(top(), scan);
    // Nobody shows a new picture here: the second message comes from the same one, read again
    // after the first message was answered.
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(count(96), 3u);
    // Emptied before the message is answered; the other way round, the expired code would be read
    // once more and sent as a fourth call.
    av::CameraFeed::showNothing();
    answerAlert("确定");

    // Type 1: the result page with the text read.
    camera("qr-text");
    // The scanner from the part above is still open and reading, so showing a new picture is
    // enough.
    auto page = waitForTop<ScanResultViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->strScan(), "欢迎乘坐云翼航班");
    EXPECT_EQ(page->title(), "二维码跳转");
}

TEST_F(ScanTest, RefusalsAndUnreadablePicturesClose) {
    struct Case {
        // The whole reply, with the code, the message and the data inside presp.
        ns::Value reply;
        std::string text;
    } cases[] = {
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 1001}, {"perrmsg", "二维码内容为空"}})}}),
         "二维码内容为空"},
        // The camera read these; the server gave no word of its own.
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 9}})}}), "服务繁忙，请稍后再试"},
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", "0"}, {"pdata", "oops"}})}}),
         "服务繁忙，请稍后再试"},
        {ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", ns::Value::null()}, {"perrmsg", ""}})}}),
         "服务繁忙，请稍后再试"},
    };
    for (const auto& c : cases) {
        auto scan = ScanQRViewController::create();
        push(scan);
        // The reply goes straight to the handler, without camera or server. The server's own
        // message wins where there is one. A bare code 9, a code "0" whose pdata is a string, and
        // a null code with an empty message end in the general text.
        scan->apiResponseSuccessWithData(c.reply);
        settle();
        EXPECT_EQ(alertText(), c.text);
        answerAlert("确定");
        // After a refusal the screen closes, unlike after errCode 17, where it reads on.
        EXPECT_NE(top(), scan);
    }
    // An album picture without a code.
    auto scan = ScanQRViewController::create();
    push(scan);
    // Handed over directly, without the album picker.
    scan->recognizeImageWithImage(ui::Image::imageWithContentsOfFile(picture("unreadable")));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), "识别失败");
    answerAlert("确定");
    EXPECT_NE(top(), scan);
    // Over the whole test: neither the replies handed in above nor the picture without a code
    // caused a call.
    EXPECT_EQ(count(96), 0u);
}

TEST_F(ScanTest, AlbumPictureGoesToTheServer) {
    auto scan = ScanQRViewController::create();
    push(scan);
    tapText("相册");
    // The picker is really presented, but the choice is made below by calling the delegate method
    // with it.
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    ui::ImagePickerMediaInfo info;
    // Only the original is filled in although the picker allows editing, so the code must be found
    // in the original picture.
    info.originalImage = ui::Image::imageWithContentsOfFile(picture("qr-url"));
    scan->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    auto page = waitForTop<ScanResultViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->strScan(), "http://127.0.0.1:8600/web/download.html");
}

// ---- The result page --------------------------------------------------------------

TEST(ScanResultLinks, OnlyWebAddressesOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8600/web/download.html", "http://127.0.0.1:8600/web/download.html"},
        {"  HTTPS://example.org/a?b=c \n", "HTTPS://example.org/a?b=c"},
        {"https://user@example.org:8443", "https://user@example.org:8443"},
        {"zelvane://share?targetURL=x", nullptr},
        {"ZelvaneProTodayWidget://MyTrip", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(document.cookie)", nullptr},
        {"tel:10086", nullptr},
        {"itms-apps://itunes.example/app", nullptr},
        {"http://", nullptr},
        {"http:///path", nullptr},
        {"http://exa mple.org", nullptr},
        {"欢迎乘坐云翼航班", nullptr},
        {"", nullptr},
        // Bidirectional controls are encoded, so the address reads as it is.
        {"http://www.zelvane.com/\u202etxt.exe", "http://www.zelvane.com/%E2%80%AEtxt.exe"},
        {"https://a.example/\u2066x\u2069?\u200f=\u061c", "https://a.example/%E2%81%A6x%E2%81%A9?%E2%80%8F=%D8%9C"},
        // So are zero-width characters and C1 controls; C0 controls inside open nothing.
        {"http://www.zelvane.com\u200b.evil.example/", "http://www.zelvane.com%E2%80%8B.evil.example/"},
        {"http://a.example/中文\u200c\u200d\u2060\ufeff\u0085",
         "http://a.example/中文%E2%80%8C%E2%80%8D%E2%81%A0%EF%BB%BF%C2%85"},
        {"http://www.zelvane.com/\x1b[31mred\x07\r\n", nullptr},
        {"http://a.example/\x7f", nullptr},
    };
    for (const auto& [text, url] : cases) {
        SCOPED_TRACE(text);
        auto got = scanned_text::browsableURL(text);
        // The null check must come first: building a std::string from a null pointer is undefined.
        if (url)
            EXPECT_EQ(got, std::optional<std::string>(url));
        else
            EXPECT_FALSE(got);
    }
}

TEST(ScanResultLinks, HiddenCharactersShowAsEscapes) {
    const std::pair<std::string, const char*> cases[] = {
        {"http://www.zelvane.com/\u202etxt.exe", "http://www.zelvane.com/\\u202Etxt.exe"},
        {"\u202a\u202b\u202c\u202d\u200e\u2067\u2068", "\\u202A\\u202B\\u202C\\u202D\\u200E\\u2067\\u2068"},
        {"欢迎\u061c乘坐", "欢迎\\u061C乘坐"},
        // Control characters: C0 (with the line ends), DEL and C1.
        {"http://www.zelvane.com/\x1b[31mred\x07\r\n", "http://www.zelvane.com/\\u001B[31mred\\u0007\\u000D\\u000A"},
        {std::string("a\0b\tc\x7f\u0085\u009f", 10), "a\\u0000b\\u0009c\\u007F\\u0085\\u009F"},
        // Zero-width characters.
        {"http://www.zelvane.com\u200b.evil.example/", "http://www.zelvane.com\\u200B.evil.example/"},
        {"\u200c\u200d\u2060\ufeff", "\\u200C\\u200D\\u2060\\uFEFF"},
        // Other characters of those blocks, and broken sequences, stay as they are.
        {"a\u2010b\u202fc\u2065\u00a0\u2061\ufefe", "a\u2010b\u202fc\u2065\u00a0\u2061\ufefe"},
        {"\xe2\x80", "\xe2\x80"},
        {"\xc2", "\xc2"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        // This form is for reading; the address to open gets percent escapes from browsableURL
        // instead.
        EXPECT_EQ(scanned_text::shown(text), shown);
    }
}

// What hides the true reading of an address shows as escapes, is copied so
// and, in an address that opens, is percent-encoded; with controls inside
// nothing opens.
TEST_F(ScanTest, ResultPageShowsAndOpensAHidingAddressAsItIs) {
    struct Case {
        const char* picture;
        const char* shown;
        // Null where the tap on the browser button must open nothing.
        const char* opened;
    };
    const Case cases[] = {
        {"qr-bidi", "http://www.zelvane.com/\\u202Etxt.exe", "http://www.zelvane.com/%E2%80%AEtxt.exe"},
        {"qr-zero-width", "http://www.zelvane.com\\u200B.evil.example/",
         "http://www.zelvane.com%E2%80%8B.evil.example/"},
        {"qr-controls", "http://www.zelvane.com/\\u001B[31mred\\u0007\\u000D\\u000A", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        push(ScanQRViewController::create());
        camera(c.picture);
        auto page = waitForTop<ScanResultViewController>();
        ASSERT_TRUE(page);
        // Emptied as soon as the page is up, so the scanner beneath finds no code when the pages
        // are popped.
        av::CameraFeed::showNothing();
        EXPECT_EQ(page->webLabel()->text(), c.shown);
        // A reference to the application's own list, so it shows the entry added by the tap; a
        // copy would keep its old size.
        const auto& opened = ui::Application::sharedApplication()->openedSystemURLs();
        // Earlier passes may have left entries, so growth is measured and not the size itself.
        const std::size_t before = opened.size();
        tap(page->browserButton());
        if (c.opened) {
            // Also guards back(), which must not be called on an empty list.
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_EQ(opened.back(), c.opened);
        } else {
            EXPECT_EQ(opened.size(), before);
        }
        // The copy button lies on a layer that a long press on the box brings up.
        ASSERT_TRUE(ui::testing::pressAndHold(*page->textBox(), 0.8));
        settle();
        tap(page->webCopyBtn());
        EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), c.shown);
        shot(std::string("scan-result-") + c.picture);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ScanTest, ResultPageBoxCopyLayerAndBrowser) {
    auto page = ScanResultViewController::create();
    // Set before the push, so the page has its text when it is laid out.
    page->setStrScan("http://127.0.0.1:8600/web/download.html");
    push(page);
    const cg::Rect box = page->textBox()->frame();
    // The box is 20, 175, 335, 130 on a 375 wide screen, scaled by 320 / 375: 20 gives 17.07, 175
    // gives 149.33, 335 gives 285.87 and 130 gives 110.93.
    EXPECT_NEAR(box.minX(), 17.07, 0.01);
    EXPECT_NEAR(box.minY(), 149.33, 0.01);
    EXPECT_NEAR(box.size.width, 285.87, 0.01);
    EXPECT_NEAR(box.size.height, 110.93, 0.01);
    EXPECT_DOUBLE_EQ(page->webLabel()->font()->pointSize(), 11);
    EXPECT_FALSE(page->isCopyLayerShown());
    ASSERT_TRUE(ui::testing::pressAndHold(*page->textBox(), 0.8));
    settle();
    EXPECT_TRUE(page->isCopyLayerShown());
    // The layer lies over the box, so a second long press cannot reach it.
    const auto& views = page->view()->subviews();
    // Subviews are listed from back to front, so a higher position means that the layer covers the
    // box.
    EXPECT_GT(std::find(views.begin(), views.end(), page->grayView()) - views.begin(),
              std::find(views.begin(), views.end(), page->textBox()) - views.begin());
    tap(page->webCopyBtn());
    // A copy that succeeds also closes the layer; the page without text in the next test shows the
    // other case.
    EXPECT_FALSE(page->isCopyLayerShown());
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "http://127.0.0.1:8600/web/download.html");
    tap(page->browserButton());
    const auto& opened = ui::Application::sharedApplication()->openedSystemURLs();
    // back() on an empty list is undefined, so the test stops here when nothing was opened.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "http://127.0.0.1:8600/web/download.html");
}

TEST_F(ScanTest, ResultPageOpensNoOtherScheme) {
    // Scanned, sent, shown as text, and never opened.
    for (const char* name : {"qr-script", "qr-file", "qr-own-scheme"}) {
        SCOPED_TRACE(name);
        // Emptied before the new scanner comes up, or it could read the picture of the pass
        // before.
        av::CameraFeed::showNothing();
        push(ScanQRViewController::create());
        camera(name);
        auto page = waitForTop<ScanResultViewController>();
        ASSERT_TRUE(page);
        // The expected text is read from the same picture, so the loop needs names alone. These
        // texts hold no hidden characters and show unchanged.
        EXPECT_EQ(page->webLabel()->text(),
                  CodeScanSession::readImage(ui::Image::imageWithContentsOfFile(picture(name)))[0].text);
        const auto before = ui::Application::sharedApplication()->openedSystemURLs().size();
        tap(page->browserButton());
        EXPECT_EQ(ui::Application::sharedApplication()->openedSystemURLs().size(), before);
        // The tap neither opens the text nor leaves the page.
        EXPECT_EQ(top(), page);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    av::CameraFeed::showNothing();
    // Without text the copy layer stays until 取消.
    auto empty = ScanResultViewController::create();
    // Pushed without setStrScan, so there is nothing to copy.
    push(empty);
    ui::testing::pressAndHold(*empty->textBox(), 0.8);
    settle();
    tap(empty->webCopyBtn());
    EXPECT_TRUE(empty->isCopyLayerShown());
    tap(empty->cancelCopyBtn());
    EXPECT_FALSE(empty->isCopyLayerShown());
}

// ---- 行程单验真 --------------------------------------------------------------------

TEST_F(ScanTest, ReceiptScannerFramesGuideAndTorch) {
    auto scanner = ScanOneDViewController::create();
    push(scanner);
    EXPECT_EQ(scanner->title(), "行程单验真");
    // On 320 x 568 the frame values stand as they are.
    EXPECT_EQ(scanner->frameViews()[0]->frame(), cg::Rect(0, 0, 320, 104));
    // The strip above ends at 104 and this one starts at 304, which leaves a band 200 high between
    // them. Its 400 run past the lower edge of the 568 screen.
    EXPECT_EQ(scanner->frameViews()[3]->frame(), cg::Rect(0, 304, 320, 400));
    // 284 + 20 = 304: the piece ends where the lower strip starts.
    EXPECT_EQ(scanner->frameViews()[9]->frame(), cg::Rect(10, 284, 5, 20));
    const cg::Rect torch = scanner->btnFlash()->frame();
    // Sizes for a 375 wide screen times 320 / 375: 20 gives 17.07, 335 gives 285.87 and 40 gives
    // 34.13.
    EXPECT_NEAR(torch.minX(), 17.07, 0.01);
    EXPECT_NEAR(torch.size.width, 285.87, 0.01);
    EXPECT_NEAR(torch.size.height, 34.13, 0.01);
    // Whole on the screen, above its lower edge.
    const cg::Rect onScreen = scanner->btnFlash()->convertRectToView(scanner->btnFlash()->bounds(), nullptr);
    EXPECT_LE(onScreen.maxY(), 568) << onScreen.minY();
    // The button's top lies 106 scaled points above the screen's lower edge and it is 40 scaled
    // points high: 568 - 90.45 + 34.13 = 511.68.
    EXPECT_NEAR(onScreen.maxY(), 568 - 106 * 320.0 / 375 + 40 * 320.0 / 375, 0.5);
    EXPECT_FALSE(scanner->activity()->isAnimating());
    // The guide until it is touched once.
    ASSERT_TRUE(scanner->fullScreenImageView());
    // 504 is the screen height of 568 less 64.
    EXPECT_EQ(scanner->fullScreenImageView()->frame(), cg::Rect(0, 0, 320, 504));
    tap(scanner->fullScreenImageView());
    EXPECT_FALSE(scanner->fullScreenImageView());
    // The touch is remembered in the user defaults, not in the controller, so later scanners start
    // without the guide.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("scanViewFlag"), "1");
    tap(scanner->btnFlash());
    // The title names what the next tap does, so it offers to switch off while the torch is on.
    EXPECT_EQ(scanner->btnFlash()->titleForState(ui::ControlStateNormal), "关闭闪光灯");
    EXPECT_EQ(scanner->readerView()->torchMode(), CodeReaderView::kTorchOn);
    tap(scanner->btnFlash());
    EXPECT_EQ(scanner->btnFlash()->titleForState(ui::ControlStateNormal), "开启闪光灯");
    nav->popToRootViewControllerAnimated(false);
    settle();
    // A fresh controller, so the missing guide must come from the stored flag.
    auto again = ScanOneDViewController::create();
    push(again);
    EXPECT_FALSE(again->fullScreenImageView());
}

TEST_F(ScanTest, ReceiptCodeMakesOneVerification) {
    // Marks the guide as seen, so that it does not lie over the scanner.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "scanViewFlag");
    auto scanner = ScanOneDViewController::create();
    push(scanner);
    camera("itinerary-receipt");
    auto page = waitForTop<MyFlightJourneyTicketViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->type(), 1);
    EXPECT_EQ(page->title(), "行程单信息");
    ASSERT_EQ(count(91), 1u) << "the code still before the lens makes no second call";
    // The picture reads "8840012345 0001"; the part before the blank is sent as queryNo.
    EXPECT_EQ(sent(91)[0], ns::Value::dictionary({{"qtype", "2"}, {"queryNo", "8840012345"}}));
    // Order and number both count: one sound, then one vibration, so the code was taken once.
    EXPECT_EQ(av::playedSystemSounds(), (std::vector<av::SystemSoundID>{1002, av::kSystemSoundIDVibrate}));
}

TEST_F(ScanTest, CertificateCodeOpensTheCertificate) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "scanViewFlag");
    push(ScanOneDViewController::create());
    camera("certificate");
    auto page = waitForTop<TicketCertificateViewController>();
    ASSERT_TRUE(page);
    ASSERT_EQ(count(92), 1u);
    // The text goes whole, blanks included, unlike the receipt's, which is cut at the blank.
    EXPECT_EQ(sent(92)[0], ns::Value::dictionary({{"code", "ATC 20261217 CA1501 9992153456789"}}));
    EXPECT_EQ(PassengerInfo::plain(page->passengerInfo()->passengerName), "旅客小周");
    EXPECT_EQ(PassengerInfo::plain(page->passengerInfo()->paSeatNum), "12A");
    EXPECT_EQ(PassengerInfo::plain(page->passengerInfo()->flightNum), "CA1501");
    EXPECT_EQ(PassengerInfo::plain(page->passengerInfo()->certId), "1101**********1234");
    // The number 9992153456789 at the end of the code appears here with a hyphen after its first
    // three digits.
    EXPECT_EQ(PassengerInfo::plain(page->passengerInfo()->tktNum), "999-2153456789");
    EXPECT_EQ(page->travelInfo()->deptCityName().stringValue(), "北京");
    EXPECT_EQ(page->travelInfo()->destCityName().stringValue(), "上海");
    EXPECT_FALSE(page->travelInfo()->ptdTime().stringValue().empty());
}

// A verification reply of perrcode 0 without data.
ns::Value receiptReply(const std::string& perrmsg) {
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", perrmsg}})}});
}

TEST_F(ScanTest, VerificationRefusalsShowTheirTextAndReadingGoesOn) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "scanViewFlag");
    auto scanner = ScanOneDViewController::create();
    push(scanner);
    struct Case {
        // Starts one check on the scanner above, which is captured by reference and must outlive
        // the table. Three rows make a real call; two hand a reply to noteVerifyResult.
        std::function<void()> call;
        const char *title, *text;
    } cases[] = {
        {[&] { scanner->commitHttpservice("8840000000"); }, "客票验真", "未查询到该行程单，请核对行程单号"},
        {[&] { scanner->getCertificate("ATC 20260101 MU5101 1"); }, "乘机凭证", "乘机凭证已失效"},
        // A reply without the certificate opens no empty page.
        {[&] { scanner->getCertificate("ATC 20261217 CA1501 0000000000000"); }, "乘机凭证", "未查询到乘机凭证信息"},
        // Nor one without the receipt, with or without the server's text.
        {[&] { scanner->noteVerifyResult(receiptReply("")); }, "客票验真", "未查询到行程单信息"},
        {[&] { scanner->noteVerifyResult(receiptReply("行程单不存在")); }, "客票验真", "行程单不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the reader in the state it has after a code was read. Without this, the last check
        // of the pass would hold even if nothing had started reading again.
        scanner->readerView()->scanner()->pauseReading();
        c.call();
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(frontAlert()->title(), c.title);
        EXPECT_EQ(alertText(), c.text);
        // Reading rests while the message shows, so a code before the lens cannot start a second
        // check.
        EXPECT_FALSE(scanner->readerView()->isReading());
        answerAlert("确定");
        EXPECT_EQ(top(), scanner);
        // Answering the message is what starts the reader again.
        EXPECT_TRUE(scanner->readerView()->isReading());
    }
    // A failed call: the overlay goes, nothing shows, reading goes on.
    useClosedPort();
    // Paused again, so that reading at the end proves that the failed call restarted it.
    scanner->readerView()->scanner()->pauseReading();
    scanner->commitHttpservice("8840012345");
    settle();
    EXPECT_FALSE(frontAlert());
    EXPECT_TRUE(scanner->readerView()->isReading());
    EXPECT_EQ(top(), scanner);
}

TEST_F(ScanTest, ManualEntryAndTheFormsScanButton) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "scanViewFlag");
    auto scanner = ScanOneDViewController::create();
    push(scanner);
    // The bar button is built around a view of its own, and that view takes the tap.
    tap(scanner->navigationItem()->rightBarButtonItem()->customView());
    EXPECT_EQ(topClass(), "VerifierTicketViewController");
    nav->popViewControllerAnimated(false);
    settle();
    // Back on the scanner, the reader reads again.
    camera("itinerary-receipt");
    // The page can come up only if the reader works again, as the receipt was shown after the
    // return.
    EXPECT_TRUE(waitForTop<MyFlightJourneyTicketViewController>());
}

// ---- The second QR screen ----------------------------------------------------------

TEST(QRScanText, Latin1Repair) {
    // Text made of characters up to U+00FF is turned back into one byte per character and kept if
    // those bytes are UTF-8. 值 is E5 80 BC; misread, it becomes U+00E5 U+0080 U+00BC, stored as C3
    // A5 C2 80 C2 BC. The é of "café" gives a lone E9, which is no UTF-8, so that text stays.
    const std::pair<std::string, std::string> cases[] = {
        {"ATC 123", "ATC 123"},
        // UTF-8 bytes of 值机 read as Latin-1 come back as 值机.
        {"\xc3\xa5\xc2\x80\xc2\xbc\xc3\xa6\xc2\x9c\xc2\xba", "值机"},
        // Latin-1 text whose bytes make no UTF-8 stays.
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        // Text beyond Latin-1 stays.
        {"欢迎乘坐云翼航班", "欢迎乘坐云翼航班"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QRScanViewController::repairedText(in), out) << in;
}

TEST_F(ScanTest, SecondQRScreenReadsWithoutInterleaved2of5AndLogs) {
    auto screen = QRScanViewController::create();
    push(screen);
    // Called directly in place of a tap; it presents the reader and starts the line's timer.
    screen->scanBtnAction();
    settle();
    auto reader = screen->reader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(nav->presentedViewController(), reader);
    // 2 + 4 + 8 + 16, the four interface orientations of UIKit's mask.
    EXPECT_EQ(reader->supportedOrientationsMask(), 30);
    EXPECT_FALSE(reader->showsHelpOnFail());
    // Its reading skips Interleaved 2 of 5.
    ASSERT_TRUE(reader->scanner()->captureSession());
    auto output =
        std::dynamic_pointer_cast<av::CaptureMetadataOutput>(reader->scanner()->captureSession()->outputs().front());
    ASSERT_TRUE(output);
    const auto& types = output->metadataObjectTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), av::kMetadataObjectTypeInterleaved2of5Code), 0);
    // Shows that the list was really filled, so the missing type above was left out and not merely
    // never set.
    EXPECT_EQ(std::count(types.begin(), types.end(), av::kMetadataObjectTypeQRCode), 1);
    // Fractions, not points: 0.1 to 0.9 across and 0.2 to 1 down.
    EXPECT_EQ(reader->scanCrop(), cg::Rect(0.1, 0.2, 0.8, 0.8));
    EXPECT_TRUE(ui::testing::findViewWithText("请将扫描的二维码至于下面的框内\n谢谢！"));
    EXPECT_TRUE(screen->isTimerRunning());
    // The delegate method is called as the reader would on cancel; it must dismiss the reader, put
    // the line back to its start and stop the timer.
    screen->readerControllerDidCancel(*reader);
    settle();
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(screen->line()->frame(), cg::Rect(30, 10, 220, 2));
    EXPECT_FALSE(screen->isTimerRunning());
    // The line sweeps 2 points a step, down to 270, then back up.
    for (int i = 0; i < 130; ++i) screen->animation1();
    // From 10, 130 steps of 2 end at 270, where the flag turns. The timer is stopped, so it adds
    // no step of its own and the count is exact.
    EXPECT_TRUE(screen->upOrdown());
    EXPECT_DOUBLE_EQ(screen->line()->frame().minY(), 270);
    screen->animation1();
    EXPECT_DOUBLE_EQ(screen->line()->frame().minY(), 268);

    // A code read: the still is read again and the text logged.
    screen->scanBtnAction();
    settle();
    camera("qr-text");
    // lastText stays empty until a code was read, so it serves as the signal and must be checked
    // before it is dereferenced.
    ASSERT_TRUE(waitFor([&] { return screen->lastText().has_value(); }));
    EXPECT_EQ(*screen->lastText(), "欢迎乘坐云翼航班");
    // After a reading the reader goes away without a cancel.
    EXPECT_FALSE(nav->presentedViewController());
}

// ---- 扫我下载 ----------------------------------------------------------------------

TEST_F(ScanTest, DownloadPageLayout) {
    // Replaces the 320 x 568 of the fixture before the page is built.
    useScreen(375, 667);
    auto page = ScanDownloadController::create();
    push(page);
    EXPECT_EQ(page->title(), "扫我下载");
    const cg::Rect code = page->codeImage()->frame();
    // Here the 320 screen is the base, and its values grow by 375 / 320: 92.5 gives 108.40, 100
    // gives 117.19 and 125 gives 146.48.
    EXPECT_NEAR(code.minX(), 108.40, 0.01);
    EXPECT_NEAR(code.minY(), 117.19, 0.01);
    EXPECT_NEAR(code.size.width, 146.48, 0.01);
    EXPECT_NEAR(code.size.height, 146.48, 0.01);
    // The search gives a plain view; the cast is needed to reach the font.
    auto first = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("扫描二维码,下载"));
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->font()->pointSize(), 21);
    EXPECT_TRUE(ui::testing::findViewWithText("1.在AppStore或各主流应用商店中搜索'云翼行记Pro'下载。"));
    nav->popToRootViewControllerAnimated(false);
    settle();
    useScreen(320, 568);
    auto small = ScanDownloadController::create();
    push(small);
    // The base values themselves, as the scale is 1 at this width.
    EXPECT_EQ(small->codeImage()->frame(), cg::Rect(92.5, 100, 125, 125));
}

}  // namespace scanning_test
