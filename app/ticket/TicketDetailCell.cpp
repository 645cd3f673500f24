/*
 * Lays out one cabin row of a fare list and adapts it to domestic or international fares.
 * initWithStyle creates the views once with starting frames, and updateCell then moves, hides or
 * restyles them. updateCell decides by the texts already in the price and discount labels, so the
 * caller fills those first, sets the international flag and calls it last.
 */
#include "app/ticket/TicketDetailCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TicketDetailCell)

namespace ticket_detail_cell {
// The parent receives the label as a subview, and the returned pointer lets the cell keep it in a
// member.
ui::LabelPtr label(ui::View& parent, const cg::Rect& r, ui::FontPtr font, ui::Color colour) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setFont(std::move(font));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    parent.addSubview(l);
    return l;
}
}  // namespace ticket_detail_cell

void TicketDetailCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using ticket_detail_cell::label;
    using ui::Font;
    iconImage_ = ui::ImageView::create();
    iconImage_->setFrame(AdaptiveRectMake(15, 10, 20, 20));
    addSubview(iconImage_);
    const auto grey = qorinColor::hexColor("#7a7f83");
    seatLabel_ = label(*this, AdaptiveRectMake(53, 13, 65, 15), Font::systemFontOfSize(12), qorinColor::hexColor("#454545"));
    curencyLabel_ = label(*this, AdaptiveRectMake(180, 5, 15, 15), Font::systemFontOfSize(14), grey);
    curencyLabel_->setText("¥");
    priceLabel_ = label(*this, AdaptiveRectMake(140, 5, 40, 15), Font::boldSystemFontOfSize(14),
                        ui::Color::colorWithRed(1, 82.0 / 255, 15.0 / 255, 1));
    discountLabel_ = label(*this, AdaptiveRectMake(265, 13, 65, 15), Font::systemFontOfSize(10), grey);
    remainsLabel_ = label(*this, AdaptiveRectMake(240, 15, 75, 15), Font::systemFontOfSize(13), grey);
}

// Can run again on a reused cell: the domestic path sets the hidden state of price, currency and
// discount anew, so a row that was international before shows them again.
void TicketDetailCell::updateCell() {
    using ui::Font;
    // An international row has no price part, so the remaining-seats label moves to the right, to
    // x 240, where a domestic row has its price.
    if (isIntetnational_) {
        curencyLabel_->setHidden(true);
        priceLabel_->setHidden(true);
        discountLabel_->setHidden(true);
        remainsLabel_->setFrame(AdaptiveRectMake(240, 13, 65, 12));
        return;
    }
    priceLabel_->setHidden(false);
    discountLabel_->setHidden(discountLabel_->text() == "--");
    // "--" stands for no price; the dashes stay visible, but the currency sign in front of them
    // goes.
    if (priceLabel_->text() == "--") {
        curencyLabel_->setHidden(true);
        curencyLabel_->setText("");
    } else {
        curencyLabel_->setHidden(false);
        curencyLabel_->setText("¥");
    }
    // Price, sign and remaining seats are all 40 high from the top, so their text centres at 20,
    // level with the icon (10 + 20 / 2).
    priceLabel_->setFrame(AdaptiveRectMake(220, 0, 60, 40));
    priceLabel_->setFont(Font::systemFontOfSize(16));
    curencyLabel_->setFont(Font::systemFontOfSize(16));
    curencyLabel_->setFrame(AdaptiveRectMake(210, 0, 25, 40));
    remainsLabel_->setFont(Font::systemFontOfSize(14));
    remainsLabel_->setFrame(AdaptiveRectMake(100, 0, 65, 40));
}
