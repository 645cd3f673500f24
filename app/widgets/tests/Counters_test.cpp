// The timer label, the time scroller and the keyboard-avoiding scroll view.

#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/KeyboardAvoidingScrollView.h"
#include "app/widgets/TimeScroller.h"
#include "app/widgets/TimerLabel.h"
#include "ns/Calendar.h"
#include "ns/Clock.h"
#include "ns/DateFormatter.h"
#include "ui/Keyboard.h"
#include "ui/TableViewCell.h"
#include "ui/Testing.h"
#include "ui/TextField.h"

namespace counters_test {

using Counters = widgets_testing::WindowTest;
using ui::testing::advance;

class Finished : public TimerLabelDelegate {
public:
    void timerLabelFinishedCountDownTime(TimerLabel&, double countTime) override { finished.push_back(countTime); }
    std::vector<double> finished;
};

TEST_F(Counters, TheTimerCountsDownAndTheStopwatchUpInTheBoundLabel) {
    auto shown = ui::Label::createWithFrame({0, 0, 120, 20});
    auto timer = TimerLabel::createWithLabel(shown, TimerLabelType::Timer);
    auto done = std::make_shared<Finished>();
    timer->setDelegate(done);
    timer->setCountDownTime(3661);
    EXPECT_EQ(shown->text(), "01:01:01");
    timer->start();
    advance(1);
    EXPECT_EQ(shown->text(), "01:01:00");
    timer->pause();
    advance(30);
    EXPECT_EQ(shown->text(), "01:01:00");
    EXPECT_FALSE(timer->isCounting());
    timer->start();
    advance(61);
    EXPECT_EQ(shown->text(), "00:59:59");
    EXPECT_NEAR(timer->getTimeRemaining(), 3599, 1e-6);

    // It stops at 0 and says so once.
    timer->setCountDownTime(2);
    advance(3);
    EXPECT_EQ(shown->text(), "00:00:00");
    EXPECT_FALSE(timer->isCounting());
    EXPECT_EQ(done->finished, std::vector<double>{2});
    timer->start();  // nothing left to count
    EXPECT_FALSE(timer->isCounting());

    // A delay already 25 hours long counts on from there, hours unwrapped.
    timer->setStopWatchTime(90000);
    timer->start();
    advance(5);
    EXPECT_EQ(shown->text(), "25:00:05");
    EXPECT_EQ(done->finished.size(), 1u);
}

TEST_F(Counters, TimeFormats) {
    struct Case {
        double seconds;
        const char* format;
        const char* text;
    };
    for (const Case& c :
         {Case{59.99, "mm:ss", "00:59"}, Case{3725, "H:m:s", "1:2:5"}, Case{3725, "mm:ss", "62:05"},
          Case{1.237, "ss.SS", "01.23"}, Case{-5, "HH:mm:ss", "00:00:00"}, Case{86400, "HH时mm分", "24时00分"}})
        EXPECT_EQ(TimerLabel::formatSeconds(c.seconds, c.format), c.text) << c.seconds << " " << c.format;
}

// Twenty trips, one a day from tomorrow at 08:30.
class Trips : public ui::TableViewDataSource, public TimeScrollerDelegate {
public:
    ui::TableViewPtr table;
    ns::Date first =
        ns::Calendar::currentCalendar().startOfDayForDate(ns::Date::now()).dateByAddingTimeInterval(86400 + 8.5 * 3600);
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 20; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "trip");
    }
    ui::TableViewPtr tableViewForTimeScroller(TimeScroller&) override { return table; }
    std::optional<ns::Date> timeScrollerDateForRowAtIndexPath(TimeScroller&, const ui::IndexPath& ip) override {
        return first.dateByAddingTimeInterval(86400.0 * double(ip.row));
    }
};

TEST_F(Counters, TheTimeScrollerShowsTheDateOfTheRowBesideTheIndicator) {
    auto trips = std::make_shared<Trips>();
    trips->table = ui::TableView::createWithFrame({0, 64, 320, 504}, ui::TableViewStyle::Plain);
    trips->table->setDataSource(trips);
    window->addSubview(trips->table);
    trips->table->reloadData();
    auto scroller = TimeScroller::createWithDelegate(trips);

    scroller->scrollViewWillBeginDragging();
    EXPECT_EQ(scroller->superview(), window.get());
    EXPECT_EQ(scroller->alpha(), 1);
    EXPECT_EQ(scroller->dateText(), "明天");
    EXPECT_EQ(scroller->timeText(), "08:30");
    EXPECT_EQ(scroller->frame().origin.x + scroller->frame().size.width, 310);

    // At the end the bubble is at the bottom, beside the last rows.
    trips->table->setContentOffset({0, trips->table->contentSize().height - 504});
    scroller->scrollViewDidScroll();
    EXPECT_GT(scroller->frame().origin.y, 64 + 504 - TimeScroller::kHeight - 10);
    const ns::Date last = trips->first.dateByAddingTimeInterval(86400.0 * 19);
    EXPECT_EQ(scroller->dateText(), TimeScroller::dayText(last, ns::Date::now()));
    EXPECT_NE(scroller->dateText().find("月"), std::string::npos);

    // It fades once the list rests, not while it still moves.
    scroller->scrollViewDidEndDecelerating();
    advance(0.3);
    scroller->scrollViewDidScroll();
    advance(1);
    EXPECT_EQ(scroller->alpha(), 1);
    scroller->scrollViewDidEndDecelerating();
    advance(1);
    EXPECT_EQ(scroller->alpha(), 0);

    const ns::Date now = ns::Date::now();
    EXPECT_EQ(TimeScroller::dayText(now, now), "今天");
    EXPECT_EQ(TimeScroller::dayText(now.dateByAddingTimeInterval(-86400), now), "昨天");
}

TEST_F(Counters, TheEditedFieldStaysAboveTheKeyboard) {
    auto form = KeyboardAvoidingScrollView::createWithFrame({0, 64, 320, 504});
    form->setContentSize({320, 700});
    auto field = ui::TextField::createWithFrame({20, 440, 280, 36});
    field->setPlaceholder("输入联系电话");
    form->addSubview(field);
    window->addSubview(form);

    ui::testing::tap(*field);
    advance(0.5);
    ASSERT_TRUE(field->isFirstResponder());
    const double keyboardTop = window->bounds().size.height - ui::Keyboard::kHeight;
    EXPECT_EQ(form->keyboardOverlap(), 64 + 504 - keyboardTop);
    EXPECT_EQ(form->contentInset().bottom, form->keyboardOverlap());
    const cg::Rect shown = field->convertRectToView(field->bounds(), nullptr);
    EXPECT_LE(shown.origin.y + shown.size.height, keyboardTop);
    EXPECT_GE(shown.origin.y + shown.size.height, keyboardTop - 2 * KeyboardAvoidingScrollView::kPadding);

    // A tap beside the fields puts the keyboard away and the inset back.
    ui::testing::tapAt({160, 100});
    advance(0.5);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(form->contentInset().bottom, 0);
    EXPECT_EQ(form->keyboardOverlap(), 0);

    // Half the way, where a form asks for it.
    form->setContentOffset({0, 0});
    form->setScrollFactor(0.5);
    ui::testing::tap(*field);
    advance(0.5);
    const double full = 440 + 36 + KeyboardAvoidingScrollView::kPadding - (keyboardTop - 64);
    EXPECT_NEAR(form->contentOffset().y, full / 2, 0.5);
}

}  // namespace counters_test
