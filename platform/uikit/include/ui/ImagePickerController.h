#pragma once
// UIImagePickerController: a navigation controller that shows the photo
// library or the camera, presented modally by its caller.
//
// The library is a grid of the saved-photos album (ui::SavedPhotosAlbum)
// and, for the photo-library source, the sample photos of the folder the
// setting "photos.sampleFolder" names (relative to the bundle's resources).
// A tap on a picture picks it; with editing allowed a "移动和缩放" screen
// first shows the square that "选取" keeps. Files that are not pictures, or
// larger than "photos.maxFileBytes" (32 MiB) or 40 million pixels, are not
// offered. Video files of the album (.mov, .mp4, .m4v) show when the media
// types ask for movies; picking one gives its file URL and no picture.
//
// The camera screen shows the live frames of av's camera in a preview view
// of the class "CAMPreviewView" ("PLCameraPreviewView" on systems before
// 8.0), with the controls "取消", "拍照" and, when there are two cameras,
// "切换"; after "拍照" the picture shows with "重拍" and "使用照片". With the
// controls hidden, takePicture hands the picture over at once.
//
// The picker never writes to the album: a photo taken reaches the delegate
// only.
//
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cg/AffineTransform.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace ui {

class ImagePickerController;

enum class ImagePickerControllerSourceType : std::uint8_t { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerControllerCameraDevice : std::uint8_t { Rear = 0, Front = 1 };
enum class ImagePickerControllerCameraCaptureMode : std::uint8_t { Photo = 0, Video = 1 };
enum class ImagePickerControllerCameraFlashMode : std::int8_t { Off = -1, Auto = 0, On = 1 };
// UIImagePickerControllerQualityType.
enum class ImagePickerControllerQualityType : std::uint8_t {
    High = 0,
    Medium = 1,
    Low = 2,
    Type640x480 = 3,
    TypeIFrame1280x720 = 4,
    TypeIFrame960x540 = 5
};

// Uniform type identifiers of the media types.
inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// The picked item (the info dictionary's entries).
struct ImagePickerMediaInfo {
    std::string mediaType;             // UIImagePickerControllerMediaType
    ImagePtr originalImage;            // UIImagePickerControllerOriginalImage (null for a movie)
    ImagePtr editedImage;              // UIImagePickerControllerEditedImage, with editing allowed
    std::optional<cg::Rect> cropRect;  // UIImagePickerControllerCropRect, pixels of the original
    std::string mediaURL;              // UIImagePickerControllerMediaURL, a movie's file URL
    std::string referenceURL;          // UIImagePickerControllerReferenceURL, a library item's file URL
};

// UIImagePickerControllerDelegate; the navigation delegate's operations come
// with it, as the picker's delegate is both.
class ImagePickerControllerDelegate : public NavigationControllerDelegate {
public:
    // By default the older call below, with the edited picture when there is one.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const ImagePickerMediaInfo& info);
    // imagePickerController:didFinishPickingImage:editingInfo:; by default the
    // picker is dismissed.
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker, const ImagePtr& image,
                                                            const ImagePickerMediaInfo& editingInfo);
    // By default the picker is dismissed.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// The camera screen's preview view, found by its class name.
class CameraPreviewView : public View {
    ZEL_VIEW(CameraPreviewView, View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;
    // The live frames.
    const std::shared_ptr<ca::Layer>& previewLayer() const { return previewLayer_; }
    void setPreviewLayer(std::shared_ptr<ca::Layer> layer);

private:
    std::shared_ptr<ca::Layer> previewLayer_;
};

// The same view under the name of systems before 8.0.
class LegacyCameraPreviewView : public CameraPreviewView {
    ZEL_VIEW(LegacyCameraPreviewView, CameraPreviewView)
};

class ImagePickerController : public NavigationController {
    ZEL_OBJECT(ImagePickerController, NavigationController)
public:
    // Tags of the library's picture tiles: the base plus the item's index.
    static constexpr long kLibraryItemTagBase = 3140000;
    static constexpr std::uint64_t kMaxPixels = 40'000'000;

    ~ImagePickerController() override;
    void init() override;

    // The camera: av has a camera; the two libraries: always.
    static bool isSourceTypeAvailable(ImagePickerControllerSourceType type);
    static std::vector<std::string> availableMediaTypesForSourceType(ImagePickerControllerSourceType type);
    static bool isCameraDeviceAvailable(ImagePickerControllerCameraDevice device);
    static bool isFlashAvailableForCameraDevice(ImagePickerControllerCameraDevice device);

    std::shared_ptr<ImagePickerControllerDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
    // Also the navigation delegate.
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate);

    ImagePickerControllerSourceType sourceType() const { return sourceType_; }
    // An unavailable source is ignored. While shown, the picker changes to
    // the new source's screen at once.
    void setSourceType(ImagePickerControllerSourceType type);
    // public.image by default; types the source does not offer are dropped.
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }
    ImagePickerControllerQualityType videoQuality() const { return videoQuality_; }
    void setVideoQuality(ImagePickerControllerQualityType q) { videoQuality_ = q; }

    // Camera settings.
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool on);
    const ViewPtr& cameraOverlayView() const { return overlay_; }
    void setCameraOverlayView(ViewPtr view);
    const cg::AffineTransform& cameraViewTransform() const { return cameraTransform_; }
    void setCameraViewTransform(const cg::AffineTransform& t);
    ImagePickerControllerCameraDevice cameraDevice() const { return cameraDevice_; }
    // A camera that is not there is ignored.
    void setCameraDevice(ImagePickerControllerCameraDevice device);
    ImagePickerControllerCameraCaptureMode cameraCaptureMode() const { return captureMode_; }
    void setCameraCaptureMode(ImagePickerControllerCameraCaptureMode m) { captureMode_ = m; }
    ImagePickerControllerCameraFlashMode cameraFlashMode() const { return flashMode_; }
    void setCameraFlashMode(ImagePickerControllerCameraFlashMode m) { flashMode_ = m; }

    // The camera takes a picture: with its controls, the review screen
    // follows; without, the delegate gets it. False without a live camera.
    bool takePicture();

    void viewWillAppear(bool animated) override;

    // The screens' side: a picked item and a cancel reach the delegate.
    void finishPicking(ImagePickerMediaInfo info);
    void cancelPicking();

private:
    void showSourceScreen();

    std::weak_ptr<ImagePickerControllerDelegate> pickerDelegate_;
    ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    bool allowsEditing_ = false;
    ImagePickerControllerQualityType videoQuality_ = ImagePickerControllerQualityType::Medium;
    bool showsCameraControls_ = true;
    ViewPtr overlay_;
    cg::AffineTransform cameraTransform_ = cg::AffineTransform::identity();
    ImagePickerControllerCameraDevice cameraDevice_ = ImagePickerControllerCameraDevice::Rear;
    ImagePickerControllerCameraCaptureMode captureMode_ = ImagePickerControllerCameraCaptureMode::Photo;
    ImagePickerControllerCameraFlashMode flashMode_ = ImagePickerControllerCameraFlashMode::Auto;
    bool told_ = false;  // the delegate heard of the first screen
};

using ImagePickerControllerPtr = std::shared_ptr<ImagePickerController>;

}  // namespace ui
