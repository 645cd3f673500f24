/*
 * Turns a code seen by the camera into one server call and its reply into a pushed page or an
 * alert. readerViewDidReadSymbols picks the call, sendOrResume deals with a call that was not
 * sent, and the service callbacks route the reply by its service type. The reader stays paused
 * from the code until some path calls resumeReading: an alert's button, a failed or cancelled
 * call, or the delay after an unsent one; a pushed page leaves it to the next appearance to start
 * the reader. The shared state is readerView_, which releaseReader empties for good, so whatever
 * runs later tests it first.
 */
#include "app/tools/ScanOneDViewController.h"

#include <cmath>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/PassengerInfo.h"
#include "app/journey/MyFlightJourneyTicketViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "app/ticket_monitor/TicketCertificateViewController.h"
#include "app/ticket_monitor/VerifierTicketViewController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "av/SystemSound.h"
#include "ns/Dispatch.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(ScanOneDViewController)

namespace scan_one_d_detail {

// Each number goes out as API in the request and is compared with serviceType in
// serviceDidFinishLoad to tell the two replies apart, so both uses must keep the same constant.
constexpr long kCertificateApi = 92, kNoteVerifyApi = 91;
// After a call refused unsent (no network), reading starts again this much later.
constexpr double kRetryDelay = 2;

// On a 375-point screen the value itself, else value x W / 375.
double scaled375(double v) {
    // On a 320-point screen 40 becomes 40 x 320 / 375, about 34.1; the result is not rounded.
    const double w = ui::Screen::mainScreen()->bounds().size.width;
    return w == 375 ? v : v * w / 375;
}

// The text up to its first blank (all of it without one).
std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace scan_one_d_detail

// Covers a screen that goes without the back button or an unload; after either of those
// releaseReader finds no reader and returns at once.
ScanOneDViewController::~ScanOneDViewController() { releaseReader(); }

// The base call comes first because the reader takes its frame from view()->bounds(). The reader
// is only made here; viewDidLoad puts it into the view, and the mask lets it follow when the view
// is resized later.
void ScanOneDViewController::loadView() {
    ZelUIViewController::loadView();
    readerView_ = CodeReaderView::createWithFrame(view()->bounds());
    readerView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
}

void ScanOneDViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<ScanOneDViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ScanOneDViewController::onBackButtonClicked)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "手动输入", zelAction(me, &ScanOneDViewController::onManualButtonClicked)));
    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;

    // The reader goes in before the other views, so the dim areas, corner marks, line and button
    // are all drawn over the camera's picture.
    if (readerView_) {
        readerView_->setReaderDelegate(me);
        // Spread over the whole picture.
        readerView_->setScanCrop({0, 0, screen.width, screen.height});
        readerView_->setTorchMode(CodeReaderView::kTorchOff);
        view()->addSubview(readerView_);
    }

    // Four dim areas, above, left, right and below, leave a clear window from x 10 to 310 and y
    // 104 to 304 in 320-wide units. It is only a picture for the user: the scan crop above covers
    // the whole screen, so a code under the dim area can be read too.
    const ui::Color dim = ui::Color::colorWithRed(0.001, 0.001, 0.001, 0.5);
    for (const cg::Rect& r : {AdaptiveRectMake(0, 0, 320, 104), AdaptiveRectMake(0, 104, 10, 200),
                              AdaptiveRectMake(310, 104, 10, 200), AdaptiveRectMake(0, 304, screen.width, 400)}) {
        auto v = ui::View::createWithFrame(r);
        v->setBackgroundColor(dim);
        view()->addSubview(v);
        frameViews_.push_back(v);
    }
    // Two bars for each corner, all inside the window: the lower right pair ends at x 290 + 20 =
    // 305 + 5 = 310 and at y 299 + 5 = 284 + 20 = 304. Moving the window means changing the dim
    // areas, these bars and the line's home in startLineAnimation together.
    const ui::Color green = ui::Color::colorWithRed(0, 1, 0);
    for (const cg::Rect& r :
         {AdaptiveRectMake(10, 104, 20, 5), AdaptiveRectMake(10, 104, 5, 20), AdaptiveRectMake(290, 104, 20, 5),
          AdaptiveRectMake(305, 104, 5, 20), AdaptiveRectMake(10, 299, 20, 5), AdaptiveRectMake(10, 284, 5, 20),
          AdaptiveRectMake(290, 299, 20, 5), AdaptiveRectMake(305, 284, 5, 20)}) {
        auto v = ui::View::createWithFrame(r);
        v->setBackgroundColor(green);
        view()->addSubview(v);
        frameViews_.push_back(v);
    }
    greenLine_ = ui::View::createWithFrame(AdaptiveRectMake(10, 104, 300, 3));
    greenLine_->setBackgroundColor(green);
    view()->addSubview(greenLine_);

    using scan_one_d_detail::scaled375;
    // On a 375-point screen the button is 335 wide and 40 high; its top lies 106 above the view's
    // bottom, which leaves 66 free under it.
    btnFlash_ = RoundRectTitleButton::createWithFrame(
        {scaled375(20), view()->bounds().size.height - scaled375(106), screen.width - scaled375(40), scaled375(40)});
    // Measured from the bottom: the view is made full height and then fitted
    // under the navigation bar, and the button keeps its place above the edge.
    btnFlash_->setAutoresizingMask(ui::ViewAutoresizingFlexibleTopMargin);
    btnFlash_->setTitle(std::string(kTorchOnTitle), ui::ControlStateNormal);
    zelAddAction(*btnFlash_, zelAction(me, &ScanOneDViewController::OnOrOffFlashLight));
    view()->addSubview(btnFlash_);

    activity_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::WhiteLarge);
    const cg::Rect spot = AdaptiveRectMake(160, 200, 30, 30);
    activity_->setBounds({0, 0, spot.size.width, spot.size.height});
    // The spot's corner serves as the centre here, so the spinner is centred on (160, 200) in
    // 320-wide units and does not start there. It turns until viewDidAppear stops it.
    activity_->setCenter({spot.minX(), spot.minY()});
    view()->addSubview(activity_);
    activity_->startAnimating();

    // The guide picture covers the screen until removeFullScreenView has stored "1" under this
    // key; a key never written counts as not seen.
    if (ns::UserDefaults::standardUserDefaults()->stringForKey(kGuideFlagKey).value_or("") != "1") {
        auto picture = ui::Image::imageNamed("scanview_fullscreen.jpg");
        if (picture && screen.width <= 320) picture = picture->resizableImageWithCapInsets({396, 0, 416, 320});
        fullScreenImageView_ = ui::ImageView::createWithImage(picture);
        fullScreenImageView_->setFrame({0, 0, screen.width, screen.height - 20 - 44});
        fullScreenImageView_->setUserInteractionEnabled(true);
        // A button without a look of its own fills the picture, so a touch anywhere on it closes
        // the guide, already on touch down. The picture must have user interaction on, or the
        // button inside it would get no touches.
        auto cover = ui::Button::buttonWithType(ui::ButtonType::Custom);
        cover->setFrame(fullScreenImageView_->bounds());
        zelAddAction(*cover, zelAction(me, &ScanOneDViewController::removeFullScreenView), ui::ControlEventTouchDown);
        fullScreenImageView_->addSubview(cover);
        view()->addSubview(fullScreenImageView_);
        view()->bringSubviewToFront(fullScreenImageView_.get());
    }
}

// Runs on the first showing and again on the way back from a pushed page, and is the counterpart
// of the stop in viewWillDisappear. The line is started anew each time from its home position.
void ScanOneDViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    if (readerView_) readerView_->start();
    if (activity_) activity_->stopAnimating();
    startLineAnimation();
}

void ScanOneDViewController::startLineAnimation() {
    if (!greenLine_) return;
    // Old animations go and the line returns home before the shift is worked out; otherwise each
    // new appearance would add another shift to a line already moved.
    greenLine_->layer()->removeAllAnimations();
    const cg::Rect home = AdaptiveRectMake(10, 104, 300, 3);
    greenLine_->setFrame(home);
    // In 320-wide units the line's centre is at 104 + 1.5 = 105.5, so it moves down by 197 to
    // 302.5 and its lower edge meets the window's at 304. Autoreverse brings it back up.
    const double shift = greenLine_->center().y <= 200 ? 197 : -197;
    auto line = greenLine_;
    ui::View::animateWithDuration(
        3, 0, ui::ViewAnimationOptionRepeat | ui::ViewAnimationOptionAutoreverse | ui::ViewAnimationOptionCurveLinear,
        [line, shift] {
            ui::View::setAnimationRepeatCount(100000);
            line->setCenter({line->center().x, line->center().y + shift});
        },
        {});
}

void ScanOneDViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    if (readerView_) readerView_->stop();
}

void ScanOneDViewController::viewDidUnload() {
    ZelUIViewController::viewDidUnload();
    releaseReader();
}

// Stops the reader and takes the delegate away before letting go of it, so that a reader still
// held elsewhere through readerView() no longer reports to this screen. It may be called any
// number of times, but the reader is made only in loadView, so scanning does not come back after
// it.
void ScanOneDViewController::releaseReader() {
    if (!readerView_) return;
    readerView_->stop();
    readerView_->setReaderDelegate({});
    readerView_.reset();
}

void ScanOneDViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) {
    if (readerView_) readerView_->willRotateToInterfaceOrientation(orientation, duration);
}

// Only the first symbol counts when several are read at once. "ATC 123" goes whole to
// getCertificate, while "7812 abc" sends just "7812" as a receipt number. The match needs the
// blank or the text's end: "ATC123" is taken for a receipt number.
void ScanOneDViewController::readerViewDidReadSymbols(CodeReaderView&, const std::vector<ScannedCode>& symbols,
                                                      const ui::ImagePtr&) {
    if (symbols.empty()) return;
    av::playSystemSound(1002);
    av::playSystemSound(av::kSystemSoundIDVibrate);
    const std::string& text = symbols.front().text;
    // The reader pauses at each code; it reads again once this code is answered.
    if (scan_one_d_detail::firstWord(text) == "ATC")
        getCertificate(text);
    else
        commitHttpservice(scan_one_d_detail::firstWord(text));
}

// The code goes to the server whole, with its leading "ATC", unlike the receipt number, which is
// cut to its first word before the call.
void ScanOneDViewController::getCertificate(const std::string& code) {
    sendOrResume(ZelRequestHandler::invoke(ns::Value::dictionary({{"API", scan_one_d_detail::kCertificateApi},
                                                                  {"APIKey", "API_TICKT_GETCERTIFICATEBYCODE"}}),
                                           ns::Value::dictionary({{"code", code}}), self<ScanOneDViewController>(), 2));
}

void ScanOneDViewController::commitHttpservice(const std::string& queryNo) {
    sendOrResume(ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", scan_one_d_detail::kNoteVerifyApi}, {"APIKey", "API_NOTE_VERIFY"}}),
        ns::Value::dictionary({{"qtype", "2"}, {"queryNo", queryNo}}), self<ScanOneDViewController>(), 2));
}

// For a call that was sent there is nothing to do here, since the service callbacks then decide
// when reading goes on.
void ScanOneDViewController::sendOrResume(bool sent) {
    if (sent) return;
    // Refused unsent: the entry's notice shows, then reading goes on.
    std::weak_ptr<ScanOneDViewController> weak = self<ScanOneDViewController>();
    // The weak pointer lets the screen go away during the delay, and the readerView_ test covers a
    // screen that still lives but has already released its reader.
    ns::dispatchAfter(scan_one_d_detail::kRetryDelay, ns::mainQueue(), [weak] {
        auto me = weak.lock();
        if (me && me->readerView_) me->readerView_->resumeReading();
    });
}

// No resumeReading here: both handlers end in an alert, whose button resumes reading, or in a
// pushed page, after which viewDidAppear starts the reader.
void ScanOneDViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == scan_one_d_detail::kCertificateApi)
        getCertificateByCodeSuccess(service->data());
    else if (service->serviceType() == scan_one_d_detail::kNoteVerifyApi)
        noteVerifyResult(service->data());
}

// A failed call brings neither a page nor an alert from this class, so no button press would
// follow to wake the reader; it has to be resumed here. A cancelled call is treated alike.
void ScanOneDViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                         const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (readerView_) readerView_->resumeReading();
}

void ScanOneDViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (readerView_) readerView_->resumeReading();
}

// Three checks in order: the reply as a whole, the errorCode in its data, where 0 is the fallback
// and means no error, and then the certificate itself. Each stops at an alert, so the page opens
// only with a certificate dictionary that has entries.
void ScanOneDViewController::getCertificateByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return alert("乘机凭证", r.message(kNoCertificate));
    const ns::Value& pdata = r.success();
    if (reply_values::code(pdata["errorCode"], 0) != 0) return alert("乘机凭证", pdata["errorMsg"].stringValue());
    const ns::Value& info = pdata["airTravelCertificateQRCodeInfo"];
    // A reply without the certificate is no certificate: an empty page would look like one.
    if (!info.isDictionary() || info.count() == 0) {
        const std::string message = pdata["errorMsg"].stringValue();
        return alert("乘机凭证", message.empty() ? kNoCertificate : message);
    }
    auto passenger = PassengerInfo::create();
    passenger->passengerName = PassengerInfo::text(info["passengerName"]);
    passenger->paSeatNum = PassengerInfo::text(info["seatNo"]);
    passenger->flightNum = PassengerInfo::text(info["flightNo"]);
    passenger->flightDate = PassengerInfo::text(info["flightDate"]);
    passenger->certId = PassengerInfo::text(info["certNo"]);
    passenger->tktNum = PassengerInfo::text(info["tktNo"]);
    auto trip = TravelInfo::create();
    // The reply's Off times go to the Ptd and Atd setters and its Onn times to Pta and Ata,
    // scheduled and actual in turn; the names look alike, so keep the pairs when editing.
    trip->setPtdTime(info["schOffTime"]);
    trip->setPtaTime(info["schOnnTime"]);
    trip->setDeptCityName(info["deptCity"]);
    trip->setDestCityName(info["destCity"]);
    trip->setAtaTime(info["actualOnnTime"]);
    trip->setAtdTime(info["actualOffTime"]);
    auto page = TicketCertificateViewController::create();
    page->setTravelInfo(trip);
    page->setPassengerInfo(passenger);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void ScanOneDViewController::noteVerifyResult(const ns::Value& reply) {
    // A reply without the receipt is no verdict: an empty page would look like one.
    // The server may say why with code 0 too.
    const ServerReply r(reply);
    // An empty success part is handled like a refusal. The envelope's perrmsg is shown when it has
    // text; otherwise the reply's message is asked for, with kNoItinerary handed in as the
    // default.
    if (!r.succeeded() || r.success().count() == 0) {
        const std::string said = r.envelope()["perrmsg"].stringValue();
        return alert("客票验真", said.empty() ? r.message(kNoItinerary) : said);
    }
    auto page = MyFlightJourneyTicketViewController::createWithTicketData(r.success(), 1);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

// This screen is passed as the alert's delegate, and that is what brings reading back: without it
// the button press would not reach alertViewClickedButtonAtIndex and the reader would stay paused.
void ScanOneDViewController::alert(const char* title, const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle(std::string(title), message, self<ScanOneDViewController>(),
                                            std::string("确定"));
}

// The alerts of this screen have a single button, so the index does not matter.
void ScanOneDViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) {
    if (readerView_) readerView_->resumeReading();
}

// The title names what the next tap does, so it shows kTorchOffTitle while the light is on. The
// mode is asked of the reader and not kept here; a mode other than on or off changes neither title
// nor light.
void ScanOneDViewController::OnOrOffFlashLight() {
    if (!readerView_ || !btnFlash_) return;
    const long mode = readerView_->torchMode();
    if (mode == CodeReaderView::kTorchOff) {
        btnFlash_->setTitle(std::string(kTorchOffTitle), ui::ControlStateNormal);
        readerView_->setTorchMode(CodeReaderView::kTorchOn);
    } else if (mode == CodeReaderView::kTorchOn) {
        btnFlash_->setTitle(std::string(kTorchOnTitle), ui::ControlStateNormal);
        readerView_->setTorchMode(CodeReaderView::kTorchOff);
    }
}

// The flag is written even when the picture is already gone, so a second call does no harm.
void ScanOneDViewController::removeFullScreenView() {
    if (fullScreenImageView_ && fullScreenImageView_->superview()) {
        fullScreenImageView_->removeFromSuperview();
        fullScreenImageView_.reset();
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("1"), kGuideFlagKey);
    defaults->synchronize();
}

void ScanOneDViewController::onBackButtonClicked() {
    // Released before the pop, so that no code read while the screen slides away starts a call.
    releaseReader();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ScanOneDViewController::onManualButtonClicked() {
    // The reader stays, so that coming back from the form reads again.
    if (readerView_) readerView_->stop();
    if (auto* nav = navigationController()) nav->pushViewController(VerifierTicketViewController::create(), true);
}
