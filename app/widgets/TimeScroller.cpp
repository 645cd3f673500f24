#include "app/widgets/TimeScroller.h"

#include <algorithm>

#include "ns/Calendar.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TimeScroller)

namespace time_scroller_detail {
constexpr double kMargin = 4;
constexpr double kFadeDelay = 0.5;
}  // namespace time_scroller_detail

std::shared_ptr<TimeScroller> TimeScroller::createWithDelegate(const std::shared_ptr<TimeScrollerDelegate>& delegate) {
    auto s = ui::View::createWithFrame<TimeScroller>({0, 0, kWidth, kHeight});
    s->delegate_ = delegate;
    return s;
}

void TimeScroller::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::colorWithWhite(0.1, 0.8));
    layer()->setCornerRadius(6);
    setUserInteractionEnabled(false);
    setAlpha(0);
    auto label = [&](double y, double size, bool bold) {
        auto l = ui::Label::createWithFrame({8, y, kWidth - 16, 18});
        l->setFont(bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
        l->setTextColor(ui::Color::whiteColor());
        l->setBackgroundColor(ui::Color::clearColor());
        l->setTextAlignment(ui::TextAlignment::Right);
        addSubview(l);
        return l;
    };
    dateLabel_ = label(3, 13, true);
    timeLabel_ = label(20, 12, false);
}

std::string TimeScroller::dayText(ns::Date date, ns::Date now) {
    const ns::Calendar cal = ns::Calendar::currentCalendar();
    const int days = cal.daysBetween(cal.startOfDayForDate(now), cal.startOfDayForDate(date));
    if (days == 0) return "今天";
    if (days == -1) return "昨天";
    if (days == 1) return "明天";
    return ns::formatDate(date, cal.components(date).year == cal.components(now).year ? "M月d日" : "yyyy年M月d日");
}

void TimeScroller::place(ui::TableView& table) {
    using namespace time_scroller_detail;
    // Beside the table, in its superview, so that it stays while the rows move.
    ui::View* host = table.superview();
    if (!host) return;
    if (superview() != host) {
        removeFromSuperview();
        host->addSubview(self<TimeScroller>());
    }
    const cg::Rect frame = table.frame();
    const double offset = table.contentOffset().y + table.contentInset().top;
    const double range =
        table.contentSize().height + table.contentInset().top + table.contentInset().bottom - frame.size.height;
    const double fraction = range > 0 ? std::clamp(offset / range, 0.0, 1.0) : 0;
    const double top = table.contentInset().top + kMargin;
    const double y = top + fraction * std::max(0.0, frame.size.height - top - kHeight - kMargin);
    setFrame({frame.origin.x + frame.size.width - kWidth - 10, frame.origin.y + y, kWidth, kHeight});
    // The row level with the bubble's middle.
    const cg::Point inTable{1, table.contentOffset().y + y + kHeight / 2};
    auto d = delegate_.lock();
    auto indexPath = table.indexPathForRowAtPoint(inTable);
    if (!d || !indexPath) return;
    if (auto date = d->timeScrollerDateForRowAtIndexPath(*this, *indexPath)) {
        dateLabel_->setText(dayText(*date, ns::Date::now()));
        timeLabel_->setText(ns::formatDate(*date, "HH:mm"));
    }
}

void TimeScroller::scrollViewDidScroll() {
    auto d = delegate_.lock();
    auto table = d ? d->tableViewForTimeScroller(*this) : nullptr;
    if (!table) return;
    ++fade_;  // moving again: a pending fade-out is off
    setAlpha(1);
    place(*table);
}

void TimeScroller::scrollViewWillBeginDragging() { scrollViewDidScroll(); }

void TimeScroller::scrollViewDidEndDecelerating() {
    const long fade = ++fade_;
    std::weak_ptr<TimeScroller> weak = self<TimeScroller>();
    ns::dispatchAfter(time_scroller_detail::kFadeDelay, ns::mainQueue(), [weak, fade] {
        auto me = weak.lock();
        if (!me || me->fade_ != fade) return;
        ui::View::animateWithDuration(0.3, [weak] {
            if (auto m = weak.lock()) m->setAlpha(0);
        });
    });
}
