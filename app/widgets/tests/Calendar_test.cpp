/*
 * Pins down how the calendar widgets turn dates into grid cells, month pages, lunar labels and
 * picks. The plain tests call the date logic and a single month page directly, with expected cells
 * and day counts worked out by hand. The screen tests push a whole controller through a fixture,
 * drive it with simulated taps and swipes, and advance the clock so that animations can finish
 * before the next check. What the widgets report is gathered by small recording delegates, so a
 * test can tell a mark that merely moved from a day that was picked. The screen tests take 10 May
 * 2016 as today, which is why May 2016 appears so often.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "PickersTestSupport.h"
#include "app/uifoundation/LeftGestureRecognizer.h"
#include "app/uifoundation/RightGestureRecognizer.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/CalendarLogic.h"
#include "app/widgets/CalendarMonth.h"
#include "app/widgets/CalendarViewController.h"
#include "ns/Bundle.h"
#include "ns/Calendar.h"
#include "ns/PropertyList.h"
#include "ns/Sandbox.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TestingControllers.h"

namespace calendar_test {

using pickers_testing::day;
using pickers_testing::dayText;
using ui::testing::advance;

// Hears the logic's reports.
class LogicRecorder : public CalendarLogicDelegate {
public:
    // The optional is stored as it comes, because clearing the date is reported too, as an empty
    // value.
    void calendarLogicDateSelected(CalendarLogic&, std::optional<ns::Date> d) override { selected.push_back(d); }
    // A jump over several months arrives as one signed count, so moving back fourteen months adds
    // a single -14 here.
    void calendarLogicMonthChangeDirection(CalendarLogic&, int n) override { moves.push_back(n); }
    std::vector<std::optional<ns::Date>> selected;
    std::vector<int> moves;
};

// Counts picks by keeping them: an empty list after an action shows that the screen treated it as
// a mark or a page turn and not as a choice.
class PickRecorder : public CalendarViewControllerDelegate {
public:
    void calendarViewControllerDateDidChange(CalendarViewController&, ns::Date d) override { picks.push_back(d); }
    std::vector<ns::Date> picks;
};

// Checks the mapping between dates and cells in both directions. A cell is a weekday from 1 to 7
// and a week row from 0, and its index is row * 7 + weekday - 1.
TEST(CalendarLogicTest, GridCellsRowsAndIndexes) {
    // zh_CN weeks start on Sunday.
    struct Case {
        const char* month;  // any day of it
        const char* firstCell;
        int rows;
    };
    // The row count follows from the first day's column plus the month's length. October 2016
    // starts in column 6 and has 31 days, so it needs 37 cells and six rows; February 2016 starts
    // in column 1 and has 29, so 30 cells fit in five.
    const Case cases[] = {
        {"2015-02-10", "2015-02-01", 5},  // 28 days from a Sunday: four full weeks still give five rows
        {"2016-05-10", "2016-05-01", 5}, {"2016-10-10", "2016-09-25", 6},  // 31 days from a Saturday
        {"2016-01-10", "2015-12-27", 6}, {"2028-12-10", "2028-11-26", 6},
        {"2021-01-10", "2020-12-27", 6}, {"2016-02-10", "2016-01-31", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(1, 0, day(c.month))), c.firstCell);
        EXPECT_EQ(CalendarMonth::numberOfRowsForMonth(day(c.month)), c.rows);
        // The two heights differ by 45, the height of one row. The page turn test relies on the
        // same step when the labels under the grid move.
        EXPECT_EQ(CalendarViewController::contentHeightForMonth(day(c.month)), c.rows == 6 ? 336 : 291);
    }
    // Cells run on day by day across the month's ends.
    EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(7, 3, 2, 2015)), "2015-02-28");
    // Row 4, weekday 7 is 4 * 7 + 6 = 34 days after the first cell, 1 February, which lands on 7
    // March.
    EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(7, 4, 2, 2015)), "2015-03-07");
    // October 2016 begins its grid on 25 September, so 35 days later is 30 October, and the last
    // cell of that row, 41 days on, is 5 November.
    EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(1, 5, 10, 2016)), "2016-10-30");
    EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(7, 5, 10, 2016)), "2016-11-05");

    // Around the turn of 53-week years each day keeps the cell it is shown in.
    struct Index {
        const char* date;
        long index;
    };
    // The index is the column of the 1st plus the day less one. 1 December 2028 sits in column 5,
    // so the 31st has index 5 + 30 = 35, the first cell of the sixth row.
    for (const Index& i : {Index{"2028-12-31", 35}, Index{"2028-12-01", 5}, Index{"2016-01-01", 5},
                           Index{"2016-01-02", 6}, Index{"2016-01-03", 7}, Index{"2021-01-01", 5},
                           Index{"2021-01-31", 35}, Index{"2015-12-31", 32}, Index{"2016-05-01", 0}}) {
        SCOPED_TRACE(i.date);
        EXPECT_EQ(CalendarLogic::indexOfCalendarDate(day(i.date)), i.index);
        // Goes back from index to date: 32 for 2015-12-31 splits into weekday 32 % 7 + 1 = 5 and
        // row 32 / 7 = 4, and must give the same day again.
        EXPECT_EQ(dayText(CalendarLogic::dateForWeekday(static_cast<int>(i.index % 7) + 1,
                                                        static_cast<int>(i.index / 7), day(i.date))),
                  i.date);
    }
}

// Covers the signed distance to the month on show, what is reported when the date is set, and
// month moves from days that the target month lacks.
TEST(CalendarLogicTest, DistancesMovesAndReports) {
    auto recorder = std::make_shared<LogicRecorder>();
    // Starting at 15:00 shows that the time of day is dropped, since the reference must equal
    // plain midnight of the 10th.
    auto logic = CalendarLogic::createWithDelegate(recorder, day("2016-05-10").dateByAddingTimeInterval(3600 * 15));
    EXPECT_EQ(logic->referenceDate(), day("2016-05-10"));
    // No date gives -1, the same answer as the last day of the previous month, so a caller cannot
    // tell the two apart by this value.
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(std::nullopt), -1);
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-05-01")), 0);
    // 23:00 on the last day still counts as inside the month; the distance is in whole days, not
    // hours.
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-05-31").dateByAddingTimeInterval(3600 * 23)), 0);
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-06-01")), 1);
    // Outside the month the distance counts days past the nearer end: 4 June is 4 days after 31
    // May, and 24 April is 7 days before 1 May.
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-06-04")), 4);
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-04-30")), -1);
    EXPECT_EQ(logic->distanceOfDateFromCurrentMonth(day("2016-04-24")), -7);

    // The date goes out as given; the reference keeps only its day.
    const ns::Date noon = day("2016-05-20").dateByAddingTimeInterval(3600 * 12);
    logic->setReferenceDate(noon);
    // An empty date is passed on to the delegate but leaves the reference at 20 May, so the logic
    // still has a month to work from.
    logic->setReferenceDate(std::nullopt);
    // Two entries for two calls also show that creating the logic with a date reports no
    // selection.
    ASSERT_EQ(recorder->selected.size(), 2u);
    EXPECT_EQ(recorder->selected[0], noon);
    EXPECT_FALSE(recorder->selected[1]);
    EXPECT_EQ(logic->referenceDate(), day("2016-05-20"));

    auto jan = CalendarLogic::createWithDelegate(recorder, day("2016-01-31"));
    jan->selectNextMonth();
    // January's 31st has no match in February, so the day is cut to the 29th, the last day of that
    // month in a leap year.
    EXPECT_EQ(dayText(jan->referenceDate()), "2016-02-29");
    jan->selectOtherMonth(-14);
    // The cut day stays cut: fourteen months before February 2016 is December 2014, on the 29th
    // and not the original 31st.
    EXPECT_EQ(dayText(jan->referenceDate()), "2014-12-29");
    jan->selectPreviousMonth();
    EXPECT_EQ(recorder->moves, (std::vector<int>{1, -14, -1}));
}

// The weekday header depends on two things checked here: the conversion of a day name to one
// character, and the region's first day of the week.
TEST(CalendarMonthTest, WeekdayNamesFollowTheRegion) {
    EXPECT_EQ(CalendarMonth::changeToChinese("Mon"), "一");
    EXPECT_EQ(CalendarMonth::changeToChinese("周五"), "五");
    EXPECT_EQ(CalendarMonth::changeToChinese("Sat"), "六");
    // A name outside the known ones falls through to 六, so that result alone does not prove the
    // input was a Saturday.
    EXPECT_EQ(CalendarMonth::changeToChinese("Lun"), "六");

    app_testing::ScreenHelpers::useScreen(320, 568);
    // Builds a new page on each call, so the header is made under the region in force at that
    // moment. The weekday labels are told apart from the page's other labels by their y, 55 scaled
    // by 320 / 375, about 46.93; the small tolerance absorbs rounding.
    auto texts = [] {
        auto logic = CalendarLogic::createWithDelegate({}, day("2016-05-10"));
        auto month = CalendarMonth::createWithFrame({0, 0, 320, 311}, logic, ns::Value(), false);
        std::vector<std::string> out;
        for (const auto& v : month->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v);
                l && std::abs(v->frame().origin.y - 55 * 320.0 / 375) < 1e-6)
                out.push_back(l->text());
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"日", "一", "二", "三", "四", "五", "六"}));
    ns::Settings::shared()->setOverride("locale", ns::Value("en_GB"));
    // Weekdays count from Sunday as 1, so 2 means Monday. The reordered header is expected only
    // where the calendar really takes up that first day from the region.
    if (ns::Calendar::currentCalendar().firstWeekday() == 2) {
        EXPECT_EQ(texts(), (std::vector<std::string>{"一", "二", "三", "四", "五", "六", "日"}));
    }
}

// Builds the same May page in plain and ticket mode and compares button colours and enabled states
// for a past day, today, a future day, holidays and a day of June.
TEST(CalendarMonthTest, DayMarks) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    // The holiday list is an array of one-entry dictionaries from date to name. The three dates
    // are chosen to fall before, on and after today.
    const ns::Value holidays = ns::Value::array({ns::Value::dictionary({{"2016-05-01", ns::Value("劳动节")}}),
                                                 ns::Value::dictionary({{"2016-05-10", ns::Value("假日")}}),
                                                 ns::Value::dictionary({{"2016-05-20", ns::Value("某节")}})});
    auto logic = CalendarLogic::createWithDelegate({}, day("2016-05-10"));
    for (bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "ticket" : "plain");
        auto month = CalendarMonth::createWithFrame({0, 0, 320, 311}, logic, holidays, ticket);
        // Five rows of seven. The check is fatal because the lookup below indexes this list.
        ASSERT_EQ(month->buttonsIndex().size(), 35u);
        // Dates and buttons are parallel lists, so the position of a date finds its button. Pass
        // only dates that the page shows, 1 May to 4 June; another date would give a position past
        // the end.
        auto button = [&](const char* d) {
            const auto& dates = month->datesIndex();
            const auto at = std::find(dates.begin(), dates.end(), day(d)) - dates.begin();
            return month->buttonsIndex()[static_cast<std::size_t>(at)];
        };
        const ui::Color normal = qorinColor::hexColor("#5e5e5e");
        // Today: a grey disc with a white number, even as a holiday.
        EXPECT_TRUE(button("2016-05-10")->titleColorForState(ui::ControlStateNormal) == ui::Color::whiteColor());
        EXPECT_TRUE(button("2016-05-10")->layer()->backgroundColor().has_value());
        EXPECT_TRUE(button("2016-05-11")->titleColorForState(ui::ControlStateNormal) == normal);
        // A past holiday is red and, in ticket mode, still disabled.
        EXPECT_TRUE(button("2016-05-01")->titleColorForState(ui::ControlStateNormal) == CalendarMonth::holidayRed());
        EXPECT_EQ(button("2016-05-01")->isEnabled(), !ticket);
        EXPECT_TRUE(button("2016-05-20")->titleColorForState(ui::ControlStateNormal) == CalendarMonth::holidayRed());
        // Past days and the next month's days are dim; future ones stay enabled.
        const auto dim = button("2016-05-09")->titleColorForState(ui::ControlStateNormal);
        // Fatal, because the next line reads the value inside the optional.
        ASSERT_TRUE(dim);
        EXPECT_FALSE(*dim == normal);
        EXPECT_EQ(button("2016-05-09")->isEnabled(), !ticket);
        EXPECT_TRUE(button("2016-06-04")->titleColorForState(ui::ControlStateNormal) == dim);
        EXPECT_TRUE(button("2016-06-04")->isEnabled());
        EXPECT_EQ(month->titleLabel()->text(), "2016年5月");
    }
}

// Marking a day changes its button's frame and unmarking must restore it exactly. Going round
// three times would expose an error that adds up with each selection.
TEST(CalendarMonthTest, ReselectingKeepsTheBuiltFrames) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    auto logic = CalendarLogic::createWithDelegate({}, day("2016-05-10"));
    auto month = CalendarMonth::createWithFrame({0, 0, 320, 311}, logic, ns::Value(), false);
    // 18 May has index 17, since May 2016 starts in column 0.
    const auto& b =
        month->buttonsIndex()[static_cast<std::size_t>(CalendarLogic::indexOfCalendarDate(day("2016-05-18")))];
    const cg::Rect built = b->frame();
    for (int i = 0; i < 3; ++i) {
        month->selectButtonForDate(day("2016-05-18"));
        EXPECT_EQ(b->frame(), cg::Rect(built.origin.x, built.origin.y, 33, 33));
        EXPECT_TRUE(b->isSelected());
        // The marked button must be the last subview, which is drawn above its neighbours.
        EXPECT_EQ(month->subviews().back(), b);
        month->selectButtonForDate(day("2016-05-20"));
        EXPECT_EQ(b->frame(), built);
        EXPECT_FALSE(b->isSelected());
    }
    // Today keeps its frame; a date of another month only clears the mark.
    month->selectButtonForDate(day("2016-05-10"));
    EXPECT_EQ(month->selectedButton(), CalendarLogic::indexOfCalendarDate(day("2016-05-10")));
    // Today is marked like another day, but a width of 32 and not 33 shows that its frame was left
    // alone.
    EXPECT_EQ(month->buttonsIndex()[static_cast<std::size_t>(month->selectedButton())]->frame().size.width, 32);
    // 2 June has a cell on the May page, at index 32, and still counts as another month: the mark
    // goes to -1 and no date stays selected.
    month->selectButtonForDate(day("2016-06-02"));
    EXPECT_EQ(month->selectedButton(), -1);
    EXPECT_FALSE(month->selectedDate());
}

// Checks the holiday data and the lunar conversion against each other, so that a mistake in either
// the shipped dates or the lunar calculation shows up as a mismatch.
TEST(CalendarHolidays, TablesAndLunarDays) {
    // The built-in table of the older releases.
    const ns::Value table = CalendarViewController::builtInHolidayTable();
    EXPECT_EQ(table.count(), 16u);
    // A month's value is an array, and each entry read here is a dictionary with the full date as
    // its key.
    const ns::Value& feb = table["2013-02"];
    ASSERT_EQ(feb.count(), 4u);
    EXPECT_EQ(feb[0]["2013-02-09"].stringValue(), "除夕");
    EXPECT_EQ(feb[3]["2013-02-24"].stringValue(), "元宵节");

    // The shipped file: three years, each month's entries in it and in date order.
    const auto shipped = ns::readPropertyListFromFile(
        ns::pathByAppending(ns::Bundle::mainBundle()->bundlePath(), "calendar_holiday.plist"));
    // Fatal, because the loops below walk the file's contents through this pointer.
    ASSERT_TRUE(shipped && shipped->isDictionary());
    // Three years of twelve months, so a month must have its key even when it has no holidays.
    EXPECT_EQ(shipped->count(), 36u);
    for (const auto& [month, entries] : shipped->asDictionary()) {
        SCOPED_TRACE(month);
        std::string previous;
        for (std::size_t i = 0; i < entries.count(); ++i) {
            // One pair per entry is a precondition for the readers here, which look only at the
            // first pair.
            ASSERT_EQ(entries[i].count(), 1u);
            const std::string date = entries[i].asDictionary().begin()->first;
            EXPECT_EQ(date.substr(0, 7), month);
            // Dates are zero-padded and run from year to day, so comparing them as text orders
            // them by time. The strict comparison also rejects the same date twice in a month.
            EXPECT_LT(previous, date);
            previous = date;
        }
    }
    EXPECT_EQ((*shipped)["2026-02"][2]["2026-02-17"].stringValue(), "春节");

    // Pairs a solar date with the lunar text expected for it.
    struct Lunar {
        const char* date;
        const char* text;
    };
    // The cases sit on month and year boundaries. 17 February 2026 is 正月初一 and the day before is
    // 腊月廿九, so that year's last month ends without a 30th day; 18 March, 29 days later, is 正月三十.
    // In 2028 both fifth months give the same text, without a word for the leap one.
    for (const Lunar& l :
         {Lunar{"2016-02-08", "正月初一"}, Lunar{"2016-02-07", "腊月廿九"}, Lunar{"2028-05-24", "五月初一"},
          Lunar{"2028-06-23", "五月初一"},  // the leap fifth month of 2028
          Lunar{"2028-07-07", "五月十五"}, Lunar{"2026-03-18", "正月三十"}, Lunar{"2026-02-16", "腊月廿九"},
          Lunar{"2026-02-17", "正月初一"}, Lunar{"2026-09-25", "八月十五"}, Lunar{"2028-01-25", "腊月廿九"}}) {
        SCOPED_TRACE(l.date);
        EXPECT_EQ(CalendarViewController::getChineseCalendarWithDate(day(l.date).dateByAddingTimeInterval(3600 * 12)),
                  l.text);
    }

    // Every lunar holiday of the shipped years falls on its lunar day under the label.
    const std::pair<const char*, const char*> lunarHolidays[] = {
        {"春节", "正月初一"}, {"元宵节", "正月十五"}, {"二月二", "二月初二"}, {"端午节", "五月初五"},
        {"七夕节", "七月初七"}, {"中秋节", "八月十五"}, {"重阳节", "九月初九"}};
    // Without this count the loop would pass even if no name in the file matched, for instance
    // after a spelling change.
    int checked = 0;
    for (const auto& [month, entries] : shipped->asDictionary())
        for (std::size_t i = 0; i < entries.count(); ++i) {
            const auto& [date, name] = *entries[i].asDictionary().begin();
            SCOPED_TRACE(date + " " + name.stringValue());
            const ns::Date noon = day(date.c_str()).dateByAddingTimeInterval(3600 * 12);
            const std::string label = CalendarViewController::getChineseCalendarWithDate(noon);
            // New Year's Eve is whichever day ends the twelfth month, the 29th or the 30th. So the
            // label is only checked for its month at the start, and the following noon must be the
            // first day of the new year.
            if (name.stringValue() == "除夕") {
                EXPECT_EQ(label.rfind("腊月", 0), 0u) << label;
                EXPECT_EQ(CalendarViewController::getChineseCalendarWithDate(noon.dateByAddingTimeInterval(86400)),
                          "正月初一");
                ++checked;
            }
            for (const auto& [holiday, lunar] : lunarHolidays)
                if (name.stringValue() == holiday) {
                    EXPECT_EQ(label, lunar);
                    ++checked;
                }
        }
    EXPECT_EQ(checked, 24);  // eight lunar holidays in each of the three years
}

// Opens the calendar as a pushed screen and gives the tests handles on it: a day's button by its
// date, a tap on that day, and the holiday list as plain text.
class CalendarScreenTest : public pickers_testing::PickerScreenTest {
protected:
    // The date and the mode are set before the push, so the first page already comes up with them.
    // Without a preset the screen opens on today with no day marked.
    CalendarViewControllerPtr open(std::optional<ns::Date> preset = std::nullopt, bool ticket = false) {
        auto c = CalendarViewController::create();
        c->setCalendarViewControllerDelegate(picks);
        if (preset) c->setSelectedDate(preset);
        c->setIsFromTicket(ticket);
        push(c);
        return c;
    }
    // Finds a button by its date in the parallel lists. It records a failure and returns null when
    // there is no match, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    ui::ButtonPtr dayButton(const CalendarViewController& c, const char* d) {
        if (!c.calendarView()) ADD_FAILURE() << "no month page";
        if (!c.calendarView()) return nullptr;
        const auto& buttons = c.calendarView()->buttonsIndex();
        const auto& dates = c.calendarView()->datesIndex();
        for (std::size_t i = 0; i < dates.size(); ++i)
            if (dates[i] == day(d)) return buttons[i];
        ADD_FAILURE() << "no button for " << d << " first " << dayText(dates.front());
        return nullptr;
    }
    // False means either that the day has no button on the page or that the tap did not go
    // through.
    bool tapDay(const CalendarViewController& c, const char* d) {
        auto b = dayButton(c, d);
        return b && ui::testing::tap(*b);
    }
    // Asks the controller for its rows directly, as the table would, so the result does not depend
    // on which rows are laid out or scrolled into view.
    std::vector<std::string> holidayRows(CalendarViewController& c) {
        std::vector<std::string> rows;
        for (long i = 0; i < c.tableViewNumberOfRowsInSection(*c.holidayTableView(), 0); ++i)
            rows.push_back(c.tableViewCellForRowAtIndexPath(*c.holidayTableView(), {0, i})->textLabel()->text());
        return rows;
    }
    std::shared_ptr<PickRecorder> picks = std::make_shared<PickRecorder>();
};

// A tap on a day both reports it and closes the screen. Before that nothing is marked, although
// the lunar label already shows today.
TEST_F(CalendarScreenTest, OpensOnTodayAndReportsATappedDay) {
    auto c = open();
    EXPECT_EQ(c->title(), "日期选择");
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2016年5月");
    EXPECT_EQ(c->calendarView()->selectedButton(), -1);
    EXPECT_EQ(c->lunarLabel()->text(), CalendarViewController::getChineseCalendarWithDate(day("2016-05-10")));
    EXPECT_EQ(holidayRows(*c), std::vector<std::string>{});  // 2016 is not in the shipped file

    // A dimmed day of the next month is reported at once, without a page turn.
    ASSERT_TRUE(tapDay(*c, "2016-06-02"));
    // Gives the closing animation time to end before the screen is checked as gone.
    advance(0.5);
    ASSERT_EQ(picks->picks.size(), 1u);
    EXPECT_EQ(dayText(picks->picks[0]), "2016-06-02");
    EXPECT_FALSE(isShown(c));
}

// A date given by the caller is only marked. It sets the page, the lunar text and the holiday
// list, but the delegate must hear nothing.
TEST_F(CalendarScreenTest, APresetDayIsMarkedNotPicked) {
    auto c = open(day("2026-02-17"));
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2026年2月");
    EXPECT_EQ(c->lunarLabel()->text(), "正月初一");
    EXPECT_TRUE(dayButton(*c, "2026-02-17")->isSelected());
    // The colour for the normal state stays red while the button is selected, so the holiday is
    // not lost when the mark moves on.
    EXPECT_TRUE(dayButton(*c, "2026-02-17")->titleColorForState(ui::ControlStateNormal) == CalendarMonth::holidayRed());
    EXPECT_EQ(holidayRows(*c),
              (std::vector<std::string>{"  2026-02-14  情人节", "  2026-02-16  除夕", "  2026-02-17  春节"}));

    // Setting a date on the open screen moves the mark and reports nothing.
    c->setSelectedDate(day("2026-02-20"));
    advance(0.5);
    EXPECT_TRUE(picks->picks.empty());
    EXPECT_TRUE(isShown(c));
    EXPECT_TRUE(dayButton(*c, "2026-02-20")->isSelected());
    EXPECT_FALSE(dayButton(*c, "2026-02-17")->isSelected());

    // Back closes without a report.
    ASSERT_TRUE(ui::testing::tap(*c->navigationItem()->leftBarButtonItem()->customView()));
    advance(0.5);
    EXPECT_FALSE(isShown(c));
    EXPECT_TRUE(picks->picks.empty());
}

// A page turn changes the month, the holiday list and the height, but not the chosen day. So the
// lunar text stays that of 15 July while August is shown.
TEST_F(CalendarScreenTest, PageTurnsMoveTheListsAndIgnoreTapsMeanwhile) {
    auto c = open(day("2026-07-15"));  // 5 rows; August 2026 has 6
    // Both values are read before the turn, since the checks below compare against them.
    const double labelY = c->lunarLabel()->frame().origin.y;
    const std::string lunar = c->lunarLabel()->text();
    EXPECT_EQ(holidayRows(*c), std::vector<std::string>{"  2026-07-01  建党节"});
    ASSERT_TRUE(ui::testing::tap(*c->rightButton()));
    // Arrow taps during the slide do nothing.
    ui::testing::tap(*c->rightButton());
    // The incoming page exists only while the slide runs, which makes it the sign that a turn is
    // in progress. Ending on August and not September shows that the second tap was dropped.
    EXPECT_TRUE(c->calendarViewNew());
    advance(0.5);
    EXPECT_FALSE(c->calendarViewNew());
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2026年8月");
    EXPECT_EQ(c->calendarView()->numberOfRows(), 6);
    // July 2026 needs five rows and August six, so what lies below the grid moves down by one row
    // of 45.
    EXPECT_DOUBLE_EQ(c->lunarLabel()->frame().origin.y, labelY + 45);
    EXPECT_EQ(c->lunarLabel()->text(), lunar);
    EXPECT_EQ(holidayRows(*c), (std::vector<std::string>{"  2026-08-01  建军节", "  2026-08-19  七夕节"}));
    EXPECT_EQ(c->calendarView()->frame().origin.x, 0);
    // A single subview means that the outgoing page was removed after the slide.
    EXPECT_EQ(c->gestureView()->subviews().size(), 1u);

    // A swipe to the right goes back a month.
    ui::testing::swipe(*c->gestureView(), ui::testing::SwipeDirection::Right);
    advance(0.5);
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2026年7月");
    // The selection outlives the pages: when July is built again, the 15th is marked again.
    EXPECT_TRUE(dayButton(*c, "2026-07-15")->isSelected());
}

// Ticket mode limits paging to today's month and the twelve after it, May 2016 to May 2017. At
// each end the arrow and the matching swipe recogniser are switched off together.
TEST_F(CalendarScreenTest, TicketModeLimits) {
    auto c = open(std::nullopt, true);
    EXPECT_FALSE(c->leftButton()->isEnabled());
    EXPECT_FALSE(c->upGestureRecognizer()->isEnabled());
    EXPECT_TRUE(c->rightButton()->isEnabled());
    EXPECT_FALSE(dayButton(*c, "2016-05-09")->isEnabled());
    // The result of the tap is left unchecked on purpose; what matters is that a disabled day
    // produces no pick.
    tapDay(*c, "2016-05-09");
    EXPECT_TRUE(picks->picks.empty());

    // Each turn gets its own half second, because a tap during a slide is ignored and would leave
    // the count short.
    for (int i = 0; i < 12; ++i) {
        ui::testing::tap(*c->rightButton());
        advance(0.5);
    }
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2017年5月");
    EXPECT_FALSE(c->rightButton()->isEnabled());
    EXPECT_FALSE(c->downGestureRecognizer()->isEnabled());
    EXPECT_TRUE(c->leftButton()->isEnabled());
    ui::testing::tap(*c->rightButton());
    advance(0.5);
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2017年5月");
    // Days that spill into June can still be picked.
    ASSERT_TRUE(tapDay(*c, "2017-06-03"));
    advance(0.5);
    ASSERT_EQ(picks->picks.size(), 1u);
    EXPECT_EQ(dayText(picks->picks[0]), "2017-06-03");
}

// Follows the chooser from opening to confirming, then with no change, and then from months
// outside its usual list of years.
TEST_F(CalendarScreenTest, YearAndMonthChooser) {
    auto c = open(day("2016-03-15"));
    EXPECT_EQ(c->yearAry().front(), "2011年");
    EXPECT_EQ(c->yearAry().back(), "2017年");
    auto keyWindow = ui::Application::sharedApplication()->keyWindow();
    ASSERT_TRUE(ui::testing::tap(*c->titleButton()));
    advance(0.5);
    EXPECT_EQ(c->bgView()->superview(), keyWindow.get());
    EXPECT_EQ(c->bgView()->alpha(), 1);
    // Rows count from the first year in the list: 2011 + 5 is 2016, and row 2 of the months is
    // March.
    EXPECT_EQ(c->picker()->selectedRowInComponent(0), 5);
    EXPECT_EQ(c->picker()->selectedRowInComponent(1), 2);
    EXPECT_EQ(c->pickerViewNumberOfRowsInComponent(*c->picker(), 1), 12);

    // 2015年 and 11月, then 确定: four months back, sliding in from the left.
    c->picker()->selectRow(4, 0, false);
    // The wheel was moved by code, so the test makes the controller's callback itself.
    c->pickerViewDidSelectRow(*c->picker(), 4, 0);
    c->picker()->selectRow(10, 1, false);
    c->pickerViewDidSelectRow(*c->picker(), 10, 1);
    ASSERT_TRUE(ui::testing::tap(*ui::testing::findViewWithText("确定", c->bgView().get())));
    // This moment lies between two animations: the chooser has already gone and the month slide is
    // still running.
    advance(0.35);
    // From March 2016 to November 2015 is four months back, and the sign gives the direction of
    // the slide.
    EXPECT_EQ(c->count(), -4);
    EXPECT_FALSE(c->bgView()->superview());
    EXPECT_TRUE(c->calendarViewNew());
    advance(0.5);
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2015年11月");

    // The month on show again only closes the chooser.
    ui::testing::tap(*c->titleButton());
    advance(0.5);
    ui::testing::tap(*ui::testing::findViewWithText("确定", c->bgView().get()));
    advance(0.5);
    EXPECT_FALSE(c->calendarViewNew());
    EXPECT_FALSE(c->bgView()->superview());
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2015年11月");

    // A month the arrows paged to beyond either end of the year list: its
    // year joins the list, and 确定 without a choice keeps the page.
    for (const auto& [months, shown, wheelYear] :
         {std::tuple{-60, "2010年11月", "2010年"}, std::tuple{100, "2019年3月", "2019年"}}) {
        SCOPED_TRACE(shown);
        for (int i = 0; i < std::abs(months); ++i) {
            // Pages through the logic and ends each turn by calling the slide's completion
            // directly, so many turns need no waiting.
            months < 0 ? c->calendarLogic()->selectPreviousMonth() : c->calendarLogic()->selectNextMonth();
            c->animationMonthSlideComplete();
        }
        ASSERT_EQ(c->calendarView()->titleLabel()->text(), shown);
        ui::testing::tap(*c->titleButton());
        advance(0.5);
        EXPECT_EQ(c->yearAry()[static_cast<std::size_t>(c->picker()->selectedRowInComponent(0))], wheelYear);
        ui::testing::tap(*ui::testing::findViewWithText("确定", c->bgView().get()));
        advance(1);
        EXPECT_FALSE(c->bgView()->superview());
        EXPECT_EQ(c->calendarView()->titleLabel()->text(), shown);
    }
}

// Thirteen months are split over two years: eight from May to December 2016 and five from January
// to May 2017.
TEST_F(CalendarScreenTest, TicketChooserOffersThirteenMonths) {
    auto c = open(std::nullopt, true);
    EXPECT_EQ(c->yearAry(), (std::vector<std::string>{"2016年", "2017年"}));
    ui::testing::tap(*c->titleButton());
    advance(0.5);
    EXPECT_EQ(c->pickerViewNumberOfRowsInComponent(*c->picker(), 1), 8);  // 5月 .. 12月
    EXPECT_EQ(c->picker()->selectedRowInComponent(1), 0);
    c->picker()->selectRow(1, 0, false);
    c->pickerViewDidSelectRow(*c->picker(), 1, 0);
    EXPECT_EQ(c->pickerViewNumberOfRowsInComponent(*c->picker(), 1), 5);  // 1月 .. 5月
    // The month wheel's rows depend on the year. Row 0 was May in 2016 and becomes January in
    // 2017, so the stored month must follow the change of year.
    EXPECT_EQ(c->month(), "1");
    ui::testing::tap(*ui::testing::findViewWithText("确定", c->bgView().get()));
    advance(1);
    EXPECT_EQ(c->calendarView()->titleLabel()->text(), "2017年1月");
    // January 2017 lies inside the range, so paging must be open both ways again.
    EXPECT_TRUE(c->leftButton()->isEnabled());
    EXPECT_TRUE(c->rightButton()->isEnabled());
}

// Writes one picture of the page and one with the chooser open. Only successful rendering is
// checked, not the look.
TEST_F(CalendarScreenTest, Screenshot) {
    auto c = open(day("2026-02-17"));
    advance(0.5);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("calendar")));
    ui::testing::tap(*c->titleButton());
    advance(0.5);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("calendar-chooser")));
}

}  // namespace calendar_test
