// A picture for people: the rich-text panel of a summary, the two counting
// labels, a list with its time scroller, and a form above the keyboard.

#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/KeyboardAvoidingScrollView.h"
#include "app/widgets/RichTextLabel.h"
#include "app/widgets/TimeScroller.h"
#include "app/widgets/TimerLabel.h"
#include "ns/Calendar.h"
#include "ns/testing/Fixture.h"
#include "ui/Font.h"
#include "ui/TableViewCell.h"
#include "ui/Testing.h"
#include "ui/TextField.h"

namespace components_page_test {

using ComponentsPage = widgets_testing::WidgetsTest;

// Serves as both the table's data source and the scroller's delegate, so a row and the date shown
// for it come from the same index.
class Trips : public ui::TableViewDataSource, public TimeScrollerDelegate {
public:
    ui::TableViewPtr table;
    // Seven hours after the start of the current day. It is read once, when the object is built,
    // so the dates of the rows stay consistent with each other for the whole test.
    ns::Date first =
        ns::Calendar::currentCalendar().startOfDayForDate(ns::Date::now()).dateByAddingTimeInterval(7 * 3600);
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 30; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        // Three texts repeat over the 30 rows; row 4, for example, shows the text at index 1
        // because 4 % 3 is 1.
        static const char* kTrips[] = {"CA1501 北京—上海", "MU5138 上海—北京", "CZ3104 广州—北京"};
        auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "trip");
        cell->textLabel()->setText(kTrips[ip.row % 3]);
        return cell;
    }
    // The scroller gets its table through this call, so the table member has to be filled before
    // the scroller is created.
    ui::TableViewPtr tableViewForTimeScroller(TimeScroller&) override { return table; }
    std::optional<ns::Date> timeScrollerDateForRowAtIndexPath(TimeScroller&, const ui::IndexPath& ip) override {
        // Rows lie two days of 86400 s apart: row 3 falls six days after the first, and row 29
        // falls 58 days after it.
        return first.dateByAddingTimeInterval(2 * 86400.0 * double(ip.row));
    }
};

// One window serves two pictures. The first holds the labels and the list; its views are then
// removed to make room for the form.
TEST_F(ComponentsPage, Screenshot) {
    auto window = ui::Window::create();
    window->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    window->makeKeyAndVisible();

    auto panel = RichTextLabel::createWithFrame({10, 24, 300, 160});
    panel->setBackgroundColor(qorinColor::hexColor("#f6a96a"));
    // The outer font tag sets size 12 for the running text, and the inner tags enlarge and colour
    // the figures alone.
    panel->setText(
        "<font size=12><p align=right><font color='#fb5d49' size=14>12880公里</font>在云端的生活</p>\n\n"
        "<p align=right>穿行于<font color='#478c91' size=14>14</font>机场间</p>\n\n"
        "<p align=right>飞行时长定格在<font color='#e2621f' size=14>1260分钟</font></p>\n"
        "<p align=center>还记得，最长的一段旅程是<font color=color='#eeb428' size=14>CA1501</font></p></font>");
    window->addSubview(panel);
    auto beans = RichTextLabel::createWithFrame({10, 190, 140, 60});
    beans->setBackgroundColor(ui::Color::whiteColor());
    beans->setText(
        "<font size=24><p align=center><font color='#4ca920' size=24>120</font></p><p align=center>"
        "<font color='#4ca920' size=14>旅豆</font></p></font>");
    window->addSubview(beans);

    auto countdownText = ui::Label::createWithFrame({160, 195, 150, 24});
    countdownText->setFont(ui::Font::boldSystemFontOfSize(20));
    countdownText->setTextColor(qorinColor::hexColor("#2f6db5"));
    window->addSubview(countdownText);
    auto countdown = TimerLabel::createWithLabel(countdownText, TimerLabelType::Timer);
    // 8100 s in total. The 3 s advanced below leave 8097 s, which reads 02:14:57.
    countdown->setCountDownTime(2 * 3600 + 15 * 60);
    countdown->start();
    auto delayText = ui::Label::createWithFrame({160, 225, 150, 24});
    delayText->setFont(ui::Font::boldSystemFontOfSize(20));
    delayText->setTextColor(qorinColor::hexColor("#fe5d2b"));
    window->addSubview(delayText);
    auto delay = TimerLabel::createWithLabel(delayText, TimerLabelType::Stopwatch);
    // The stopwatch starts from 2820 s and counts up, so the same 3 s bring it to 2823 s, or
    // 00:47:03.
    delay->setStopWatchTime(47 * 60);
    delay->start();

    auto trips = std::make_shared<Trips>();
    trips->table = ui::TableView::createWithFrame({0, 260, 320, 308}, ui::TableViewStyle::Plain);
    trips->table->setDataSource(trips);
    trips->table->setClipsToBounds(true);
    window->addSubview(trips->table);
    // Loads the rows before the offset is set, so that there is content to scroll through.
    trips->table->reloadData();
    auto scroller = TimeScroller::createWithDelegate(trips);
    trips->table->setContentOffset({0, 600});
    // Nothing in this test forwards the table's scrolling to the scroller, so it is told by hand,
    // after the offset has changed.
    scroller->scrollViewDidScroll();

    // Both time labels were started before this single step, so they move on by the same 3 s.
    // Another advance between their start and this line would change both expected texts.
    ui::testing::advance(3);
    EXPECT_EQ(countdownText->text(), "02:14:57");
    EXPECT_EQ(delayText->text(), "00:47:03");
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("components")));

    // A form whose last field is kept above the keyboard.
    for (const auto& v : std::vector<ui::ViewPtr>(window->subviews())) v->removeFromSuperview();
    auto form = KeyboardAvoidingScrollView::createWithFrame({0, 20, 320, 548});
    form->setBackgroundColor(ui::Color::whiteColor());
    // The content is exactly as large as the frame, so the form has nothing to scroll until the
    // keyboard takes part of its space.
    form->setContentSize({320, 548});
    // Declared outside the loop so that it still points to the last field afterwards, the one that
    // is tapped.
    ui::TextFieldPtr field;
    const char* kRows[] = {"输入银行用户名或公司名", "输入开户银行", "输入银行卡号", "输入联系电话"};
    for (int i = 0; i < 4; ++i) {
        // The fields start at y 40, 170, 300 and 430. The last one ends at 466 of the form's 548
        // points, low enough to need moving for the keyboard.
        field = ui::TextField::createWithFrame({20, 40 + 130.0 * i, 280, 36});
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        field->setPlaceholder(kRows[i]);
        form->addSubview(field);
    }
    window->addSubview(form);
    ui::testing::tap(*field);
    // Gives the keyboard time to come up; the overlap checked next stays zero if the tap did not
    // bring it.
    ui::testing::advance(0.5);
    EXPECT_GT(form->keyboardOverlap(), 0);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("components-keyboard")));
}

}  // namespace components_page_test
