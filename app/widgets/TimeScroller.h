#pragma once
// A bubble beside a table's scroll indicator that shows the date and time of
// the row level with it, as the list scrolls. The owner forwards its list's
// scrolling: did scroll, will begin dragging, did end decelerating (or a drag
// that ends without deceleration). It shows while the list moves and fades
// out half a second after it stops. Its delegate names the table and gives a
// row's date. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "ns/Date.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class TimeScroller;

class TimeScrollerDelegate {
public:
    virtual ~TimeScrollerDelegate() = default;
    virtual ui::TableViewPtr tableViewForTimeScroller(TimeScroller& scroller) = 0;
    // nullopt: the row has no date (the bubble keeps what it showed).
    virtual std::optional<ns::Date> timeScrollerDateForRowAtIndexPath(TimeScroller& scroller,
                                                                      const ui::IndexPath& indexPath) = 0;
};

class TimeScroller : public ui::View {
    ZEL_VIEW(TimeScroller, ui::View)
public:
    static constexpr double kWidth = 110, kHeight = 40;

    static std::shared_ptr<TimeScroller> createWithDelegate(const std::shared_ptr<TimeScrollerDelegate>& delegate);
    void initWithFrame(const cg::Rect& frame) override;

    void scrollViewDidScroll();
    void scrollViewWillBeginDragging();
    void scrollViewDidEndDecelerating();

    // What the bubble shows: "今天", "昨天", "明天", "M月d日" (another year:
    // "yyyy年M月d日"), and "HH:mm".
    std::string dateText() const { return dateLabel_->text(); }
    std::string timeText() const { return timeLabel_->text(); }
    static std::string dayText(ns::Date date, ns::Date now);

private:
    void place(ui::TableView& table);

    std::weak_ptr<TimeScrollerDelegate> delegate_;
    ui::LabelPtr dateLabel_, timeLabel_;
    long fade_ = 0;  // the fade-out the last stop asked for
};

using TimeScrollerPtr = std::shared_ptr<TimeScroller>;
