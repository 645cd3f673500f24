/*
 * Builds the hour row of the search form and keeps its text in step with the slider. initWithStyle
 * lays out the title, the hour text, the slider and a scale of marks below it, and registers the
 * cell as the slider's delegate. When the slider reports a change, timeRangeControlChanged reads
 * the new range once and derives from it both the visible text and the stored start and end times.
 */
#include "app/ticket/SearchTicketTimeCell.h"

#include "app/ticket/SearchTicketDataSource.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(SearchTicketTimeCell)

void SearchTicketTimeCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    auto font = [](double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); };
    auto& content = *contentView();
    auto title = ui::Label::create();
    title->setFrame({s(20), s(21), s(135), s(17)});
    title->setText("起飞时段");
    title->setTextColor(qorinColor::hexColor("#5f5f5f"));
    title->setFont(font(17));
    content.addSubview(title);
    timeLabel_ = ui::Label::create();
    // The frame starts at the left edge and ends s(20) short of the right one, so right alignment
    // alone keeps the text on the margin, whatever its length.
    timeLabel_->setFrame({0, s(21), W - s(20), s(13)});
    timeLabel_->setText("00:00-24:00");
    timeLabel_->setTextColor(qorinColor::hexColor("#5f5f5f"));
    timeLabel_->setFont(font(15));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    content.addSubview(timeLabel_);
    auto line = ui::View::create();
    line->setFrame({s(20), s(108), W - s(40), 0.5});
    line->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    content.addSubview(line);

    timeRangeControl_ =
        UITimeRangeControl::createWithFrame({s(20), s(50), W - s(40), s(23)}, self<SearchTicketTimeCell>());
    timeRangeControl_->setRange(0, 24);
    const auto control = timeRangeControl_->frame();
    // The control's two bars lose their images here and are drawn as plain rounded colours
    // instead. Either view may be null, so each use of them is checked.
    for (const auto& v : {timeRangeControl_->backgroundView(), timeRangeControl_->forgroundView()}) {
        if (!v) continue;
        v->setImage(nullptr);
        v->layer()->setCornerRadius(s(6));
        v->setClipsToBounds(true);
    }
    if (auto track = timeRangeControl_->backgroundView()) {
        // The bar is s(6) shorter than the control at top and bottom, which centres an s(11) bar
        // in the s(23) height.
        track->setFrame({0, s(6), control.size.width, control.size.height - s(12)});
        track->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    }
    if (auto chosen = timeRangeControl_->forgroundView()) {
        // The chosen bar starts as long as the whole track because the range set above is the full
        // 0 to 24.
        if (auto track = timeRangeControl_->backgroundView()) chosen->setFrame(track->frame());
        chosen->setBackgroundColor(qorinColor::hexColor("ffa817"));
    }
    content.addSubview(timeRangeControl_);
    const double bottom = control.origin.y + control.size.height;
    // Seven labels and six gaps fill the screen width exactly. With W = 375 and s(v) = v the gap
    // is (375 - 294) / 6 = 13.5, so labels start at 0, 55.5, 111 and so on, and the last runs from
    // 333 to 375.
    const double gap = (W - 7 * s(42)) / 6;
    double x = 0;
    for (const char* hour : {"0H", "4H", "8H", "12H", "16H", "20H", "24H"}) {
        auto label = ui::Label::create();
        label->setFrame({x, bottom + s(8), s(42), s(10)});
        label->setText(hour);
        label->setTextColor(qorinColor::hexColor("#5e5e5e"));
        label->setFont(font(10));
        label->setTextAlignment(ui::TextAlignment::Center);
        content.addSubview(label);
        auto tick = ui::View::create();
        tick->setFrame({x + s(42) / 2 - 0.25, bottom + s(3), s(1), s(4)});
        tick->setBackgroundColor(qorinColor::hexColor("5e5e5e"));
        content.addSubview(tick);
        x += s(42) + gap;
    }
}

// Hours 8 and 20 show as "8:00-20:00"; the stored times go through
// SearchTicketDataSource::timeString instead of reusing this text.
void SearchTicketTimeCell::timeRangeControlChanged(UITimeRangeControl& control) {
    const auto [start, end] = control.range();
    timeLabel_->setText(std::to_string(start) + ":00-" + std::to_string(end) + ":00");
    startTime_ = SearchTicketDataSource::timeString(start);
    endTime_ = SearchTicketDataSource::timeString(end);
}
