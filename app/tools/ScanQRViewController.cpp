/*
 * Sends the text of a scanned code to the server and lets the reply decide between an alert and
 * the result page. Codes from the camera and from an album picture meet in scanResultWithArray,
 * which keeps the text in qrCode_ and calls apiRequest. After a result the base class waits, so
 * each outcome has to lead to reStartDevice, to another page or out of the screen. request_
 * numbers the calls, so that a delayed restart belonging to an older call does nothing. The title,
 * bottom bar and zoom slider are extras, built once and only when their flags are set.
 */
#include "app/tools/ScanQRViewController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelBaseModel.h"
#include "app/services/ZelRequestHandler.h"
#include "app/tools/ScanResultViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ScanQRViewController)

namespace scan_qr_detail {

constexpr const char* kNoPhotoPermission = "      请到设置->隐私中开启本程序相册权限     ";
constexpr const char* kNoCamera = "请您在设置中检查是否开启相机权限";
constexpr const char* kTopTitle = "将取景框对准二维码即可自动扫描";

// On a 375-point screen the value itself, else value x W / 375 (floored when asked).
double scaled(double value, bool floored) {
    // On a 320-point screen 20 gives 17.07, or 17 when floored, and 16 gives 13.65, or 13 when
    // floored. At 375 the value returns untouched, without flooring.
    const double w = ui::Screen::mainScreen()->bounds().size.width;
    if (w == 375) return value;
    const double v = w * value / 375;
    return floored ? std::floor(v) : v;
}

}  // namespace scan_qr_detail

void ScanQRViewController::viewDidLoad() {
    ScanBaseViewController::viewDidLoad();
    using namespace scan_qr_detail;
    setTitle(kTitle);
    auto me = self<ScanQRViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ScanQRViewController::back)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("相册", zelAction(me, &ScanQRViewController::openPhotoAlbum)));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(ui::Color::blackColor());
    setIsNeedScanImage(true);

    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;
    const double d = scaled(20, true), h = scaled(16, false), f = scaled(16, true);
    // Placed from the screen's height, not the view's: on a 375 x 667 screen the top is at 667 -
    // 20 - 64 - 30 = 553.
    tipLabel_ =
        qorinLabel::labelWithRect({0, screen.height - d - 64 - 30, screen.width, h}, f, ui::Color::whiteColor());
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setText(kHint);
    view()->addSubview(tipLabel_);
}

// This runs at each appearance, but both draw methods return at once when their view exists, so
// nothing is built twice. The title is raised each time because views added since, such as the
// zoom slider, would lie above it.
void ScanQRViewController::viewDidAppear(bool animated) {
    ScanBaseViewController::viewDidAppear(animated);
    if (!isQQSimulator_) return;
    drawBottomItems();
    drawTitle();
    view()->bringSubviewToFront(topTitle_.get());
}

void ScanQRViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ScanQRViewController::openPhotoAlbum() {
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerControllerSourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setDelegate(self<ScanQRViewController>());
    presentViewController(picker, true);
}

void ScanQRViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                              const ui::ImagePickerMediaInfo& info) {
    picker.dismissViewControllerAnimated(true);
    // The picker allows editing, so the part the user cut out is preferred and the original serves
    // when there is none. The codes come back through scanResultWithArray, the same way as the
    // camera's.
    recognizeImageWithImage(info.editedImage ? info.editedImage : info.originalImage);
}

void ScanQRViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// An empty list comes from a still picture without a code. That and an empty first text end in the
// alert with kUnreadable and make no call; of several codes only the first is used.
void ScanQRViewController::scanResultWithArray(const std::vector<ScannedCode>& results) {
    if (results.empty() || results.front().text.empty()) {
        popAlertMsgWithScanResult(std::nullopt);
        return;
    }
    // Whatever the text says, the server decides what it is.
    qrCode_ = results.front().text;
    apiRequest();
}

void ScanQRViewController::apiRequest() {
    ns::Value params = ns::Value::dictionary({});
    if (!CommonUtil::isNullOrEmptyString(qrCode_)) params.set("qrCode", qrCode_);
    // The number is raised before retryLater can run, since retryLater remembers the value it
    // finds in request_.
    const long request = ++request_;
    std::weak_ptr<ScanQRViewController> weak = self<ScanQRViewController>();
    // Without a network the entry shows its notice and answers nothing: read again after it.
    if (!ZelRequestHandler::connectedToNetwork()) retryLater();
    auto model = ZelBaseModel::create();
    model->postWithAPI(
        ns::Value::dictionary({{"API", 96}, {"APIKey", "API_QR_SCAN"}}), params,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {},
        [weak, request] {
            auto me = weak.lock();
            // Compared with the number of this call, so an older call ending late does not restart
            // reading while a newer one is under way.
            if (me && me->request_ == request) me->retryLater();
        },
        [weak](const ns::Value&) {
            if (auto me = weak.lock()) me->reStartDevice();
        });
}

// Restarts reading after kRetryDelay unless a newer call has begun: a restart set during call 3
// finds request_ at 4 and does nothing, leaving reading to call 4. The weak pointer lets the
// screen close in the meantime.
void ScanQRViewController::retryLater() {
    std::weak_ptr<ScanQRViewController> weak = self<ScanQRViewController>();
    const long request = request_;
    ns::dispatchAfter(kRetryDelay, ns::mainQueue(), [weak, request] {
        auto me = weak.lock();
        if (me && me->request_ == request) me->reStartDevice();
    });
}

// A refusal is shown with tag 0, so its button leaves the screen. Type 2 is an accepted reply that
// carries a message, and its errCode becomes the tag: 0 leaves, any other value reads on. Every
// other type opens the result page with the scanned text itself, not with anything from the reply.
void ScanQRViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    if (!r.succeeded()) {
        // Refusals carry their text in perrmsg; a data part's msg comes first.
        std::string text = r.refusalReasons()["msg"].stringValue();
        if (text.empty()) text = r.message(kServerBusy);
        popAlertMsgWithScanResult(text, 0);
        return;
    }
    if (pdata["type"].intValue() == 2) {
        popAlertMsgWithScanResult(pdata["msg"].stringValue(), pdata["errCode"].intValue());
        return;
    }
    showScanResult(qrCode_);
}

// Reading is not restarted here; the base class does that at the next appearance, when the user
// comes back from the page.
void ScanQRViewController::showScanResult(const std::string& text) {
    auto page = ScanResultViewController::create();
    page->setStrScan(text);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

// The tag carries the choice made here over to alertViewClickedButtonAtIndex, so no extra field is
// needed to remember what the button should do.
void ScanQRViewController::popAlertMsgWithScanResult(const std::optional<std::string>& text, long tag) {
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, text.value_or(kUnreadable),
                                                         self<ScanQRViewController>(), std::string("确定"));
    if (alert) alert->setTag(tag);
}

void ScanQRViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long) {
    if (alert.tag() == 0)
        back();
    else
        reStartDevice();
}

void ScanQRViewController::cameraStartFailed() {
    // The delegate is left empty on purpose of the button: with this screen as delegate, closing
    // the notice would run alertViewClickedButtonAtIndex and leave the screen or restart the
    // camera.
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(scan_qr_detail::kNoCamera), {},
                                            std::string("确定"));
}

void ScanQRViewController::cameraInitOver() {
    // The camera may get ready more than once in a screen's life, so an existing slider ends the
    // method and no second slider or tap recognizer is added.
    if (!isVideoZoom_ || zoomView_) return;
    const cg::Rect b = view()->bounds();
    const ScanViewStyle& s = style();
    const double o = std::floor(s.xScanRetangleOffset);
    const double w = b.size.width - 2 * o;
    // The frame's height follows from its width and ratio; a ratio of zero or less is taken as
    // square, which also avoids dividing by zero.
    const double c = s.whRatio == 1 || s.whRatio <= 0 ? w : std::floor(w / s.whRatio);
    // The slider lies 40 under the scan frame and is 40 wider than it. In a 375 x 603 view with
    // offset 60, ratio 1 and centre offset 44, w and c are 255, the frame's top is 301.5 - 127.5 -
    // 44 = 130, and the slider starts at x 40, y 425, 295 wide.
    zoomView_ = ui::Slider::createWithFrame(
        {b.size.width / 2 - (w + 40) / 2, c + (b.size.height / 2 - c / 2 - s.centerUpOffset) + 40, w + 40, 18});
    zoomView_->setMinimumValue(1);
    // Only a quarter of the camera's range is offered: a greatest scale of 16 gives a slider from
    // 1 to 4.
    zoomView_->setMaximumValue(float(maxVideoScale() / 4));
    std::weak_ptr<ScanQRViewController> weak = self<ScanQRViewController>();
    // The handlers hold the screen weakly because the screen holds the slider and the recognizer;
    // strong pointers would close a circle and keep all of them alive.
    zoomView_->addTarget(
        [weak](ui::Control& sender) {
            auto me = weak.lock();
            if (auto* slider = dynamic_cast<ui::Slider*>(&sender); me && slider) me->setVideoScale(slider->value());
        },
        ui::ControlEventValueChanged);
    view()->addSubview(zoomView_);
    zoomTap_ = ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->toggleZoomView();
    });
    zoomTap_->setDelegate(self<ScanQRViewController>());
    view()->addGestureRecognizer(zoomTap_);
}

std::optional<bool> ScanQRViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g,
                                                                              const ui::Touch& touch) {
    if (&g != zoomTap_.get()) return ScanBaseViewController::gestureRecognizerShouldReceiveTouch(g, touch);
    // Walks from the touched view up through its parents, so a touch on a control or on anything
    // inside one is refused. Without this, dragging the slider or pressing a bottom button could
    // also hide the slider.
    for (const ui::View* v = touch.view().get(); v; v = v->superview())
        if (dynamic_cast<const ui::Control*>(v)) return false;
    return true;
}

void ScanQRViewController::toggleZoomView() {
    if (zoomView_) zoomView_->setHidden(!zoomView_->isHidden());
}

void ScanQRViewController::drawBottomItems() {
    if (bottomItemsView_) return;
    const cg::Rect b = view()->bounds();
    // The bar is 100 high and begins 164 above the view's lower edge, so 64 stay free below it.
    bottomItemsView_ = ui::View::createWithFrame({0, b.maxY() - 164, b.size.width, 100});
    bottomItemsView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    view()->addSubview(bottomItemsView_);
    auto me = self<ScanQRViewController>();
    // Places a button by its centre, halfway down the bar; the callers pass a quarter, half and
    // three quarters of the width, so 93.75, 187.5 and 281.25 at 375. Each image name needs a
    // partner ending in "_down" for the pressed look.
    auto button = [&](double centreX, const char* image, ZelAction action) {
        auto btn = ui::Button::buttonWithType(ui::ButtonType::Custom);
        btn->setBounds({0, 0, 65, 87});
        btn->setCenter({centreX, 50});
        btn->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
        btn->setImage(ui::Image::imageNamed(std::string(image) + "_down"), ui::ControlStateHighlighted);
        zelAddAction(*btn, std::move(action));
        bottomItemsView_->addSubview(btn);
        return btn;
    };
    const double w = b.size.width;
    btnPhoto_ = button(w / 4, "qrscan_album", zelAction(me, &ScanQRViewController::openPhotoWithPermission));
    btnFlash_ = button(w / 2, "qrscan_torch_off", zelAction(me, &ScanQRViewController::openOrCloseFlashButton));
    btnMyQR_ = button(w * 3 / 4, "qrscan_myqr", [](ui::Control&) {});
}

void ScanQRViewController::drawTitle() {
    if (topTitle_) return;
    // Screens up to 568 points high get the title 12 points further up and in a 14-point font.
    const bool small = ui::Screen::mainScreen()->bounds().size.height <= 568;
    topTitle_ = ui::Label::create();
    topTitle_->setBounds({0, 0, 145, 60});
    topTitle_->setCenter({view()->bounds().size.width / 2, small ? 38.0 : 50.0});
    if (small) topTitle_->setFont(ui::Font::systemFontOfSize(14));
    topTitle_->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no limit on lines, so the text can wrap within the 145-point width.
    topTitle_->setNumberOfLines(0);
    topTitle_->setText(scan_qr_detail::kTopTitle);
    topTitle_->setTextColor(ui::Color::whiteColor());
    topTitle_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(topTitle_);
}

void ScanQRViewController::openPhotoWithPermission() {
    if (isGetPhotoPermission()) {
        openPhotoAlbum();
        return;
    }
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(scan_qr_detail::kNoPhotoPermission), {},
                                            std::string("确定"));
}

void ScanQRViewController::openOrCloseFlashButton() {
    openOrCloseFlash();
    if (btnFlash_) {
        // The picture follows the torch's state as read after the switch, not the tap, so it stays
        // right if the torch did not change. The button exists only once drawBottomItems has run.
        const char* image = isOpenFlash() ? "qrscan_torch_on" : "qrscan_torch_off";
        btnFlash_->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
        btnFlash_->setImage(ui::Image::imageNamed(std::string(image) + "_down"), ui::ControlStateHighlighted);
    }
}
