/*
 * Runs the screen on which a person writes a topic, forward, comment, answer to a comment or
 * private letter, as contentType_ selects. viewDidLoad builds the text box and, by type, adds
 * either a place bar and thumbnail or a tool bar. Topics and comments go from sendAction, through
 * uploadPhoto if a picture is attached, to sendText; replies return through serviceDidFinishLoad,
 * which sends the text with the photo's key or hands the result to operationReply. A position fix
 * starts the address request that fills location_ and the place label. sending_ holds the button
 * off until a failure releases it.
 */
#include "app/community/InputController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Models/User.h"
#include "ZelCore/Network/CommunityService.h"
#include "app/community/CommunityViews.h"
#include "app/services/CLLocation+Sino.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Date.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ns/URLRequest.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"
#include "ui/GraphicsContext.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(CustomTextView)
ZEL_DEFINE_CLASS(InputController)

namespace input_controller_detail {

// These numbers route replies: serviceDidFinishLoad compares each of them with serviceType(). 161
// and 307 also go out from here under "API", so request and reply must keep using the same
// constant.
constexpr long kAddressList = 161;
constexpr long kAddTopic = 286;
constexpr long kAddReply = 289;
constexpr long kReplyReply = 290;
constexpr long kUpload = 307;

// Shared by every editor for the life of the process.
std::string& newThread() {
    // A function-local static is built on the first call, so the draft exists however early it is
    // asked for. Returning a reference lets the setter write into it.
    static std::string text;
    return text;
}
std::string& privateMsg() {
    static std::string text;
    return text;
}

// An unlisted type gives an empty title, never null, so the result can go straight to setTitle.
const char* titleFor(std::int32_t type) {
    switch (type) {
        case 0: return "新建帖子";
        case 1: return "转发";
        case 2: return "评论";
        case 3: return "回复评论";
        case 4: return "新建私信";
        default: return "";
    }
}

// The empty delegate keeps the press on 确定 away from alertViewClickedButtonAtIndex, which answers
// the question asked by clearText.
void alert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}

// Only spaces and tabs count as empty; line breaks are text.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Scales the room added to the text box by the screen's vertical factor: at a factor of 1.2, 44
// points become 52.8. The views placed in that room keep fixed heights.
double growth(double points) { return points * ZelScreenMetrics::scaleY(); }

}  // namespace input_controller_detail

// ---- class-wide unsent texts ----

std::string InputController::newThreadCache() { return input_controller_detail::newThread(); }
// The getters return copies, so changing their result leaves the draft as it was; a change has to
// go through the setter.
void InputController::setNewThreadCache(std::string text) { input_controller_detail::newThread() = std::move(text); }
std::string InputController::privateMsgCache() { return input_controller_detail::privateMsg(); }
void InputController::setPrivateMsgCache(std::string text) { input_controller_detail::privateMsg() = std::move(text); }

// ---- building ----

void InputController::viewDidLoad() {
    namespace d = input_controller_detail;
    ZelUIViewController::viewDidLoad();
    auto me = self<InputController>();

    sendButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    sendButton_->setFrame({0, 0, 60, 44});
    sendButton_->setBackgroundImage(ui::Image::imageNamed("newTopic_barButtonIcon"), ui::ControlStateNormal);
    sendButton_->setTitle(std::string("发布"), ui::ControlStateNormal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    sendButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    sendButton_->setTitleColor(qorinColor::hexColor("#a9db94"), ui::ControlStateDisabled);
    zelAddAction(*sendButton_, zelAction(me, &InputController::sendAction));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(sendButton_));

    if (auto pattern = ui::Image::imageNamed("bgblur")) view()->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    const cg::Rect client = ZelExtend::clientRect(*this);
    scrollView_ = ui::ScrollView::createWithFrame(client);
    scrollView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    // One point more than the frame makes the page draggable even though everything fits, and a
    // drag is what lets scrollViewDidScroll put the keyboard away.
    scrollView_->setContentSize({client.size.width, client.size.height + 1});
    scrollView_->setDelegate(me);
    view()->addSubview(scrollView_);

    const double w = ZelScreenMetrics::screenWidth() - 20;
    // The text view takes all but the lowest 20 points of the box, which hold the counter. That
    // leaves 35 points of text on screens up to 480 high and 99 on the others.
    const double boxHeight = ZelScreenMetrics::screenHeight() <= 480 ? 55 : 119;
    textBox_ = ui::View::createWithFrame({10, 10, w, boxHeight});
    textBox_->setBackgroundColor(ui::Color::whiteColor());
    textBox_->layer()->setCornerRadius(3);
    scrollView_->addSubview(textBox_);
    textView_ = CustomTextView::createWithFrame({0, 0, w, boxHeight - 20});
    textView_->setBackgroundColor(ui::Color::clearColor());
    textView_->setTextColor(qorinColor::hexColor("#454545"));
    textView_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    textView_->setDelegate(me);
    textBox_->addSubview(textView_);
    counterLabel_ = community::label(ZelScreenMetrics::fontSize320(12), "#7a7f83");
    counterLabel_->setTextAlignment(ui::TextAlignment::Right);
    counterLabel_->setFrame({w - 110, boxHeight - 20, 100, 16});
    counterLabel_->setText("500");
    textBox_->addSubview(counterLabel_);

    // The place bar comes first: buildThumbnail starts from the box height that buildPlaceBar has
    // already enlarged, and then moves the bar down to the new bottom edge.
    if (contentType_ == 0 || contentType_ == 2 || contentType_ == 3) {
        buildPlaceBar();
        buildThumbnail();
    }
    if (contentType_ == 1 || contentType_ == 4) buildToolBar();
    setTitle(d::titleFor(contentType_));

    // A draft is loaded only into an empty text view, so it cannot replace words that are already
    // there.
    if (textView_->text().empty()) {
        if (contentType_ == 0) setInitText(newThreadCache());
        if (contentType_ == 4) setInitText(privateMsgCache());
    }
    // Needed for the types without a draft too: it replaces the fixed "500" with the real count
    // and turns the button off for an empty text, except in a forward.
    updateCounter();

    // The manager starts for every content type. One report is enough, because
    // locationManagerDidUpdateLocations stops it at once.
    if (cl::LocationManager::locationServicesEnabled()) {
        locationManager_ = cl::LocationManager::create();
        locationManager_->setDelegate(me);
        locationManager_->setDesiredAccuracy(cl::kLocationAccuracyBest);
        locationManager_->setDistanceFilter(100);
        // Newer systems send no fix before the person was asked.
        if (cl::LocationManager::authorizationStatus() == cl::AuthorizationStatus::NotDetermined)
            locationManager_->requestWhenInUseAuthorization();
        locationManager_->startUpdatingLocation();
    } else {
        d::alert("请开启定位服务");
    }
}

// Adds the place row at the foot of the box. The box grows by the scaled 44, while the bar stays
// 44 high and hangs from the new bottom edge. At a factor of 1, a box of 119 becomes 163 and the
// bar starts at 119, just below the counter.
void InputController::buildPlaceBar() {
    namespace d = input_controller_detail;
    cg::Rect box = textBox_->frame();
    box.size.height += d::growth(44);
    textBox_->setFrame(box);
    placeBar_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    placeBar_->setFrame({0, box.size.height - 44, box.size.width, 44});
    auto line = ui::View::createWithFrame({0, 0, box.size.width, 1});
    line->setBackgroundColor(qorinColor::hexColor("#c0c3c8"));
    placeBar_->addSubview(line);
    auto icon = ui::ImageView::createWithFrame({10, 14, 12, 16});
    icon->setImage(ui::Image::imageNamed("newTopic_locationIcon"));
    placeBar_->addSubview(icon);
    placeLabel_ = community::label(ZelScreenMetrics::fontSize320(16), "#7a7f83");
    placeLabel_->setFrame({30, 0, box.size.width - 60, 44});
    placeLabel_->setText("所在位置");
    placeBar_->addSubview(placeLabel_);
    placeArrow_ = ui::ImageView::createWithFrame({box.size.width - 22, 15, 8, 14});
    placeArrow_->setImage(ui::Image::imageNamed("newTopic_arrow"));
    placeBar_->addSubview(placeArrow_);
    // The closure lives with a button inside this controller's own view. A strong pointer in it
    // would close a ring of ownership and keep the editor alive after it is left.
    std::weak_ptr<InputController> weak = self<InputController>();
    zelAddAction(*placeBar_, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->getGPSAddressList(true);
    });
    textBox_->addSubview(placeBar_);
}

// Makes room for the photo between the text and the counter. At a factor of 1, a box that started
// at 119 and has the place bar grows from 163 to 266: text down to 99, photo from 109 to 174,
// caption from 176 to 190, counter from 202 to 218, place bar from 222.
void InputController::buildThumbnail() {
    namespace d = input_controller_detail;
    cg::Rect box = textBox_->frame();
    const double grow = d::growth(103);
    box.size.height += grow;
    textBox_->setFrame(box);
    const double top = textView_->frame().origin.y + textView_->frame().size.height + 10;
    thumbnail_ = ui::ImageView::createWithFrame({13, top, 65, 65});
    // A picture handed to setImage before the view was built waits in attachedImage_ and shows up
    // here.
    thumbnail_->setImage(attachedImage_ ? attachedImage_ : ui::Image::imageNamed("newTopic_defaultImage"));
    thumbnail_->setContentMode(ui::ViewContentMode::ScaleAspectFill);
    thumbnail_->setClipsToBounds(true);
    thumbnail_->setUserInteractionEnabled(true);
    std::weak_ptr<InputController> weak = self<InputController>();
    thumbnail_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->showPhotoSheet();
        }));
    textBox_->addSubview(thumbnail_);
    thumbnailCaption_ = community::label(ZelScreenMetrics::fontSize320(11), "#7a7f83");
    thumbnailCaption_->setTextAlignment(ui::TextAlignment::Center);
    thumbnailCaption_->setFrame({5, top + 67, 81, 14});
    thumbnailCaption_->setText("更换其他照片");
    textBox_->addSubview(thumbnailCaption_);
    // The counter was laid out for a box without a photo. It moves down by the box's own growth,
    // or it would stay level with the top of the picture.
    cg::Rect c = counterLabel_->frame();
    c.origin.y += grow;
    counterLabel_->setFrame(c);
    // Until this line the bar sits at the former bottom edge, where the photo's caption and the
    // counter now belong.
    if (placeBar_) placeBar_->setFrame({0, box.size.height - 44, box.size.width, 44});
}

// ---- text ----

void InputController::updateCounter() {
    // Counts UTF-16 units, so a character outside the basic plane, such as many emoji, takes two.
    // The result can fall below zero, because typing is not cut off; sendAction refuses the text
    // instead.
    const long remaining = kMaxLength - long(ns::utf16Length(textView_ ? textView_->text() : std::string()));
    const std::string n = ns::stringWithFormat("%i", int(remaining));
    if (counterLabel_) counterLabel_->setText(n);
    if (toolBarCounter_) toolBarCounter_->setText(n);
    // While a send is running the button is left alone, or typing one more letter would enable it
    // and let the text go twice. A forward needs no words of its own, so type 1 keeps it enabled.
    if (sendButton_ && !sending_)
        sendButton_->setEnabled(contentType_ == 1 || (textView_ && !textView_->text().empty()));
}

// No value clears the text. Words passed before viewDidLoad has made the text view are dropped, so
// call this after the view has loaded.
void InputController::setInitText(const std::optional<std::string>& text) {
    if (textView_) textView_->setText(text.value_or(""));
    updateCounter();
}

// Asks first, and only if there is something to clear. The answer comes later through
// alertViewClickedButtonAtIndex, so the text is still in place when this returns.
void InputController::clearText() {
    if (!textView_ || textView_->text().empty()) return;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("清除所有文字？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<InputController>()),
                                            std::string("取消"), {"清除"});
}

void InputController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 1 is 清除, the button after 取消; any other index keeps the text.
    if (index == 1) setInitText(std::string());
}

void InputController::textViewDidChange(ui::TextView&) { updateCounter(); }

// An empty text is stored as well, so deleting every word also deletes the draft. After a
// successful send nothing is stored, which keeps the draft that operationReply emptied from being
// filled again. Forwards and comments have no draft.
void InputController::saveUnsentText() {
    if (sentSuccessfully_ || !textView_) return;
    if (contentType_ == 0) setNewThreadCache(textView_->text());
    if (contentType_ == 4) setPrivateMsgCache(textView_->text());
}

// ---- arrival and leaving ----

void InputController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Dropping earlier registrations first leaves one set of observers even if the view appears
    // twice in a row; otherwise each keyboard notice would be handled twice.
    stopObservingKeyboard();
    auto centre = ns::NotificationCenter::defaultCenter();
    auto me = self<InputController>();
    centre->addObserver(me, &InputController::keyboardWillMove, ui::kKeyboardWillShowNotification);
    centre->addObserver(me, &InputController::keyboardWillMove, ui::kKeyboardWillChangeFrameNotification);
    centre->addObserver(me, &InputController::keyboardWillHide, ui::kKeyboardWillHideNotification);
    observingKeyboard_ = true;
    // A tap made before this appearance no longer counts, so the next address reply may fill in
    // the place by itself.
    askedByTap_ = false;
}

void InputController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // Taking the focus raises the keyboard, and its notice then moves the tool bar through
    // keyboardWillMove.
    if (textView_) textView_->becomeFirstResponder();
}

void InputController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    saveUnsentText();
    stopObservingKeyboard();
}

// The flag makes repeated calls harmless; viewWillAppear relies on that when it calls this before
// the first registration.
void InputController::stopObservingKeyboard() {
    if (!observingKeyboard_) return;
    auto centre = ns::NotificationCenter::defaultCenter();
    for (const char* name :
         {ui::kKeyboardWillShowNotification, ui::kKeyboardWillChangeFrameNotification, ui::kKeyboardWillHideNotification})
        centre->removeObserver(this, name);
    observingKeyboard_ = false;
}

void InputController::scrollViewDidScroll(ui::ScrollView&) {
    if (view()) view()->endEditing(true);
}

// ---- photo ----

ui::ImagePtr InputController::reducedImage(const ui::ImagePtr& image) {
    // Limits the width to kImageQuality and keeps the proportions; null and pictures already
    // narrow enough come back as they are. If the limit were 600, a picture of 1200 by 800 would
    // be drawn at 600 by 400.
    if (!image) return nullptr;
    const cg::Size s = image->size();
    if (s.width <= kImageQuality || s.width <= 0) return image;
    const cg::Size target{kImageQuality, s.height * kImageQuality / s.width};
    // A scale of 1 means one pixel per point, so the limit holds in pixels and does not grow with
    // the screen's density.
    ui::GraphicsBeginImageContextWithOptions(target, false, 1);
    // Aspect fill into the target, centred: with the same proportions a plain scaling.
    const double f = std::max(target.width / s.width, target.height / s.height);
    const cg::Size drawn{s.width * f, s.height * f};
    image->drawInRect({(target.width - drawn.width) / 2, (target.height - drawn.height) / 2, drawn.width, drawn.height});
    auto out = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // A failed drawing gives null, and setImage then holds no attachment and shows the default
    // picture.
    if (!out) ns::logWarning("could not scale image\n");
    return out;
}

void InputController::setImage(const ui::ImagePtr& image) {
    // The reduced copy is the one kept and later uploaded; the full-size picture is not held here.
    // Passing null removes the attachment.
    attachedImage_ = reducedImage(image);
    if (thumbnail_) thumbnail_->setImage(attachedImage_ ? attachedImage_ : ui::Image::imageNamed("newTopic_defaultImage"));
}

// Comments and answers may always drop their photo, but a topic only in an area whose areatype()
// is 1. In other areas a topic's photo can be replaced, not removed.
bool InputController::removalOffered() const {
    return attachedImage_ && ((topicArea_ && topicArea_->areatype() == 1) || contentType_ == 2 || contentType_ == 3);
}

void InputController::showPhotoSheet() {
    using Source = ui::ImagePickerControllerSourceType;
    const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
    const bool removal = removalOffered();
    // The choices depend on the device and the attachment: a camera gives 照相 and 用户相册, a removable
    // photo without a camera gives 用户相册 and 删除照片, both together give all three. With neither, the
    // library would be the only choice, so it opens without a sheet.
    std::vector<std::string> titles;
    if (camera) titles.push_back("照相");
    if (camera || removal) titles.push_back("用户相册");
    if (removal) titles.push_back("删除照片");
    if (!camera && !removal) {
        openPicker(Source::PhotoLibrary);
        return;
    }
    sheetFirstOffset_ = camera ? 0 : 1;
    auto sheet = ui::ActionSheet::createWithTitle("", self<InputController>(), std::string("取消"), std::nullopt, titles);
    sheet->showInView(view().get());
}

void InputController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    using Source = ui::ImagePickerControllerSourceType;
    // The title decides, not the index, because positions shift: 用户相册 is second in the list with a
    // camera and first without one. 取消 matches no branch and changes nothing.
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title == "照相") {
        openPicker(Source::Camera);
    } else if (title == "用户相册") {
        openPicker(Source::PhotoLibrary);
    } else if (title == "删除照片") {
        attachedImage_.reset();
        if (thumbnail_) thumbnail_->setImage(ui::Image::imageNamed("newTopic_defaultImage"));
    }
}

void InputController::openPicker(ui::ImagePickerControllerSourceType source) {
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(source);
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<InputController>()));
    // The navigation controller presents the picker when there is one; an editor shown on its own
    // has to present it itself.
    if (auto* nav = navigationController())
        nav->presentViewController(picker, true);
    else
        presentViewController(picker, true);
}

void InputController::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                 const ui::ImagePtr& image,
                                                                 const ui::ImagePickerMediaInfo& editingInfo) {
    picker.dismissViewControllerAnimated(true);
    // The unedited original is preferred, and the picture passed alongside is used only when the
    // info carries none. setImage then reduces either one.
    setImage(editingInfo.originalImage ? editingInfo.originalImage : image);
}

void InputController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// ---- place ----

void InputController::locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                                        const std::vector<cl::Location>& locations) {
    // The first report ends the updates, even an empty one. positionKnown_ makes a report already
    // on its way harmless, so it cannot overwrite a place chosen since.
    manager.stopUpdatingLocation();
    if (locations.empty() || positionKnown_) return;
    // The newest fix is the last in the list. The two conversions must run in this order, as the
    // second works on the result of the first; location_ holds only the converted position.
    const cl::Location bd = Sino::locationBearPawFromMars(Sino::locationMarsFromEarth(locations.back()));
    location_ = {bd.coordinate().latitude, bd.coordinate().longitude};
    positionKnown_ = true;
    getGPSAddressList(false);
}

void InputController::locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error&) {
    // The position stays unknown, so a tap on the place bar then brings up the notice in
    // getGPSAddressList.
    manager.stopUpdatingLocation();
}

// Reached from the first fix with false and from the place bar with true. It needs a known
// position and sends a request only while no list is held, so one good reply ends the asking.
void InputController::getGPSAddressList(bool byTap) {
    namespace d = input_controller_detail;
    if (byTap) askedByTap_ = true;
    if (addressList_.isArray()) {
        // A list is held: the tap changes nothing.
        askedByTap_ = false;
        return;
    }
    if (!positionKnown_) {
        d::alert("无法获取当前位置");
        return;
    }
    // "%f" writes six decimals, so a latitude of 39.9 goes out as "39.900000".
    ns::Value params = ns::Value::dictionary({{"longitude", ns::stringWithFormat("%f", location_.longitude)},
                                              {"latitude", ns::stringWithFormat("%f", location_.latitude)}});
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", d::kAddressList}, {"APIKey", "API_TAXI_GETGPSADDRESSLIST"}}),
                              params, self<InputController>(), askedByTap_ ? 2 : 0);
}

// A failed reply returns before addressList_ is touched, so a later tap can ask again.
void InputController::addressReply(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& list = r.success()["locationInfos"];
    // A successful reply without a list is stored as an empty array. getGPSAddressList takes that
    // as a list held and sends no further request.
    addressList_ = list.isArray() ? list : ns::Value::emptyArray();
    if (addressList_.asArray().empty()) return;
    // After a tap the list is kept but nothing is chosen. Only a reply to the automatic request
    // goes on to take the first address as the place.
    if (askedByTap_) {
        askedByTap_ = false;
        return;
    }
    const ns::Value first = addressList_.asArray().front();
    if (!first.isDictionary()) return;
    selectedAddressItem_ = first;
    // The chosen address's own coordinates replace the measured ones, so the text is sent from the
    // place the label names. Both must be present, or the old pair stays whole.
    if (first["latitude"].exists() && first["longitude"].exists())
        location_ = {first["latitude"].floatValue(), first["longitude"].floatValue()};
    if (placeLabel_) placeLabel_->setText(community::text(first["address"]));
}

// Takes an address chosen by the person. The item itself is kept because sendText reads its
// "address" as the topic's place; without that text the label falls back to 所在位置.
void InputController::selectedAddress(const ns::Value& address) {
    selectedAddressItem_ = address;
    const std::string text = community::text(address["address"]);
    if (placeLabel_) placeLabel_->setText(text.empty() ? "所在位置" : text);
    if (address["latitude"].exists() && address["longitude"].exists())
        location_ = {address["latitude"].floatValue(), address["longitude"].floatValue()};
}

// ---- sending ----

void InputController::sendAction() {
    namespace d = input_controller_detail;
    const std::string text = textView_ ? textView_->text() : std::string();
    // Measured in the same units as the counter, so a text is refused exactly when the counter
    // shows a negative number. This check and the blank check run before sending_ is set, so a
    // refusal leaves the button usable.
    if (long(ns::utf16Length(text)) > kMaxLength) {
        d::alert(ns::stringWithFormat("内容不能超过%i字", kMaxLength));
        return;
    }
    if (contentType_ != 1 && d::blank(text)) {
        d::alert("内容不能为空");
        return;
    }
    sending_ = true;
    sendButton_->setEnabled(false);
    view()->endEditing(true);
    if (contentType_ == 1 || contentType_ == 4) return;
    // A photo has to go first, because the text request carries the key the upload returns.
    // Without a photo the text goes at once, with no key.
    if (attachedImage_)
        uploadPhoto();
    else
        sendText(std::nullopt);
}

void InputController::uploadPhoto() {
    namespace d = input_controller_detail;
    // The network state is read before the request, since the call returns nothing that would tell
    // whether it was sent. A missing client or session id goes out as an empty string.
    const bool online = ZelRequestHandler::connectedToNetwork();
    ns::Value params = ns::Value::emptyDictionary();
    params.set("rcid", LocalDataManager::getClientID().value_or(""));
    params.set("rsid", LocalDataManager::getSID().value_or(""));
    params.set("rpver", "1.0");
    params.set("rcver", "IOS_i03_04.04.108");
    params.set("rchannel", "00000000");
    params.set("rkey", private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd-hh-mm-ss"));
    // The picture is packed as JPEG at quality 0.7; if it cannot be encoded, the stream is empty.
    // The data is moved into the stream, so jpeg must not be used afterwards.
    ns::Data jpeg = ui::ImageJPEGRepresentation(attachedImage_, 0.7).value_or(ns::Data());
    ZelRequestHandler::invokeWithStream(ns::Value::dictionary({{"API", d::kUpload}, {"APIKey", "API_SNS_IMAGE_UPLOAD"}}),
                                        params, ns::URLRequest::streamWithData(std::move(jpeg)),
                                        self<InputController>(), 2);
    // Refused unsent: the entry showed its notice; the button comes back.
    if (!online) sendFailed();
}

// Called with no key straight from sendAction, or with the photo's key once the upload has
// finished. The text is read again here, so it is the text as it stands after the upload. A topic
// or comment without a user passes 0 as that user's id.
void InputController::sendText(const std::optional<std::string>& imageKey) {
    const std::string text = textView_ ? textView_->text() : std::string();
    const ZelRequestHandler::Location where{location_.latitude, location_.longitude};
    auto me = self<InputController>();
    bool sent = true;
    if (contentType_ == 0) {
        const std::string areaId = topicArea_ ? community::text(topicArea_->areaid()) : std::string();
        const std::string place = community::text(selectedAddressItem_["address"]);
        sent = ZelRequestHandler::connectedToNetwork();
        ZelRequestHandler::addTopic(areaId, text, where, imageKey, place, me, 2);
    } else if (contentType_ == 2 && topic_) {
        sent = ZelRequestHandler::connectedToNetwork();
        ZelRequestHandler::addReply(topic_->uid(), topic_->user() ? topic_->user()->uid() : 0, text, where, imageKey,
                                    me, 2);
    } else if (contentType_ == 3 && topic_ && reply_) {
        sent = ZelRequestHandler::connectedToNetwork();
        ZelRequestHandler::replyReply(topic_->uid(), topic_->user() ? topic_->user()->uid() : 0, reply_->uid(),
                                      reply_->user() ? reply_->user()->uid() : 0, text, where, imageKey, me, 2);
    } else {
        // A comment without its topic, or an answer without its topic or comment, has nothing to
        // attach to. It counts as not sent, and the button is released below.
        sent = false;
    }
    // Refused unsent (no network): the entry showed its notice; the button comes back.
    if (!sent) sendFailed();
}

// sending_ has to be cleared first, because updateCounter leaves the button alone while it is set.
// Every failed path of a send ends here, so the person can try again with the text still in place.
void InputController::sendFailed() {
    sending_ = false;
    updateCounter();
    if (sendButton_) sendButton_->setEnabled(true);
}

void InputController::operationReply(long, const ZelService& service) {
    namespace d = input_controller_detail;
    const auto* community = dynamic_cast<const CommunityService*>(&service);
    auto response = community ? community->optResponse() : nullptr;
    // Both answers are needed: the response must report success and so must the operation in it. A
    // service of another kind yields no response and is handled as a failure.
    if (response && response->respSuccess() && response->operationSuccess()) {
        // Set before the pop below, whose viewWillDisappear calls saveUnsentText; the flag stops
        // that call from storing a draft again. The delegate is told while the editor is still on
        // the navigation stack.
        sentSuccessfully_ = true;
        if (contentType_ == 0) setNewThreadCache(std::string());
        if (contentType_ == 4) setPrivateMsgCache(std::string());
        if (auto del = delegate()) del->inputDidFinished(0);
        if (textView_) textView_->setText(std::string());
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    sendFailed();
    // When only the operation failed, the reply's own description is shown. Otherwise the general
    // message is used, and an empty one shows no notice.
    if (response && response->respSuccess())
        d::alert(response->desc().value_or(""));
    else if (const std::string message = ServerReply(service.data()).message(); !message.empty())
        d::alert(message);
}

void InputController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void InputController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    namespace d = input_controller_detail;
    // The upload is handled ahead of the rest because on success it skips the base class and goes
    // on to the text. For the other requests the base class finishes first, so its work is done
    // before a notice opens or the editor closes.
    const long api = service->serviceType();
    if (api == d::kUpload) {
        const std::string key = community::text(service->data()["filekey"]);
        if (key.empty()) {
            // No key: the photo did not arrive, so the text does not go either.
            ZelUIViewController::serviceDidFinishLoad(service);
            sendFailed();
            d::alert("图片上传失败，请重试");
            return;
        }
        // The overlay stays up for the text that follows.
        sendText(key);
        return;
    }
    ZelUIViewController::serviceDidFinishLoad(service);
    if (api == d::kAddressList)
        addressReply(service->data());
    else if (api == d::kAddTopic || api == d::kAddReply || api == d::kReplyReply)
        operationReply(api, *service);
}

void InputController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                  const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // An address request can fail while a text is being sent. Calling sendFailed for it would
    // enable the button in the middle of the send, so it is left out here and on cancelling.
    if (service->serviceType() != input_controller_detail::kAddressList) sendFailed();
}

void InputController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (service->serviceType() != input_controller_detail::kAddressList) sendFailed();
}

// ---- the tool bar of forward and private letter ----

std::shared_ptr<CustomUIBarButtonItem> InputController::imageBarButtonWithNormalImageName(const std::string& normal,
                                                                                         const std::string& selected) {
    auto image = ui::Image::imageNamed(normal);
    auto button = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setImage(image, ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed(selected), ui::ControlStateHighlighted);
    // The button takes half the picture's width and height. A missing picture counts as 44 by 44,
    // which gives 22 by 22, so the button can still be touched.
    const cg::Size s = image ? image->size() : cg::Size{44, 44};
    button->setFrame({0, 0, s.width / 2, s.height / 2});
    zelAddAction(*button, zelAction(self<InputController>(), &InputController::toolbarClickedAction));
    return CustomUIBarButtonItem::createWithButton(button);
}

std::shared_ptr<CustomUIBarButtonItem> InputController::radioBarButtonWithTitle(const std::string& title,
                                                                               const std::string& normal,
                                                                               const std::string& selected) {
    auto image = ui::Image::imageNamed(normal);
    auto button = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::fontWithName("Helvetica", 12));
    button->setTitleColor(ui::Color::darkGrayColor(), ui::ControlStateNormal);
    button->setImage(image, ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed(selected), ui::ControlStateSelected);
    const cg::Size s = image ? image->size() : cg::Size{30, 30};
    // The width is the title's measured width plus half the picture's: a title 72 wide with the
    // fallback of 30 gives 87 by 15. The title edge inset only shifts the words and adds no width.
    const double titleWidth = community::textSize(title, 12, {320, 30}).width;
    button->setFrame({0, 0, titleWidth + s.width / 2, s.height / 2});
    button->setTitleEdgeInsets({2, 0, 0, 0});
    zelAddAction(*button, zelAction(self<InputController>(), &InputController::toolbarClickedAction));
    return CustomUIBarButtonItem::createWithButton(button);
}

void InputController::buildToolBar() {
    const double w = ZelScreenMetrics::screenWidth();
    const bool tall = ZelScreenMetrics::screenHeight() >= 667;
    // From a height of 667 on, the bars grow with the screen's width and are rounded down: at 375
    // wide, 40 becomes 46 and 30 becomes 35. Only a forward has a second bar; a height of 0 means
    // there is none.
    firstBarHeight_ = tall ? std::floor(40 * w / 320) : 40;
    secondBarHeight_ = contentType_ == 1 ? (tall ? std::floor(30 * w / 320) : 30) : 0;
    toolBarContainer_ = ui::View::createWithFrame(cg::RectZero);
    toolBarContainer_->setBackgroundColor(ui::Color::clearColor());
    firstBar_ = CustomToolBar::createWithFrame({0, 0, w, firstBarHeight_});
    toolBarContainer_->addSubview(firstBar_);
    if (secondBarHeight_ > 0) {
        secondBar_ = ui::Toolbar::createWithFrame({0, firstBarHeight_, w, secondBarHeight_});
        secondBar_->setBackgroundColor(ui::Color::lightGrayColor());
        toolBarContainer_->addSubview(secondBar_);
    }
    view()->addSubview(toolBarContainer_);

    // Reads firstBarHeight_, so the heights must be settled before the first separator is made.
    auto separator = [this](double width) {
        return ui::BarButtonItem::createWithCustomView(SeperatedView::createWithFrame({0, 0, width, firstBarHeight_}));
    };
    auto blank = [](double width, double height) {
        auto l = ui::Label::createWithFrame({0, 0, width, height});
        l->setBackgroundColor(ui::Color::clearColor());
        return ui::BarButtonItem::createWithCustomView(l);
    };
    const double sx = ZelScreenMetrics::scaleX();
    toolBarCounter_ = ui::Label::createWithFrame({0, 0, 30 * sx, firstBarHeight_});
    toolBarCounter_->setBackgroundColor(ui::Color::whiteColor());
    toolBarCounter_->setTextColor(ui::Color::darkGrayColor());
    toolBarCounter_->setTextAlignment(ui::TextAlignment::Center);
    toolBarCounter_->setFont(ui::Font::fontWithName("Helvetica", std::floor(14 * sx)));
    toolBarCounter_->setText("500");
    auto counter = ui::BarButtonItem::createWithCustomView(toolBarCounter_);

    auto tag = imageBarButtonWithNormalImageName("poundsign.png", "poundsign_hightlight.png");
    tagButton_ = tag->btn();
    auto mention = imageBarButtonWithNormalImageName("telling_script.png", "telling_script_clicked.png");
    mentionButton_ = mention->btn();
    auto faceImage = ui::Image::imageNamed("qq_face.png");
    faceButton_ = ToggleBtn::buttonWithType<ToggleBtn>(ui::ButtonType::Custom);
    faceButton_->setImage(faceImage, ui::ControlStateNormal);
    faceButton_->setImage(ui::Image::imageNamed("qq_face_clicked.png"), ui::ControlStateHighlighted);
    const cg::Size fs = faceImage ? faceImage->size() : cg::Size{44, 44};
    faceButton_->setFrame({0, 0, fs.width / 2, fs.height / 2});
    zelAddAction(*faceButton_, zelAction(self<InputController>(), &InputController::toolbarClickedAction));
    auto face = CustomUIBarButtonItem::createWithButton(faceButton_);

    std::vector<ui::BarButtonItemPtr> items;
    // Only a forward gets the forward and comment toggles. For a letter both pointers stay null,
    // and toolbarClickedAction can compare with them because no sender has a null address.
    if (contentType_ == 1) {
        auto forward = imageBarButtonWithNormalImageName("fowardWeibo.png", "fowardWeibo.png");
        forwardToggle_ = forward->btn();
        forwardToggle_->setAdjustsImageWhenHighlighted(false);
        items = {forward, separator(13), tag, separator(13), mention, separator(13), face, separator(13), counter};
        auto comment = radioBarButtonWithTitle("同时评论原文", "send_webo.png", "send_webo_clicked.png");
        commentToggle_ = comment->btn();
        secondBar_->setItems({blank(200, secondBarHeight_), comment}, true);
    } else {
        items = {blank(1, firstBarHeight_), tag, separator(33), mention, separator(33), face, separator(33), counter};
    }
    firstBar_->setItems(std::move(items), true);
    // Gives the container its first real frame; it was created empty. This needs the bar heights
    // and the container in place, and updateCounter then replaces the fixed "500".
    setControlRect(216);
    updateCounter();
}

// The container spans the bars and the keyboard area below them. With a view 504 high, a keyboard
// of 216 and bars of 40 and 30, it is 286 high and starts at 218. Editors without a tool bar have
// both heights at 0 and return at once, although they receive the same keyboard notices.
void InputController::setControlRect(std::int32_t keyboardHeight) {
    if (firstBarHeight_ == 0 && secondBarHeight_ == 0) return;
    if (!toolBarContainer_ || !view()) return;
    keyboardHeight_ = keyboardHeight;
    const double h = keyboardHeight + firstBarHeight_ + secondBarHeight_;
    toolBarContainer_->setFrame({0, view()->bounds().size.height - h, ZelScreenMetrics::screenWidth(), h});
}

void InputController::keyboardWillMove(const ns::Notification& notification) {
    const auto end =
        ui::Keyboard::rectFromString(notification.userInfo[ui::kKeyboardFrameEndUserInfoKey].stringValue());
    // Without a readable end frame the bar stays where it is.
    if (!end) return;
    const double duration = notification.userInfo[ui::kKeyboardAnimationDurationUserInfoKey].doubleValue();
    std::weak_ptr<InputController> weak = self<InputController>();
    // Only the height is taken along, cut to whole points, and the weak pointer lets the animation
    // block run harmlessly after the editor has gone.
    const auto height = std::int32_t(end->size.height);
    ui::View::animateWithDuration(duration, [weak, height] {
        if (auto s = weak.lock()) s->setControlRect(height);
    });
}

// The bar returns to the 216 it was built with, not to the bottom of the view, so it stays at the
// same level when a keyboard of that height goes away.
void InputController::keyboardWillHide(const ns::Notification& notification) {
    const double duration = notification.userInfo[ui::kKeyboardAnimationDurationUserInfoKey].doubleValue();
    std::weak_ptr<InputController> weak = self<InputController>();
    ui::View::animateWithDuration(duration, [weak] {
        if (auto s = weak.lock()) s->setControlRect(216);
    });
}

void InputController::toolbarClickedAction(ui::Button& sender) {
    // One action serves all the tool bar's buttons, so the sender's address tells them apart. The
    // comment toggle only flips its selected state, and the picture set for that state follows.
    if (&sender == commentToggle_.get()) {
        sender.setSelected(!sender.isSelected());
    } else if (&sender == forwardToggle_.get()) {
        if (sender.isSelected()) {
            sender.setSelected(false);
            sender.setImage(ui::Image::imageNamed("fowardWeibo.png"), ui::ControlStateNormal);
        } else {
            sender.setSelected(true);
            auto check = ui::Image::imageNamed("fowardWeiboCheck.png");
            // The check picture is set for all three states, so it also stays visible while the
            // selected button is being pressed.
            for (ui::ControlState st : {ui::ControlStateNormal, ui::ControlStateHighlighted, ui::ControlStateSelected})
                sender.setImage(check, st);
        }
    } else if (&sender == faceButton_.get()) {
        // Toggled on means the keyboard is down, so this branch brings it back and the other puts
        // it away. The editing callbacks below then set the toggle and its pictures to match.
        if (faceButton_->isToggleOn())
            textView_->becomeFirstResponder();
        else
            view()->endEditing(true);
    }
}

// Also runs when the person taps into the text directly, which keeps the face button in step with
// the keyboard. Editors without a tool bar have no such button and return.
void InputController::textViewDidBeginEditing(ui::TextView&) {
    if (!faceButton_) return;
    faceButton_->setToggleOn(false);
    faceButton_->setImage(ui::Image::imageNamed("qq_face.png"), ui::ControlStateNormal);
    faceButton_->setImage(ui::Image::imageNamed("qq_face_clicked.png"), ui::ControlStateHighlighted);
}

// The counterpart of textViewDidBeginEditing: with the keyboard gone, the button shows the
// keyboard picture, and its next press takes the focus back.
void InputController::textViewDidEndEditing(ui::TextView&) {
    if (!faceButton_) return;
    faceButton_->setToggleOn(true);
    faceButton_->setImage(ui::Image::imageNamed("keyboard_unclicked.png"), ui::ControlStateNormal);
    faceButton_->setImage(ui::Image::imageNamed("keyboard_clicked.png"), ui::ControlStateHighlighted);
}

// Inserts the name as a mention, with a space that separates it from what follows; "abc" becomes
// "@abc " and uses five units of the limit. Counting here keeps the number right even if an
// insertion does not reach textViewDidChange.
void InputController::setAdressback(const std::string& name) {
    if (!textView_) return;
    textView_->insertText(ns::stringWithFormat("@%@ ", name));
    updateCounter();
}

// The text goes in exactly as given, so any marks around a tag have to come from the caller.
void InputController::setTagback(const std::string& text) {
    if (!textView_) return;
    textView_->insertText(text);
    updateCounter();
}

// The brackets count towards the limit too: a face named "smile" is inserted as "[smile]" and uses
// seven units.
void InputController::FaceIconTouchedEnd(const std::string& face) {
    if (!textView_) return;
    textView_->insertText(ns::stringWithFormat("[%@]", face));
    // The text view keeps its caret in sight by itself.
    updateCounter();
}
