#pragma once
// The image picker's own screens: the library grid, the square crop of an
// editing pick, and the camera.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "av/CaptureStillImageOutput.h"
#include "av/CaptureVideoPreviewLayer.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace ui::picker_screens {

// One picture or movie of the library.
struct LibraryItem {
    std::string path;
    bool movie = false;
    ImagePtr image;  // the picture (null for a movie)
};

// The library's items for the picker's source and media types: the album's,
// then (for the photo library) the sample folder's, each decoded once; what
// cannot be shown is left out.
std::vector<LibraryItem> libraryItems(const ImagePickerController& picker);
// The middle square of the picture, and that square in its pixels.
std::pair<ImagePtr, cg::Rect> squareCrop(const ImagePtr& image);

class LibraryScreen : public ViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    const std::vector<LibraryItem>& items() const { return items_; }

private:
    ImagePickerController* picker() const;
    void pick(std::size_t index);

    std::vector<LibraryItem> items_;
    ScrollViewPtr grid_;
};

class EditScreen : public ViewController {
public:
    static std::shared_ptr<EditScreen> createWithItem(LibraryItem item);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    LibraryItem item_;
};

class CameraScreen : public ViewController {
public:
    ~CameraScreen() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The picker's camera settings as they stand now.
    void applySettings();
    void useDevice();
    bool takePicture();

private:
    ImagePickerController* picker() const;
    void review(const ImagePtr& photo);
    void retake();
    void usePhoto();
    ButtonPtr barButton(const std::string& title, std::function<void(CameraScreen&)> action);

    av::CaptureSessionPtr session_ = av::CaptureSession::create();
    av::CaptureStillImageOutputPtr still_ = av::CaptureStillImageOutput::create();
    std::shared_ptr<CameraPreviewView> preview_;
    ViewPtr topBar_, bottomBar_;
    ButtonPtr cancel_, shutter_, switch_, retake_, use_;
    ImageViewPtr reviewView_;
    LabelPtr message_;
    ImagePtr taken_;
    bool capturing_ = false;
};

// The camera screen the picker shows, or null.
std::shared_ptr<CameraScreen> cameraScreenOf(const ImagePickerController& picker);

}  // namespace ui::picker_screens
