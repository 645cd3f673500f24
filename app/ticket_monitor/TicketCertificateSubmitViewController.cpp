/*
 * Runs a page with two tabs: one mails a boarding certificate to an address the user types, the
 * other shows the itinerary slip's data and print state. viewDidLoad builds both tabs with the
 * mail form disabled and asks for the certificate; the reply decides whether the form opens and
 * may update the segment used by later requests. The itinerary is asked for when its tab is first
 * chosen. Replies come back through serviceDidFinishLoad, which sorts them by service type.
 * mailPending_ spans a send from the tap to its end, and every way a send can end has to clear it.
 */
#include "app/ticket_monitor/TicketCertificateSubmitViewController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/PassengerInfo.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/RegularExpression.h"
#include "ns/RunLoop.h"
#include "ui/Application.h"
#include "ca/Layer.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

// The trip pages set the segment by key.
ZEL_DEFINE_CLASS(TicketCertificateSubmitViewController, [](auto& c) {
    using S = TicketCertificateSubmitViewController;
    c.property(
        "passengerInfo", [](const S& s) { return ns::Value(s.passengerInfo()); },
        [](S& s, ns::Value v) { s.setPassengerInfo(v.isObject() ? v.objectAs<PassengerInfo>() : nullptr); });
})

using ticket_monitor::str;
using ticket_monitor::sx;
using ticket_monitor::sy;

namespace certificate_page {
// The name under which the delayed send is queued on the main run loop.
constexpr const char* kMailKey = "sendEmailRequest";
// A value of the segment, when present and not empty.
void putIf(ns::Value& params, const char* key, const PassengerInfo::Text& value) {
    if (value && !value->empty()) params.set(key, ns::Value(*value));
}
ui::LabelPtr rowLabel(const cg::Rect& frame, const std::string& text, ui::View& parent) {
    auto l = ticket_monitor::label(text, ui::Font::systemFontOfSize(16), "898e93");
    l->setFrame(frame);
    parent.addSubview(l);
    return l;
}
}  // namespace certificate_page

// Drops a delayed send still queued for this object, and the keyboard observers that remain if
// viewWillDisappear has not already removed them.
TicketCertificateSubmitViewController::~TicketCertificateSubmitViewController() {
    ns::RunLoop::main().cancelPreviousPerformRequests(this);
    for (const auto& token : keyboardObservers_) ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

bool TicketCertificateSubmitViewController::isMailAddress(const std::string& text) {
    return ns::textMatchesPattern(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}");
}

void TicketCertificateSubmitViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("乘机信息");
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    auto me = self<TicketCertificateSubmitViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    const double H = ZelScreenMetrics::screenHeight();
    const cg::Rect client = ZelExtend::clientRect(*this);

    contentScrollView_ = ui::ScrollView::create();
    contentScrollView_->setFrame({0, 0, W, H - 64 - sy(30)});
    // Content as large as the frame leaves nothing to scroll until keyboardDidShow enlarges it.
    contentScrollView_->setContentSize(contentScrollView_->frame().size);
    view()->addSubview(contentScrollView_);
    // The card picture lies behind the clear pages and moves with them when the keyboard shows.
    auto bg = ui::ImageView::create();
    bg->setImage(ui::Image::imageNamed("ticketView_bg.png"));
    bg->setFrame(AdaptiveRectMake(13, 15, 294, 328));
    contentScrollView_->addSubview(bg);

    segment_ = ui::SegmentedControl::createWithItems({"乘机证明", "行程单"});
    segment_->setFrame(AdaptiveRectMake(60, 16, 200, 30));
    segment_->setTintColor(qorinColor::hexColor("#53ab3a"));
    // The tab not chosen lies on the card's blue band: white reads there, green does not.
    ui::TextAttributes unselected;
    unselected.foregroundColor = ui::Color::whiteColor();
    segment_->setTitleTextAttributes(unselected, ui::ControlStateNormal);
    segment_->setSelectedSegmentIndex(0);
    zelAddAction(*segment_, zelAction(me, &TicketCertificateSubmitViewController::segmentAction),
                 ui::ControlEventValueChanged);
    contentScrollView_->addSubview(segment_);

    // Both tabs use this same frame, below the segmented control, and segmentAction shows one by
    // hiding the other.
    const cg::Rect page{0, sy(70), W, client.size.height - sy(70)};
    certificateView_ = ui::View::create();
    certificateView_->setFrame(page);
    // Both pages are clear, so the card picture behind them shows whole.
    certificateView_->setBackgroundColor(ui::Color::clearColor());
    contentScrollView_->addSubview(certificateView_);
    contentLabel_ = ticket_monitor::label("", ticket_monitor::font320(13), "#898e93");
    contentLabel_->setFrame(AdaptiveRectMake(27, 0, 275, 83));
    contentLabel_->setNumberOfLines(0);
    // Wrapped by words (for Chinese, between characters), so no line starts with a comma.
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    contentLabel_->setUserInteractionEnabled(true);
    auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &TicketCertificateSubmitViewController::showGuideView));
    // As the tap's delegate, the controller can refuse taps outside the link in
    // gestureRecognizerShouldBegin.
    tap->setDelegate(me);
    contentLabel_->addGestureRecognizer(tap);
    certificateView_->addSubview(contentLabel_);
    // The supported wording is shown while no reply is in yet; the form itself stays closed until
    // getCertificateSuccess opens it.
    showContentText(std::nullopt, true);

    emailTextField_ = ui::TextField::create();
    emailTextField_->setFrame(AdaptiveRectMake(19, 109, 184, 36));
    emailTextField_->setBackgroundColor(qorinColor::hexColor("e1e1e1"));
    emailTextField_->layer()->setCornerRadius(sy(3));
    emailTextField_->layer()->setMasksToBounds(true);
    // On the white card a white field needs its edge drawn.
    emailTextField_->layer()->setBorderWidth(1);
    emailTextField_->layer()->setBorderColor(qorinColor::hexColor("d4d4d4"));
    emailTextField_->setFont(ticket_monitor::font320(12));
    emailTextField_->setPlaceholder("请输入邮箱");
    emailTextField_->setKeyboardType(ui::KeyboardType::EmailAddress);
    emailTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    emailTextField_->setDelegate(me);
    auto mailIcon = ui::ImageView::create();
    mailIcon->setImage(ui::Image::imageNamed("ticketView_email"));
    mailIcon->setFrame({0, 0, sx(33), emailTextField_->frame().size.height});
    mailIcon->setContentMode(ui::ViewContentMode::Center);
    mailIcon->setBackgroundColor(ui::Color::clearColor());
    emailTextField_->setLeftView(mailIcon);
    emailTextField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    certificateView_->addSubview(emailTextField_);
    sendButton_ = RoundRectTitleButton::create();
    const auto f = emailTextField_->frame();
    // In design points the field ends at 19 + 184 = 203, so the button starts at 220 and ends at
    // 304.
    sendButton_->setFrame({f.maxX() + sx(17), f.origin.y, sx(84), f.size.height});
    sendButton_->setTitle(std::string("发送"), ui::ControlStateNormal);
    zelAddAction(*sendButton_, zelAction(me, &TicketCertificateSubmitViewController::sendEmail));
    certificateView_->addSubview(sendButton_);
    setFormEnabled(false);

    itineraryView_ = ui::View::create();
    itineraryView_->setFrame(page);
    itineraryView_->setBackgroundColor(ui::Color::clearColor());
    itineraryView_->setHidden(true);
    contentScrollView_->addSubview(itineraryView_);
    const char* titles[] = {"行 程 单 号", "客   票   号", "打 印 时 间"};
    // Rows are 35 apart, with tops at 0, 35 and 70 and rules at 25, 60 and 95. The value labels
    // are stored in this order, and updata addresses them by index, so the titles and its three
    // keys must stay in step.
    for (int i = 0; i < 3; ++i) {
        certificate_page::rowLabel(AdaptiveRectMake(33, 35 * i, 85, 17), titles[i], *itineraryView_);
        certificate_page::rowLabel(AdaptiveRectMake(114, 35 * i, 4, 16), ":", *itineraryView_);
        auto value = certificate_page::rowLabel(AdaptiveRectMake(130, 35 * i, 200, 16), "", *itineraryView_);
        if (i == 0) value->setTextColor(qorinColor::hexColor("#1aa2ee"));
        values_.push_back(value);
        auto line = ui::ImageView::create();
        line->setImage(ui::Image::imageNamed("ticketView_line.png"));
        line->setFrame(AdaptiveRectMake(27, 35 * i + 25, 264, 2));
        itineraryView_->addSubview(line);
    }
    stamp_ = ui::ImageView::create();
    stamp_->setFrame(AdaptiveRectMake(164, 147, 134, 147));
    itineraryView_->addSubview(stamp_);
    // Needs the three value labels and the stamp, so it comes after they are made. It gives the
    // rows their first contents before an itinerary has been asked for.
    updata();
    // Sent last, because the reply writes to the form and the text label built above.
    requestTravelCertificate();
}

void TicketCertificateSubmitViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Observers left from an earlier appearance are kept. Registering again would handle each
    // keyboard notification twice.
    if (!keyboardObservers_.empty()) return;
    auto center = ns::NotificationCenter::defaultCenter();
    // The callbacks hold the controller weakly, so being registered does not keep it alive.
    std::weak_ptr<TicketCertificateSubmitViewController> weak = self<TicketCertificateSubmitViewController>();
    keyboardObservers_.push_back(center->addObserverForName(ui::kKeyboardDidShowNotification, nullptr,
                                                            [weak](const ns::Notification& n) {
                                                                if (auto me = weak.lock()) me->keyboardDidShow(n);
                                                            }));
    keyboardObservers_.push_back(center->addObserverForName(ui::kKeyboardDidHideNotification, nullptr,
                                                            [weak](const ns::Notification& n) {
                                                                if (auto me = weak.lock()) me->keyboardDidHide(n);
                                                            }));
}

void TicketCertificateSubmitViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    for (const auto& token : keyboardObservers_) ns::NotificationCenter::defaultCenter()->removeObserver(token);
    // The emptied list is what lets viewWillAppear register again when the page comes back.
    keyboardObservers_.clear();
}

// Scrolls the page up by the height above the tabs' content and makes the content taller by the
// keyboard, so the form can be moved clear of it. A keyboard of 216 over a frame of 500 gives a
// content height of 716. If the notification carries no readable frame, a default keyboard height
// is used.
void TicketCertificateSubmitViewController::keyboardDidShow(const ns::Notification& note) {
    const auto begin = ui::Keyboard::rectFromString(str(note.userInfo[ui::kKeyboardFrameBeginUserInfoKey]));
    const double keyboard = begin ? begin->size.height : ui::Keyboard::kHeight;
    contentScrollView_->setContentOffset({0, sy(70)}, true);
    contentScrollView_->setContentSize(
        {ZelScreenMetrics::screenWidth(), keyboard + contentScrollView_->frame().size.height});
}

// Takes back what keyboardDidShow did: the extra content height goes and the page slides to its
// top.
void TicketCertificateSubmitViewController::keyboardDidHide(const ns::Notification&) {
    contentScrollView_->setContentSize(ZelExtend::clientRect(*this).size);
    contentScrollView_->setContentOffset({0, 0}, true);
}

// Switches the field and the button together, colours included, so the form's look follows its
// state. The disabled button is also what keeps sendEmail from being reached by a tap before the
// certificate reply allows it.
void TicketCertificateSubmitViewController::setFormEnabled(bool enabled) {
    emailTextField_->setEnabled(enabled);
    emailTextField_->setBackgroundColor(enabled ? ui::Color::whiteColor() : qorinColor::hexColor("e1e1e1"));
    sendButton_->setEnabled(enabled);
    sendButton_->setBackgroundColor(qorinColor::hexColor(enabled ? "#53ab3a" : "d4d4d4"));
}

// Writes one of two texts: the supported one, ending in a green underlined link, or the refusal,
// followed by the reason in red when there is one. Both paths end in growContentLabel, since the
// new text may need a different height.
void TicketCertificateSubmitViewController::showContentText(const std::optional<std::string>& reason,
                                                            bool supported) {
    ui::TextAttributes plain;
    plain.font = contentLabel_->font();
    plain.foregroundColor = qorinColor::hexColor("#898e93");
    if (supported) {
        const std::string text = kSupportedText;
        const std::string link = "查看示意图>";
        // The link is cut off by its length in bytes, not by searching, so kSupportedText has to
        // end with exactly this wording. In UTF-8 it takes 5 x 3 + 1 = 16 bytes. The full text is
        // still the one measured afterwards.
        ui::AttributedString shown(text.substr(0, text.size() - link.size()), plain);
        ui::TextAttributes underlined = plain;
        underlined.foregroundColor = qorinColor::hexColor("54ab2a");
        underlined.underlineStyle = 1;
        shown.append(link, underlined);
        contentLabel_->setAttributedText(shown);
        return growContentLabel(text);
    }
    ui::AttributedString shown(kRefusalText, plain);
    if (reason) {
        shown.append("\n您当前的行程不支持获取，原因为：", plain);
        ui::TextAttributes red = plain;
        red.foregroundColor = qorinColor::hexColor("ff0000");
        shown.append(*reason, red);
    }
    contentLabel_->setAttributedText(shown);
    // Measures the assembled string, so the height covers the reason as well as the refusal.
    growContentLabel(shown.string());
}

// The text's box is 83 points high on the 320-point design; where the text
// needs more (a font with taller lines), the box grows down so that its last
// line, the guide's link, stays visible and tappable.
void TicketCertificateSubmitViewController::growContentLabel(const std::string& text) {
    auto frame = contentLabel_->frame();
    // Rounded up so that a fraction of a point does not clip the last line. At a scale of 1, a
    // text needing 90.2 gets 91 and one needing 60 keeps 83. The height is worked out anew on each
    // call, so a shorter text brings the box back down.
    frame.size.height = std::max(sy(83), std::ceil(ticket_monitor::textHeight(text, contentLabel_->font(),
                                                                             frame.size.width)));
    contentLabel_->setFrame(frame);
}

// Absent or empty segment fields are left out of the parameters, not sent as empty texts. Without
// a segment the request still goes out, with an empty dictionary.
void TicketCertificateSubmitViewController::requestTravelCertificate() {
    ns::Value params = ns::Value::emptyDictionary();
    if (passengerInfo_) {
        certificate_page::putIf(params, "tktNo", passengerInfo_->tktNum);
        certificate_page::putIf(params, "coupon", passengerInfo_->coupon);
        certificate_page::putIf(params, "flightDate", passengerInfo_->flightDate);
        certificate_page::putIf(params, "tktStatus", passengerInfo_->tktStatus);
    }
    ticket_monitor::invoke(ticket_monitor::certificateApi(), params, self<TicketCertificateSubmitViewController>(), 2);
}

// Uses the segment's ticket number as it stands at the time of the call, which may be the one
// getCertificateSuccess took from its reply.
void TicketCertificateSubmitViewController::requestNoteVerify() {
    ns::Value params = ns::Value::dictionary({{"qtype", "1"}});
    if (passengerInfo_) certificate_page::putIf(params, "queryNo", passengerInfo_->tktNum);
    ticket_monitor::invoke(ticket_monitor::noteVerifyApi(), params, self<TicketCertificateSubmitViewController>(), 2);
}

// Runs when the delay set by sendEmail is over, with mailPending_ already true.
void TicketCertificateSubmitViewController::sendEmailRequest() {
    ns::Value params = ns::Value::emptyDictionary();
    if (passengerInfo_) {
        certificate_page::putIf(params, "tktNo", passengerInfo_->tktNum);
        certificate_page::putIf(params, "coupon", passengerInfo_->coupon);
    }
    params.set("email", ns::Value(emailTextField_->text()));
    // A false result clears the flag here, so that the next tap can send. Otherwise it stays set
    // until the finish, failure or cancel handler clears it.
    if (!ticket_monitor::invoke(ticket_monitor::certificateMailApi(), params,
                                self<TicketCertificateSubmitViewController>(), 2))
        mailPending_ = false;
}

void TicketCertificateSubmitViewController::segmentAction() {
    if (segment_->selectedSegmentIndex() == 1) {
        emailTextField_->resignFirstResponder();
        // A dictionary here means an itinerary has arrived, so coming back to the tab does not ask
        // again. After a failed request there is still none, and choosing the tab once more
        // repeats it.
        if (!ticketData_.isDictionary()) requestNoteVerify();
        certificateView_->setHidden(true);
        itineraryView_->setHidden(false);
    } else {
        certificateView_->setHidden(false);
        itineraryView_->setHidden(true);
    }
}

void TicketCertificateSubmitViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // The type number tells which request was answered: 93 is handled as the certificate, 91 as
    // the itinerary and 94 as the mail. Other types get only the base class's handling.
    switch (service->serviceType()) {
        case 93: return getCertificateSuccess(service->data());
        case 91: return journalTicketInfoReceived(service->data());
        case 94: return sendEmailSuccess(service->data());
        default: return;
    }
}

void TicketCertificateSubmitViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                        const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // Without this a failed mail would leave the flag set, and later taps on the button would do
    // nothing.
    if (service->serviceType() == 94) mailPending_ = false;
}

void TicketCertificateSubmitViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    // A cancelled mail ends here and not in the failure handler, so the flag is cleared here too.
    if (service->serviceType() == 94) mailPending_ = false;
}

// A reply that did not succeed only raises an alert and leaves the form and text as they were.
// Otherwise just the value 1 for isSupport opens the form; any other number closes it and shows
// the refusal.
void TicketCertificateSubmitViewController::getCertificateSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("系统消息", r.message("乘机证明信息获取失败，请稍后再试"), "确定");
    const ns::Value& pdata = r.success();
    isSupport_ = pdata["isSupport"].intValue();
    setFormEnabled(isSupport_ == 1);
    if (isSupport_ == 1)
        showContentText(std::nullopt, true);
    else
        showContentText(pdata["reasonOfNotSupport"].isString() ? std::optional<std::string>(str(pdata["reasonOfNotSupport"]))
                                                              : std::nullopt,
                        false);
    // The segment takes over the ticket number and coupon from the reply, so the mail and
    // itinerary requests that follow use them. Where the reply gives no text for one, the old
    // value stays.
    if (passengerInfo_) {
        if (auto t = PassengerInfo::text(pdata["tktNo"])) passengerInfo_->tktNum = t;
        if (auto c = PassengerInfo::text(pdata["coupon"])) passengerInfo_->coupon = c;
    }
}

// The itinerary is stored only on success. On failure ticketData_ is left alone, so segmentAction
// can tell that it still has to ask.
void TicketCertificateSubmitViewController::journalTicketInfoReceived(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("系统消息", r.message("行程单信息获取失败，请稍后再试"), "确定");
    ticketData_ = r.success();
    updata();
}

// Redraws the itinerary tab from ticketData_, both before and after the reply. An empty value
// shows as two dashes.
void TicketCertificateSubmitViewController::updata() {
    auto shown = [this](const char* key) {
        const std::string v = str(ticketData_[key]);
        return v.empty() ? std::string("--") : v;
    };
    values_[0]->setText(shown("irno"));
    values_[1]->setText(shown("etno"));
    values_[2]->setText(shown("lastactiontime"));
    // A missing status counts as 0 and takes the last branch below.
    const long status = ticketData_["status"].isNil() ? 0 : ticketData_["status"].intValue();
    if (status == 1) {
        stamp_->setImage(ui::Image::imageNamed("ticketView_yes.png"));
    } else if (status == 2) {
        stamp_->setImage(ui::Image::imageNamed("ticketView_no.png"));
    } else {
        stamp_->setImage(nullptr);
        // Replaces the time written a few lines above, so it has to come after it. With status 0
        // and a time in the data, the row still reads as not printed; with status 2 the time stays
        // and only the stamp differs.
        values_[2]->setText("未打印");
    }
}

// The address is checked first, so a wrong one keeps the keyboard up for correction and starts
// nothing. With a valid one the keyboard goes away even if a mail is already pending.
void TicketCertificateSubmitViewController::sendEmail() {
    if (!isMailAddress(emailTextField_->text())) return ticket_monitor::alert("请输入正确的Email地址", "", "确定");
    emailTextField_->resignFirstResponder();
    // One mail per tap: a tap while one is on its way sends nothing more.
    if (mailPending_) return;
    // Set before the delay starts, so taps during the wait are ignored as well as taps during the
    // request.
    mailPending_ = true;
    std::weak_ptr<TicketCertificateSubmitViewController> weak = self<TicketCertificateSubmitViewController>();
    ns::RunLoop::main().performAfterDelay(self<TicketCertificateSubmitViewController>(), certificate_page::kMailKey,
                                           kMailDelay, [weak] {
                                               if (auto me = weak.lock()) me->sendEmailRequest();
                                           });
}

// The flag is cleared before anything is checked, so each outcome allows another try. Success
// needs two things: the reply as a whole succeeded, and the mail service's own code in it is 0.
void TicketCertificateSubmitViewController::sendEmailSuccess(const ns::Value& reply) {
    mailPending_ = false;
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("系统消息", r.message("发送失败，请稍后再试"), "确定");
    // Sent only when the mail service says so.
    const ns::Value& code = r.success()["errorCode"];
    if (reply_values::code(code) != 0) {
        const std::string why = str(r.success()["errorMsg"]);
        return ticket_monitor::alert("发送失败", why.empty() ? "请稍后再试" : why, "确定");
    }
    // The field is emptied only after a confirmed send; after a failure the address stays for the
    // next attempt.
    emailTextField_->setText("");
    ticket_monitor::alert("发送成功", "", "确定");
}

// Lets the tap on the text begin only in its lowest 20 points, where the link's line is. With a
// box 83 high that means from y = 63 down, and the strip moves along when growContentLabel makes
// the box taller. Gestures on other views are left to the base class.
std::optional<bool> TicketCertificateSubmitViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    if (g.view() != contentLabel_.get()) return ZelUIViewController::gestureRecognizerShouldBegin(g);
    return g.locationInView(contentLabel_.get()).y >= contentLabel_->frame().size.height - sy(20);
}

// The Done key only puts the keyboard away; sending is left to the button.
std::optional<bool> TicketCertificateSubmitViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Pinching in the guide scales the picture alone. The close button is its sibling, not its child,
// and is not scaled with it.
ui::ViewPtr TicketCertificateSubmitViewController::viewForZoomingInScrollView(ui::ScrollView&) {
    return contentImageView_;
}

// Lays the guide over the key window, above this page. Without a key window nothing is built. An
// existing guide is used again; otherwise the scroll view, the picture and the close button are
// made here.
void TicketCertificateSubmitViewController::showGuideView() {
    emailTextField_->resignFirstResponder();
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    if (!guideView_) {
        const cg::Rect full = window->bounds();
        guideView_ = ui::ScrollView::create();
        guideView_->setFrame(full);
        guideView_->setBackgroundColor(ui::Color::blackColor());
        guideView_->setContentSize(full.size);
        guideView_->setMinimumZoomScale(1);
        guideView_->setMaximumZoomScale(3);
        guideView_->setDelegate(self<TicketCertificateSubmitViewController>());
        contentImageView_ = ui::ImageView::create();
        contentImageView_->setFrame(full);
        contentImageView_->setBackgroundColor(ui::Color::blackColor());
        contentImageView_->setUserInteractionEnabled(true);
        // pi / 2 radians is a quarter turn; the turned picture is then fitted into the screen with
        // its proportions kept.
        contentImageView_->setImage(Rotate::rotate(ui::Image::imageNamed("ticket_certificate"), std::numbers::pi / 2));
        contentImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
        guideView_->addSubview(contentImageView_);
        auto close = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The button covers the whole picture, so a tap anywhere on the unzoomed guide closes it.
        close->setFrame(full);
        zelAddAction(*close, zelAction(self<TicketCertificateSubmitViewController>(),
                                       &TicketCertificateSubmitViewController::hidden));
        guideView_->addSubview(close);
    }
    // Starts transparent and at normal size, so a guide used again does not open with its earlier
    // zoom.
    guideView_->setAlpha(0);
    guideView_->setZoomScale(1);
    window->addSubview(guideView_);
    window->bringSubviewToFront(guideView_.get());
    // The animation block holds the view itself and not the controller, so it does not depend on
    // guideView_ staying set.
    auto guide = guideView_;
    ui::View::animateWithDuration(0.3, [guide] { guide->setAlpha(1); }, nullptr);
}

// Fades the guide out and removes it only when the fade is over. The completion block owns the
// view, so it leaves the window even if the controller is gone by then. If the controller is still
// there, both pointers are cleared and the next showGuideView builds a new guide.
void TicketCertificateSubmitViewController::hidden() {
    if (!guideView_) return;
    auto guide = guideView_;
    std::weak_ptr<TicketCertificateSubmitViewController> weak = self<TicketCertificateSubmitViewController>();
    ui::View::animateWithDuration(0.3, [guide] { guide->setAlpha(0); }, [guide, weak](bool) {
        guide->removeFromSuperview();
        if (auto me = weak.lock()) {
            me->guideView_.reset();
            me->contentImageView_.reset();
        }
    });
}
