/*
 * Lays out the manual trip form, gathers what the traveller chooses and hands it on as trip
 * parameters. A tap on an airport or time row notes that row in chooseCell_; when the city list or
 * the time sheet answers, the handler writes the value to the noted row. Fields hold the text
 * shown, while airport codes and times are also kept in members, which requiredMessage and
 * tripParameters read. initUIView has to run first, since it creates the rows and the time sheet
 * that the handlers work on.
 */
#include "app/journeyentry/JourneyInputViewController.h"

#include "app/flightsearch/SearchControls.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/services/CommonUtil.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/ZelInputView.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(JourneyInputViewController)

namespace journey_input_detail {

double sy(double v) { return v * ZelScreenMetrics::scaleY(); }
double s375(double v) { return ZelScreenMetrics::length375(v); }

// 7 becomes "07", 12 stays "12". Callers pass picker rows, which start at 0.
std::string twoDigits(long v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace journey_input_detail

// viewDidDisappear also runs when the city list or calendar covers this screen, so it only hides
// the sheet; removal waits until there is no parent.
void JourneyInputViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ProofOfTravelForm::didMoveToParentViewController(parent);
    // Off the stack for good: the sheet leaves the window with the screen.
    if (!parent && bgView_) bgView_->removeFromSuperview();
}

void JourneyInputViewController::initUIView() {
    namespace d = journey_input_detail;
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    buildContentLabel();
    const double blockTop = 28 + d::sy(3) + 10;
    const double blockWidth = W - 40 * ZelScreenMetrics::scaleX();
    auto block = ui::View::createWithFrame({20 * ZelScreenMetrics::scaleX(), blockTop, blockWidth, d::sy(407)});
    block->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    block->layer()->setCornerRadius(5);
    block->setClipsToBounds(true);
    addSubView(block);

    const std::string flightNo = input("pflycode").value_or("");
    headerLabel_ =
        UIUtils::getLabel({0, 0, blockWidth, 54}, ui::Font::boldSystemFontOfSize(17), qorinColor::hexColor("#454545"),
                          ui::TextAlignment::Center, journey_entry::airlineName(flightNo) + "  " + flightNo);
    headerLabel_->setBackgroundColor(ui::Color::whiteColor());
    headerLabel_->setUserInteractionEnabled(false);
    block->addSubview(headerLabel_);

    auto me = self<JourneyInputViewController>();
    const std::string rdate = input("rdate").value_or("");
    // Only the start is scaled; rows are 57 high on every screen. At scaleY 1 they begin at 62,
    // 119 and 176 and, after the 5-point gap, at 238, 295 and 352.
    double y = d::sy(62);
    // Adds one row at y and moves y on, so the order of calls is the order on screen. With neither
    // action nor tag the row is read-only; a tag without an action makes it tappable and leaves
    // the wiring to the caller.
    auto row = [&](const char* title, const std::string& value, const char* placeholder, long tag,
                   void (JourneyInputViewController::*action)(ui::Button&)) {
        auto r = ZelInputView::createWithFrame({0, y, blockWidth, 57});
        r->setBackgroundColor(ui::Color::whiteColor());
        r->titleLabel()->setText(title);
        r->textField()->setText(value);
        if (placeholder) r->textField()->setPlaceholder(placeholder);
        r->arrowImageView()->setHidden(action == nullptr && tag == 0);
        if (action || tag) {
            // The row's button takes the taps; the field only shows the chosen
            // value, drawn as a value (a disabled field would draw it pale, like
            // its placeholder).
            r->textField()->setUserInteractionEnabled(false);
            r->iconButton()->setHidden(false);
            r->iconButton()->setTag(tag);
            if (action) zelAddAction(*r->iconButton(), zelAction(me, action));
        } else {
            r->setUserInteractionEnabled(false);
        }
        block->addSubview(r);
        y += 57;
        return r;
    };
    startAirView_ = row("出发机场", "", nullptr, kStartAirTag, &JourneyInputViewController::cityClicked);
    startDateInputView_ = row("出发日期", rdate, nullptr, 0, nullptr);
    startTimeView_ = row("起飞时间", "", "起飞机场当地时间", kStartTimeTag, &JourneyInputViewController::timeSelect);
    y += 5;
    endAirView_ = row("到达机场", "", nullptr, kEndAirTag, &JourneyInputViewController::cityClicked);
    // openCalendar takes no button, so it does not fit row's action parameter. The tag -1 only
    // gets the row built as tappable; it is then put back to 0 and the action added here.
    endDateInputView_ = row("到达日期", rdate, nullptr, -1, nullptr);
    endDateInputView_->iconButton()->setTag(0);
    zelAddAction(*endDateInputView_->iconButton(), zelAction(me, &JourneyInputViewController::openCalendar));
    endTimeView_ = row("到达时间", "", "到达机场当地时间", kEndTimeTag, &JourneyInputViewController::timeSelect);
    endTimeView_->textField()->setBackgroundColor(ui::Color::whiteColor());

    double bottom = buildProofBox(block->frame().maxY() + d::sy(17), 8);
    bottom = buildDetailsBox(bottom + d::sy(25));
    buildAddButton(bottom + d::sy(15));
    // A height of 667 gives 667 + 194 + 40 = 901; at 480 or less 80 is added instead of 40, so 480
    // gives 754.
    setConentOffset({W, H + 194 + (H <= 480 ? 80 : 40)});
    buildTimeSheet();
}

void JourneyInputViewController::buildTimeSheet() {
    namespace d = journey_input_detail;
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    bgView_ = ui::View::createWithFrame({0, 0, W, H});
    bgView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.3));
    bgView_->setHidden(true);
    bgView_->setAlpha(0);
    auto panel = ui::View::createWithFrame({d::s375(42), d::s375(190), W - d::s375(84), d::s375(325)});
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->layer()->setCornerRadius(4);
    panel->setClipsToBounds(true);
    bgView_->addSubview(panel);
    const double pw = panel->frame().size.width;
    panel->addSubview(UIUtils::getLabel({0, d::s375(20), pw, d::s375(20)}, ui::Font::systemFontOfSize(17),
                                        qorinColor::hexColor("5e5e5e"), ui::TextAlignment::Center, "选择时间"));
    picker_ = ui::PickerView::createWithFrame({0, d::s375(50), d::s375(292), d::s375(230)});
    picker_->setBackgroundColor(ui::Color::whiteColor());
    picker_->setShowsSelectionIndicator(true);
    auto me = self<JourneyInputViewController>();
    // The screen owns the picker through picker_, so the picker gets weak pointers back; strong
    // ones could keep both alive in a cycle.
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(me));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(me));
    panel->addSubview(picker_);
    const double buttonsTop = picker_->frame().maxY();
    auto button = [&](double x, const char* title, void (JourneyInputViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, buttonsTop, d::s375(146), d::s375(47)});
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("157efb"), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
        zelAddAction(*b, zelAction(me, action));
        panel->addSubview(b);
    };
    button(0, "取消", &JourneyInputViewController::selectCancleBtn);
    button(d::s375(146), "确定", &JourneyInputViewController::selectTime);
    auto line = [&](const cg::Rect& r) {
        auto l = ui::View::createWithFrame(r);
        l->setBackgroundColor(qorinColor::hexColor("ededed"));
        panel->addSubview(l);
    };
    line({0, buttonsTop, pw, 0.5});
    line({d::s375(146), buttonsTop, 0.5, d::s375(47)});
    // The sheet hangs in the window, not in this screen's view, so the screen has to hide and
    // remove it itself.
    if (auto window = ui::Application::sharedApplication()->keyWindow()) window->addSubview(bgView_);
}

// Hides at once, without a fade. The alpha may stay at 1, which is why timeSelect sets it to 0
// before showing the sheet again.
void JourneyInputViewController::viewDidDisappear(bool animated) {
    ProofOfTravelForm::viewDidDisappear(animated);
    if (bgView_) bgView_->setHidden(true);
}

// Stops at the first gap: airports, then times, then the arrival date. An empty result means
// nothing is missing. The airport checks look at the code, not the name shown, so a city that came
// without a code still counts as not chosen.
std::string JourneyInputViewController::requiredMessage() const {
    if (CommonUtil::isNullOrEmptyString(deptcode_)) return "请选择出发机场";
    if (CommonUtil::isNullOrEmptyString(destcode_)) return "请选择到达机场";
    if (CommonUtil::isNullOrEmptyString(depttime_)) return "请输入起飞时间";
    if (CommonUtil::isNullOrEmptyString(desttime_)) return "请输入到达时间";
    if (CommonUtil::isNullOrEmptyString(endDateInputView_->textField()->text())) return "请输入到达日期";
    return std::string();
}

// The ticket number is always set, as "--" when there is none, whereas flight number and departure
// date are left out when the input lacks them. The arrival date has no member of its own and is
// read from its field.
ns::Value JourneyInputViewController::tripParameters() const {
    ns::Value p = ns::Value::emptyDictionary();
    const auto ticket = input("ticketnum");
    p.set("tktnum", ticket.value_or("--"));
    if (auto flightNo = input("pflycode")) p.set("flightno", *flightNo);
    if (auto date = input("rdate")) p.set("flightdate", *date);
    p.set("deptcode", deptcode_);
    p.set("destcode", destcode_);
    p.set("depttime", depttime_);
    p.set("desttime", desttime_);
    p.set("destdate", endDateInputView_->textField()->text());
    return p;
}

// getCity receives only the city, so the row is noted before the list opens.
void JourneyInputViewController::cityClicked(ui::Button& sender) {
    if (sender.tag() == kStartAirTag) chooseCell_ = 1;
    if (sender.tag() == kEndAirTag) chooseCell_ = 2;
    if (auto* nav = navigationController())
        nav->pushViewController(SelectCityViewController::createWithCityType(
                                    1, std::weak_ptr<SelectCityDelegate>(self<JourneyInputViewController>())),
                                true);
}

// A missing name or code is stored as empty instead of leaving the previous one, so the two always
// stem from the same pick.
void JourneyInputViewController::getCity(const std::shared_ptr<City>& city) {
    if (!city) return;
    if (chooseCell_ == 1) {
        startAirView_->textField()->setText(city->cNbabla.value_or(""));
        deptcode_ = city->cityCode.value_or("");
    } else if (chooseCell_ == 2) {
        endAirView_->textField()->setText(city->cNbabla.value_or(""));
        destcode_ = city->cityCode.value_or("");
    }
}

void JourneyInputViewController::timeSelect(ui::Button& sender) {
    hideKeyboard();
    if (bgView_->isHidden()) {
        bgView_->setAlpha(0);
        bgView_->setHidden(false);
        // The animation holds its own reference to the view, so it does not depend on this screen
        // staying alive.
        auto sheet = bgView_;
        ui::View::animateWithDuration(0.3, [sheet] { sheet->setAlpha(1); });
    }
    if (sender.tag() == kStartTimeTag) chooseCell_ = 3;
    if (sender.tag() == kEndTimeTag) chooseCell_ = 4;
    // Wheels and strings are set together: confirming without turning a wheel has to yield the
    // 12:30 shown, not an earlier choice.
    picker_->selectRow(12, 0, false);
    picker_->selectRow(30, 1, false);
    hour_ = "12";
    minute_ = "30";
}

// Hiding waits for the completion step; done at once, it would cut off the fade. timeSelect reads
// the hidden flag to decide whether to fade the sheet in.
void JourneyInputViewController::fadeOutTimeSheet() {
    auto sheet = bgView_;
    sheet->setAlpha(1);
    ui::View::animateWithDuration(
        0.3, [sheet] { sheet->setAlpha(0); }, [sheet](bool) { sheet->setHidden(true); });
}

// Hour "07" and minute "05" give "07:05", written both to the row for display and to the member
// that tripParameters sends.
void JourneyInputViewController::selectTime() {
    const std::string time = hour_ + ":" + minute_;
    if (chooseCell_ == 3) {
        startTimeView_->textField()->setText(time);
        depttime_ = time;
    } else if (chooseCell_ == 4) {
        endTimeView_->textField()->setText(time);
        desttime_ = time;
    }
    fadeOutTimeSheet();
}

// The row keeps its earlier time. Wheels turned before cancelling have no effect, since timeSelect
// resets them.
void JourneyInputViewController::selectCancleBtn() { fadeOutTimeSheet(); }

// The transition is added before the push, and the push itself is not animated, so the standard
// animation does not run as well.
void JourneyInputViewController::openCalendar() {
    flightsearch::addPushTransition(navigationController());
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(
        std::weak_ptr<CalendarViewControllerDelegate>(self<JourneyInputViewController>()));
    calendar->setIsFromTicket(false);
    if (auto* nav = navigationController()) nav->pushViewController(calendar, false);
}

// The format serves display and server alike: tripParameters sends this very text, such as
// "2024-03-05", as "destdate".
void JourneyInputViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    endDateInputView_->textField()->setText(ns::formatDate(date, "yyyy-MM-dd"));
}

long JourneyInputViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 2; }

// Column 0 holds hours 0 to 23, column 1 minutes 0 to 59. A row's index is its value, which the
// row labels and pickerViewDidSelectRow rely on.
long JourneyInputViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    return component == 0 ? 24 : 60;
}

std::optional<double> JourneyInputViewController::pickerViewWidthForComponent(ui::PickerView&, long) {
    return journey_input_detail::s375(146);
}

std::optional<double> JourneyInputViewController::pickerViewRowHeightForComponent(ui::PickerView&, long) {
    return 54.0;
}

ui::ViewPtr JourneyInputViewController::pickerViewViewForRow(ui::PickerView&, long row, long component, ui::ViewPtr) {
    const std::string shown = journey_input_detail::twoDigits(row) + (component == 0 ? "   时" : "   分");
    return UIUtils::getLabel({0, 0, journey_input_detail::s375(146), 54}, ui::Font::systemFontOfSize(20),
                             qorinColor::hexColor("5e5e5e"), ui::TextAlignment::Center, shown);
}

// Only the turned column is rewritten; the other keeps its value from timeSelect or an earlier
// turn, so selectTime finds both parts filled.
void JourneyInputViewController::pickerViewDidSelectRow(ui::PickerView&, long row, long component) {
    if (component == 0) hour_ = journey_input_detail::twoDigits(row);
    if (component == 1) minute_ = journey_input_detail::twoDigits(row);
}
