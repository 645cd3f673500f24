/*
 * Collects four photos, one for each slot, and uploads them one after another, then opens the bank
 * form with the file keys the server gave. photoIndex_ remembers which slot was tapped until the
 * camera hands back a picture. submit starts a batch from a copy of the photos; each finished
 * upload stores its key and starts the next, so the keys stand in slot order. A batch ends in
 * clean, whether it succeeds, fails, is cancelled or is closed by the user, and curService_ is the
 * call that closing has to cancel.
 */
#include "app/tools/TaxRebateAddPhotoController.h"

#include "app/services/ServiceUI.h"
#include "app/services/ZelRequestHandler.h"
#include "app/tools/TaxRebateBankInfoController.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/WaitingView.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(TaxRebateAddPhotoController)

namespace {
constexpr const char* kEmptySlot = "tax_photo_bg";
constexpr const char* kLabelColour = "#7a7f83";
}  // namespace

void TaxRebateAddPhotoController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<TaxRebateAddPhotoController>();
    scrollView_ = ui::ScrollView::createWithFrame(ZelExtend::clientRect(*this));
    scrollView_->setContentSize(scrollView_->frame().size);
    view()->addSubview(scrollView_);

    auto text = [&](double x, double y, double w, const std::string& s, double size) {
        scrollView_->addSubview(tax_rebate::label(AdaptiveRectMake(x, y, w, 30), s, size, kLabelColour));
    };
    struct Slot {
        double x, y;
        void (TaxRebateAddPhotoController::*action)();
    };
    // The position in this array is the slot number. It must agree with the photoIndex_ each
    // action sets, or a picture would appear in another slot than the one tapped.
    const std::array<Slot, 4> at{{{22, 48, &TaxRebateAddPhotoController::taxSheetClick},
                                  {173, 48, &TaxRebateAddPhotoController::receiptButtonClick},
                                  {22, 196.5, &TaxRebateAddPhotoController::idCardButtonClick},
                                  {173, 196.5, &TaxRebateAddPhotoController::passportButtonClick}}};
    text(23, 14.5, 150, "退税单:", 14.1);
    text(172.5, 15.5, 150, "小票:", 14.1);
    text(22, 131, 300, "退税单与购物小票需数额一致,文字清晰", 11.9);
    text(22, 164, 150, "身份证:", 14.1);
    text(172, 163.5, 150, "护照:", 14.1);
    text(21.5, 279.5, 300, "证件姓名需与银行卡账户名一致", 11.9);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const cg::Rect frame = AdaptiveRectMake(at[i].x, at[i].y, 125, 80);
        slots_[i] = ui::ImageView::createWithImage(ui::Image::imageNamed(kEmptySlot));
        slots_[i]->setFrame(frame);
        scrollView_->addSubview(slots_[i]);
        // The image view only displays; the button of the same frame is added after it, so it lies
        // on top and takes the tap.
        auto over = tax_rebate::overlayButton(frame);
        zelAddAction(*over, zelAction(me, at[i].action));
        scrollView_->addSubview(over);
    }
    auto submitButton = tax_rebate::button(AdaptiveRectMake(36, 342, 256, 36), "提交");
    zelAddAction(*submitButton, zelAction(me, &TaxRebateAddPhotoController::submit));
    scrollView_->addSubview(submitButton);
    tax_rebate::reachBelow(*scrollView_, submitButton->frame().origin.y + submitButton->frame().size.height);
}

void TaxRebateAddPhotoController::taxSheetClick() {
    // Set before the camera opens, since cameraPhoto files the picture under this number. If the
    // user cancels, the slot keeps what it had.
    photoIndex_ = 0;
    takePhoto();
}

void TaxRebateAddPhotoController::receiptButtonClick() {
    photoIndex_ = 1;
    takePhoto();
}

void TaxRebateAddPhotoController::idCardButtonClick() {
    photoIndex_ = 2;
    takePhoteWithFrame(IdCardImagePickerController::kIdCard);
}

void TaxRebateAddPhotoController::passportButtonClick() {
    photoIndex_ = 3;
    takePhoteWithFrame(IdCardImagePickerController::kPassport);
}

void TaxRebateAddPhotoController::takePhoto() {
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera))
        return alert("出错了", "没有找到照相机");
    auto picker = ui::ImagePickerController::create();
    // Passed as a weak pointer, so the picker does not keep this page alive.
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<TaxRebateAddPhotoController>()));
    picker->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    picker->setCameraCaptureMode(ui::ImagePickerControllerCameraCaptureMode::Photo);
    if (auto pattern = ui::Image::imageNamed("background.png"))
        picker->view()->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    presentViewController(picker, true);
}

void TaxRebateAddPhotoController::takePhoteWithFrame(long type) {
    // Without a camera the identity slots say so too, as the other two do.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera))
        return alert("出错了", "没有找到照相机");
    auto picker = IdCardImagePickerController::create();
    picker->setSourceType(ui::ImagePickerControllerSourceType::Camera);
    // The type tells the picker which document is being photographed, kIdCard for slot 2 and
    // kPassport for slot 3.
    picker->setType(type);
    picker->setCustomDelegate(std::weak_ptr<IdCardImagePickerControllerDelegate>(self<TaxRebateAddPhotoController>()));
    presentViewController(picker, true);
}

void TaxRebateAddPhotoController::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                             const ui::ImagePtr& image,
                                                                             const ui::ImagePickerMediaInfo&) {
    picker.dismissViewControllerAnimated(true);
    cameraPhoto(image);
}

void TaxRebateAddPhotoController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void TaxRebateAddPhotoController::cameraPhoto(const ui::ImagePtr& image) {
    // Without a picture or a valid slot nothing changes, and an earlier photo stays. A second
    // photo for the same slot replaces the first.
    if (photoIndex_ < 0 || photoIndex_ > 3 || !image) return;
    // photos_ holds what will be uploaded and slots_ what is seen. Both use the same index and
    // have to change together.
    photos_[static_cast<std::size_t>(photoIndex_)] = image;
    slots_[static_cast<std::size_t>(photoIndex_)]->setImage(image);
}

void TaxRebateAddPhotoController::submit() {
    // All four photos are required: the first empty slot stops here, before anything is sent.
    for (const auto& p : photos_)
        if (!p) return alert("提示", kMissingPhotos);
    uploadImages();
}

void TaxRebateAddPhotoController::uploadImages() {
    // Refused unsent, an upload would leave the overlay up with no call behind it.
    if (!ZelRequestHandler::connectedToNetwork()) {
        ServiceUI::shared()->showNotice("请检查网络设置");
        return;
    }
    auto waiting = WaitingView::getInstance();
    waiting->setClosedelegate(std::weak_ptr<LoadingViewDelegate>(self<TaxRebateAddPhotoController>()));
    waiting->showLoading();
    // Keys left by a batch that failed or was closed are dropped here, since clean does not touch
    // them. Otherwise the form could receive more keys than photos.
    aryFileKey_.clear();
    uploadIndex_ = 0;
    // The batch works on its own copy, so clean can empty it while photos_ and the slots keep
    // their pictures for another try.
    aryImages_.assign(photos_.begin(), photos_.end());
    uploadImageAtIndex(uploadIndex_);
}

void TaxRebateAddPhotoController::uploadImageAtIndex(long index) {
    // The server's image types count from 1: the tax sheet in slot 0 goes out as "1", the passport
    // in slot 3 as "4".
    ns::Value params = ns::Value::dictionary({{"imagetype", std::to_string(index + 1)}});
    ZelRequestHandler::uploadImage(tax_rebate::descriptor(tax_rebate::kUploadApi, "API_TAX_UPLOADTAXCERTIMAGE"),
                                   params, aryImages_[static_cast<std::size_t>(index)],
                                   self<TaxRebateAddPhotoController>(), 0);
}

// Runs after the key of the current image is stored. With four images, indexes 1 to 3 start
// another upload and index 4 ends the batch.
void TaxRebateAddPhotoController::uploadNextImage() {
    ++uploadIndex_;
    if (uploadIndex_ < static_cast<long>(aryImages_.size())) return uploadImageAtIndex(uploadIndex_);
    // The keys are moved out first and the list emptied, as a moved-from vector has no promised
    // content.
    std::vector<std::string> keys = std::move(aryFileKey_);
    aryFileKey_.clear();
    clean();
    // Only a complete batch empties the slots; someone who comes back from the form starts with
    // four new photos.
    reset();
    auto form = TaxRebateBankInfoController::create();
    // The form gets its keys before it is pushed, so they are in place by the time its view
    // appears.
    form->setAryFileKey(std::move(keys));
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}

// Remembers the call under way, so that closeClicked has something to cancel.
void TaxRebateAddPhotoController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // The waiting overlay covers the whole batch: no loading view per call.
    curService_ = service;
}

void TaxRebateAddPhotoController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() != tax_rebate::kUploadApi) return;
    curService_ = nullptr;
    // An empty list means the batch was already ended by clean, and a late answer is dropped.
    // Otherwise uploadNextImage would raise the index to 1, find it past the end of no images, and
    // open the form with a single key.
    if (aryImages_.empty()) return;
    const ns::Value& key = service->data()["filekey"];
    // A filekey that is not a string becomes an empty text and so takes the same path as an empty
    // key.
    const std::string text = key.isString() ? key.stringValue() : std::string();
    if (text.empty()) {
        // The keys of a broken batch are worth nothing: a new 提交 starts over.
        aryFileKey_.clear();
        clean();
        return alert("提示", kUploadFailed);
    }
    aryFileKey_.push_back(text);
    uploadNextImage();
}

// Ends the batch but keeps the photos, so the user can submit again without taking them anew; the
// upload then restarts from the first image.
void TaxRebateAddPhotoController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr&) {
    if (service->serviceType() != tax_rebate::kUploadApi) return;
    curService_ = nullptr;
    clean();
}

void TaxRebateAddPhotoController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() != tax_rebate::kUploadApi) return;
    curService_ = nullptr;
    clean();
}

void TaxRebateAddPhotoController::closeClicked() {
    // The local pointer keeps the service alive while the member is cleared. Clearing comes before
    // cancelling, so a callback that arrives during cancelService already finds no call under way.
    if (auto service = curService_) {
        curService_ = nullptr;
        service->cancelService();
    }
    // Runs even with no call to cancel, so that closing still takes the overlay down.
    clean();
}

// Ends the batch only: photos_, the slots and aryFileKey_ are left alone. Emptying aryImages_ is
// also the sign by which serviceDidFinishLoad knows a late answer.
void TaxRebateAddPhotoController::clean() {
    WaitingView::getInstance()->hiddenLoading();
    uploadIndex_ = 0;
    aryImages_.clear();
}

// Puts the placeholder back and drops the photo in the same pass, so no slot shows a picture that
// submit would call missing.
void TaxRebateAddPhotoController::reset() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i]->setImage(ui::Image::imageNamed(kEmptySlot));
        photos_[i] = nullptr;
    }
}

// Returns nothing, which lets the void methods above show a message and leave in one statement.
void TaxRebateAddPhotoController::alert(const char* title, const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::string(title), message, {}, std::string("确定"));
}
