/*
 * Draws the form for a flight number and a day, and drives two chained requests from it. A search
 * goes out first; its reply, service type 59, either holds one flight, which is verified at once,
 * or several legs or flight numbers, for which a list screen is pushed. A number picked there
 * comes back through didSelectFlight and repeats the search for the same day. The day is held in
 * two string formats, a label and a text field, all written together by setDate. The flight being
 * verified waits in myFlightInfoModel_ until the reply of type 95 opens the result screen.
 */
#include "app/ticket_monitor/VerifierJourneyController.h"

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/VerifierJourneyResultController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/CalendarViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(VerifierJourneyController)

using ticket_monitor::s;
using ticket_monitor::str;

namespace verify_trip {
// A clear full-width row of 54 with its bottom line and caption.
ui::LabelPtr caption(ui::View& row, const std::string& text) {
    const double W = ZelScreenMetrics::screenWidth();
    auto line = ui::View::create();
    line->setFrame({s(20), s(53), W - s(40), s(0.5)});
    line->setBackgroundColor(qorinColor::hexColor("cdcdcd"));
    // The row can be a button, as it is for the day, so the line must not take touches meant for
    // it.
    line->setUserInteractionEnabled(false);
    row.addSubview(line);
    auto l = ticket_monitor::label(text, ticket_monitor::font(17), "5e5e5e");
    // Sized before it is placed: centring needs the height, and initUIView uses the right edge of
    // the returned label to place what follows it.
    ticket_monitor::fit(*l);
    ZelFrame::setLeft(*l, s(20));
    ZelFrame::setCenterY(*l, s(27));
    l->setUserInteractionEnabled(false);
    row.addSubview(l);
    return l;
}
}  // namespace verify_trip

// The order matters. The text fields and the day label must exist before setDate writes to them,
// and setDate must run before initUIView, which places the already sized label in its row.
void VerifierJourneyController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行程验真");
    auto me = self<VerifierJourneyController>();
    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &VerifierJourneyController::hideKeyboardGestureRecognized));
    // Off until a field starts editing. textFieldShouldBeginEditing switches it on and its own
    // handler switches it off again.
    hideKeyboard_->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard_);
    const double W = ZelScreenMetrics::screenWidth();
    searchByFlyNoView_ = ui::View::create();
    const cg::Rect box{0, s(7), W, s(400)};
    searchByFlyNoView_->setFrame(AdaptiveRectMake(box.origin.x, box.origin.y, box.size.width, box.size.height));
    searchByFlyNoView_->setBackgroundColor(ui::Color::clearColor());
    // initUIView places the tips at 182 + 40 + 300 = 522 from the top of this box, past the 400
    // given above, so what hangs over its lower edge is drawn only while clipping is off.
    searchByFlyNoView_->setClipsToBounds(false);
    // The form scrolls when its tips reach below a short screen.
    formScroller_ = ui::ScrollView::createWithFrame(view()->bounds());
    formScroller_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    formScroller_->setShowsVerticalScrollIndicator(false);
    formScroller_->addSubview(searchByFlyNoView_);
    view()->insertSubviewAtIndex(formScroller_, 0);
    flightNo_ = ui::TextField::create();
    flightNo_->setFont(ticket_monitor::font(17));
    flightNo_->setTextColor(qorinColor::hexColor("5e5e5e"));
    ui::TextAttributes grey;
    grey.font = ticket_monitor::font(17);
    grey.foregroundColor = qorinColor::hexColor("cdcdcd");
    flightNo_->setAttributedPlaceholder(ui::AttributedString("可直接输入3－4位数字", grey));
    flightNo_->setReturnKeyType(ui::ReturnKeyType::Done);
    flightNo_->setDelegate(me);
    // A preset number is copied into the field here and nowhere else, so setFlightNum has to be
    // called before the view loads.
    if (flightNum_) flightNo_->setText(*flightNum_);
    // Not added to any view: it holds the same text as the visible label, for the check in
    // searchByFlyNo and for the search record.
    date1_ = ui::TextField::create();
    dateLabel_ = ticket_monitor::label("", ticket_monitor::font(17), "5e5e5e");
    setDate(ns::Date::now());
    initUIView();
}

// Keeps every form of the day in step, so a change of day has to go through here. For 5 March
// 2024, date1String_ becomes "2024-03-05" and date1Str_ "20240305"; the first feeds the weekday
// lookup, the second goes into the search request.
void VerifierJourneyController::setDate(ns::Date date) {
    date1String_ = private_::stringWithDate(date, "yyyy-MM-dd");
    date1Str_ = private_::stringWithDate(date, "yyyyMMdd");
    // If no weekday is found, the text is the date followed by a single space.
    const std::string shown = date1String_ + " " + qorinUIViewController::weekFromDate(date1String_).value_or("");
    dateLabel_->setText(shown);
    date1_->setText(shown);
    ticket_monitor::fit(*dateLabel_);
}

// Lays out the form from top to bottom, each part placed from the frame of an earlier one: the
// caption fixes the left edge of its input, the search button fixes the tips, and the tips fix the
// heading and the scroll height.
void VerifierJourneyController::initUIView() {
    const double W = ZelScreenMetrics::screenWidth();
    auto me = self<VerifierJourneyController>();
    auto& box = *searchByFlyNoView_;
    auto row1 = ui::View::create();
    row1->setFrame({0, 0, W, s(54)});
    row1->setBackgroundColor(ui::Color::clearColor());
    box.addSubview(row1);
    auto numberCaption = verify_trip::caption(*row1, "航班号");
    const cg::Rect field = AdaptiveRectMake(0, 0, 200, 31);
    flightNo_->setFrame({numberCaption->frame().maxX() + s(27), 0, field.size.width, field.size.height});
    ZelFrame::setCenterY(*flightNo_, s(27));
    flightNo_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    flightNo_->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    row1->addSubview(flightNo_);

    // The whole row is the button that opens the calendar, so the day label added to it has its
    // touches turned off.
    auto row2 = ui::Button::buttonWithType(ui::ButtonType::Custom);
    row2->setFrame({0, row1->frame().maxY(), W, s(54)});
    row2->setBackgroundColor(ui::Color::clearColor());
    zelAddAction(*row2, zelAction(me, &VerifierJourneyController::dateSelectDateBtn));
    box.addSubview(row2);
    auto dateCaption = verify_trip::caption(*row2, "日    期");
    ZelFrame::setLeft(*dateLabel_, dateCaption->frame().maxX() + s(27));
    ZelFrame::setCenterY(*dateLabel_, s(27));
    dateLabel_->setUserInteractionEnabled(false);
    row2->addSubview(dateLabel_);

    auto search = ui::Button::buttonWithType(ui::ButtonType::Custom);
    search->setFrame({s(20), s(182), W - s(40), s(40)});
    // The insets keep an 8 wide border of the picture unstretched. If the picture is not found,
    // the button still gets its title and action.
    if (auto bg = ui::Image::imageNamed("status_submit_button.png")) {
        auto stretched = resizableImage::customizeResizeableImageWithCapInsets(*bg, {8, 8, 8, 8});
        search->setBackgroundImage(stretched, ui::ControlStateNormal);
        search->setBackgroundImage(stretched, ui::ControlStateHighlighted);
    }
    search->setTitle(std::string("查询"), ui::ControlStateNormal);
    search->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    search->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
    zelAddAction(*search, zelAction(me, &VerifierJourneyController::searchByFlyNo));
    box.addSubview(search);

    auto tips = ticket_monitor::label(
        "当您收到航班取消，客票改签等通知短信或电话时，为防止受骗，请使用行程验真功能，获取航班实时动态，最新行程状态以及官方认证客服号码，"
        "有任何疑问请通过云翼认证的官方客服号码进行业务咨询。",
        ticket_monitor::font(12), "9f9f9f");
    // No line limit, and the width is set before fitting, so the text wraps inside the margins and
    // the fit yields the height it needs.
    tips->setNumberOfLines(0);
    // 65 high, or the lines the text needs where that is more.
    tips->setFrame({s(20), search->frame().maxY() + s(300), W - s(40), 0});
    ticket_monitor::fit(*tips);
    ZelFrame::setHeight(*tips, std::max(s(65), tips->frame().size.height));
    box.addSubview(tips);
    // The bottom of the tips is measured inside the box, so the box's own offset in the scroller
    // is added, then 20 of margin. This has to follow the final height of the tips.
    formScroller_->setContentSize({W, box.frame().minY() + tips->frame().maxY() + s(20)});
    auto heading = ticket_monitor::label("小贴士", ticket_monitor::font(15), "9f9f9f");
    ticket_monitor::fit(*heading);
    ZelFrame::setCenterX(*heading, W / 2);
    ZelFrame::setBottom(*heading, tips->frame().minY() - s(15));
    box.addSubview(heading);
    // Leaves a gap of 16 between the heading and the line on each side. Taking s(x) as x, with W =
    // 375 and a heading 45 wide, side is (375 - 72 - 45) / 2 = 129: the lines run from 20 to 149
    // and from 226 to 355, with the heading from 165 to 210.
    const double side = (W - s(72) - heading->frame().size.width) / 2;
    for (double x : {s(20), W - s(20) - side}) {
        auto line = ui::View::create();
        line->setFrame({x, 0, side, s(0.5)});
        ZelFrame::setCenterY(*line, ZelFrame::centerY(*heading));
        line->setBackgroundColor(qorinColor::hexColor("9f9f9f"));
        box.addSubview(line);
    }
}

// Does nothing when this screen is in no navigation controller or the screen to show is null.
void VerifierJourneyController::push(const ui::ViewControllerPtr& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

std::optional<bool> VerifierJourneyController::textFieldShouldBeginEditing(ui::TextField&) {
    hideKeyboard_->setEnabled(true);
    return true;
}

std::optional<bool> VerifierJourneyController::textFieldShouldReturn(ui::TextField&) {
    flightNo_->resignFirstResponder();
    return true;
}

void VerifierJourneyController::hideKeyboardGestureRecognized() {
    view()->endEditing(true);
    hideKeyboard_->setEnabled(false);
}

// Formatting today and parsing it back drops the time of day, so the calendar is handed a plain
// day. If the parsing fails, the current moment is used instead.
void VerifierJourneyController::dateSelectDateBtn() {
    const std::string today = private_::stringWithDate(ns::Date::now(), "yyyyMMdd");
    openCalendarWithDate(private_::dateWithString(today, "yyyyMMdd").value_or(ns::Date::now()));
}

void VerifierJourneyController::openCalendarWithDate(ns::Date date) {
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(self<VerifierJourneyController>());
    calendar->setSelectedDate(date);
    calendar->setIsFromTicket(false);
    push(calendar);
}

// The calendar reports back here as its delegate. The new day is only stored and shown; a search
// still needs a press of the button.
void VerifierJourneyController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    setDate(date);
}

// Checks the login first, so a user without one is sent to the home screen before any input is
// looked at. After that a blank number or day stops the search with an alert; the format of the
// number is not checked here.
void VerifierJourneyController::searchByFlyNo() {
    if (!ZelUtil::checkUserLogin()) {
        FunctionProxy::backToHome(true);
        return;
    }
    flightNo_->resignFirstResponder();
    if (flightsearch::trimmed(flightNo_->text()).empty()) return ticket_monitor::alert("", "请输入航班号", "确定");
    if (flightsearch::trimmed(date1_->text()).empty()) return ticket_monitor::alert("", "请选择时间", "确定");
    commitHttpservice();
}

void VerifierJourneyController::commitHttpservice() { recommitHttpservice(flightNo_->text()); }

// Shared by the typed number and by one picked from the chooser. The day is read from date1Str_ at
// the time of the call, so both search the day currently set.
void VerifierJourneyController::recommitHttpservice(const std::string& number) {
    // Sent trimmed: the check above already ignores the blanks.
    ticket_monitor::invoke(ticket_monitor::searchByFlightNoApi(),
                           ns::Value::dictionary({{"flightNo", flightsearch::upper(flightsearch::trimmed(number))},
                                                  {"deptFlightDate", date1Str_}}),
                           self<VerifierJourneyController>(), 2);
}

// Both requests name this object as their receiver, so the service type decides which step a reply
// belongs to. Other types get no handling beyond that of the base class.
void VerifierJourneyController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == 59)
        searchByCodeSuccess(service->data());
    else if (service->serviceType() == 95)
        validTripSuccess(service->data());
}

// Has to pass two tests of success, that of the reply as a whole and the "isSuccess" flag inside
// its payload, before the payload is read further. Type 1 then means a list of flights; any other
// type is read as a list of flight numbers.
void VerifierJourneyController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("航班动态", r.message("未查询到该航班"), "确定");
    const ns::Value& pdata = r.success();
    if (!pdata["isSuccess"].boolValue()) return ticket_monitor::alert("", "未查询到该航班", "确定");
    if (pdata["type"].intValue() == 1) {
        const ns::Value& list = pdata["flightStatusList"];
        // A list that is missing or not an array counts as 0, so it ends in the same alert as an
        // empty one and asArray is not reached.
        const std::size_t n = list.isArray() ? list.asArray().size() : 0;
        if (n == 0) return ticket_monitor::alert("", kNoFlightText, "好");
        // One flight leaves nothing to choose, so it is recorded as the last search and verified
        // without a further tap.
        if (n == 1) {
            const ns::Value& only = list.asArray().front();
            auto flight = FlightStatusInfoModel::createWithData(only);
            UserOperationRecorder::sharedInstance()->updateLastSearchFlight(
                flight, date1_->text(), str(only["deptAirportName"]), str(only["destAirportName"]));
            return verfierJourney(flight);
        }
        // With several legs no verification is started here: the list screen receives the legs and
        // the day.
        MultistageFlightListViewController::Legs legs;
        for (const ns::Value& leg : list.asArray()) legs.push_back(FlightStatusInfoModel::createWithData(leg));
        auto legList = MultistageFlightListViewController::create();
        legList->setFlightInfoArray(std::move(legs));
        legList->setViewType(1);
        // date1Str_ has the compact form yyyyMMdd and so goes through hyphenatedDate; a string
        // that already had hyphens would be passed on unchanged.
        legList->setSearchDate(date1Str_.find('-') != std::string::npos ? date1Str_
                                                                         : flightsearch::hyphenatedDate(date1Str_));
        return push(legList);
    }
    const ns::Value& numbers = pdata["flightNoList"];
    if (!numbers.isArray() || numbers.asArray().empty()) return ticket_monitor::alert("", kNoFlightText, "好");
    auto chooser = ChooseFlightViewController::create();
    // The callback supplies the airline name for a code; an airline that is not found, or has no
    // name, yields an empty string.
    chooser->setDataArray(chooseFlightRows(numbers.asArray(), [](const std::string& code) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        return airline ? airline->name.value_or("") : std::string();
    }));
    chooser->setDelegate(self<VerifierJourneyController>());
    push(chooser);
}

// The row text is turned back into a flight number and searched anew, so the reply passes through
// searchByCodeSuccess again. The text in the input field stays as typed.
void VerifierJourneyController::didSelectFlight(const std::string& text) {
    recommitHttpservice(flightNoOfChosenRow(text));
}

void VerifierJourneyController::verfierJourney(const std::shared_ptr<FlightStatusInfoModel>& flight) {
    // Kept because validTripSuccess is given just the reply and takes the flight for the result
    // screen from this field.
    myFlightInfoModel_ = flight;
    ticket_monitor::invoke(ticket_monitor::validateTripApi(),
                           ns::Value::dictionary({{"adept", str(flight->deptCityCode())},
                                                  {"adest", str(flight->destCityCode())},
                                                  {"flightNo", str(flight->flightNo())},
                                                  {"flightDate", str(flight->deptFlightDate())}}),
                           self<VerifierJourneyController>(), 2);
}

// Success here means that the server answered, not that the trip is genuine: a negative verdict
// opens the result screen too, which reads it from the reply.
void VerifierJourneyController::validTripSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return ticket_monitor::alert("提示", r.message("行程验真失败，请稍后再试"), "确定");
    auto result = VerifierJourneyResultController::create();
    result->setFlightInfoModel(myFlightInfoModel_);
    // The whole reply is handed over, not its payload, because the result screen wraps it in a
    // ServerReply itself. Both properties must be set before the push, as that screen reads them
    // once, when its view loads.
    result->setDataValidTrip(reply);
    push(result);
}
