/*
 * Builds the legend's icons and names when the cell is created, from a fixed table and with
 * nothing read from a fare, so a dequeued cell can be shown again as it is.
 */
#include "app/ticket/SearchTicketListSignsCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(SearchTicketListSignsCell)

void SearchTicketListSignsCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto s = [](double v) { return ZelScreenMetrics::length375(v); };
    const struct {
        const char *icon, *text, *colour;
        double width;
    } signs[] = {{"searchticket_checkin", "手机值机", "56bf76", 69},
                 {"searchticket_stop", "航班经停", "73b5fc", 70},
                 {"searchticket_day", "次日", "f9622f", 42},
                 {"searchticket_wifi", "WIFI", "fda731", 40}};
    // x is the running left edge of the next sign: each takes 15 for the icon, 6 for the gap and
    // its own text width. In unscaled units the icons start at 46, 136, 227 and 290, and the last
    // text ends at 351. A wider text pushes every sign after it to the right.
    double x = s(46);
    for (const auto& sign : signs) {
        auto icon = ui::ImageView::create();
        icon->setFrame({x, 0, s(15), s(38)});
        icon->setContentMode(ui::ViewContentMode::Center);
        icon->setImage(ui::Image::imageNamed(sign.icon));
        contentView()->addSubview(icon);
        auto label = ui::Label::create();
        label->setFrame({x + s(15) + s(6), 0, s(sign.width), s(38)});
        label->setText(sign.text);
        label->setTextColor(qorinColor::hexColor(sign.colour));
        label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(13)));
        contentView()->addSubview(label);
        x = label->frame().origin.x + label->frame().size.width;
    }
}
