/*
 * Lays a document frame and a one-line tip over the system camera's live preview, with the picker
 * acting as its own delegate. Whenever a screen is about to show in camera mode, the preview is
 * looked up by class name in that screen's view tree and receives the overlay. The type must be
 * set before the overlay is first built, since the two views are kept and reused. A photo or a
 * cancel goes on to the custom delegate, which is held weakly and may be gone by then.
 */
#include "app/tools/IdCardImagePickerController.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"
#include "ui/Application.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(IdCardImagePickerController)

namespace {
// Black opaque: light text on the dark bar.
constexpr ui::StatusBarStyle kBlackOpaque = ui::StatusBarStyle::LightContent;
}  // namespace

void IdCardImagePickerController::viewDidLoad() {
    ui::ImagePickerController::viewDidLoad();
    // The picker reports to itself; a weak pointer keeps that from becoming an ownership cycle.
    setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<IdCardImagePickerController>()));
}

ui::ViewPtr IdCardImagePickerController::findView(const ui::ViewPtr& view, const std::string& name) {
    if (!view) return nullptr;
    if (view->className() == name) return view;
    for (const auto& child : view->subviews())
        if (auto found = findView(child, name)) return found;
    return nullptr;
}

void IdCardImagePickerController::navigationControllerWillShowViewController(ui::NavigationController&,
                                                                             const ui::ViewControllerPtr& vc, bool) {
    // The source type can switch to the photo library while the picker is open, so library screens
    // come through here too.
    if (sourceType() == ui::ImagePickerControllerSourceType::Camera) addSomeElements(vc);
}

void IdCardImagePickerController::addSomeElements(const ui::ViewControllerPtr& shown) {
    if (!shown) return;
    const std::string name =
        ns::Device::current()->systemVersionFloat() >= 8 ? "CAMPreviewView" : "PLCameraPreviewView";
    auto preview = findView(shown->view(), name);
    previewView_ = preview;
    // When no view of that class is found, the camera still works, just without frame and tip.
    if (!preview) return;
    if (!frameImageView_) {
        // The names are crossed: the card takes "tax_photo_passframe", the passport "tax_photo_idframe".
        const char* image = nullptr;
        const char* tip = nullptr;
        if (type_ == kIdCard) {
            image = "tax_photo_passframe";
            tip = kIdCardTip;
        } else if (type_ == kPassport) {
            image = "tax_photo_idframe";
            tip = kPassportTip;
        } else {
            // Any other type leaves both views null, so the plain camera shows and the next call
            // tries again.
            return;
        }
        frameImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed(image));
        frameImageView_->setFrame(AdaptiveRectMake(0, 0, 279, 174));
        tipLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(0, 0, 320, 30));
        tipLabel_->setText(tip);
        tipLabel_->setFont(ui::Font::systemFontOfSize(12));
        tipLabel_->setTextAlignment(ui::TextAlignment::Center);
        tipLabel_->setTextColor(ui::Color::whiteColor());
        tipLabel_->setBackgroundColor(ui::Color::clearColor());
    }
    preview->addSubview(frameImageView_);
    const cg::Rect bounds = preview->bounds();
    frameImageView_->setCenter({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    preview->addSubview(tipLabel_);
    cg::Rect tip = tipLabel_->frame();
    // The label starts 30 scaled points above the frame. At scale 1, a 174 high frame centred in a
    // 426 high preview has its top at 213 - 87 = 126, which puts the label at 96.
    tip.origin.y = frameImageView_->frame().origin.y - 30 * ZelScreenMetrics::scaleY();
    tipLabel_->setFrame(tip);
}

void IdCardImagePickerController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController&, const ui::ImagePickerMediaInfo& info) {
    if (auto d = customDelegate()) d->cameraPhoto(info.originalImage);
    dismissViewControllerAnimated(false, [] {
        ui::Application::sharedApplication()->setStatusBarStyle(kBlackOpaque, true);
    });
}

void IdCardImagePickerController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    ui::Application::sharedApplication()->setStatusBarStyle(kBlackOpaque, true);
    // A cancel in the library returns to the camera and keeps the picker open, unless isSingle_ is
    // set. The delegate hears cancelCamera either way.
    if (isSingle_ || sourceType() != ui::ImagePickerControllerSourceType::PhotoLibrary)
        dismissViewControllerAnimated(true, nullptr);
    else
        setSourceType(ui::ImagePickerControllerSourceType::Camera);
    if (auto d = customDelegate()) d->cancelCamera();
}

void IdCardImagePickerController::closeView() { dismissViewControllerAnimated(true, nullptr); }

void IdCardImagePickerController::takePicture() { ui::ImagePickerController::takePicture(); }

void IdCardImagePickerController::showPhoto() {
    ui::Application::sharedApplication()->setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    setSourceType(ui::ImagePickerControllerSourceType::PhotoLibrary);
}

void IdCardImagePickerController::swapFrontAndBackCameras() {
    setCameraDevice(cameraDevice() == ui::ImagePickerControllerCameraDevice::Rear
                        ? ui::ImagePickerControllerCameraDevice::Front
                        : ui::ImagePickerControllerCameraDevice::Rear);
}
