/*
 * Collects a picture proving a flight, with optional seat, cabin and gate, and submits them in two
 * requests. The build methods each place one block and return its bottom edge, so the next block
 * can be put below it. After the checks in buttonClick the picture is uploaded first;
 * serviceDidFinishLoad routes that reply to uploadImageSuccess, and only a stored picture name
 * leads on to uploadData, whose reply ends in certificateSuccess. The image view is both the
 * preview and the source of the upload, so the picture shown is the one sent.
 */
#include "app/journeyentry/ProofOfTravelForm.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/journeyentry/JourneyEntryViews.h"

#include "ZelCore/Categories/NSString+private.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+Resize.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Date.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/URLRequest.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ProofOfTravelForm)

namespace proof_form_detail {

// 32 shifted left by 20 bits is 33,554,432 bytes, or 32 MiB; uploadBytes passes it as the default
// for the configured limit.
constexpr long kDefaultMaxBody = 32L << 20;

double W() { return ZelScreenMetrics::screenWidth(); }
double sy(double v) { return v * ZelScreenMetrics::scaleY(); }
bool smallScreen() { return ZelScreenMetrics::screenHeight() <= 480; }

ui::LabelPtr label(const cg::Rect& frame, double size, const char* color, const std::string& text,
                   ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = UIUtils::getLabel(frame, ui::Font::systemFontOfSize(size), qorinColor::hexColor(color), alignment, text);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace proof_form_detail

void ProofOfTravelForm::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    initUIView();
}

// A missing entry and a nil one both give nullopt. An entry that is present but empty comes back
// as an empty string, so callers can tell the two apart.
std::optional<std::string> ProofOfTravelForm::input(const char* key) const {
    const ns::Value& v = data()[key];
    if (v.isNil() || !v.exists()) return std::nullopt;
    return v.stringValue();
}

double ProofOfTravelForm::buildContentLabel() {
    namespace d = proof_form_detail;
    const auto ticket = input("ticketnum");
    contentLabel_ =
        d::label(AdaptiveRectMake(20, 10, d::W(), 28), 16, "#454545", "电子客票号   " + ticket.value_or(""));
    // Its place stays when hidden.
    contentLabel_->setHidden(!ticket || *ticket == "--");
    addSubView(contentLabel_);
    return contentLabel_->frame().maxY();
}

double ProofOfTravelForm::buildProofBox(double top, double tipGap) {
    namespace d = proof_form_detail;
    // The side margins are 20 scaled units each, hence 40 off the width. The box's children are
    // placed relative to the box, so they use this width and not the screen's.
    const double width = d::W() - 40 * ZelScreenMetrics::scaleX();
    const double height = d::sy(d::smallScreen() ? 110 : 125);
    imageView1_ = ui::ImageView::createWithFrame({20 * ZelScreenMetrics::scaleX(), top, width, height});
    imageView1_->setBackgroundColor(ui::Color::whiteColor());
    imageView1_->layer()->setCornerRadius(5);
    imageView1_->setClipsToBounds(true);
    imageView1_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    // The tap recognizer added below depends on the image view receiving touches.
    imageView1_->setUserInteractionEnabled(true);
    // The form owns the image view, which holds the recognizer and its closure. Capturing the form
    // strongly would close that loop and keep it from being released, so the closure locks a weak
    // pointer and does nothing once the form is gone.
    std::weak_ptr<ProofOfTravelForm> weak = self<ProofOfTravelForm>();
    imageView1_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->imageTap();
        }));
    addSubView(imageView1_);

    const double iconHeight = d::smallScreen() ? 25 : 40;
    addImageView_ = ui::ImageView::createWithFrame({(width - 40) / 2, 12, 40, iconHeight});
    addImageView_->setImage(ui::Image::imageNamed("addCert_flight.png"));
    addImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    // The icon and both hints are children of the image view and so lie over its picture, which is
    // why showTexts hides them once a photo is chosen.
    imageView1_->addSubview(addImageView_);
    // The hints hang from the icon's bottom edge: with the 40-high icon that is 12 + 40 = 52, with
    // the 25-high one 37. The caller's tipGap is added to it, and the second hint follows 21
    // further down.
    const double tipTop = addImageView_->frame().maxY() + tipGap;
    tipLabel_ = d::label({0, tipTop, width, 20}, 16, "#454545", "上传乘机凭证", ui::TextAlignment::Center);
    imageView1_->addSubview(tipLabel_);
    disLabel_ = d::label({10, tipTop + 21, width - 20, 38}, 12, "#a8a8a8",
                         "可上传含有乘客姓名、航班号、日期等信息的\n购票邮件截图、电子登机牌、纸质登机牌照片等",
                         ui::TextAlignment::Center);
    disLabel_->setNumberOfLines(2);
    imageView1_->addSubview(disLabel_);
    return imageView1_->frame().maxY();
}

double ProofOfTravelForm::buildDetailsBox(double top) {
    namespace d = proof_form_detail;
    const double width = d::W() - 40 * ZelScreenMetrics::scaleX();
    auto box = ui::View::createWithFrame({20 * ZelScreenMetrics::scaleX(), top, width, d::sy(105)});
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer()->setCornerRadius(5);
    box->setClipsToBounds(true);
    addSubView(box);
    box->addSubview(d::label({12, 8, width - 24, 22}, 14, "#454545", "行程详细信息（选填）"));
    auto line = ui::View::createWithFrame({0, 37, width, 1});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    box->addSubview(line);

    const double column = width / 3;
    // At a vertical scale of 1 the box is 105 high, leaving 61 below fieldTop. Each input runs
    // from 44 + 24 = 68 to 98, so it ends 7 above the box's edge. The inputs do not scale with the
    // box, so a smaller scale eats into that space.
    const double fieldTop = 44, columnHeight = box->frame().size.height - fieldTop;
    auto makeColumn = [&](int index, const char* title, const char* placeholder) {
        const double x = column * index;
        box->addSubview(d::label({x, fieldTop, column, 22}, 13, "#888888", title, ui::TextAlignment::Center));
        auto field = ui::TextField::createWithFrame({x + 6, fieldTop + 24, column - 12, 30});
        field->setPlaceholder(placeholder);
        field->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
        field->setTextAlignment(ui::TextAlignment::Center);
        field->setKeyboardType(ui::KeyboardType::Twitter);
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        // All three inputs report to this form, so the text callbacks have to tell them apart. The
        // reference is weak because the form holds the inputs.
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<ProofOfTravelForm>()));
        box->addSubview(field);
        mutableAryTextField().push_back(field);
        // A separator stands at a column's left edge, so the first column has none.
        if (index > 0) {
            auto separator = ui::ImageView::createWithFrame({x, fieldTop + 4, 1, columnHeight - 12});
            separator->setImage(ui::Image::imageNamed("line.png"));
            box->addSubview(separator);
        }
        return field;
    };
    seatTextField_ = makeColumn(0, "座位号", "请输入");
    cabinTextField_ = makeColumn(1, "舱位等级", "A～Z");
    // The text callbacks recognise the cabin input by this tag alone; without it the one-letter
    // rule would not apply.
    cabinTextField_->setTag(kCabinFieldTag);
    checkinTextField_ = makeColumn(2, "登机口", "请输入");
    return box->frame().maxY();
}

double ProofOfTravelForm::buildAddButton(double top) {
    addButton_ = RoundRectTitleButton::createWithFrame(
        {60 * ZelScreenMetrics::scaleX(), top, proof_form_detail::W() - 120 * ZelScreenMetrics::scaleX(), 39});
    addButton_->setTitle(std::string("添加"), ui::ControlStateNormal);
    addButton_->layer()->setBorderWidth(0);
    zelAddAction(*addButton_, zelAction(self<ProofOfTravelForm>(), &ProofOfTravelForm::buttonClick));
    addSubView(addButton_);
    return addButton_->frame().maxY();
}

// Returns the message for the first bad entry, in the order seat, cabin, gate, or an empty string
// when there is nothing to report. Blank entries pass, because the details are optional; only
// something typed is checked for its format.
std::string ProofOfTravelForm::detailMessage(const std::string& seat, const std::string& cabin,
                                             const std::string& gate) {
    using namespace qorinUIViewController;
    if (!CommonUtil::isNullOrEmptyString(seat) && !letterOrNumJudgeWithString(seat))
        return "格式不正确，请输入正确的座位号";
    if (!CommonUtil::isNullOrEmptyString(cabin) && !cabinJudgeWithString(cabin))
        return "格式不正确，请输入正确的舱位号";
    if (!CommonUtil::isNullOrEmptyString(gate) && !checkinJudgeWithString(gate))
        return "格式不正确，请输入正确的登机口";
    return std::string();
}

// An input that has not been built reads as empty text and therefore counts as not filled in.
std::string ProofOfTravelForm::detailText(const ui::TextFieldPtr& field) const {
    return field ? field->text() : std::string();
}

void ProofOfTravelForm::buttonClick() {
    hideKeyboard();
    std::string message =
        detailMessage(detailText(seatTextField_), detailText(cabinTextField_), detailText(checkinTextField_));
    // Required data is checked only after the optional entries have passed, so a badly formed seat
    // is reported before a missing required field. One message is shown at a time, and nothing is
    // sent while there is one.
    if (message.empty()) message = requiredMessage();
    if (!message.empty()) {
        journey_entry::alert(message);
        return;
    }
    uploadImage();
}

void ProofOfTravelForm::uploadImage() {
    // newUploading reads the image view without testing it, so this check has to come first.
    if (!imageView1_ || !imageView1_->image()) {
        journey_entry::alert("请上传凭证图片");
        return;
    }
    newUploading();
}

// Encodes the picture as JPEG at quality 0.5 and shrinks it while it exceeds the configured limit.
// No image gives empty data, and a limit of zero or less turns the shrinking off.
ns::Data ProofOfTravelForm::uploadBytes(const ui::ImagePtr& image) {
    if (!image) return {};
    const long limit = ns::Settings::shared()->integer("network.maxBodyBytes", proof_form_detail::kDefaultMaxBody);
    ns::Data jpeg = ui::ImageJPEGRepresentation(image, 0.5).value_or(ns::Data());
    // Each round scales the previous round's result, not the first image. Eight rounds bound the
    // work, and the data from the last one is what gets returned.
    ui::ImagePtr current = image;
    // A photo too large to travel is made smaller rather than refused.
    for (int round = 0; limit > 0 && jpeg.size() > static_cast<std::size_t>(limit) && round < 8; ++round) {
        // JPEG size grows roughly with the pixel count, that is with the square of the side, hence
        // the root; 0.9 leaves a margin. With a limit of 32 MiB and 128 MiB of data, the factor is
        // 0.5 * 0.9 = 0.45, and 4000 x 3000 becomes 1800 x 1350.
        const double factor = std::sqrt(static_cast<double>(limit) / static_cast<double>(jpeg.size())) * 0.9;
        const cg::Size size = current->size();
        // Sides are rounded down to whole numbers but not below 1, so a very long, thin picture
        // cannot lose a dimension.
        const cg::Size smaller{std::max(1.0, std::floor(size.width * factor)),
                               std::max(1.0, std::floor(size.height * factor))};
        auto scaled = Resize::scaleToSize(*current, smaller);
        // If scaling fails, the loop ends with the data of the last size that worked.
        if (!scaled) break;
        current = scaled;
        // A failed encoding becomes empty data, which is under the limit and so also ends the
        // loop.
        jpeg = ui::ImageJPEGRepresentation(current, 0.5).value_or(ns::Data());
    }
    return jpeg;
}

void ProofOfTravelForm::newUploading() {
    ns::Value params = ns::Value::emptyDictionary();
    // The client and session identifiers are sent only when they are stored; otherwise their keys
    // are left out.
    if (auto cid = LocalDataManager::getClientID()) params.set("rcid", *cid);
    if (auto sid = LocalDataManager::getSID()) params.set("rsid", *sid);
    params.set("rpver", "1.0");
    params.set("rcver", "IOS_i03_04.04.108");
    params.set("rchannel", "00000000");
    params.set("rkey", private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd-hh-mm-ss"));
    params.set("graphType", "jpg");
    params.set("module", "addjourney");
    // serviceDidFinishLoad recognises the reply by comparing its service type with kUploadService,
    // so the name used here and the one tested there have to stay the same.
    ZelRequestHandler::invokeWithStream(
        ns::Value::dictionary({{"API", ns::Value(kUploadService)}, {"APIKey", ns::Value("API_ACCOUNT_UPLOADHEAD")}}),
        params, ns::URLRequest::streamWithData(uploadBytes(imageView1_->image())), self<ProofOfTravelForm>(), 2);
}

void ProofOfTravelForm::uploadImageSuccess(const std::optional<std::string>& imageName) {
    // Without the stored picture's name the proof never arrived: nothing is
    // submitted, so the traveller is not told a proof is under review.
    if (CommonUtil::isNullOrEmptyString(imageName)) {
        journey_entry::alert(kUploadFailedText);
        return;
    }
    // A missing name has been turned away above, so the optional holds a value here.
    uploadData(*imageName);
}

void ProofOfTravelForm::uploadData(const std::string& ticketKey) {
    const std::string seat = detailText(seatTextField_), cabin = detailText(cabinTextField_),
                      gate = detailText(checkinTextField_);
    // The inputs are read afresh after the upload has finished. They may have been edited since
    // buttonClick checked them, so the same checks run again before anything is submitted.
    const std::string message = detailMessage(seat, cabin, gate);
    if (!message.empty()) {
        journey_entry::alert(message);
        return;
    }
    ns::Value params = ns::Value::emptyDictionary();
    // Blank details are left out of the request rather than sent as empty strings.
    if (!CommonUtil::isNullOrEmptyString(seat)) params.set("seatnum", seat);
    if (!CommonUtil::isNullOrEmptyString(cabin)) params.set("cabin", cabin);
    if (!CommonUtil::isNullOrEmptyString(gate)) params.set("bdgate", gate);
    // The trip's entries are copied after the details, and "model" is set after them, so for a
    // repeated key the later value is the one that counts. Keep this order when adding keys.
    const ns::Value trip = tripParameters();
    if (trip.isDictionary())
        for (const auto& [key, value] : trip.asDictionary()) params.set(key, value);
    params.set("model", ns::Value(model()));
    // The flag goes out only together with a picture name; an empty name leaves both keys out.
    if (!ticketKey.empty()) {
        params.set("ticketkey", ticketKey);
        params.set("newTicketKeyFlag", ns::Value(1));
    }
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kAddService)}, {"APIKey", ns::Value("API_CERTIFICATE_ADDFLIGHT")}}),
        params, self<ProofOfTravelForm>(), 2);
}

void ProofOfTravelForm::certificateSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& status = r.success()["status"];
    // Two conditions have to hold: the reply as a whole succeeded and its status code is 1. A
    // successful reply with another status still ends in the failure alert below.
    if (r.succeeded() && reply_values::code(status) == 1) {
        // The form is the delegate here because the choice is handled in
        // alertViewClickedButtonAtIndex. "查看" is the cancel button, index 0, and "继续添加" is index
        // 1; reordering them would swap the two actions.
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(kSubmittedText),
                                                std::weak_ptr<ui::AlertViewDelegate>(self<ProofOfTravelForm>()),
                                                std::string("查看"), {"继续添加"});
        return;
    }
    journey_entry::alert(journey_entry::failureText(r, journey_entry::kAddFailedText));
}

void ProofOfTravelForm::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 0 opens the screen made by adding, while index 1 goes back to AddJourneyViewController
    // to enter another trip.
    if (index == 0) adding();
    if (index == 1) popToController("AddJourneyViewController", true);
}

void ProofOfTravelForm::adding() {
    journey_entry::push(*this, FunctionProxy::makeScreen("JourneyAddingViewController"));
}

void ProofOfTravelForm::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kUploadService) {
        // A reply without the name, or with a nil one, is passed on as nullopt, so
        // uploadImageSuccess reports a failed upload instead of submitting.
        const ns::Value& name = service->data()["originalImageName"];
        uploadImageSuccess(name.isNil() || !name.exists() ? std::nullopt : std::optional(name.stringValue()));
    } else if (service->serviceType() == kAddService) {
        certificateSuccess(service->data());
    }
}

// ---- the photo ----

void ProofOfTravelForm::imageTap() {
    // The order of the last two titles matters: actionSheetDidDismissWithButtonIndex takes the
    // first as the camera and the second as the album.
    auto sheet = ui::ActionSheet::createWithTitle("请保证证件清晰可见",
                                                  std::weak_ptr<ui::ActionSheetDelegate>(self<ProofOfTravelForm>()),
                                                  std::string("取消"), std::nullopt, {"拍摄照片", "从手机相册中选取"});
    sheet->showInView(view().get());
}

// Acting once the sheet has been dismissed keeps the picker from being presented while the sheet
// is still on screen.
void ProofOfTravelForm::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    if (index == sheet.cancelButtonIndex()) return;
    // Choices are counted from the first ordinary button, so the cancel button's place in the
    // numbering does not matter. If first is 1, index 1 opens the camera and index 2 the album.
    const long first = sheet.firstOtherButtonIndex();
    if (index == first) takePhoto();
    if (index == first + 1) selectPhoto();
}

void ProofOfTravelForm::takePhoto() {
    using Source = ui::ImagePickerControllerSourceType;
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        // This alert has no delegate, so closing it cannot reach alertViewClickedButtonAtIndex and
        // set off the navigation meant for the success alert.
        UIAlertViewUtil::showAlertViewWithTitle(std::string("出错了"), std::string("没有找到照相机"), {}, "确定");
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<ProofOfTravelForm>()));
    picker->setVideoQuality(ui::ImagePickerControllerQualityType::Low);
    picker->setSourceType(Source::Camera);
    picker->setMediaTypes(ui::ImagePickerController::availableMediaTypesForSourceType(Source::Camera));
    picker->view()->setBackgroundColor(ui::Color::colorWithPatternImage(ui::Image::imageNamed("background.png")));
    presentViewController(picker, true);
}

void ProofOfTravelForm::selectPhoto() {
    using Source = ui::ImagePickerControllerSourceType;
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum)) {
        // No delegate here either, for the same reason: with two buttons, their indexes would
        // otherwise match the success alert's actions.
        UIAlertViewUtil::showAlertViewWithTitle(std::string("身份认证"), std::string("对不起，您的设备不支持拍照功能"),
                                                {}, std::string("确定"), {"知道了"});
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<ProofOfTravelForm>()));
    picker->setSourceType(Source::SavedPhotosAlbum);
    picker->setMediaTypes(ui::ImagePickerController::availableMediaTypesForSourceType(Source::SavedPhotosAlbum));
    picker->view()->setBackgroundColor(ui::Color::colorWithPatternImage(ui::Image::imageNamed("background.png")));
    presentViewController(picker, true);
}

void ProofOfTravelForm::showTexts(bool shown) {
    // Each pointer is converted to ViewPtr because the list needs one element type. Views not
    // built yet are null and are skipped.
    for (const ui::ViewPtr& v : {ui::ViewPtr(addImageView_), ui::ViewPtr(tipLabel_), ui::ViewPtr(disLabel_)})
        if (v) v->setHidden(!shown);
}

void ProofOfTravelForm::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                           const ui::ImagePickerMediaInfo& info) {
    // A camera picture stays out of the album: it shows the traveller's name
    // and trip, and nobody asked for a copy there.
    uploadedImage_ = info.originalImage;
    // This is also what makes the photo available for sending, since uploadImage and newUploading
    // read it back from the image view.
    if (imageView1_) imageView1_->setImage(uploadedImage_);
    showTexts(false);
    picker.dismissViewControllerAnimated(true);
}

void ProofOfTravelForm::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
    showTexts(true);
}

// ---- the text fields ----

std::optional<bool> ProofOfTravelForm::textFieldShouldChangeCharactersInRange(ui::TextField& textField,
                                                                              ns::Range range,
                                                                              const std::string& string) {
    // The other inputs accept each edit as typed; their format is checked on submission.
    if (textField.tag() != kCabinFieldTag) return true;
    // The cabin is one letter: a typed letter takes the place of the one
    // there, a deletion empties the field.
    if (string.empty()) {
        const std::string text = textField.text();
        const std::size_t length = ns::utf16Length(text);
        // Both ends of the range are clamped to the text's length, so cutting cannot run past its
        // end. Positions count UTF-16 units. Deleting range 0 to 1 of "Y" joins two empty pieces
        // and leaves the field empty.
        const std::size_t from = std::min(range.location, length);
        const std::size_t to = std::min(range.end(), length);
        textField.setText(ns::substringToIndex(text, from) + ns::substringFromIndex(text, to));
        if (ns::utf16Length(textField.text()) > 1) textField.setText(ns::substringToIndex(textField.text(), 1));
        // The text has been set by hand, so the field is told not to apply the edit a second time.
        return false;
    }
    // The empty string was handled above, so typed is at least 1 and typed - 1 cannot wrap round.
    // The last unit wins: pasting "AB" leaves "B", and typing "C" over "Y" leaves "C".
    const std::size_t typed = ns::utf16Length(string);
    textField.setText(ns::utf16Substring(string, typed - 1, 1));
    return false;
}

void ProofOfTravelForm::textFieldDidEndEditing(ui::TextField& textField) {
    // When editing ends, a longer text is cut to its first unit, so "YB" becomes "Y". Whether that
    // unit is a valid cabin is left to detailMessage.
    if (textField.tag() == kCabinFieldTag && ns::utf16Length(textField.text()) > 1)
        textField.setText(ns::substringToIndex(textField.text(), 1));
}

std::optional<bool> ProofOfTravelForm::textFieldShouldReturn(ui::TextField& textField) {
    // The Done key only closes the keyboard; submitting is left to the add button.
    textField.resignFirstResponder();
    return false;
}
