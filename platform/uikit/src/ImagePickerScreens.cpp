/*
 * Supplies the picker's three screens: a grid of album files, a square crop step for a chosen
 * picture, and a camera with a review step. The library loads its items once and refers to them by
 * index; a tap either finishes the picking or pushes the edit screen. The camera screen owns a
 * capture session, and its taken photo decides whether it is shooting or reviewing. Each screen
 * finds the picker through its navigation controller and hands its result to finishPicking. Button
 * handlers hold their screen weakly, so a button does not keep alive the screen that owns it.
 */
#include "ImagePickerScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "av/CameraFeed.h"
#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ui/BarButtonItem.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"

namespace ui::picker_screens {

namespace screens_detail {

constexpr double kGap = 2;
constexpr int kColumns = 4;

// Returns null for a file that is not a picture, cannot be read or decoded, or exceeds the pixel
// limit. A picture that passes has a bitmap, which squareCrop relies on when it reads width and
// height.
ImagePtr loadPicture(const std::string& path) {
    if (SavedPhotosAlbum::kindOfFile(path) != SavedPhotosAlbum::ItemKind::Picture) return nullptr;
    auto bytes = ns::FileManager::defaultManager()->readData(path);
    auto image = bytes ? Image::imageWithData(*bytes) : nullptr;
    if (!image || !image->CGImage()) return nullptr;
    const auto& cg = *image->CGImage();
    // The product is taken in 64 bits: 70000 by 70000 is 4.9 billion, more than 32 bits can hold,
    // and a wrapped value could slip under the limit.
    if (std::uint64_t(cg.width()) * cg.height() > ImagePickerController::kMaxPixels) {
        ns::logWarning("image picker: %s has too many pixels\n", path.c_str());
        return nullptr;
    }
    return image;
}

// A square thumbnail of side points.
ImagePtr thumbnail(const LibraryItem& item, double side) {
    // Cropping to a square first keeps the scaling from distorting the picture.
    if (item.image) return squareCrop(item.image).first->imageScaledToSize({side, side});
    // A movie: a dark tile with a play mark.
    GraphicsBeginImageContextWithOptions({side, side}, true, 0);
    auto* ctx = GraphicsGetCurrentContext();
    ctx->setFillColor(Color::fromRGB(0x2b2f36));
    ctx->fillRect({0, 0, side, side});
    ctx->setFillColor(Color::whiteColor());
    auto play = BezierPath::bezierPath();
    // The corners are fractions of the side, so the mark scales with the tile. For a side of 100
    // they are (38, 30), (68, 50) and (38, 70).
    play.moveToPoint({side * 0.38, side * 0.3});
    play.addLineToPoint({side * 0.68, side * 0.5});
    play.addLineToPoint({side * 0.38, side * 0.7});
    play.closePath();
    play.fill();
    // The image has to be taken while the context is still open, and the context must be ended to
    // match the begin call above.
    auto image = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    return image;
}

std::vector<std::string> folderFiles(const std::string& folder) {
    auto names =
        ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{});
    // Sorting gives an order that does not depend on how the directory lists its entries. It
    // compares characters, so IMG_10 comes before IMG_2. A folder that cannot be read gives an
    // empty list.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const auto& n : names)
        if (!n.empty() && n[0] != '.') out.push_back(ns::pathByAppending(folder, n));
    return out;
}

LabelPtr label(const std::string& text, const cg::Rect& frame, double size, const Color& color) {
    auto l = Label::createWithFrame(frame);
    l->setText(text);
    l->setFont(Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setTextAlignment(TextAlignment::Center);
    l->setBackgroundColor(Color::clearColor());
    return l;
}

}  // namespace screens_detail

std::pair<ImagePtr, cg::Rect> squareCrop(const ImagePtr& image) {
    // Cropping works on stored pixels, so the orientation is applied first; otherwise the
    // rectangle would be measured along the wrong axes for a rotated photo. The image must be
    // non-null and have a bitmap.
    auto upright = image->imageWithUpOrientation();
    const double w = double(upright->CGImage()->width()), h = double(upright->CGImage()->height());
    const double side = std::min(w, h);
    // Centres the square on whole pixels. For 4032 by 3024 the side is 3024 and the rectangle
    // starts at (504, 0); for 101 by 100 the half pixel is dropped and x is 0. The rectangle
    // counts in pixels of the upright image, not in points.
    const cg::Rect square{std::floor((w - side) / 2), std::floor((h - side) / 2), side, side};
    auto cut = upright->imageCroppedToPixelRect(square);
    return {cut ? cut : upright, square};
}

std::vector<LibraryItem> libraryItems(const ImagePickerController& picker) {
    const auto& types = picker.mediaTypes();
    const bool pictures = std::find(types.begin(), types.end(), kMediaTypeImage) != types.end();
    const bool movies = std::find(types.begin(), types.end(), kMediaTypeMovie) != types.end();
    // Album files come first in either source. The sample folder is added after them for the photo
    // library alone, and an empty setting adds nothing.
    std::vector<std::string> paths = SavedPhotosAlbum::albumFiles();
    if (picker.sourceType() == ImagePickerControllerSourceType::PhotoLibrary) {
        const std::string folder = ns::Settings::shared()->string("photos.sampleFolder");
        if (!folder.empty()) {
            auto samples = screens_detail::folderFiles(av::CameraFeed::resolvePath(folder));
            paths.insert(paths.end(), samples.begin(), samples.end());
        }
    }
    std::vector<LibraryItem> out;
    for (const auto& path : paths) {
        const auto kind = SavedPhotosAlbum::kindOfFile(path);
        if (kind == SavedPhotosAlbum::ItemKind::Movie && movies) {
            // A movie is carried as a path without an image, which makes thumbnail draw the dark
            // tile.
            out.push_back({path, true, nullptr});
        } else if (kind == SavedPhotosAlbum::ItemKind::Picture && pictures) {
            // Pictures are decoded here and stay in memory as long as the item does. One that
            // fails to load is left out, so each item that is not a movie has an image.
            if (auto image = screens_detail::loadPicture(path)) out.push_back({path, false, image});
        }
    }
    return out;
}

// ---- Library ----------------------------------------------------------------------

ImagePickerController* LibraryScreen::picker() const {
    // Null when the screen is on no navigation stack or on one that is not a picker, so callers
    // check before use.
    return dynamic_cast<ImagePickerController*>(navigationController());
}

void LibraryScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    setEdgesForExtendedLayout(RectEdgeNone);
    auto* p = picker();
    const bool album = p && p->sourceType() == ImagePickerControllerSourceType::SavedPhotosAlbum;
    setTitle(album ? "相机胶卷" : "照片");
    std::weak_ptr<LibraryScreen> weak = self<LibraryScreen>();
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::createWithTitle("取消", BarButtonItemStyle::Plain, [weak](BarButtonItem&) {
            if (auto me = weak.lock())
                if (auto* pk = me->picker()) pk->cancelPicking();
        }));
    view()->setBackgroundColor(Color::whiteColor());
    // Read once per screen. The tiles below capture positions in this list, so changing it later
    // without rebuilding the grid would make a tap pick the wrong item.
    if (p) items_ = libraryItems(*p);

    const cg::Rect b = view()->bounds();
    grid_ = ScrollView::createWithFrame(b);
    grid_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    grid_->setAlwaysBounceVertical(true);
    view()->addSubview(grid_);
    if (items_.empty()) {
        view()->addSubview(screens_detail::label("没有照片或视频", {0, b.size.height / 2 - 40, b.size.width, 30}, 17,
                                                 Color::fromRGB(0x8e8e93)));
        return;
    }
    using namespace screens_detail;
    // Rounds the side down to half a point so that a row fits the width. At 320 points, (320 - 6)
    // / 4 gives 78.5 and the row fills exactly; at 375 points, 92.25 becomes 92 and one point
    // stays free on the right.
    const double side = std::floor((b.size.width - kGap * (kColumns - 1)) / kColumns * 2) / 2;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Column and row come from the remainder and the quotient. With a side of 78.5, item 5
        // lies in column 1 of row 1, at x 80.5 and y 82.5.
        const double x = double(i % kColumns) * (side + kGap), y = kGap + double(i / kColumns) * (side + kGap);
        auto tile = Button::buttonWithType(ButtonType::Custom);
        tile->setFrame({x, y, side, side});
        tile->setImage(thumbnail(items_[i], side), ControlStateNormal);
        tile->setTag(ImagePickerController::kLibraryItemTagBase + long(i));
        tile->addTarget(
            [weak, i](Control&, const EventPtr&) {
                if (auto me = weak.lock()) me->pick(i);
            },
            ControlEventTouchUpInside);
        grid_->addSubview(tile);
    }
    // Rounds up so that a partly filled last row counts: 9 items give 12 / 4 = 3 rows, and with a
    // side of 78.5 the content is 243.5 points high.
    const std::size_t rows = (items_.size() + kColumns - 1) / kColumns;
    grid_->setContentSize({b.size.width, kGap + double(rows) * (side + kGap)});
}

void LibraryScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The edit screen hides the bar, so it has to be brought back when that screen is popped.
    if (auto* p = picker()) p->setNavigationBarHidden(false, animated);
}

void LibraryScreen::pick(std::size_t index) {
    auto* p = picker();
    // Covers a tap that arrives after the screen has left the picker, and an index outside the
    // list.
    if (!p || index >= items_.size()) return;
    const LibraryItem& item = items_[index];
    // A movie finishes at once even when editing is allowed, because the edit screen works on a
    // picture and a movie item has none.
    if (item.movie) {
        ImagePickerMediaInfo info;
        info.mediaType = kMediaTypeMovie;
        info.mediaURL = info.referenceURL = "file://" + item.path;
        p->finishPicking(std::move(info));
        return;
    }
    if (p->allowsEditing()) {
        p->pushViewController(EditScreen::createWithItem(item), true);
        return;
    }
    ImagePickerMediaInfo info;
    info.mediaType = kMediaTypeImage;
    info.originalImage = item.image;
    info.referenceURL = "file://" + item.path;
    p->finishPicking(std::move(info));
}

// ---- Editing --------------------------------------------------------------------

std::shared_ptr<EditScreen> EditScreen::createWithItem(LibraryItem item) {
    auto s = ViewController::create<EditScreen>();
    // The item must be in place before the view is first asked for, since viewDidLoad reads its
    // image.
    s->item_ = std::move(item);
    return s;
}

void EditScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* p = navigationController()) p->setNavigationBarHidden(true, animated);
}

void EditScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(Color::blackColor());
    const cg::Rect b = root->bounds();
    const double side = b.size.width;
    // Centres the square vertically: on a 320 by 568 view the side is 320 and top is 124.
    const double top = std::floor((b.size.height - side) / 2);
    // The picture fills the square's width; the square is what "选取" keeps.
    auto picture = ImageView::createWithImage(item_.image);
    picture->setContentMode(ViewContentMode::ScaleAspectFit);
    picture->setFrame({0, 40, side, b.size.height - 120});
    root->addSubview(picture);
    auto frame = View::createWithFrame({0, top, side, side});
    frame->setBackgroundColor(Color::clearColor());
    frame->layer()->setBorderWidth(1);
    frame->layer()->setBorderColor(Color::whiteColor());
    // The outline lies over the picture and takes no touches itself.
    frame->setUserInteractionEnabled(false);
    root->addSubview(frame);
    // Under the status bar, above the picture.
    root->addSubview(screens_detail::label("移动和缩放", {0, 20, side, 20}, 17, Color::whiteColor()));

    std::weak_ptr<EditScreen> weak = self<EditScreen>();
    // The helper captures by reference, which holds because it is used only while viewDidLoad
    // runs. The tap handler inside outlives that, so it keeps its own copies of the weak pointer
    // and the action.
    auto button = [&](const char* title, double x, std::function<void(EditScreen&)> action) {
        auto btn = Button::buttonWithType(ButtonType::System);
        btn->setTitle(std::string(title), ControlStateNormal);
        btn->setTitleColor(Color::whiteColor(), ControlStateNormal);
        btn->titleLabel()->setFont(Font::systemFontOfSize(18));
        btn->setFrame({x, b.size.height - 60, 80, 44});
        btn->addTarget(
            [weak, action](Control&, const EventPtr&) {
                if (auto me = weak.lock()) action(*me);
            },
            ControlEventTouchUpInside);
        root->addSubview(btn);
    };
    button("取消", 10, [](EditScreen& me) {
        // Goes back to the library and leaves the picker open, unlike the library's own cancel
        // button.
        if (auto* nav = me.navigationController()) nav->popViewControllerAnimated(true);
    });
    button("选取", side - 90, [](EditScreen& me) {
        auto* picker = dynamic_cast<ImagePickerController*>(me.navigationController());
        if (!picker) return;
        ImagePickerMediaInfo info;
        info.mediaType = kMediaTypeImage;
        info.originalImage = me.item_.image;
        // The delegate gets the untouched original along with the centred square and its
        // rectangle, which is in pixels of the upright picture.
        auto [edited, crop] = squareCrop(me.item_.image);
        info.editedImage = edited;
        info.cropRect = crop;
        info.referenceURL = "file://" + me.item_.path;
        picker->finishPicking(std::move(info));
    });
}

// ---- Camera -------------------------------------------------------------------------

std::shared_ptr<CameraScreen> cameraScreenOf(const ImagePickerController& picker) {
    // Null while the library is showing or before the first screen exists. The picker's setters
    // then just store their value, and viewDidLoad applies it through useDevice and applySettings.
    for (const auto& vc : picker.viewControllers())
        if (auto cam = std::dynamic_pointer_cast<CameraScreen>(vc)) return cam;
    return nullptr;
}

// Stops the session also when the screen goes away without a viewDidDisappear call.
CameraScreen::~CameraScreen() { session_->stopRunning(); }

ImagePickerController* CameraScreen::picker() const {
    return dynamic_cast<ImagePickerController*>(navigationController());
}

// Makes a white text button; the caller sets its frame and adds it to a bar. The action runs with
// a strong reference to the screen, so it may dismiss the picker without the screen vanishing
// midway.
ButtonPtr CameraScreen::barButton(const std::string& title, std::function<void(CameraScreen&)> action) {
    auto b = Button::buttonWithType(ButtonType::System);
    b->setTitle(title, ControlStateNormal);
    b->setTitleColor(Color::whiteColor(), ControlStateNormal);
    b->titleLabel()->setFont(Font::systemFontOfSize(18));
    std::weak_ptr<CameraScreen> weak = self<CameraScreen>();
    b->addTarget(
        [weak, action](Control&, const EventPtr&) {
            if (auto me = weak.lock()) action(*me);
        },
        ControlEventTouchUpInside);
    return b;
}

// The order of adding sets the stacking: preview, review image, bars, then the message on top.
// useDevice and applySettings come last because they touch views and session parts made above
// them.
void CameraScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(Color::blackColor());
    const cg::Rect b = root->bounds();
    const double w = b.size.width, h = b.size.height;
    // A 3:4 picture under a 40-point top bar (at the top on short screens).
    const double previewHeight = std::round(w * 4 / 3);
    // The 140 points leave 40 for the top bar and 100 below the picture. On 320 by 568 the preview
    // is 427 high and 567 fits, so top is 40. On 320 by 480 it does not fit, top becomes 0 and the
    // bars lie translucent over the picture.
    const double top = h >= previewHeight + 140 ? 40 : 0;
    // Below system version 8.0 the preview is made from the class defined under the older name;
    // the frame is the same for both.
    const bool legacy = !ns::Device::current()->isSystemVersionAtLeast("8.0");
    preview_ = legacy ? View::createWithFrame<LegacyCameraPreviewView>({0, top, w, previewHeight})
                      : View::createWithFrame<CameraPreviewView>({0, top, w, previewHeight});
    root->addSubview(preview_);
    auto layer = av::CaptureVideoPreviewLayer::layerWithSession(session_);
    layer->setVideoGravity(av::kLayerVideoGravityResizeAspectFill);
    preview_->setPreviewLayer(layer);
    // The same frame as the preview, so that the still takes the live picture's place during
    // review.
    reviewView_ = ImageView::createWithFrame(preview_->frame());
    reviewView_->setContentMode(ViewContentMode::ScaleAspectFill);
    reviewView_->setClipsToBounds(true);
    reviewView_->setHidden(true);
    root->addSubview(reviewView_);

    topBar_ = View::createWithFrame({0, 0, w, 40});
    topBar_->setBackgroundColor(Color::colorWithWhite(0, top > 0 ? 1 : 0.4));
    root->addSubview(topBar_);
    // The picker stores the new device and calls back into useDevice, which swaps the input. If
    // that camera is missing, the picker ignores the request.
    switch_ = barButton("切换", [](CameraScreen& me) {
        if (auto* p = me.picker())
            p->setCameraDevice(p->cameraDevice() == ImagePickerControllerCameraDevice::Rear
                                   ? ImagePickerControllerCameraDevice::Front
                                   : ImagePickerControllerCameraDevice::Rear);
    });
    // The status bar lies over the bar's upper half.
    switch_->setFrame({w - 70, 20, 60, 20});
    topBar_->addSubview(switch_);

    const double barY = top + previewHeight;
    // Starts where the preview ends, but no lower than 96 points above the bottom edge, so the
    // 66-point shutter fits. On 320 by 568 it starts at 467 and is 101 high; on 320 by 480 it
    // starts at 384, over the preview, and is 96 high.
    bottomBar_ = View::createWithFrame({0, std::min(barY, h - 96), w, h - std::min(barY, h - 96)});
    bottomBar_->setBackgroundColor(Color::colorWithWhite(0, top > 0 ? 1 : 0.4));
    root->addSubview(bottomBar_);
    const double barH = bottomBar_->frame().size.height;
    cancel_ = barButton("取消", [](CameraScreen& me) {
        if (auto* p = me.picker()) p->cancelPicking();
    });
    cancel_->setFrame({10, (barH - 44) / 2, 70, 44});
    shutter_ = Button::buttonWithType(ButtonType::Custom);
    shutter_->setTitle("拍照", ControlStateNormal);
    shutter_->setTitleColor(Color::fromRGB(0x222222), ControlStateNormal);
    shutter_->titleLabel()->setFont(Font::systemFontOfSize(14));
    shutter_->setBackgroundColor(Color::whiteColor());
    shutter_->setFrame({(w - 66) / 2, (barH - 66) / 2, 66, 66});
    // Half of the 66-point side, which makes the button a circle.
    shutter_->layer()->setCornerRadius(33);
    shutter_->layer()->setBorderWidth(4);
    shutter_->layer()->setBorderColor(Color::fromRGB(0xb8b8b8));
    std::weak_ptr<CameraScreen> weak = self<CameraScreen>();
    shutter_->addTarget(
        [weak](Control&, const EventPtr&) {
            if (auto me = weak.lock()) me->takePicture();
        },
        ControlEventTouchUpInside);
    retake_ = barButton("重拍", [](CameraScreen& me) { me.retake(); });
    // Shares its place with the cancel button; applySettings shows one of the two at a time.
    retake_->setFrame({10, (barH - 44) / 2, 70, 44});
    use_ = barButton("使用照片", [](CameraScreen& me) { me.usePhoto(); });
    use_->setFrame({w - 110, (barH - 44) / 2, 100, 44});
    for (const auto& v : {cancel_, shutter_, retake_, use_}) bottomBar_->addSubview(v);

    message_ = screens_detail::label("", {20, top + previewHeight / 2 - 30, w - 40, 60}, 16, Color::whiteColor());
    message_->setNumberOfLines(0);
    message_->setHidden(true);
    root->addSubview(message_);

    session_->setSessionPreset(av::kCaptureSessionPresetPhoto);
    // The output is added once and stays, while useDevice exchanges the inputs.
    session_->addOutput(still_);
    useDevice();
    applySettings();
}

void CameraScreen::useDevice() {
    auto* p = picker();
    // The picker may change its device before this view exists; viewDidLoad calls here again once
    // there is something to update.
    if (!isViewLoaded() || !p) return;
    const auto position = p->cameraDevice() == ImagePickerControllerCameraDevice::Front
                              ? av::CaptureDevicePosition::Front
                              : av::CaptureDevicePosition::Back;
    // Walks a copy, because removing an input changes the session's own list. The old camera goes
    // before the new one is added, so one input at most is attached.
    for (const auto& input : std::vector<av::CaptureDeviceInputPtr>(session_->inputs())) session_->removeInput(input);
    ns::ErrorPtr error;
    auto input = av::CaptureDeviceInput::deviceInputWithDevice(av::CaptureDevice::deviceWithPosition(position), &error);
    if (input) session_->addInput(input);
    // A refused permission gets its own text, since the user can change it in the settings. Other
    // failures get the general message, and success clears the text and hides the label.
    const bool denied = error && error->code() == av::kErrorApplicationIsNotAuthorizedToUseDevice;
    message_->setText(input ? "" : denied ? "此应用没有权限使用相机，请在设置中开启" : "无法使用相机");
    message_->setHidden(input != nullptr);
}

// Works out the visibility of the controls afresh from the picker's settings and taken_, so it can
// be called repeatedly and after any change to either.
void CameraScreen::applySettings() {
    auto* p = picker();
    if (!isViewLoaded() || !p) return;
    const bool controls = p->showsCameraControls();
    const bool reviewing = taken_ != nullptr;
    // The top bar holds the camera switch, which has no use while a finished photo is shown.
    topBar_->setHidden(!controls || reviewing);
    bottomBar_->setHidden(!controls);
    switch_->setHidden(!ImagePickerController::isCameraDeviceAvailable(ImagePickerControllerCameraDevice::Front));
    cancel_->setHidden(reviewing);
    shutter_->setHidden(reviewing);
    retake_->setHidden(!reviewing);
    use_->setHidden(!reviewing);
    reviewView_->setHidden(!reviewing);
    preview_->setTransform(p->cameraViewTransform());
    // The overlay is added when it is not yet in this view, which places it above the bars. An
    // overlay already here is left alone, so repeated calls do not alter the stacking.
    if (const auto& overlay = p->cameraOverlayView(); overlay && overlay->superview() != view().get())
        view()->addSubview(overlay);
}

void CameraScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* p = picker()) p->setNavigationBarHidden(true, false);
    // With a photo under review the session stays stopped; retake starts it again.
    if (!taken_) session_->startRunning();
}

void CameraScreen::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    session_->stopRunning();
}

bool CameraScreen::takePicture() {
    // One capture at a time: refuses while a frame is awaited, while a photo is under review, or
    // when no running camera can deliver one.
    if (capturing_ || taken_ || !session_->isRunning() || !session_->device()) return false;
    capturing_ = true;
    std::weak_ptr<CameraScreen> weak = self<CameraScreen>();
    still_->captureStillImageAsynchronouslyFromConnection(still_->connectionWithMediaType(av::kMediaTypeVideo),
                                                          [weak](const cg::ImageRef& frame, const ns::ErrorPtr&) {
                                                              auto me = weak.lock();
                                                              if (!me) return;
                                                              // Cleared before the checks below, so that a failed
                                                              // capture does not block the next attempt. Without a
                                                              // frame nothing is reported and the camera screen
                                                              // stays as it is.
                                                              me->capturing_ = false;
                                                              auto* p = me->picker();
                                                              if (!frame || !p) return;
                                                              auto photo = Image::imageWithCGImage(frame, 1);
                                                              // With the built-in controls the user first confirms
                                                              // the photo. Without them there are no retake and
                                                              // use buttons, so the photo goes straight to the
                                                              // delegate.
                                                              if (p->showsCameraControls()) {
                                                                  me->review(photo);
                                                                  return;
                                                              }
                                                              ImagePickerMediaInfo info;
                                                              info.mediaType = kMediaTypeImage;
                                                              info.originalImage = photo;
                                                              p->finishPicking(std::move(info));
                                                          });
    return true;
}

void CameraScreen::review(const ImagePtr& photo) {
    // Set before applySettings, which reads it to switch to the review buttons.
    taken_ = photo;
    session_->stopRunning();
    reviewView_->setImage(photo);
    applySettings();
}

void CameraScreen::retake() {
    // Undoes review in the same manner: the photo is cleared first so that applySettings brings
    // the shutter back. The session kept its input, so starting it is enough.
    taken_.reset();
    reviewView_->setImage(nullptr);
    applySettings();
    session_->startRunning();
}

void CameraScreen::usePhoto() {
    auto* p = picker();
    if (!p || !taken_) return;
    ImagePickerMediaInfo info;
    info.mediaType = kMediaTypeImage;
    info.originalImage = taken_;
    // The square is made only when editing is allowed; otherwise editedImage stays unset and the
    // delegate's default takes the full photo. There is no reference URL because the photo does
    // not come from a file.
    if (p->allowsEditing()) {
        auto [edited, crop] = squareCrop(taken_);
        info.editedImage = edited;
        info.cropRect = crop;
    }
    p->finishPicking(std::move(info));
}

}  // namespace ui::picker_screens
