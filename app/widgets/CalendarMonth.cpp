#include "app/widgets/CalendarMonth.h"

#include <cmath>
#include <set>

#include "ZelCore/Categories/NSString+private.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Calendar.h"
#include "ns/DateFormatter.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(CalendarMonth)

namespace calendar_month_detail {

// The dates that the holiday entries name.
std::set<std::string> holidayDates(const ns::Value& holidays) {
    std::set<std::string> out;
    for (std::size_t i = 0; i < holidays.count(); ++i) {
        const ns::Value& entry = holidays[i];
        for (const auto& [key, value] : entry.asDictionary()) out.insert(key);
    }
    return out;
}

ui::Color dimColor() {
    if (auto image = ui::Image::imageNamed("CalendarTitleDimColor.png")) return ui::Color::colorWithPatternImage(image);
    return qorinColor::hexColor("#b5b5b5");
}

}  // namespace calendar_month_detail

ui::Color CalendarMonth::holidayRed() { return ui::Color::colorWithRed(1.0, 56.0 / 255, 82.0 / 255, 1); }

int CalendarMonth::numberOfRowsForMonth(ns::Date referenceDate) {
    auto probe = CalendarLogic::create();
    probe->initWithDelegate({}, referenceDate);
    return probe->distanceOfDateFromCurrentMonth(CalendarLogic::dateForWeekday(1, 5, referenceDate)) == 0 ? 6 : 5;
}

void CalendarMonth::initWithFrame(const cg::Rect& frame, CalendarLogicPtr logic, const ns::Value& holidays,
                                  bool isFromTicket) {
    ui::View::initWithFrame(frame);
    using namespace calendar_month_detail;
    selectedButton_ = -1;
    setOpaque(true);
    setClipsToBounds(true);

    const double W = ZelScreenMetrics::screenWidth();
    const double H = ZelScreenMetrics::screenHeight();
    const double k = W / 375;
    const double q = ZelScreenMetrics::scaleX();
    const ns::Date ref = logic->referenceDate();
    const ns::Date today = CalendarLogic::dateForToday();
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    rows_ = numberOfRowsForMonth(ref);

    auto background = ui::View::createWithFrame({0, 0, W, H});
    background->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    addSubview(background);
    auto header = ui::View::createWithFrame({0, 0, W, 54 * k});
    header->setBackgroundColor(ui::Color::whiteColor());
    addSubview(header);

    titleLabel_ = ui::Label::createWithFrame({0, 0, W, 54 * k});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::systemFontOfSize(std::floor(17 * k)));
    titleLabel_->setTextColor(qorinColor::hexColor("#5e5e5e"));
    titleLabel_->setText(private_::stringWithDate(ref, "yyyy年M月"));
    addSubview(titleLabel_);

    const std::vector<std::string> names = ns::DateFormatter().shortWeekdaySymbols();
    numberOfDaysInWeek_ = static_cast<long>(names.size());
    for (long i = 0; i < numberOfDaysInWeek_; ++i) {
        auto label = ui::Label::createWithFrame(AdaptiveRectMake(i * 45 + 2, 55 * k, 45, 20 * k));
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(qorinColor::hexColor("#737373"));
        label->setFont(ui::Font::systemFontOfSize(std::floor(11 * k)));
        long n = cal.firstWeekday() - 1 + i;
        if (n >= numberOfDaysInWeek_) n -= numberOfDaysInWeek_;
        label->setText(changeToChinese(names[static_cast<std::size_t>(n)]));
        addSubview(label);
    }

    const std::set<std::string> holidaySet = holidayDates(holidays);
    const ui::Color normal = qorinColor::hexColor("#5e5e5e");
    const ui::Color grey = ui::Color::grayColor();
    const ui::ImagePtr selectedBackground = ui::Image::imageNamed("CalendarBlueBG@2x");
    std::weak_ptr<CalendarMonth> weak = std::static_pointer_cast<CalendarMonth>(shared_from_this());

    std::vector<ns::Date> dates;
    std::vector<ui::ButtonPtr> buttons;
    for (int w = 0; w < rows_; ++w) {
        for (int c = 1; c <= 7; ++c) {
            const ns::Date d = CalendarLogic::dateForWeekday(c, w, ref);
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            const cg::Rect built = AdaptiveRectMake((c - 1) * 45 + 7 * q, w * 45 + 77, 32, 32);
            button->setFrame(built);
            button->setOpaque(true);
            button->titleLabel()->setFont(ui::Font::systemFontOfSize(std::floor(17 * k)));
            button->setTag(static_cast<long>(dates.size()));
            button->setAdjustsImageWhenHighlighted(false);
            button->setAdjustsImageWhenDisabled(false);
            button->setShowsTouchWhenHighlighted(true);
            button->layer()->setCornerRadius(built.size.width / 2);
            button->layer()->setMasksToBounds(true);
            button->setTitle(std::to_string(cal.components(d).day), ui::ControlStateNormal);

            ui::Color color = normal;
            if (logic->distanceOfDateFromCurrentMonth(d) != 0) color = dimColor();
            if (d < today) {
                color = dimColor();
                if (isFromTicket) button->setEnabled(false);
            }
            if (holidaySet.count(private_::stringWithDate(d, "yyyy-MM-dd"))) color = holidayRed();

            button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateSelected);
            button->setTitleShadowColor(grey, ui::ControlStateSelected);
            if (d != today) {
                button->setTitleColor(color, ui::ControlStateNormal);
                button->setTitleShadowColor(ui::Color::whiteColor(), ui::ControlStateNormal);
                button->setBackgroundImage(selectedBackground, ui::ControlStateSelected);
            } else {
                button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
                button->setTitleShadowColor(grey, ui::ControlStateNormal);
                button->layer()->setBackgroundColor(qorinColor::hexColor("#858585"));
            }
            zelAddAction(*button, zelAction(std::static_pointer_cast<CalendarMonth>(weak.lock()),
                                            &CalendarMonth::dayButtonPressed));
            addSubview(button);
            dates.push_back(d);
            buttons.push_back(button);
            builtFrames_.push_back(built);
        }
    }
    calendarLogic_ = std::move(logic);
    datesIndex_ = std::move(dates);
    buttonsIndex_ = std::move(buttons);
}

void CalendarMonth::selectButtonForDate(std::optional<ns::Date> date) {
    if (buttonsIndex_.empty()) return;
    const ns::Date today = CalendarLogic::dateForToday();
    const std::size_t n = buttonsIndex_.size();
    if (selectedButton_ >= 0) {
        const std::size_t i = static_cast<std::size_t>(selectedButton_) % n;
        // Back to the frame it was built with (a reselect must not move it).
        if (!selectedDate_ || *selectedDate_ != today) buttonsIndex_[i]->setFrame(builtFrames_[i]);
        buttonsIndex_[i]->setSelected(false);
        selectedButton_ = -1;
        selectedDate_.reset();
    }
    if (!date || !calendarLogic_ || calendarLogic_->distanceOfDateFromCurrentMonth(date) != 0) return;
    selectedButton_ = CalendarLogic::indexOfCalendarDate(*date);
    selectedDate_ = date;
    const std::size_t i = static_cast<std::size_t>(selectedButton_) % n;
    const ui::ButtonPtr& button = buttonsIndex_[i];
    button->setSelected(true);
    if (ns::Calendar::currentCalendar().startOfDayForDate(*date) != today) {
        const cg::Rect size = AdaptiveRectMake(0, 0, 33, 33);
        button->setFrame({button->frame().origin, size.size});
    }
    bringSubviewToFront(button.get());
}

void CalendarMonth::dayButtonPressed(ui::Button& button) {
    const long tag = button.tag();
    if (!calendarLogic_ || tag < 0 || static_cast<std::size_t>(tag) >= datesIndex_.size()) return;
    calendarLogic_->setReferenceDate(datesIndex_[static_cast<std::size_t>(tag)]);
}

std::string CalendarMonth::changeToChinese(const std::string& name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"Sun", "日"}, {"周日", "日"}, {"Mon", "一"}, {"周一", "一"}, {"Tue", "二"}, {"周二", "二"},
        {"Wed", "三"}, {"周三", "三"}, {"Thu", "四"}, {"周四", "四"}, {"Fri", "五"}, {"周五", "五"},
    };
    for (const auto& [from, to] : kNames)
        if (name == from) return to;
    return "六";
}

void CalendarMonth::calendarLogicDateSelected(CalendarLogic&, std::optional<ns::Date> date) {
    if (auto d = delegate(); d && date) d->calendarMonthViewDateSelected(*date);
}

void CalendarMonth::calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) {
    if (auto d = delegate()) d->calendarLogicMonthChangeDirection(logic, months);
}
