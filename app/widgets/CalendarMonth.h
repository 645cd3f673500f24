#pragma once
// One month page of the calendar picker: the title, the weekday names and a
// grid of 5 or 6 weeks of round day buttons, with the marks for today, the
// selected day, days of the neighbouring months, past days (disabled in
// ticket mode) and holidays. Built once for one month of the shared logic;
// only its selection changes afterwards. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/CalendarLogic.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/View.h"

class CalendarMonthDelegate {
public:
    virtual ~CalendarMonthDelegate() = default;
    virtual void calendarMonthViewDateSelected(ns::Date date) = 0;
    virtual void calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) = 0;
};

class CalendarMonth : public ui::View, public CalendarLogicDelegate {
    ZEL_VIEW(CalendarMonth, ui::View)
public:
    static constexpr double kRowHeight = 45;

    // holidays: the month's entries (one-key dictionaries date -> name) or null.
    static std::shared_ptr<CalendarMonth> createWithFrame(const cg::Rect& frame, CalendarLogicPtr logic,
                                                          const ns::Value& holidays, bool isFromTicket) {
        auto m = std::make_shared<CalendarMonth>();
        m->initWithFrame(frame, std::move(logic), holidays, isFromTicket);
        return m;
    }
    virtual void initWithFrame(const cg::Rect& frame, CalendarLogicPtr logic, const ns::Value& holidays,
                               bool isFromTicket);

    // 5 or 6: 6 when the first cell of row 5 still lies in the month.
    static int numberOfRowsForMonth(ns::Date referenceDate);

    // Moves the selection mark to the date when it lies in the month on show;
    // otherwise only clears it.
    void selectButtonForDate(std::optional<ns::Date> date);
    void dayButtonPressed(ui::Button& button);
    static std::string changeToChinese(const std::string& weekdayName);

    // CalendarLogicDelegate: forwarded to the month delegate.
    void calendarLogicDateSelected(CalendarLogic& logic, std::optional<ns::Date> date) override;
    void calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) override;

    std::shared_ptr<CalendarMonthDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CalendarMonthDelegate> d) { delegate_ = std::move(d); }
    const CalendarLogicPtr& calendarLogic() const { return calendarLogic_; }
    void setCalendarLogic(CalendarLogicPtr logic) { calendarLogic_ = std::move(logic); }
    const std::vector<ns::Date>& datesIndex() const { return datesIndex_; }
    const std::vector<ui::ButtonPtr>& buttonsIndex() const { return buttonsIndex_; }
    long numberOfDaysInWeek() const { return numberOfDaysInWeek_; }
    long selectedButton() const { return selectedButton_; }
    const std::optional<ns::Date>& selectedDate() const { return selectedDate_; }
    int numberOfRows() const { return rows_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }

    // The colour of a holiday's day number.
    static ui::Color holidayRed();

private:
    std::weak_ptr<CalendarMonthDelegate> delegate_;
    CalendarLogicPtr calendarLogic_;
    std::vector<ns::Date> datesIndex_;
    std::vector<ui::ButtonPtr> buttonsIndex_;
    std::vector<cg::Rect> builtFrames_;
    long numberOfDaysInWeek_ = 7;
    long selectedButton_ = -1;
    std::optional<ns::Date> selectedDate_;
    int rows_ = 5;
    ui::LabelPtr titleLabel_;
};

using CalendarMonthPtr = std::shared_ptr<CalendarMonth>;
