/*
 * Looks a flight up by number and date for a given ticket and leads to the screen where proof is
 * added. submmit and didSelectFlight both end in recommitHttpservice, and the reply comes back to
 * searchByCodeSuccess. That method opens a list of candidate flights, whose choice starts a second
 * search, or takes the legs of one flight, or falls back to manual input. The chosen date lives in
 * three strings that chooseDate sets together; the ticket number is the screen's whole input and
 * goes along to either next screen.
 */
#include "app/journeyentry/AddThirdViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/SearchControls.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SingleSelectBar.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(AddThirdViewController)

namespace add_third_detail {

// Blanks are spaces and tabs here.
std::string trimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    // The last position is valid whenever the first one is, so one check covers a string of blanks
    // only. For "  AB12 " the positions are 2 and 5, and substr(2, 4) gives "AB12"; blanks in the
    // middle stay.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace add_third_detail

// The input is a plain value, not a dictionary, and is the ticket number itself.
std::string AddThirdViewController::ticketNumber() const { return journey_entry::text(data()); }

void AddThirdViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    const double W = ZelScreenMetrics::screenWidth();
    auto me = self<AddThirdViewController>();
    const std::string ticket = ticketNumber();
    auto line = [&](double y, const std::string& text) {
        auto l = UIUtils::getLabel({30, y, W, 28}, ui::Font::systemFontOfSize(16), qorinColor::hexColor("#454545"),
                                   ui::TextAlignment::Left, text);
        addSubView(l);
        return l;
    };
    contentLabel_ = line(10, "电子客票号   " + ticket);
    // A listed trip without a ticket shows none; so does a screen without a number.
    const ns::Value& listed = flightData_["tktnum"];
    contentLabel_->setHidden(ticket.empty() || ticket == "--" ||
                             (listed.exists() && journey_entry::text(listed) == "--"));
    // A ticket of "--" stands for a trip without a ticket, whose flight only needs confirming;
    // otherwise the traveller is asked to enter number and date.
    hintLabel_ = line(41, ticket == "--" ? "请确认航班信息" : "该行程需要您输入航班号和航班日期");

    const double font = ZelScreenMetrics::fontSize320(14);
    addSubView(UIUtils::getLabel(AdaptiveRectMake(30, 80, 80, 31), ui::Font::fontWithName("Impact", font),
                                 qorinColor::hexColor("#454545"), ui::TextAlignment::Left, "航班号"));
    flightNo_ = ui::TextField::createWithFrame(AdaptiveRectMake(125, 80, 200, 31));
    flightNo_->setFont(ui::Font::systemFontOfSize(font));
    flightNo_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    flightNo_->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    flightNo_->setReturnKeyType(ui::ReturnKeyType::Done);
    flightNo_->setPlaceholder("可直接输入3－4位数字");
    flightNo_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
    // A preset number goes in first; a "flightno" in flightData_, applied at the end of this
    // method, replaces it.
    if (flightNum_) flightNo_->setText(*flightNum_);
    addSubView(flightNo_);
    mutableAryTextField().push_back(flightNo_);

    const cg::Rect at = AdaptiveRectMake(30, 130, 0, 0);
    dateSelectBar_ = SingleSelectBar::createWithFrame({at.origin.x, at.origin.y, 260, 31}, 80);
    dateSelectBar_->setTitle("日  期");
    dateSelectBar_->setTarget(me, &AddThirdViewController::dateSelect);
    addSubView(dateSelectBar_);
    // This field has no size and is not added to the view. It holds the text of the chosen date,
    // and its being empty is how submmit knows that no date has been chosen.
    date1_ = ui::TextField::createWithFrame({0, 0, 0, 0});
    date1_->setHidden(true);

    auto next = journey_entry::submitButton(AdaptiveRectMake(10, 200, 302, 42), "下一步");
    zelAddAction(*next, zelAction(me, &AddThirdViewController::submmit));
    addSubView(next);

    // The request strings start at today, but date1_ stays empty, so today is not accepted
    // silently: submmit still asks for a date until chooseDate has run.
    const ns::Date today = journey_entry::today();
    date1String_ = ns::formatDate(today, "yyyy-MM-dd");
    date1Str_ = ns::formatDate(today, "yyyyMMdd");
    if (flightData_["flightno"].exists()) flightNo_->setText(journey_entry::text(flightData_["flightno"]));
    // A date that does not parse as yyyy-MM-dd is ignored, and the traveller has to choose one.
    // chooseDate needs date1_ and dateSelectBar_, so this comes after both are created.
    if (flightData_["flightdate"].exists())
        if (auto d = ns::parseDate(journey_entry::text(flightData_["flightdate"]), "yyyy-MM-dd")) chooseDate(*d);
}

void AddThirdViewController::dateSelect(SingleSelectBar&) {
    flightNo_->resignFirstResponder();
    // The transition is added before the push, and the push itself is not animated, so that the
    // two do not run together.
    flightsearch::addPushTransition(navigationController());
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(
        std::weak_ptr<CalendarViewControllerDelegate>(self<AddThirdViewController>()));
    calendar->setSelectedDate(journey_entry::today());
    calendar->setIsFromTicket(false);
    if (auto* nav = navigationController()) nav->pushViewController(calendar, false);
}

void AddThirdViewController::chooseDate(ns::Date date) {
    const std::string day = ns::formatDate(date, "yyyy-MM-dd");
    // weekFromDate takes the dashed form and may return nothing; the text then ends after the
    // blank and still counts as a chosen date.
    date1_->setText(day + " " + qorinUIViewController::weekFromDate(day).value_or(""));
    // The dashed form goes to the manual input, the undashed one to the search request. Both must
    // change together with date1_, or the screens would disagree about the day.
    date1String_ = day;
    date1Str_ = ns::formatDate(date, "yyyyMMdd");
    journey_entry::showDate(*dateSelectBar_, date);
}

void AddThirdViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    chooseDate(date);
}

void AddThirdViewController::submmit() {
    flightNo_->resignFirstResponder();
    // The number is checked before the date, so with both missing only the first alert appears.
    if (add_third_detail::trimBlanks(flightNo_->text()).empty()) {
        journey_entry::alert("请输入航班号");
        return;
    }
    if (add_third_detail::trimBlanks(date1_->text()).empty()) {
        journey_entry::alert("请选择时间");
        return;
    }
    recommitHttpservice(flightNo_->text());
}

// Shared by the typed number and the one picked from the list, so the date is always the last one
// chosen. Letters are sent in upper case: "ab1234" goes out as "AB1234".
void AddThirdViewController::recommitHttpservice(const std::string& flightNo) {
    ZelRequestHandler::invoke(
        ns::Value::dictionary(
            {{"API", ns::Value(kService)}, {"APIKey", ns::Value("API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP")}}),
        ns::Value::dictionary({{"rflycode", ns::Value(ns::uppercaseString(flightNo))},
                               {"rdate", ns::Value(ns::stringByReplacingOccurrencesOfString(date1Str_, "-", ""))},
                               {"rstartcity", ns::Value("")},
                               {"rendcity", ns::Value("")}}),
        self<AddThirdViewController>(), 2);
}

void AddThirdViewController::didSelectFlight(const std::string& text) {
    // Rows are built in searchByCodeSuccess as airline name, blank, code, or as the code alone.
    // The last word is the code in both cases, even if the name contains blanks: "Some Air AB1234"
    // gives "AB1234".
    const auto words = ns::componentsSeparatedByString(ns::trimWhitespaceAndNewlines(text), " ");
    recommitHttpservice(words.empty() ? std::string() : words.back());
}

void AddThirdViewController::openManualInput() {
    auto manual = JourneyInputViewController::create();
    // These are the keys the manual input is given by the booking-reference step too; the flight
    // number is the one in the field, in upper case.
    manual->setData(ns::Value::dictionary({{"ticketnum", ns::Value(ticketNumber())},
                                           {"pflycode", ns::Value(ns::uppercaseString(flightNo_->text()))},
                                           {"rdate", ns::Value(date1String_)}}));
    journey_entry::push(*this, manual);
}

void AddThirdViewController::searchByCodeSuccess(const ns::Value& reply) {
    // A success without data: the flight is typed in by hand.
    const ServerReply r(reply, ServerReply::Needs::CodeOnly);
    // An absent pdata is allowed past this point and handled below; only a failed call ends here,
    // with the server's message or the fixed text.
    if (!r.succeeded()) return journey_entry::alert(r.message("未查询到该航班"));
    const ns::Value& pdata = r.success();
    if (!pdata.exists()) {
        openManualInput();
        return;
    }
    // Here the call succeeded and brought data, but the lookup itself found nothing, so the
    // traveller stays on the screen and can correct the entry.
    if (!pdata["isSuccess"].boolValue()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), std::string("未查询到该航班"), {}, "确定");
        return;
    }
    const long ptype = pdata["ptype"].intValue();
    // The exists() test keeps a reply that lacks ptype from being taken for type 0, the list of
    // candidate flights.
    if (ptype == 0 && pdata["ptype"].exists()) {
        std::vector<std::string> rows;
        // If "pflycode" is not an array, no rows are added and the reply ends in the same alert as
        // an empty list.
        if (pdata["pflycode"].isArray())
            for (const ns::Value& item : pdata["pflycode"].asArray()) {
                const std::string code = journey_entry::text(item["flyCode"]);
                const std::string airline = journey_entry::airlineName(code);
                // The blank before the code is what didSelectFlight splits on; another separator
                // here would break the second search.
                rows.push_back(airline.empty() ? code : airline + " " + code);
            }
        if (rows.empty()) {
            UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("对不起，没有符合您所查询的航班!"), {},
                                                    "好");
            return;
        }
        auto chooser = ChooseFlightViewController::create();
        chooser->setDataArray(std::move(rows));
        // The chooser gets this screen as a weak delegate and reports the picked row to
        // didSelectFlight, which searches again with that row's code.
        chooser->setDelegate(std::weak_ptr<ISelectFlightDelegate>(self<AddThirdViewController>()));
        journey_entry::push(*this, chooser);
    } else if (ptype == 1) {
        auto flights = legsOf(pdata["pflystatus"]);
        // A flight without usable legs can't fill the proof screen, so it goes to manual input
        // like a reply without data.
        if (flights.empty()) {
            openManualInput();
            return;
        }
        setLegs(std::move(flights));
        // With a single leg there is nothing to choose, so the confirm step is called directly;
        // with several, the sheet opens and the same step runs once the traveller confirms.
        if (flystatus_arr().size() == 1) {
            buttonDidSelected();
        } else {
            auto legs = journey_entry::showLegSheet(self<AddThirdViewController>());
            sheet_ = legs.sheet;
            picker_ = legs.picker;
        }
    }
}

void AddThirdViewController::buttonDidSelected() {
    // Without a selected leg there is nothing to hand on, and the call has no effect.
    if (!selected_flystatus()) return;
    ns::Value d = journey_entry::legData(*selected_flystatus());
    // The leg's data describes the flight only; the ticket number is added here because the proof
    // screen sends it from "ticketnum".
    d.set("ticketnum", ticketNumber());
    auto proof = AddFourthViewController::create();
    proof->setData(d);
    journey_entry::push(*this, proof);
}

std::optional<bool> AddThirdViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void AddThirdViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // Both the first search and the one after picking a row arrive here, as they use the same
    // service.
    if (service && service->serviceType() == kService) searchByCodeSuccess(service->data());
}
