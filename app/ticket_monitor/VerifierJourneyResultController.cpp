/*
 * Builds the verdict page once, in viewDidLoad, from the flight and the reply set beforehand. The
 * flight fills the card, while the reply supplies the verdict, the airline names and the service
 * numbers, which stay in aryTels_ for the phone button. Pressing that button leads to a confirming
 * alert, directly for a single number or by way of an action sheet for several. The number travels
 * as the message of the alert and is read back from there when the user confirms.
 */
#include "app/ticket_monitor/VerifierJourneyResultController.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket_monitor/FlightInfoForVerifier.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

// The trip form and the leg list set both by key.
ZEL_DEFINE_CLASS(VerifierJourneyResultController, [](auto& c) {
    using S = VerifierJourneyResultController;
    c.property(
        "dataValidTrip", [](const S& s) { return s.dataValidTrip(); }, [](S& s, ns::Value v) { s.setDataValidTrip(v); });
    // A value that is not an object clears the flight; viewDidLoad then fills the card from an
    // empty model.
    c.property(
        "flightInfoModel", [](const S& s) { return ns::Value(s.flightInfoModel()); },
        [](S& s, ns::Value v) { s.setFlightInfoModel(v.isObject() ? v.objectAs<FlightStatusInfoModel>() : nullptr); });
})

using ticket_monitor::s;
using ticket_monitor::str;

namespace verdict_page {
// A label of the page, sized to fit and centred on the screen at top.
ui::LabelPtr centred(const std::string& text, double fontSize, const char* color, double top, ui::View& parent) {
    // The label has to be fitted before it is centred, because centring depends on its width.
    auto l = ticket_monitor::label(text, ticket_monitor::font(fontSize), color);
    ticket_monitor::fit(*l);
    ZelFrame::setCenterX(*l, ZelScreenMetrics::screenWidth() / 2);
    ZelFrame::setTop(*l, top);
    parent.addSubview(l);
    return l;
}
}  // namespace verdict_page

// Reads both properties a single time, so setting them after the view has loaded changes nothing
// on the page. Nearly every view is placed from the frame of one before it, so the text, the fit
// and the position of each label must stay in that order.
void VerifierJourneyResultController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行程验真");
    const double W = ZelScreenMetrics::screenWidth();
    const cg::Rect client = ZelExtend::clientRect(*this);
    scrollView_ = ui::ScrollView::create();
    scrollView_->setFrame({0, 0, client.size.width, client.size.height});
    scrollView_->setBackgroundColor(ui::Color::whiteColor());
    // One more than the visible height, so the page can be dragged even though its content is laid
    // out within the frame.
    scrollView_->setContentSize({client.size.width, client.size.height + 1});
    view()->addSubview(scrollView_);
    auto& sv = *scrollView_;

    // Only a verification that succeeded has its result shown.
    const ServerReply r(dataValidTrip_);
    const ns::Value pdata = r.succeeded() ? r.success() : ns::Value();
    const bool auth = pdata["auth"].boolValue();
    const bool mytrip = pdata["mytrip"].boolValue();
    aryTels_ = pdata["hotTels"];
    const std::string airName = str(pdata["airName"]);
    const std::string airNameEn = str(pdata["airNameEn"]);
    // Stands in when the reply has no numbers: both labels then get empty text and the mark
    // further down is left out. Otherwise the first entry is the one shown on the page; the rest
    // appear in the action sheet.
    ns::Value first = ns::Value::dictionary({{"C_TELNAME", ""}, {"C_TEL", ""}});
    if (aryTels_.isArray() && !aryTels_.asArray().empty()) first = aryTels_.asArray().front();

    auto m = flightInfoModel_ ? flightInfoModel_ : FlightStatusInfoModel::create();
    const std::string flightNo = str(m->flightNo());
    // The first two characters name the airline, so "CA1234" gives "CA". A number shorter than
    // three characters gives no code, and with it no icon.
    const std::string code = flightNo.size() >= 3 ? flightNo.substr(0, 2) : std::string();
    // The card gets a positive verdict only if both flags are true; "auth" without "mytrip" counts
    // as negative.
    card_ = FlightInfoForVerifier::createWithFrame({0, 0, W, s(205)}, auth && mytrip);
    sv.addSubview(card_);
    auto& c = *card_;
    const double panelW = c.backgroundView()->frame().size.width;
    auto fitLabel = [](ui::Label& l, const std::string& text) {
        l.setText(text);
        ticket_monitor::fit(l);
    };
    // The airline label comes first because the departure city is aligned to its left edge and
    // placed below it; the times in turn hang below the cities.
    fitLabel(*c.airlineAndFlightNoLabel(), airName + " " + flightNo);
    ZelFrame::setLeft(*c.airlineAndFlightNoLabel(), c.airCompanyIcon()->frame().maxX() + s(10));
    ZelFrame::setCenterY(*c.airlineAndFlightNoLabel(), ZelFrame::centerY(*c.airCompanyIcon()));
    fitLabel(*c.flightDateLabel(), str(m->deptFlightDate()));
    ZelFrame::setRight(*c.flightDateLabel(), panelW - s(10));
    ZelFrame::setCenterY(*c.flightDateLabel(), ZelFrame::centerY(*c.airCompanyIcon()));
    fitLabel(*c.startAirportLabel(), str(m->deptCity()));
    ZelFrame::setLeft(*c.startAirportLabel(), c.airlineAndFlightNoLabel()->frame().minX());
    ZelFrame::setTop(*c.startAirportLabel(), c.airlineAndFlightNoLabel()->frame().maxY() + s(18));
    fitLabel(*c.endAirportLabel(), str(m->destCity()));
    ZelFrame::setRight(*c.endAirportLabel(), panelW - s(40));
    ZelFrame::setCenterY(*c.endAirportLabel(), ZelFrame::centerY(*c.startAirportLabel()));
    fitLabel(*c.startTimeLabel(), str(m->etd()));
    ZelFrame::setTop(*c.startTimeLabel(), c.startAirportLabel()->frame().maxY() + s(7));
    ZelFrame::setCenterX(*c.startTimeLabel(), ZelFrame::centerX(*c.startAirportLabel()));
    fitLabel(*c.endTimeLabel(), str(m->eta()));
    ZelFrame::setTop(*c.endTimeLabel(), c.startTimeLabel()->frame().minY());
    ZelFrame::setCenterX(*c.endTimeLabel(), ZelFrame::centerX(*c.endAirportLabel()));
    ZelFrame::setCenterX(*c.planeImageView(), panelW / 2);
    // Halfway between the top of the departure city and the bottom of its time: with 60 and 110
    // the centre lies at 85.
    ZelFrame::setCenterY(*c.planeImageView(),
                         (c.startAirportLabel()->frame().minY() + c.startTimeLabel()->frame().maxY()) / 2);
    c.tipLabel()->setText(str(pdata["prompt"]));
    c.airCompanyIcon()->setImage(code.empty() ? nullptr : ui::Image::imageNamed(code));

    // The mark depends on there being a first number, not on the verdict. It reaches past the page
    // on purpose of its frame: 185 - 165 = 20 beyond the right edge and 185 - 145 = 40 below the
    // bottom. Added before the texts, it lies beneath them.
    if (first["C_TEL"].isString() && !first["C_TEL"].stringValue().empty()) {
        auto mark = ui::ImageView::create();
        mark->setImage(ui::Image::imageNamed("VerifierJourney"));
        mark->setFrame({W - s(165), sv.frame().size.height - s(145), s(185), s(185)});
        sv.addSubview(mark);
    }
    auto name = verdict_page::centred(airName, 14, "5e5e5e", card_->frame().maxY() + s(53), sv);
    auto english = ticket_monitor::label(airNameEn, ticket_monitor::font(14), "858585");
    english->setTextAlignment(ui::TextAlignment::Center);
    english->setNumberOfLines(0);
    english->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    // The full width comes first so that a long name wraps and gets its height; the width is then
    // cut to what the text needs, and only after that is the label centred.
    english->setFrame({0, 0, W, 0});
    ticket_monitor::fit(*english);
    ZelFrame::setWidth(*english, english->sizeThatFits({W, 0}).width);
    ZelFrame::setCenterX(*english, W / 2);
    ZelFrame::setTop(*english, name->frame().maxY() + s(10));
    sv.addSubview(english);
    auto iata = qorinLabel::labelWithRect({0, 0, 0, 0}, ZelScreenMetrics::fontSize375(14), qorinColor::hexColor("858585"));
    iata->setText("IATA:" + code);
    ticket_monitor::fit(*iata);
    ZelFrame::setCenterX(*iata, W / 2);
    ZelFrame::setTop(*iata, english->frame().maxY() + s(10));
    sv.addSubview(iata);
    auto phone = ui::ImageView::create();
    phone->setImage(ui::Image::imageNamed("airline_phone"));
    phone->setFrame({0, 0, ticket_monitor::sx(s(70)), ticket_monitor::sy(s(70))});
    ZelFrame::setCenterX(*phone, W / 2);
    ZelFrame::setTop(*phone, iata->frame().maxY() + s(24));
    sv.addSubview(phone);
    auto telName = ticket_monitor::label(str(first["C_TELNAME"]), ticket_monitor::font(14), "858585");
    auto tel = ticket_monitor::label(str(first["C_TEL"]), ticket_monitor::font(20), "5e5e5e");
    ticket_monitor::fit(*telName);
    ticket_monitor::fit(*tel);
    // Centres name and number as one group with a gap of 10. Taking s(x) as x, with W = 375 and
    // widths of 60 and 125, the left edge is (375 - 60 - 125 - 10) / 2 = 90: the name ends at 150,
    // the number runs from 160 to 285, and 90 remain on the right.
    ZelFrame::setLeft(*telName, (W - telName->frame().size.width - tel->frame().size.width - s(10)) / 2);
    ZelFrame::setTop(*telName, phone->frame().maxY() + s(16));
    ZelFrame::setLeft(*tel, telName->frame().maxX() + s(10));
    ZelFrame::setCenterY(*tel, ZelFrame::centerY(*telName));
    sv.addSubview(telName);
    sv.addSubview(tel);

    // The two lines of warning are stacked from the bottom up, so the top of 0 given here is only
    // provisional and is replaced by the next call.
    auto warning = verdict_page::centred("为防止受骗，请勿轻信", 12, "858585", 0, sv);
    ZelFrame::setBottom(*warning, sv.frame().size.height - s(27));
    auto unofficial = verdict_page::centred("除以上号码外的其他号码均为非官方号码", 12, "858585", 0, sv);
    ZelFrame::setBottom(*unofficial, warning->frame().minY());

    // The phone picture has no action of its own; this button without title or image takes the
    // taps. It is added last so that no other view of the page covers it. Its frame is fixed and
    // does not follow the picture.
    phoneButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    phoneButton_->setFrame(AdaptiveRectMake(111.5, 287.5, 100, 100));
    zelAddAction(*phoneButton_, zelAction(self<VerifierJourneyResultController>(), &VerifierJourneyResultController::phoneBtClick));
    sv.addSubview(phoneButton_);
}

// The message must be the bare number, since alertViewClickedButtonAtIndex dials exactly that
// text. The cancel button has index 0 and the confirming one index 1.
void VerifierJourneyResultController::askToDial(const std::string& number) {
    UIAlertViewUtil::showAlertViewWithTitle(std::string("拨打电话"), number, self<VerifierJourneyResultController>(),
                                            std::string("取消"), {"确定"});
}

void VerifierJourneyResultController::phoneBtClick() {
    // The numbers of a verification that succeeded, as the screen was built with them.
    if (!aryTels_.isArray() || aryTels_.asArray().empty()) return;
    // A single number needs no choice and goes straight to the alert.
    if (aryTels_.asArray().size() == 1) return askToDial(str(aryTels_.asArray().front()["C_TEL"]));
    showActionSheetView();
}

void VerifierJourneyResultController::showActionSheetView() {
    // "取消" first, at index 0, then the numbers in list order.
    auto sheet = ui::ActionSheet::createWithTitle("", self<VerifierJourneyResultController>(), std::nullopt, std::nullopt);
    // Adding the cancel button first shifts each number by one against its place in aryTels_;
    // actionSheetDidDismissWithButtonIndex relies on that shift.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    if (aryTels_.isArray())
        for (const ns::Value& t : aryTels_.asArray()) sheet->addButtonWithTitle(str(t["C_TELNAME"]) + " " + str(t["C_TEL"]));
    sheet->showInView(view().get());
}

void VerifierJourneyResultController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, long index) {
    // Index 0 is the cancel button and a negative one means no button, so both end here. With
    // three numbers, 1 to 3 are accepted, and index 2 picks element 1. Testing for less than 1
    // first also keeps a negative index out of the unsigned comparison.
    if (index < 1 || !aryTels_.isArray() || std::size_t(index) > aryTels_.asArray().size()) return;
    askToDial(str(aryTels_.asArray()[std::size_t(index - 1)]["C_TEL"]));
}

void VerifierJourneyResultController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Any button but the confirming one leaves without dialling.
    if (index != 1) return;
    // Only a number goes to the dialler; the server's text is not trusted as an address.
    if (!ticket::dial(alert.message())) CustomAlertView::getInstance()->show(kNotDialableText);
}
