/*
 * Runs a review editor: a text box with a length counter, up to three photos and the sending of
 * the result. buildCommon must run first, as it creates the views and stores the limit and service
 * type the later callbacks compare with. A picked photo is uploaded at once; on success its
 * picture and reply become one entry in both photoArray_ and imagesArray_, from which the slots,
 * the photo browser and the submitted keys are fed. The answer to sendReview comes back through
 * serviceDidFinishLoad, which closes the page or shows an alert.
 */
#include "app/community/ReviewWritingViewController.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/community/CommunityViews.h"
#include "app/services/CommonUtil.h"
#include "app/services/PicOperation.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ReviewWritingViewController)

namespace review_writing_detail {

ui::Color hintColor() { return ui::Color::lightGrayColor(); }
// Wraps the image as a plain object so it can sit in an entry dictionary; updatePhotoViewByArray
// gets it back with objectAs.
ns::Value picture(const ui::ImagePtr& image) { return ns::Value(std::static_pointer_cast<ns::Object>(image)); }

}  // namespace review_writing_detail

// Lays the page out downwards from textTop, each part placed from the one above. With textTop 20
// and a vertical scale of 1, the counter sits at 95 and the photo slots at 118.
void ReviewWritingViewController::buildCommon(double textTop, long limit, long submitService) {
    namespace d = review_writing_detail;
    limit_ = limit;
    submitService_ = submitService;
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "发表", zelAction(self<ReviewWritingViewController>(), &ReviewWritingViewController::addReview)));
    scrollView_ = KeyboardAvoidingScrollView::createWithFrame(ZelExtend::clientRect(*this));
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(scrollView_);

    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    textView_ = ui::TextView::createWithFrame({18.5 * sx, textTop, 283 * sx, 71 * sy});
    textView_->setFont(ui::Font::systemFontOfSize(14));
    // The hint is real text in the view, so showingPlaceholder_ must change together with it; the
    // flag is what tells the hint from something the user typed.
    textView_->setText(kHint);
    textView_->setTextColor(d::hintColor());
    textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self<ReviewWritingViewController>()));
    scrollView_->addSubview(textView_);
    showingPlaceholder_ = true;

    wordLabel_ = ui::Label::createWithFrame({275 * sx, textTop + 75 * sy, 40 * sx, 10});
    wordLabel_->setFont(ui::Font::systemFontOfSize(9));
    wordLabel_->setTextColor(qorinColor::hexColor("#7a7f83"));
    wordLabel_->setBackgroundColor(ui::Color::clearColor());
    wordLabel_->setText(ns::stringWithFormat("0/%d", int(limit)));
    scrollView_->addSubview(wordLabel_);

    const double photoTop = wordLabel_->frame().origin.y + 23 * sy;
    // The gesture belongs to a slot this controller holds, so a strong capture would form a cycle
    // and keep the controller alive.
    std::weak_ptr<ReviewWritingViewController> weak = self<ReviewWritingViewController>();
    for (long i = 0; i < 3; ++i) {
        auto slot = ui::ImageView::createWithFrame({18.5 + 73.5 * double(i), photoTop, 55, 55});
        // The tag equals the slot's position in photoViewArray_; uploadImageSuccess copies it into
        // the entry.
        slot->setTag(i);
        slot->setImage(ui::Image::imageNamed("photo.png"));
        slot->setUserInteractionEnabled(true);
        slot->setContentMode(ui::ViewContentMode::ScaleAspectFill);
        slot->setClipsToBounds(true);
        // Just the first slot shows at the start; the others appear as photos fill the ones before
        // them.
        slot->setHidden(i > 0);
        slot->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak, i](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->uploadPhoto(i);
            }));
        scrollView_->addSubview(slot);
        photoViewArray_.push_back(slot);
    }
    // Leaves 40 points below the 55-point slots, so the page can scroll past them.
    scrollView_->setContentSize({scrollView_->frame().size.width, photoTop + 55 + 40});
}

void ReviewWritingViewController::navBackButtonClicked() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ReviewWritingViewController::showAlert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}

// ---- text ----

std::optional<bool> ReviewWritingViewController::textViewShouldBeginEditing(ui::TextView&) { return true; }

// Clears the box just when it holds the hint; without the check, returning to a half-written
// review would erase it.
void ReviewWritingViewController::textViewDidBeginEditing(ui::TextView& textView) {
    if (!showingPlaceholder_) return;
    textView.setText("");
    textView.setTextColor(ui::Color::blackColor());
    showingPlaceholder_ = false;
}

// Puts the hint back if the user left the box empty. Typed text stays as it is.
void ReviewWritingViewController::textViewDidEndEditing(ui::TextView& textView) {
    if (showingPlaceholder_ || !textView.text().empty()) return;
    textView.setText(kHint);
    textView.setTextColor(review_writing_detail::hintColor());
    showingPlaceholder_ = true;
}

// The return key closes the keyboard, and false keeps the line break out of the text. The test is
// for a change that is exactly one newline, so pasted text with line breaks inside it passes.
std::optional<bool> ReviewWritingViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range,
                                                                                const std::string& text) {
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

// Counts UTF-16 units, so an emoji outside the basic plane counts as two. With a limit of 200,
// reaching 200 units cuts the text to 199. The count is taken again after the cut so that the
// label matches what the box now holds.
void ReviewWritingViewController::textViewDidChange(ui::TextView& textView) {
    characterCount_ = long(ns::utf16Length(textView.text()));
    wordLabel_->setText(ns::stringWithFormat("%d/%d", int(characterCount_), int(limit_)));
    wordLabel_->setTextColor(characterCount_ <= limit_ ? qorinColor::hexColor("#7a7f83") : ui::Color::redColor());
    // The text never keeps the limit's own count: it is cut one below.
    if (characterCount_ >= limit_) {
        textView.setText(ns::utf16Substring(textView.text(), 0, std::size_t(limit_ - 1)));
        characterCount_ = long(ns::utf16Length(textView.text()));
        wordLabel_->setText(ns::stringWithFormat("%d/%d", int(characterCount_), int(limit_)));
    }
}

// Returns an empty string while the hint is showing; otherwise the hint itself would be taken for
// the user's review.
std::string ReviewWritingViewController::content() const {
    if (showingPlaceholder_ || !textView_) return "";
    const std::string t = textView_->text();
    return CommonUtil::isNullOrEmptyString(t) ? std::string() : t;
}

// ---- photo slots ----

void ReviewWritingViewController::uploadPhoto(long tag) {
    if (tag < 0 || tag >= long(photoViewArray_.size())) return;
    // The tapped slot is remembered here because the picker and upload callbacks arrive later and
    // read selectIndex_ and selectImageView_ to know where the photo belongs.
    selectImageView_ = photoViewArray_[std::size_t(tag)];
    selectIndex_ = tag;
    couldShowPhoto();
}

// A filled slot opens the browser; an empty one closes the keyboard and offers the two photo
// sources.
void ReviewWritingViewController::couldShowPhoto() {
    if (slotHoldsPhoto(selectIndex_)) {
        goToPhotoView();
        return;
    }
    if (textView_) textView_->resignFirstResponder();
    auto sheet = ui::ActionSheet::createWithTitle("上传图片", self<ReviewWritingViewController>(), std::string("取消"),
                                                  std::nullopt, {"拍照", "相册"});
    sheet->showInView(view().get());
}

// Matches the button by title, not index, so the cancel button falls through and does nothing. The
// titles must stay the same as those in couldShowPhoto. uploadType_ is set before the picker opens
// because uploadImageSuccess branches on it.
void ReviewWritingViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title == "拍照") {
        uploadType_ = kCamera;
        takePhoto();
    } else if (title == "相册") {
        uploadType_ = kAlbum;
        selectPhoto();
    }
}

void ReviewWritingViewController::goToPhotoView() {
    auto browser = PhotoBrowserViewController::create();
    browser->setImagesArray(imagesArray_);
    // The slot number doubles as the index into imagesArray_, so the array must keep the order in
    // which the slots are drawn.
    browser->setCurrentIndex(selectIndex_);
    browser->setDelegate(std::static_pointer_cast<PhotoEditDelegate>(self<ReviewWritingViewController>()));
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

void ReviewWritingViewController::takePhoto() {
    community::presentCamera(*this, std::weak_ptr<ui::ImagePickerControllerDelegate>(self<ReviewWritingViewController>()));
}

void ReviewWritingViewController::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                           const ui::ImagePtr& image,
                                                                           const ui::ImagePickerMediaInfo&) {
    // Dismissed before the image is checked, so the camera closes even when no picture came back.
    picker.dismissViewControllerAnimated(true);
    if (!image) return;
    isFailShow_ = false;
    uploadCameraPicture(image);
}

void ReviewWritingViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// Keeps the upright, unscaled picture in selectedImage_ for the slot and the browser, and uploads
// a copy scaled by 0.6.
void ReviewWritingViewController::uploadCameraPicture(const ui::ImagePtr& picture) {
    selectedImage_ = fixOrientation(picture);
    auto op = PicOperation::create();
    op->setTheImage(grayscale::scaleImage(selectedImage_, 0.6f));
    op->setDelegate(std::static_pointer_cast<UploadDelegate>(self<ReviewWritingViewController>()));
    op->uploadingImage({}, selectIndex_);
}

// Drawing applies the orientation, so the redrawn pixels are upright without it. The image's own
// scale is passed on to keep its resolution. A null or already upright image is returned
// unchanged, and so is the source if the context yields no image.
ui::ImagePtr ReviewWritingViewController::fixOrientation(const ui::ImagePtr& image) {
    if (!image || image->imageOrientation() == ui::ImageOrientation::Up) return image;
    const cg::Size size = image->size();
    ui::GraphicsBeginImageContextWithOptions(size, false, image->scale());
    image->drawInRect({0, 0, size.width, size.height});
    auto upright = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return upright ? upright : image;
}

void ReviewWritingViewController::selectPhoto() {
    if (!ReviewAlbumPickerController::albumAvailable()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("提示"), std::string("对不起，您的设备不支持拍照功能"), {},
                                                std::string("确定"), {"知道了"});
        return;
    }
    auto picker = ReviewAlbumPickerController::create();
    // Limits the choice to the places left: with one photo uploaded, two more can be picked.
    picker->setMaximumNumberOfSelection(3 - successNum_);
    picker->setDelegate(std::static_pointer_cast<ReviewAlbumPickerDelegate>(self<ReviewWritingViewController>()));
    presentViewController(ui::NavigationController::createWithRootViewController(picker), true);
}

void ReviewWritingViewController::albumPickerDidFinishPicking(const std::vector<ui::ImagePtr>& images) {
    // Kept because an upload reply names its picture by position in this array; uploadImageSuccess
    // looks it up there.
    assetsArray_ = images;
    uploadImages(assetsArray_);
}

// Starts one upload per picture and passes its position as the index, so replies can come in any
// order and still find their picture. Resetting isFailShow_ lets this batch raise one failure
// alert of its own.
void ReviewWritingViewController::uploadImages(const std::vector<ui::ImagePtr>& images) {
    if (images.empty()) return;
    isFailShow_ = false;
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto op = PicOperation::create();
        op->setTheImage(grayscale::scaleImage(images[i], 0.6f));
        op->setDelegate(std::static_pointer_cast<UploadDelegate>(self<ReviewWritingViewController>()));
        op->uploadingImage({}, long(i));
    }
}

// Turns a successful upload into an entry of picture, server reply and slot tag. Album pictures
// come from assetsArray_ by the reply's index, a camera picture from selectedImage_. Entries are
// appended in the order the replies arrive, and that order, not the stored tag, decides which slot
// shows them.
void ReviewWritingViewController::uploadImageSuccess(const ns::Value& reply) {
    namespace d = review_writing_detail;
    if (reply_values::code(reply["pstatus"]) != 1) return;
    const long slotTag = selectImageView_ ? selectImageView_->tag() : selectIndex_;
    if (uploadType_ == kAlbum) {
        const long index = reply["index"].intValue();
        // A reply with a missing or out-of-range index cannot be matched to a picture, so it is
        // dropped before any count changes.
        if (reply["index"].isNil() || index < 0 || std::size_t(index) >= assetsArray_.size()) return;
        // Checked ahead of addSuccessNum so that an album reply beyond the third photo alters
        // neither the count nor the arrays.
        if (photoArray_.count() >= 3) return;
        addSuccessNum(1);
        const ns::Value entry = ns::Value::dictionary({{"selectedImage", d::picture(assetsArray_[std::size_t(index)])},
                                                       {"photo", reply},
                                                       {"index", ns::Value(slotTag)}});
        photoArray_.append(entry);
        imagesArray_.append(entry);
        updatePhotoViewByArray(photoArray_);
    } else {
        if (selectIndex_ >= 0 && selectIndex_ < 3) seccess_[selectIndex_] = true;
        addSuccessNum(1);
        const ns::Value entry = ns::Value::dictionary(
            {{"selectedImage", d::picture(selectedImage_)}, {"photo", reply}, {"index", ns::Value(slotTag)}});
        photoArray_.append(entry);
        updatePhotoViewByArray(photoArray_);
        imagesArray_.append(entry);
        // There is no next slot to reveal after the last one, at index 2.
        if (selectIndex_ + 1 < 3) photoViewArray_[std::size_t(selectIndex_ + 1)]->setHidden(false);
    }
}

void ReviewWritingViewController::uploadImageFailed(const ns::Value&) { uploadFailed(); }

// Several uploads of one batch may fail; the flag lets the first raise the alert and silences the
// rest until a new pick resets it.
void ReviewWritingViewController::uploadFailed() {
    if (isFailShow_) return;
    isFailShow_ = true;
    showAlert("上传图片失败");
}

// Held between 0 and 3 together with subSuccessNum, so the album's 3 - successNum_ cannot go
// negative or above three.
void ReviewWritingViewController::addSuccessNum(long n) { successNum_ = std::min(3L, successNum_ + n); }

void ReviewWritingViewController::subSuccessNum() { successNum_ = std::max(0L, successNum_ - 1); }

// Redraws the slots from the entries: the first n show photos, slot n becomes the empty one to
// tap, and later ones are hidden. With one entry, slot 0 has the photo, slot 1 shows photo.png and
// slot 2 is hidden; with three, no empty slot is left. seccess_ is rewritten in the same pass so
// the flags follow the pictures.
void ReviewWritingViewController::updatePhotoViewByArray(const ns::Value& entries) {
    const std::size_t n = entries.count();
    for (std::size_t i = 0; i < photoViewArray_.size(); ++i) {
        auto& slot = photoViewArray_[i];
        if (i < n) {
            slot->setImage(entries[i]["selectedImage"].objectAs<ui::Image>());
            slot->setHidden(false);
            seccess_[i] = true;
        } else if (i == n) {
            slot->setImage(ui::Image::imageNamed("photo.png"));
            slot->setHidden(false);
            seccess_[i] = false;
        } else {
            slot->setHidden(true);
            seccess_[i] = false;
        }
    }
}

// Draws the remaining entries, then takes the deleted one out of both arrays. Both must lose it:
// imageKeys reads photoArray_, and the browser is given imagesArray_. Lowering the count frees a
// place for the album picker.
void ReviewWritingViewController::updatePhotoViewsDelelet(const ns::Value& remaining, const ns::Value& deleted) {
    updatePhotoViewByArray(remaining);
    const auto drop = [&](ns::Value& list) {
        auto& a = list.mutableArray();
        // Finds the entry by equality and removes the first match; a list without it stays
        // unchanged.
        auto it = std::find(a.begin(), a.end(), deleted);
        if (it != a.end()) a.erase(it);
    };
    drop(imagesArray_);
    drop(photoArray_);
    subSuccessNum();
}

// Collects the server's names of the uploaded photos, in entry order. A reply without a name is
// skipped, so the result can be shorter than photoArray_.
ns::Value ReviewWritingViewController::imageKeys() const {
    ns::Value keys = ns::Value::emptyArray();
    for (const auto& entry : photoArray_.asArray()) {
        const ns::Value& name = entry["photo"]["originalImageName"];
        if (!name.isNil()) keys.append(name);
    }
    return keys;
}

// ---- submit ----

void ReviewWritingViewController::sendReview(long number, const char* apiName, const ns::Value& params) {
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(apiName)}}),
                              params, self<ReviewWritingViewController>(), 2);
}

void ReviewWritingViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // Other services can report here too; just the type given to buildCommon is treated as the
    // answer to the review.
    if (service && service->serviceType() == submitService_) addReviewSuccess(service->data());
}

// Checks two levels: first whether the request itself succeeded, then the status inside its
// result. Status 0 leaves the page; another value shows the server's description and stays, so the
// text and photos are kept for another try.
void ReviewWritingViewController::addReviewSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return showAlert(r.message("提交失败，请稍后再试"));
    const ns::Value& status = r.success()["status"];
    if (reply_values::code(status) == 0) {
        navBackButtonClicked();
        return;
    }
    const ns::Value& description = r.success()["description"];
    showAlert(description.isNil() ? std::string() : description.stringValue());
}
