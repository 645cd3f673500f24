#pragma once
// The day picker of the searches: one month at a time, paged with the arrows
// and with swipes, a year-and-month chooser behind the month title, the
// month's holidays listed under the page and the lunar date of the opening
// day. A tapped day goes to the delegate and the screen pops itself. In
// ticket mode past days cannot be picked and paging keeps to the months from
// this month to the same month of next year.
//
// Callers create it, set the delegate, optionally preset a date and the
// ticket mode, and push it. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CalendarLogic.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/CalendarMonth.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"

class CalendarViewController;
class LeftGestureRecognizer;
class RightGestureRecognizer;

class CalendarViewController : public ZelUIViewController,
                               public CalendarLogicDelegate,
                               public CalendarMonthDelegate,
                               public ui::PickerViewDataSource,
                               public ui::PickerViewDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    ZEL_OBJECT(CalendarViewController, ZelUIViewController)
public:
    ~CalendarViewController() override;

    // Before the view exists only the date is kept; afterwards it is marked
    // on the month on show (a preset date is not a pick).
    void setSelectedDate(std::optional<ns::Date> date);
    const std::optional<ns::Date>& selectedDate() const { return selectedDate_; }
    bool isFromTicket() const { return isFromTicket_; }
    void setIsFromTicket(bool on) { isFromTicket_ = on; }
    std::shared_ptr<CalendarViewControllerDelegate> calendarViewControllerDelegate() const { return delegate_.lock(); }
    void setCalendarViewControllerDelegate(std::weak_ptr<CalendarViewControllerDelegate> d) {
        delegate_ = std::move(d);
    }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewDidDisappear(bool animated) override;
    void onBackButtonClicked();
    void updateButtonAndGestureState();
    void animationMonthSlideComplete();
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    static cg::Size contentSizeForViewInPopoverView() { return {320, 324}; }

    // CalendarLogicDelegate.
    void calendarLogicDateSelected(CalendarLogic& logic, std::optional<ns::Date> date) override;
    void calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) override;
    // CalendarMonthDelegate.
    void calendarMonthViewDateSelected(ns::Date date) override;

    // Holidays and the lunar date.
    ns::Value getHodidayData();
    void updateHolidayData();
    static std::string getChineseCalendarWithDate(ns::Date date);
    // The table used when the holiday file cannot be read.
    static ns::Value builtInHolidayTable();

    // The year-and-month chooser.
    void selectYearAndMonth();
    void selectOtherMonth();
    void figureOutMonthsWithYear(int year, int month);
    void selectCancleBtn();

    // Picker of the chooser.
    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
    std::optional<double> pickerViewWidthForComponent(ui::PickerView& pickerView, long component) override;
    std::optional<double> pickerViewRowHeightForComponent(ui::PickerView& pickerView, long component) override;
    ui::ViewPtr pickerViewViewForRow(ui::PickerView& pickerView, long row, long component,
                                     ui::ViewPtr reusingView) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;

    // The holiday list.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;

    // Read access for the owner and for tests.
    const CalendarLogicPtr& calendarLogic() const { return calendarLogic_; }
    const CalendarMonthPtr& calendarView() const { return calendarView_; }
    const CalendarMonthPtr& calendarViewNew() const { return calendarViewNew_; }
    ns::Date referenceDate() const { return referenceDate_; }
    const ui::ButtonPtr& leftButton() const { return leftButton_; }
    const ui::ButtonPtr& rightButton() const { return rightButton_; }
    const ns::Value& holidayArray() const { return holidayArray_; }
    const ui::TableViewPtr& holidayTableView() const { return holidayTableView_; }
    const ui::LabelPtr& lunarLabel() const { return lunarLabel_; }
    const ui::ViewPtr& lineLabel() const { return lineLabel_; }
    const ui::ViewPtr& gestureView() const { return gestureView_; }
    const std::shared_ptr<RightGestureRecognizer>& upGestureRecognizer() const { return upGestureRecognizer_; }
    const std::shared_ptr<LeftGestureRecognizer>& downGestureRecognizer() const { return downGestureRecognizer_; }
    const ui::ButtonPtr& titleButton() const { return titleButton_; }
    const ui::ViewPtr& bgView() const { return bgView_; }
    const ui::PickerViewPtr& picker() const { return picker_; }
    const std::vector<std::string>& yearAry() const { return yearAry_; }
    int currentYear() const { return currentYear_; }
    int currentMonth() const { return currentMonth_; }
    bool isFirstRow() const { return isFirstRow_; }
    long row() const { return row_; }
    const std::string& year() const { return year_; }
    const std::string& month() const { return month_; }
    int count() const { return count_; }

    // 291 for a month of 5 rows, 336 for 6.
    static double contentHeightForMonth(ns::Date referenceDate);

private:
    struct YearMonth {
        int year = 0, month = 0;
    };
    // The year and month of "yyyy年M月".
    static YearMonth yearAndMonthOfText(const std::string& text);
    YearMonth referenceYearAndMonth() const;
    void prepareChooserLists();
    void buildChooser();
    void closeChooser(std::function<void()> then);
    // The month of a month-column row under the chooser's current year.
    int monthForRow(long row) const;
    void markRow(long row, long component, const char* color);
    CalendarMonthPtr makeMonthPage(double x, ns::Date month);

    std::weak_ptr<CalendarViewControllerDelegate> delegate_;
    CalendarLogicPtr calendarLogic_;
    CalendarMonthPtr calendarView_, calendarViewNew_;
    std::optional<ns::Date> selectedDate_;
    ns::Date referenceDate_;
    bool isFromTicket_ = false;
    ui::ButtonPtr leftButton_, rightButton_, titleButton_;
    ns::Value holidayArray_;
    ns::Value holidayDic_;
    ui::TableViewPtr holidayTableView_;
    ui::LabelPtr lunarLabel_;
    ui::ViewPtr lineLabel_;
    ui::ViewPtr gestureView_;
    std::shared_ptr<RightGestureRecognizer> upGestureRecognizer_;
    std::shared_ptr<LeftGestureRecognizer> downGestureRecognizer_;

    int count_ = 0;
    ui::PickerViewPtr picker_;
    std::vector<std::string> yearAry_;
    std::string year_, month_;
    ui::ViewPtr bgView_;
    int currentYear_ = 0, currentMonth_ = 0;
    bool isFirstRow_ = true;
    long row_ = 0;
};

using CalendarViewControllerPtr = std::shared_ptr<CalendarViewController>;
