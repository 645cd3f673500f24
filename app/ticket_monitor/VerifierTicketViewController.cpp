/*
 * Runs one form in two modes, chosen by isTicket_: a name with an e-ticket number, or an itinerary
 * number alone. The mode fixes the title, the rows of the table, the action of the query button
 * and the history file. A query checks for blanks, sends the request and stores the input without
 * waiting for the answer. Replies of type 90 and 91 meet in verifyResult, which opens the same
 * result screen with a different type value.
 */
#include "app/ticket_monitor/VerifierTicketViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/journey/MyFlightJourneyTicketViewController.h"
#include "app/ticket/SearchTicketCell.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(VerifierTicketViewController)

using ticket_monitor::s;
using ticket_monitor::str;

namespace verifier_ticket {
// Trimmed of spaces and tabs only.
std::string trimmedBlanks(const std::string& text) {
    // b and e enclose the part to keep, with e one past its end. For " \tAB " they stop at 2 and
    // 4, which gives "AB". In a text of blanks alone b runs up to e, and the result is empty. Line
    // breaks and full-width spaces are kept.
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}
}  // namespace verifier_ticket

// Sets the mode before anyone can load the view, which matters because viewDidLoad reads isTicket_
// to decide what to build.
std::shared_ptr<VerifierTicketViewController> VerifierTicketViewController::createWithStyle(bool isTicket) {
    auto screen = create();
    screen->initWithStyle(isTicket);
    return screen;
}

void VerifierTicketViewController::initWithStyle(bool isTicket) { isTicket_ = isTicket; }

// Makes an input for a table row, centred at 27 in its height of 54. This screen becomes its
// delegate, which is how the keyboard gesture gets switched on when editing starts.
ui::TextFieldPtr VerifierTicketViewController::makeField(const std::string& placeholder, ui::KeyboardType keyboard) {
    auto field = ui::TextField::create();
    field->setFrame(AdaptiveRectMake(120, 10, 165, 22));
    field->setFont(ticket_monitor::font(17));
    ZelFrame::setCenterY(*field, s(27));
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setDelegate(self<VerifierTicketViewController>());
    return field;
}

void VerifierTicketViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(isTicket_ ? "机票验真" : "行程单验真");
    auto me = self<VerifierTicketViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    // Scanning is offered for itineraries only; scanButton_ is not created in ticket mode.
    if (!isTicket_) {
        scanButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        scanButton_->setFrame({0, 0, s(21), s(21)});
        scanButton_->setImage(ui::Image::imageNamed("verifier_scan_normal"), ui::ControlStateNormal);
        scanButton_->setImage(ui::Image::imageNamed("verifier_scan_hl"), ui::ControlStateHighlighted);
        zelAddAction(*scanButton_, zelAction(me, &VerifierTicketViewController::openScanner));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(scanButton_));
    }
    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &VerifierTicketViewController::hideKeyboardGestureRecognized));
    hideKeyboard_->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard_);

    tableView_ = ui::TableView::create();
    tableView_->initWithFrame({0, s(7), ZelExtend::clientRect(*this).size.width, 0}, ui::TableViewStyle::Plain);
    // Exactly as high as its rows, 2 x 54 = 108 for a ticket and 54 for an itinerary, because
    // scrolling is off and the query button is placed from its lower edge. A further row needs a
    // change here as well.
    ZelFrame::setHeight(*tableView_, s(54) * double(isTicket_ ? 2 : 1));
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setScrollEnabled(false);
    tableView_->setDelegate(me);
    tableView_->setDataSource(me);
    view()->addSubview(tableView_);

    // All three fields are made in either mode, so code that touches them need not test for null;
    // the table shows just those of the current mode.
    guestName_ = makeField("请输入姓名", ui::KeyboardType::Default);
    ticketNo_ = makeField("请输入电子客票号", ui::KeyboardType::ASCIICapable);
    itineraryNo_ = makeField("请输入行程单号", ui::KeyboardType::ASCIICapable);
    verifierTicketArray_ = searchHistory::read(kTicketHistoryFile);
    verifierItineraryArray_ = searchHistory::read(kItineraryHistoryFile);

    queryButton_ = RoundRectTitleButton::create();
    queryButton_->setFrame({s(20), tableView_->frame().maxY() + s(isTicket_ ? 80 : 86), W - s(40), s(40)});
    queryButton_->setTitle(std::string("查 询"), ui::ControlStateNormal);
    // The mode picks the handler once, so isTicket_ must not change after the view has loaded.
    zelAddAction(*queryButton_, isTicket_ ? zelAction(me, &VerifierTicketViewController::verifierTicket)
                                          : zelAction(me, &VerifierTicketViewController::verifierItinerary));
    view()->addSubview(queryButton_);
    // Comes last because building the cells puts the fields made above into them.
    tableView_->reloadData();
}

// Makes a new cell on each call but reuses the fields held by the screen, so typed text survives a
// reload: adding a field to the new cell takes it out of the old one.
ui::TableViewCellPtr VerifierTicketViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& p) {
    auto cell = SearchTicketPlainCell::createWithStyle<SearchTicketPlainCell>(ui::TableViewCellStyle::Value1, "");
    if (cell->accessoryView()) cell->accessoryView()->setHidden(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::TextFieldPtr field;
    if (isTicket_ && p.row == 0) {
        cell->textLabel()->setText("姓名");
        field = guestName_;
        const double left = s(20);
        // The table's own separators are off, so the line between the two ticket rows is drawn by
        // hand. It starts at 53.5 and is 0.5 thick, ending right at the row height of 54.
        auto line = ui::View::create();
        line->setFrame({left, s(53.5), ZelScreenMetrics::screenWidth() - left, s(0.5)});
        line->setBackgroundColor(qorinColor::hexColor("cdcdcd"));
        cell->contentView()->addSubview(line);
    } else if (isTicket_) {
        cell->textLabel()->setText("电子客票号");
        field = ticketNo_;
    } else {
        cell->textLabel()->setText("行程单号");
        field = itineraryNo_;
    }
    cell->contentView()->addSubview(field);
    return cell;
}

std::optional<double> VerifierTicketViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    return s(54);
}

std::optional<bool> VerifierTicketViewController::textFieldShouldBeginEditing(ui::TextField&) {
    if (hideKeyboard_) hideKeyboard_->setEnabled(true);
    return true;
}

// Closes the keyboard for whichever field sent the event, since several share this delegate.
std::optional<bool> VerifierTicketViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void VerifierTicketViewController::hideKeyboardGestureRecognized() {
    view()->endEditing(true);
    if (hideKeyboard_) hideKeyboard_->setEnabled(false);
}

void VerifierTicketViewController::openScanner() {
    // The scanner may be missing from this build: a page that says so stands in.
    auto scanner = flightsearch::makeScreen(kScannerClass, ns::Value(), "扫码功能暂不可用");
    if (auto nav = navigationController()) nav->pushViewController(scanner, true);
}

// Needs both the name and the ticket number. The trimmed copies serve the test for blanks alone;
// the request and the history take the text as typed.
void VerifierTicketViewController::verifierTicket() {
    guestName_->resignFirstResponder();
    ticketNo_->resignFirstResponder();
    if (verifier_ticket::trimmedBlanks(guestName_->text()).empty() ||
        verifier_ticket::trimmedBlanks(ticketNo_->text()).empty())
        return ticket_monitor::alert("", "请输入姓名和电子客票号", "确定");
    commitHttpservice("ticket");
    // Runs right after the request is issued, so the history also keeps entries whose check later
    // fails.
    saveHistory();
}

void VerifierTicketViewController::verifierItinerary() {
    itineraryNo_->resignFirstResponder();
    if (verifier_ticket::trimmedBlanks(itineraryNo_->text()).empty())
        return ticket_monitor::alert("", "请输入行程单号", "确定");
    commitHttpservice("itinerary");
    saveHistory();
}

// The kind selects the service and the keys it expects; any other string sends nothing.
void VerifierTicketViewController::commitHttpservice(const std::string& kind) {
    auto me = self<VerifierTicketViewController>();
    if (kind == "ticket")
        ticket_monitor::invoke(ticket_monitor::ticketVerifyApi(),
                               ns::Value::dictionary({{"rname", guestName_->text()}, {"retkcode", ticketNo_->text()}}),
                               me, 2);
    else if (kind == "itinerary")
        ticket_monitor::invoke(ticket_monitor::noteVerifyApi(),
                               ns::Value::dictionary({{"qtype", "2"}, {"queryNo", itineraryNo_->text()}}), me, 2);
}

// Goes by isTicket_, not by the kind of request. Each mode has its own file and keys, and the list
// returned by the append replaces the one in memory.
void VerifierTicketViewController::saveHistory() {
    if (isTicket_)
        verifierTicketArray_ = searchHistory::appendNewest(
            kTicketHistoryFile,
            ns::Value::dictionary({{"guestName", guestName_->text()}, {"ticketNo", ticketNo_->text()}}));
    else
        verifierItineraryArray_ = searchHistory::appendNewest(
            kItineraryHistoryFile, ns::Value::dictionary({{"itineraryNo", itineraryNo_->text()}}));
}

// Only tells the two replies apart; the base class has its turn first.
void VerifierTicketViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == 90)
        ticketVerifyResult(service->data());
    else if (service->serviceType() == 91)
        noteVerifyResult(service->data());
}

// Beyond what the base class does, a failed request is just logged. Any type other than 90 is
// logged as a note failure.
void VerifierTicketViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    ns::logDebug("%s\n", service->serviceType() == 90 ? "ticket verify failure" : "note verify failure");
}

// Shared end of both checks. A reply without success gives an alert and leaves the form in place
// for another try; otherwise the payload alone, not the whole reply, goes to the result screen.
void VerifierTicketViewController::verifyResult(const ns::Value& reply, long type) {
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("客票验真", r.message("客票验真失败，请稍后再试"), "确定");
    auto screen = MyFlightJourneyTicketViewController::createWithTicketData(r.success(), type);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// The type value tells the result screen which check it shows: 0 for a ticket, 1 for an itinerary.
void VerifierTicketViewController::ticketVerifyResult(const ns::Value& reply) { verifyResult(reply, 0); }
void VerifierTicketViewController::noteVerifyResult(const ns::Value& reply) { verifyResult(reply, 1); }
