/*
 * Holds the picker's settings and puts the matching first screen, camera or library, on its own
 * navigation stack. Setters store their value and then tell the camera screen if one is on the
 * stack; otherwise the value waits until such a screen loads and reads it. The screens report back
 * through finishPicking and cancelPicking, which call the delegate or, without one, dismiss the
 * picker. The media types are filtered again whenever the source changes, so they stay within what
 * that source offers.
 */
#include "ui/ImagePickerController.h"

#include <algorithm>
#include <cstdio>

#include "ImagePickerScreens.h"
#include "av/CaptureDevice.h"
#include "ns/Log.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(CameraPreviewView, "CAMPreviewView")
ZEL_DEFINE_CLASS_NAMED(LegacyCameraPreviewView, "PLCameraPreviewView")
ZEL_DEFINE_CLASS_NAMED(ImagePickerController, "UIImagePickerController")

// ---- Delegate defaults ----------------------------------------------------------

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    ImagePickerController& picker, const ImagePickerMediaInfo& info) {
    // The default passes the result on to the older image callback, so a delegate may implement
    // either one. The edited picture wins over the original; for a movie from the library neither
    // is set and the image passed is null.
    imagePickerControllerDidFinishPickingImage(picker, info.editedImage ? info.editedImage : info.originalImage, info);
}

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingImage(
    ImagePickerController& picker, const ImagePtr& image, const ImagePickerMediaInfo& editingInfo) {
    (void)image, (void)editingInfo;
    // With a delegate set, finishPicking does not dismiss the picker itself. A delegate that
    // overrides this callback therefore takes over the dismissal too.
    picker.dismissViewControllerAnimated(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// ---- Preview view ----------------------------------------------------------------

void CameraPreviewView::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(Color::blackColor());
    setClipsToBounds(true);
}

void CameraPreviewView::setPreviewLayer(std::shared_ptr<ca::Layer> layer) {
    if (previewLayer_) previewLayer_->removeFromSuperlayer();
    previewLayer_ = std::move(layer);
    if (previewLayer_) {
        // Index 0 puts the video beneath the view's other sublayers. A null layer takes down the
        // old one and leaves the black background.
        this->layer()->insertSublayerAtIndex(previewLayer_, 0);
        previewLayer_->setFrame(bounds());
    }
}

void CameraPreviewView::layoutSubviews() {
    View::layoutSubviews();
    // The preview layer is a plain sublayer and does not follow the view's size by itself, so it
    // is fitted again on each layout pass.
    if (previewLayer_) previewLayer_->setFrame(bounds());
}

// ---- Picker ---------------------------------------------------------------------

ImagePickerController::~ImagePickerController() = default;

void ImagePickerController::init() {
    NavigationController::init();
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType type) {
    // Only the camera depends on hardware. The library and the album count as available even when
    // they hold no items.
    if (type == ImagePickerControllerSourceType::Camera)
        return av::CaptureDevice::defaultDeviceWithMediaType(av::kMediaTypeVideo) != nullptr;
    return true;
}

std::vector<std::string> ImagePickerController::availableMediaTypesForSourceType(ImagePickerControllerSourceType type) {
    if (!isSourceTypeAvailable(type)) return {};
    // The camera takes stills only here; the album may hold movies.
    if (type == ImagePickerControllerSourceType::Camera) return {kMediaTypeImage};
    return {kMediaTypeImage, kMediaTypeMovie};
}

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerControllerCameraDevice device) {
    return av::CaptureDevice::deviceWithPosition(device == ImagePickerControllerCameraDevice::Front
                                                     ? av::CaptureDevicePosition::Front
                                                     : av::CaptureDevicePosition::Back) != nullptr;
}

bool ImagePickerController::isFlashAvailableForCameraDevice(ImagePickerControllerCameraDevice device) {
    auto d = av::CaptureDevice::deviceWithPosition(device == ImagePickerControllerCameraDevice::Front
                                                       ? av::CaptureDevicePosition::Front
                                                       : av::CaptureDevicePosition::Back);
    return d && d->hasFlash();
}

void ImagePickerController::setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
    pickerDelegate_ = delegate;
    NavigationController::setDelegate(std::weak_ptr<NavigationControllerDelegate>(delegate.lock()));
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType type) {
    // An unavailable source leaves the current source, media types and screen as they were.
    if (!isSourceTypeAvailable(type)) {
        ns::logWarning("image picker: source %d is not available\n", int(type));
        return;
    }
    sourceType_ = type;
    // Filters the stored types again for the new source. Going from the library to the camera
    // turns image and movie into image alone, and going back does not restore the movie type.
    setMediaTypes(mediaTypes_);
    // Before the first appearance nothing is shown yet; viewWillAppear then builds the screen from
    // sourceType_.
    if (isViewLoaded() && told_) showSourceScreen();
}

void ImagePickerController::setMediaTypes(std::vector<std::string> types) {
    const auto offered = availableMediaTypesForSourceType(sourceType_);
    std::erase_if(types,
                  [&](const std::string& t) { return std::find(offered.begin(), offered.end(), t) == offered.end(); });
    // The list is not left empty: asking for movies alone while the source is the camera has the
    // movie type erased and ends as image.
    if (types.empty()) types.emplace_back(kMediaTypeImage);
    mediaTypes_ = std::move(types);
}

void ImagePickerController::setShowsCameraControls(bool on) {
    showsCameraControls_ = on;
    if (auto cam = picker_screens::cameraScreenOf(*this)) cam->applySettings();
}

void ImagePickerController::setCameraOverlayView(ViewPtr view) {
    // Setting the same view again leaves it in its place. A different view or null takes the old
    // one down, since applySettings adds an overlay but removes none.
    if (overlay_ && overlay_ != view) overlay_->removeFromSuperview();
    overlay_ = std::move(view);
    if (auto cam = picker_screens::cameraScreenOf(*this)) cam->applySettings();
}

void ImagePickerController::setCameraViewTransform(const cg::AffineTransform& t) {
    cameraTransform_ = t;
    if (auto cam = picker_screens::cameraScreenOf(*this)) cam->applySettings();
}

void ImagePickerController::setCameraDevice(ImagePickerControllerCameraDevice device) {
    // A missing camera is ignored without a log line, and the earlier choice stays in force.
    if (!isCameraDeviceAvailable(device)) return;
    cameraDevice_ = device;
    if (auto cam = picker_screens::cameraScreenOf(*this)) cam->useDevice();
}

bool ImagePickerController::takePicture() {
    auto cam = picker_screens::cameraScreenOf(*this);
    // True means that a capture has begun, not that a picture exists. The picture arrives later,
    // through the camera screen's review or through finishPicking.
    if (!cam || !cam->takePicture()) {
        ns::logWarning("image picker: no camera to take a picture with\n");
        return false;
    }
    return true;
}

void ImagePickerController::showSourceScreen() {
    const bool camera = sourceType_ == ImagePickerControllerSourceType::Camera;
    setNavigationBarHidden(camera, false);
    ViewControllerPtr screen;
    if (camera)
        screen = ViewController::create<picker_screens::CameraScreen>();
    else
        screen = ViewController::create<picker_screens::LibraryScreen>();
    // Replaces the whole stack, so an edit screen pushed on top of the library goes as well.
    setViewControllers({screen}, false);
}

void ImagePickerController::viewWillAppear(bool animated) {
    // Builds the screen once, on the first appearance. Later appearances, such as after another
    // controller covered the picker, keep the stack as it is.
    if (!told_) {
        told_ = true;
        // The first screen: the delegate hears of it as of every later one.
        showSourceScreen();
    }
    NavigationController::viewWillAppear(animated);
}

void ImagePickerController::finishPicking(ImagePickerMediaInfo info) {
    // Held across the call: the delegate usually dismisses the picker.
    const auto keep = self<ImagePickerController>();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    else
        dismissViewControllerAnimated(true);
}

void ImagePickerController::cancelPicking() {
    // Same hold as in finishPicking: the callback may drop the last outside reference to the
    // picker while this method still runs.
    const auto keep = self<ImagePickerController>();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidCancel(*this);
    else
        dismissViewControllerAnimated(true);
}

}  // namespace ui
