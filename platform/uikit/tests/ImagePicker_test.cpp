/*
 * Runs the image picker through its three sources, the photo library, the saved-photos album and
 * the camera, and checks what its delegate is told. Pictures and movies are written to a test home
 * folder or put in the album, settings are overridden to steer the picker, and taps on tiles and
 * buttons drive it. The recorder keeps each result and dismisses the picker, which brings the root
 * controller back on top. The source, media types and editing flag are set before the picker is
 * presented, and time must be advanced after each step for the screens to settle.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "av/CameraFeed.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/GraphicsContext.h"
#include "ui/ImagePickerController.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace image_picker_test {

using ui::testing::advance;

// The tests rely on this picture being 640 x 480. It serves both as a library sample and as what
// the camera sees.
std::string codesPicture() { return ns::testing::sourceDir() + "/platform/avfoundation/tests/fixtures/two-codes.png"; }

// A plain w x h picture written as a PNG file.
std::string writePicture(const std::string& name, double w, double h) {
    // Scale 1 makes one point one pixel, so a 300 x 200 picture is that size in the file too. The
    // image has to be fetched before the context is ended, and each begin needs its end, or later
    // drawing would land in a context left over from here.
    ui::GraphicsBeginImageContextWithOptions({w, h}, true, 1);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::fromRGB(0x3a7bd5));
    ui::GraphicsGetCurrentContext()->fillRect({0, 0, w, h});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    const std::string path = ns::pathByAppending(ns::testing::testHome(), name);
    ns::FileManager::defaultManager()->writeData(*ui::ImagePNGRepresentation(image), path, true);
    return path;
}

// The picker leaves dismissal to its delegate, so both callbacks dismiss it here. Without that the
// root would not be on top again, and the checks after a pick would find the picker still up.
class Recorder : public ui::ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override {
        picked.push_back(info);
        picker.dismissViewControllerAnimated(true);
    }
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
        ++cancelled;
        picker.dismissViewControllerAnimated(true);
    }
    // Called for each screen the picker puts up. Keeping the controllers lets a test search the
    // screen's own view, and their number shows how many screens there have been.
    void navigationControllerWillShowViewController(ui::NavigationController&, const ui::ViewControllerPtr& vc,
                                                    bool) override {
        shown.push_back(vc);
    }
    std::vector<ui::ImagePickerMediaInfo> picked;
    int cancelled = 0;
    std::vector<ui::ViewControllerPtr> shown;
};

struct PickerFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    ui::ViewControllerPtr root = ui::ViewController::create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    ui::ImagePickerControllerPtr picker = ui::ImagePickerController::create();

    PickerFixture() {
        ui::registerClasses();
        ui::setRootViewController(*window, root);
        picker->setDelegate(recorder);
    }
    // Tests change the picker first and call this afterwards. Half a second lets the presentation
    // animation end, so that taps meet views in their final places.
    void present() {
        root->presentViewController(picker, true);
        advance(0.5);
    }
    // Tiles are found by tag, the base plus an index from 0. Null means that no such item is
    // offered, which the tests use to check what was left out.
    ui::ViewPtr tile(long index) {
        auto found = ui::testing::findViewsWithTag(ui::ImagePickerController::kLibraryItemTagBase + index);
        return found.empty() ? nullptr : found.front();
    }
    // Returns false when the text is not on screen, so asserting on it checks both that the button
    // exists and that it was pressed.
    bool tapText(const char* text) {
        auto v = ui::testing::findViewWithText(text);
        if (!v) return false;
        ui::testing::tap(*v);
        advance(0.5);
        return true;
    }
    // Found and neither it nor a view holding it hidden.
    static bool shows(const char* text) {
        auto v = ui::testing::findViewWithText(text);
        // isHidden() speaks for one view alone, so the walk goes up through the superviews. With
        // nothing found the loop is skipped and the answer is false.
        for (const ui::View* p = v.get(); p; p = p->superview())
            if (p->isHidden()) return false;
        return v != nullptr;
    }
    std::vector<std::string> albumFiles() const { return ui::SavedPhotosAlbum::albumFiles(); }
};

TEST_F(PickerFixture, LibraryOffersTheAlbumThenTheSamplesAndPicksTheNthPicture) {
    // addFile gives back the path inside the album, or an empty string with the error filled in
    // when it refuses the file.
    ASSERT_FALSE(ui::SavedPhotosAlbum::addFile(writePicture("wide.png", 300, 200)).empty());
    // Not pictures: text under a picture's name, and a picture past the size bound.
    const std::string junk = ns::pathByAppending(ns::testing::testHome(), "IMG_0007.PNG");
    ns::FileManager::defaultManager()->writeString("<html>not a picture</html>", junk, true);
    ns::Error error;
    EXPECT_TRUE(ui::SavedPhotosAlbum::addFile(junk, &error).empty());
    EXPECT_FALSE(error.localizedDescription().empty());
    // Copying straight into the folder goes round the check in addFile, so the listing has to
    // reject the text file by itself.
    ns::FileManager::defaultManager()->copyItemAtPath(
        junk, ns::pathByAppending(ui::SavedPhotosAlbum::albumFolder(), "IMG_0009.PNG"));
    const std::string samples = ns::pathByAppending(ns::testing::testHome(), "samples");
    ns::FileManager::defaultManager()->createDirectoryAtPath(samples, true);
    ns::FileManager::defaultManager()->copyItemAtPath(writePicture("tall.png", 100, 400), samples + "/b.png");
    // Copied after b.png yet expected before it, so the samples come in order of name and not of
    // arrival.
    ns::FileManager::defaultManager()->copyItemAtPath(codesPicture(), samples + "/a.png");
    ns::Settings::shared()->setOverride("photos.sampleFolder", ns::Value(samples));

    present();
    EXPECT_EQ(ui::testing::navigationStackTitles(*picker), std::vector<std::string>{"照片"});
    ASSERT_EQ(recorder->shown.size(), 1u);
    // Tile 0 is the album's wide.png, then come a.png and b.png from the sample folder.
    ASSERT_TRUE(tile(0) && tile(1) && tile(2));
    EXPECT_FALSE(tile(3));  // the text file is not offered
    // Tiles are square, four to a row.
    EXPECT_EQ(tile(0)->frame().size.width, tile(0)->frame().size.height);
    EXPECT_GT(tile(1)->frame().origin.x, tile(0)->frame().origin.x);

    // A file past the size bound is not offered either.
    EXPECT_EQ(ui::SavedPhotosAlbum::kindOfFile(samples + "/a.png"), ui::SavedPhotosAlbum::ItemKind::Picture);
    // a.png is larger than 1000 bytes, so the same file that was a picture a line ago now counts
    // as nothing.
    ns::Settings::shared()->setOverride("photos.maxFileBytes", ns::Value(1000));
    EXPECT_EQ(ui::SavedPhotosAlbum::kindOfFile(samples + "/a.png"), ui::SavedPhotosAlbum::ItemKind::None);
    // An empty value replaces the small bound before the tap, so that the pick below is not judged
    // by it.
    ns::Settings::shared()->setOverride("photos.maxFileBytes", ns::Value());

    ui::testing::tap(*tile(1));  // the first sample, a.png
    advance(0.5);
    ASSERT_EQ(recorder->picked.size(), 1u);
    const auto& info = recorder->picked[0];
    EXPECT_EQ(info.mediaType, ui::kMediaTypeImage);
    ASSERT_TRUE(info.originalImage);
    EXPECT_EQ(info.originalImage->size(), (cg::Size{640, 480}));
    EXPECT_FALSE(info.editedImage);
    EXPECT_EQ(info.referenceURL, "file://" + samples + "/a.png");
    // The recorder's dismissal has finished, and the root is the top controller again.
    EXPECT_EQ(ui::testing::topPresentedViewController(*window), root);

    // The saved-photos source shows the album alone; cancel tells the delegate.
    auto album = ui::ImagePickerController::create();
    album->setSourceType(ui::ImagePickerControllerSourceType::SavedPhotosAlbum);
    album->setDelegate(recorder);
    root->presentViewController(album, false);
    advance(0.5);
    EXPECT_EQ(ui::testing::navigationStackTitles(*album), std::vector<std::string>{"相机胶卷"});
    EXPECT_TRUE(tile(0));
    // The album folder holds wide.png and the junk file. One tile therefore shows that both the
    // samples and the junk are left out.
    EXPECT_FALSE(tile(1));
    ASSERT_TRUE(tapText("取消"));
    EXPECT_EQ(recorder->cancelled, 1);
    EXPECT_EQ(recorder->picked.size(), 1u);
}

TEST_F(PickerFixture, EditingKeepsTheMiddleSquareAndMoviesComeAsFiles) {
    ui::SavedPhotosAlbum::addFile(writePicture("wide.png", 300, 200));
    const std::string movie = ns::pathByAppending(ns::testing::testHome(), "trip.mov");
    // Plain text under a .mov name is accepted and offered as a movie, while text under a .PNG
    // name is refused in the test above. Made-up bytes are therefore enough here.
    ns::FileManager::defaultManager()->writeString("movie bytes", movie, true);
    const std::string inAlbum = ui::SavedPhotosAlbum::addFile(movie);
    ASSERT_FALSE(inAlbum.empty());
    picker->setAllowsEditing(true);
    picker->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
    present();
    ASSERT_TRUE(tile(0) && tile(1));

    ui::testing::tap(*tile(0));
    advance(0.5);
    auto hint = ui::testing::findViewWithText("移动和缩放");
    ASSERT_TRUE(hint);
    // Clear of the status bar.
    EXPECT_GE(hint->convertRectToView(hint->bounds(), nullptr).minY(), 20);
    ASSERT_TRUE(tapText("选取"));
    ASSERT_EQ(recorder->picked.size(), 1u);
    // This reference points into the vector and may dangle once the second pick makes it grow,
    // which is why the later checks index picked again.
    const auto& info = recorder->picked[0];
    EXPECT_EQ(info.originalImage->size(), (cg::Size{300, 200}));
    ASSERT_TRUE(info.editedImage);
    EXPECT_EQ(info.editedImage->size(), (cg::Size{200, 200}));
    // The square is as wide as the shorter side, 200, and sits in the middle: (300 - 200) / 2
    // leaves 50 on the left and nothing at the top.
    EXPECT_EQ(info.cropRect, (cg::Rect{50, 0, 200, 200}));

    // This picker does not allow editing, so one tap on the tile finishes the pick, with no screen
    // to confirm it.
    auto again = ui::ImagePickerController::create();
    again->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
    again->setDelegate(recorder);
    root->presentViewController(again, false);
    advance(0.5);
    ui::testing::tap(*tile(1));
    advance(0.5);
    ASSERT_EQ(recorder->picked.size(), 2u);
    EXPECT_EQ(recorder->picked[1].mediaType, ui::kMediaTypeMovie);
    EXPECT_FALSE(recorder->picked[1].originalImage);
    // The URL names the copy in the album, not the trip.mov it was made from.
    EXPECT_EQ(recorder->picked[1].mediaURL, "file://" + inAlbum);
}

TEST_F(PickerFixture, CameraTakesThePictureBeforeItWithoutSavingIt) {
    // The feed shows a still picture, so the size and pixels of whatever is taken are known
    // beforehand.
    ASSERT_TRUE(av::CameraFeed::showImageFile(codesPicture()));
    ASSERT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera));
    picker->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    present();

    // The delegate hears of the camera screen with its preview view in it.
    ASSERT_EQ(recorder->shown.size(), 1u);
    auto previews = ui::testing::findViewsOfClass("CAMPreviewView", recorder->shown[0]->view().get());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0]->getClass().name(), "CAMPreviewView");
    // Gives the feed time to put a frame into the preview layer, whose contents are checked next.
    advance(0.2);
    // The cast is unchecked. It relies on the views found under this class name being
    // CameraPreviewView objects.
    auto& preview = static_cast<ui::CameraPreviewView&>(*previews[0]);
    ASSERT_TRUE(preview.previewLayer()->contents());
    auto toggle = ui::testing::findViewWithText("切换");
    ASSERT_TRUE(toggle);
    EXPECT_GE(toggle->convertRectToView(toggle->bounds(), nullptr).minY(), 20);

    ASSERT_TRUE(tapText("拍照"));
    EXPECT_TRUE(shows("使用照片"));
    EXPECT_FALSE(shows("拍照"));
    // Retaking drops the first shot without telling the delegate: after two shots and one
    // confirmation there is a single result.
    ASSERT_TRUE(tapText("重拍"));
    ASSERT_TRUE(tapText("拍照"));
    ASSERT_TRUE(tapText("使用照片"));
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(recorder->picked[0].originalImage->size(), (cg::Size{640, 480}));
    // The size alone could match by chance, so a pixel near the corner shows that the picture
    // really came from the feed.
    EXPECT_EQ(recorder->picked[0].originalImage->CGImage()->pixelAt(5, 5), (cg::Image::RGBA{0x8a, 0x8f, 0x96, 255}));
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_EQ(ui::testing::topPresentedViewController(*window), root);
}

TEST_F(PickerFixture, OwnControlsAnOlderSystemAndSwitchingSources) {
    // Set before the picker is shown, because the version decides the class of the preview:
    // PLCameraPreviewView here, CAMPreviewView itself in the test above.
    ns::Settings::shared()->setOverride("systemVersion", ns::Value("7.1"));
    av::CameraFeed::showImageFile(codesPicture());
    picker->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    // With the picker's own buttons off, the program supplies an overlay and takes the picture by
    // calling takePicture().
    picker->setShowsCameraControls(false);
    auto overlay = ui::View::createWithFrame({0, 490, 320, 44});
    picker->setCameraOverlayView(overlay);
    present();
    EXPECT_EQ(ui::testing::findViewsOfClass("CAMPreviewView", picker->view().get()).size(), 1u);  // a subclass
    EXPECT_EQ(ui::testing::findViewsOfClass("PLCameraPreviewView", picker->view().get()).size(), 1u);
    EXPECT_FALSE(shows("拍照"));
    EXPECT_TRUE(overlay->window());
    picker->setCameraDevice(ui::ImagePickerControllerCameraDevice::Front);
    EXPECT_EQ(picker->cameraDevice(), ui::ImagePickerControllerCameraDevice::Front);

    // To the library and back, as a program's album button does.
    picker->setSourceType(ui::ImagePickerControllerSourceType::PhotoLibrary);
    advance(0.5);
    EXPECT_EQ(ui::testing::navigationStackTitles(*picker), std::vector<std::string>{"照片"});
    picker->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    advance(0.5);
    // Changing the source of a picker already on screen swaps its screen in place and tells the
    // delegate each time: camera, library, camera.
    EXPECT_EQ(recorder->shown.size(), 3u);
    // The camera screen has just been put up again and needs a moment before a picture is taken.
    advance(0.2);
    EXPECT_TRUE(picker->takePicture());
    advance(0.5);
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_TRUE(recorder->picked[0].originalImage);
    EXPECT_FALSE(picker->takePicture());  // the camera is gone with the picker

    // No camera: the source cannot be chosen.
    ns::Settings::shared()->setOverride("camera.source", ns::Value("none"));
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera));
    EXPECT_TRUE(ui::ImagePickerController::availableMediaTypesForSourceType(ui::ImagePickerControllerSourceType::Camera)
                    .empty());
    auto other = ui::ImagePickerController::create();
    other->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    // Choosing a source that is not available changes nothing, so the new picker stays on the
    // photo library.
    EXPECT_EQ(other->sourceType(), ui::ImagePickerControllerSourceType::PhotoLibrary);
}

}  // namespace image_picker_test
