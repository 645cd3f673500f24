/*
 * Form for adding a trip by flight number and date. submmit checks both inputs and
 * recommitHttpservice sends the query; the answer comes back through serviceDidFinishLoad to
 * searchByCodeSuccess, whose status picks the next step. That is the booking screen, the screen
 * for a found leg, manual input, a sheet to choose among several legs, or an alert. The status,
 * ticket number and legs are kept in members, because buttonDidSelected reads them after the reply
 * has been handled.
 */
#include "app/journeyentry/AddFlightViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/SearchControls.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/AddPNRViewController.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SingleSelectBar.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(AddFlightViewController)

void AddFlightViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    initUIView();
}

void AddFlightViewController::initUIView() {
    const double W = ZelScreenMetrics::screenWidth();
    auto me = self<AddFlightViewController>();
    auto hint = UIUtils::getLabel(AdaptiveRectMake(28.5, 23.5, 0, 0), ui::Font::systemFontOfSize(16),
                                  qorinColor::hexColor("#7a7f83"), ui::TextAlignment::Left, "请输入您的行程信息");
    // The label was made with no size. Its scaled origin is kept, and the width becomes that of
    // the screen.
    hint->setFrame({hint->frame().origin.x, hint->frame().origin.y, W, 28});
    addSubView(hint);
    addSubView(UIUtils::getLabel(AdaptiveRectMake(28.5, 51.5, 80, 31),
                                 ui::Font::fontWithName("Impact", ZelScreenMetrics::fontSize320(14)),
                                 qorinColor::hexColor("#454545"), ui::TextAlignment::Left, "航班号"));

    flightNo_ = ui::TextField::createWithFrame(AdaptiveRectMake(125, 51.5, 200, 31));
    flightNo_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    flightNo_->setPlaceholder("请输入航班号");
    flightNo_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    flightNo_->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    flightNo_->setReturnKeyType(ui::ReturnKeyType::Done);
    // Passed as a weak pointer, so the field does not keep its own controller alive.
    flightNo_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
    addSubView(flightNo_);
    mutableAryTextField().push_back(flightNo_);

    dateSelectBar_ = RefineSingleSelectBar::createWithFrame(AdaptiveRectMake(30, 101.5, 260, 31), 80);
    dateSelectBar_->setTitle("日  期");
    dateSelectBar_->setTarget(me, &AddFlightViewController::dateSelect);
    addSubView(dateSelectBar_);

    auto next = journey_entry::submitButton(AdaptiveRectMake(10, 171.5, 302, 42), "下一步");
    zelAddAction(*next, zelAction(me, &AddFlightViewController::submmit));
    addSubView(next);
}

void AddFlightViewController::dateSelect(SingleSelectBar&) {
    flightNo_->resignFirstResponder();
    // The calendar opens on today, even if another date was picked before.
    openCalendarWithDate(journey_entry::today());
}

void AddFlightViewController::openCalendarWithDate(ns::Date date) {
    // The transition is added before the push, and the push itself is not animated, so the two do
    // not play together.
    flightsearch::addPushTransition(navigationController());
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(
        std::weak_ptr<CalendarViewControllerDelegate>(self<AddFlightViewController>()));
    calendar->setSelectedDate(date);
    calendar->setIsFromTicket(false);
    if (auto* nav = navigationController()) nav->pushViewController(calendar, false);
}

void AddFlightViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    // One date is kept in two forms, "2026-07-01" and "20260701". The first goes into the request
    // and to the next screens, the second tells submmit that a date was chosen. Set them together,
    // or the check and the request disagree.
    date1String_ = ns::formatDate(date, "yyyy-MM-dd");
    date1Str_ = ns::formatDate(date, "yyyyMMdd");
    journey_entry::showDate(*dateSelectBar_, date);
}

void AddFlightViewController::submmit() {
    flightNo_->resignFirstResponder();
    if (ns::trimWhitespace(flightNo_->text()).empty()) {
        journey_entry::alert("请输入航班号");
        return;
    }
    // Empty until the calendar has reported a date, so the form cannot be sent without one.
    if (ns::trimWhitespace(date1Str_).empty()) {
        journey_entry::alert("请选择时间");
        return;
    }
    recommitHttpservice(flightNo_->text());
}

// Also called from didSelectFlight with a number that is not in the text field. The number is sent
// in capitals, "ca1501" as "CA1501", with the date last picked.
void AddFlightViewController::recommitHttpservice(const std::string& flightNo) {
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", ns::Value(kService)},
                                                     {"APIKey", ns::Value("API_FLIGHTSTATUS_SERCHBYCODEFORPNR")}}),
                              ns::Value::dictionary({{"flightno", ns::Value(ns::uppercaseString(flightNo))},
                                                     {"flightdate", ns::Value(date1String_)}}),
                              self<AddFlightViewController>(), 2);
}

void AddFlightViewController::didSelectFlight(const std::string& text) {
    // The flight number is the last word of the chosen text: "A B CA1501" gives "CA1501". Trimming
    // comes first, since a blank at the end would make the last part empty.
    const auto words = ns::componentsSeparatedByString(ns::trimWhitespaceAndNewlines(text), " ");
    recommitHttpservice(words.empty() ? std::string() : words.back());
}

// Carries over what was typed, so the user need not enter number and date again.
void AddFlightViewController::openManualInput() {
    auto manual = JourneyInputViewController::create();
    manual->setData(ns::Value::dictionary(
        {{"pflycode", ns::Value(ns::uppercaseString(flightNo_->text()))}, {"rdate", ns::Value(date1String_)}}));
    journey_entry::push(*this, manual);
}

void AddFlightViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A failed reply ends here with the server's message, or this text as the fallback, and leaves
    // the stored status and legs as they were.
    if (!r.succeeded()) return journey_entry::alert(r.message("未查询到该航班"));
    const ns::Value& pdata = r.success();
    // Stored before any branch, because buttonDidSelected decides by it which screen to open.
    netReturnStatus_ = static_cast<std::int32_t>(pdata["status"].intValue());
    tktNum_ = journey_entry::text(pdata["tktNum"]);
    auto legs = legsOf(pdata["pflystatus"]);

    // With status 1, two or more legs bring up the sheet. One leg or none goes straight on, as the
    // booking screen is opened even without a leg.
    if (netReturnStatus_ == 1) {
        // Counted before the move, since the size of legs cannot be relied on afterwards.
        const std::size_t count = legs.size();
        setLegs(std::move(legs));
        if (count >= 2)
            showPickView();
        else
            buttonDidSelected();
    } else if (netReturnStatus_ == 2) {
        // With status 2 a leg is required, so an empty list leads to manual input instead of an
        // empty sheet.
        if (legs.empty()) {
            openManualInput();
            return;
        }
        const std::size_t count = legs.size();
        setLegs(std::move(legs));
        if (count == 1)
            buttonDidSelected();
        else
            showPickView();
    } else if (netReturnStatus_ == 3) {
        openManualInput();
    } else if (netReturnStatus_ < 0) {
        // Negative statuses show the text sent by the server. Status 0 and values above 3 match no
        // branch and change nothing on screen.
        journey_entry::alert(journey_entry::text(pdata["desc"]));
    }
}

void AddFlightViewController::showPickView() {
    auto legs = journey_entry::showLegSheet(self<AddFlightViewController>());
    // Sheet and picker are kept in members, so they can still be reached after this method
    // returns.
    flyStatus_sheet_ = legs.sheet;
    picker_ = legs.picker;
}

void AddFlightViewController::buttonDidSelected() {
    // Reached directly from searchByCodeSuccess when there is nothing to choose. Status 1 goes to
    // the booking screen with the typed number, the date and the ticket number from the reply.
    if (netReturnStatus_ == 1) {
        auto pnr = AddPNRViewController::create();
        pnr->setData(ns::Value::dictionary(
            {{"pflycode", ns::Value(ns::uppercaseString(flightNo_->text()))}, {"rdate", ns::Value(date1String_)}}));
        pnr->setTicketNumber(tktNum_);
        journey_entry::push(*this, pnr);
        // The leg is handed over after the push, unlike the data and the ticket number, and may be
        // null here.
        pnr->setFlystatus(selected_flystatus());
        return;
    }
    // The other screen is built from the leg alone, so without one nothing opens. The check also
    // guards the dereference below.
    if (!selected_flystatus()) return;
    ns::Value d = journey_entry::legData(*selected_flystatus());
    auto proof = AddFourthViewController::create();
    proof->setData(d);
    journey_entry::push(*this, proof);
}

std::optional<bool> AddFlightViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void AddFlightViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // The base class sees each finished service first. Here only a reply of type kService is read,
    // so other requests do not reach the status handling.
    if (service && service->serviceType() == kService) searchByCodeSuccess(service->data());
}
