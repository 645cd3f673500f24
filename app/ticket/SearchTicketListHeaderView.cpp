/*
 * Lays out a header line's two labels once, from the frame given at init, and leaves their texts
 * to be set through the accessors. The sizes are fixed here, so a later change of the view's frame
 * does not move the labels.
 */
#include "app/ticket/SearchTicketListHeaderView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(SearchTicketListHeaderView)

void SearchTicketListHeaderView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double w = frame.size.width, h = frame.size.height;
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    flightNoLabel_ = ui::Label::create();
    flightNoLabel_->setFrame({0, 0, s(205), h});
    flightNoLabel_->setTextColor(qorinColor::hexColor("5e5e5e"));
    flightNoLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(16)));
    // Long airline names shrink the line rather than cut the aircraft type at its end.
    flightNoLabel_->setAdjustsFontSizeToFitWidth(true);
    flightNoLabel_->setMinimumScaleFactor(0.75);
    addSubview(flightNoLabel_);
    onTimeLabel_ = ui::Label::create();
    // In unscaled units the label starts 125 and ends 125 - 99 = 26 before the right edge. The
    // flight label takes 205 from the left, so the two stay apart in a view at least 205 + 125 =
    // 330 wide.
    onTimeLabel_->setFrame({w - s(125), 0, s(99), h});
    onTimeLabel_->setTextColor(qorinColor::hexColor("46aa41"));
    onTimeLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    onTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(onTimeLabel_);
}
