/*
 * Draws a grid of titles and values, three pairs on each of two rows, in a cell that can't be
 * selected. The titles are fixed text and aren't kept, while the value labels start empty and are
 * stored in members for the caller to fill through the getters.
 */
#include "app/ticket/TicketDetailFlightInfoCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TicketDetailFlightInfoCell)

void TicketDetailFlightInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    // Coordinates below are written in unscaled units; the label helper passes all four numbers of
    // a frame through this.
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    auto label = [&](const cg::Rect& r, const std::string& text, const char* colour) {
        auto l = ui::Label::create();
        l->setFrame({s(r.origin.x), s(r.origin.y), s(r.size.width), s(r.size.height)});
        l->setText(text);
        l->setTextColor(qorinColor::hexColor(colour));
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
        contentView()->addSubview(l);
        return l;
    };
    // The second row's top: the first row's top, its text height and a gap of 24, which makes 61.
    const double row2 = 23 + 14 + 24;
    label({20, 23, 130, 14}, "里程", "#858585");
    // A value starts just past its title's text: two characters at size 14 from x 20 end near 48,
    // so this one begins at 59, while the four-character title below needs 82.
    mileLabel_ = label({59, 23, 86, 14}, "", "#5e5e5e");
    label({151, 23, 130, 14}, "时长", "#858585");
    timeLabel_ = label({190, 23, 94, 14}, "", "#5e5e5e");
    label({280, 23, 50, 14}, "餐食", "#858585");
    mealLabel_ = label({319, 23, 60, 14}, "", "#5e5e5e");
    label({20, row2, 70, 14}, "民航基金", "#858585");
    cnLabel_ = label({82, row2, 63, 14}, "", "#5e5e5e");
    label({151, row2, 130, 14}, "燃油费", "#858585");
    yqLabel_ = label({203, row2, 80, 14}, "", "#5e5e5e");
    label({280, row2, 50, 14}, "值机", "#858585");
    checkinLabel_ = label({319, row2, 60, 14}, "", "#5e5e5e");
}
