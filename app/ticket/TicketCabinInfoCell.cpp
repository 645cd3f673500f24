/*
 * Lays out one cabin row: the cabin text on the left, and the price above the count on the right.
 * initWithStyle creates the three labels and leaves them without text, to be filled through the
 * accessors.
 */
#include "app/ticket/TicketCabinInfoCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TicketCabinInfoCell)

void TicketCabinInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    auto label = [&](const cg::Rect& r, const char* colour, double font) {
        auto l = ui::Label::create();
        l->setFrame(r);
        l->setTextColor(qorinColor::hexColor(colour));
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(font)));
        contentView()->addSubview(l);
        return l;
    };
    cabinTypeLabel_ = label({s(50), 0, s(100), s(60)}, "#5e5e5e", 17);
    priceLabel_ = label({W - s(175), s(10), s(130), s(21)}, "#f9622f", 21);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    const auto p = priceLabel_->frame();
    // Placed from the price label's frame, so it follows if that moves. Unscaled, it starts at 10
    // + 21 + 5 = 36 and ends at 50, inside the 60 the row is drawn for.
    countLabel_ = label({p.origin.x, p.origin.y + p.size.height + s(5), s(130), s(14)}, "858585", 14);
    countLabel_->setTextAlignment(ui::TextAlignment::Right);
    auto line = ui::View::create();
    // Takes the last half point of the s(60) height.
    line->setFrame({0, s(60) - 0.5, W, 0.5});
    line->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    contentView()->addSubview(line);
}
