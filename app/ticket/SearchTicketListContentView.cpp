/*
 * Builds the labels of one leg's block and leaves their texts to the owner. Departure stands in
 * the upper row and arrival 23 units below, each with time, day mark and airport from the left.
 * Price and cabin text hang on the right edge, so layoutSubviews places them again when the width
 * changes.
 */
#include "app/ticket/SearchTicketListContentView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(SearchTicketListContentView)

namespace ticket_content_view {
double s(double v) { return ZelScreenMetrics::length375(v); }
ui::LabelPtr label(ui::View& parent, const cg::Rect& r, const char* colour, double font) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setTextColor(qorinColor::hexColor(colour));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(font)));
    parent.addSubview(l);
    return l;
}
}  // namespace ticket_content_view

void SearchTicketListContentView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using ticket_content_view::label;
    using ticket_content_view::s;
    // The index label starts 22 units left of the view and the price 5 above it, so clipping would
    // cut them off.
    setClipsToBounds(false);
    indexLabel_ = label(*this, {s(-22), 0, s(15), s(15)}, "ffffff", 9);
    indexLabel_->setBackgroundColor(qorinColor::hexColor("56aa41"));
    indexLabel_->setTextAlignment(ui::TextAlignment::Center);
    indexLabel_->layer()->setCornerRadius(2);
    indexLabel_->setClipsToBounds(true);
    deptTimeLabel_ = label(*this, {0, 0, s(78), s(15)}, "5e5e5e", 14);
    // Lies within the time label's frame, from 47 to 72 of its 78 units, and is added later so
    // that it draws on top.
    deptDayLabel_ = label(*this, {s(47), 0, s(25), s(15)}, "f9622f", 14);
    destTimeLabel_ = label(*this, {0, s(23), s(78), s(15)}, "5e5e5e", 14);
    destDayLabel_ = label(*this, {s(47), s(23), s(25), s(15)}, "f9622f", 14);
    deptAirportLabel_ = label(*this, {s(78), 0, s(130), s(15)}, "5e5e5e", 14);
    destAirportLabel_ = label(*this, {s(78), s(23), s(130), s(15)}, "5e5e5e", 14);
    priceLabel_ = label(*this, {frame.size.width - s(159), s(-5), s(126), s(20)}, "737373", 13);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    ticketCountLabel_ = label(*this, {frame.size.width - s(159), s(21), s(126), s(14)}, "5e5e5e", 14);
    ticketCountLabel_->setTextAlignment(ui::TextAlignment::Right);
}

void SearchTicketListContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    using ticket_content_view::s;
    const double w = bounds().size.width;
    // The right edge is w - 159 + 126, which leaves 33 units free before scaling. These numbers
    // repeat those in initWithFrame and must change together with them.
    priceLabel_->setFrame({w - s(159), s(-5), s(126), s(20)});
    ticketCountLabel_->setFrame({w - s(159), s(21), s(126), s(14)});
}
