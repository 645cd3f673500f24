/*
 * Builds and places the icon, arrow and title of two kinds of form row. The two classes have
 * different bases, so the shared work sits in free functions that take the cell, and each class
 * adds its own title style. initWithStyle has to run before updateIconImage or changeIconFrame, as
 * it creates the icon that both use without a test.
 */
#include "app/ticket/SearchTicketCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(SearchTicketCell)
ZEL_DEFINE_CLASS(SearchTicketPlainCell)

namespace search_ticket_cell {
// Hands the icon back for the class to keep; the arrow is held by the cell as its accessory view.
ui::ImageViewPtr setUp(ui::TableViewCell& cell) {
    auto icon = ui::ImageView::create();
    icon->setFrame({5, 5, 32, 32});
    cell.contentView()->addSubview(icon);
    auto arrow = ui::ImageView::create();
    arrow->setImage(ui::Image::imageNamed("left_arrow.png"));
    // The arrow takes the size of its picture; without a picture it gets no frame.
    if (arrow->image()) arrow->setFrame({0, 0, arrow->image()->size().width, arrow->image()->size().height});
    cell.setAccessoryView(arrow);
    return icon;
}
// The icon then ends at 47 + 32 = 79, and the title starts 3 further on.
void moveIcon(ui::TableViewCell& cell, ui::ImageView& icon) {
    icon.setFrame({47, 5, 32, 32});
    if (auto title = cell.textLabel()) title->setFrame({82, 0, 200, cell.contentView()->frame().size.height});
}
void placeTitle(ui::TableViewCell& cell) {
    if (auto title = cell.textLabel())
        title->setFrame({ZelScreenMetrics::length375(20), 0, ZelScreenMetrics::length375(200),
                         cell.contentView()->frame().size.height});
}
}  // namespace search_ticket_cell

void SearchTicketCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    CustomizedTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    icon_ = search_ticket_cell::setUp(*this);
    if (auto title = textLabel()) title->setTextColor(ui::Color::colorWithRed(0.292, 0.296, 0.312, 1));
}

void SearchTicketCell::updateIconImage(const std::string& name) { icon_->setImage(ui::Image::imageNamed(name)); }
void SearchTicketCell::changeIconFrame() { search_ticket_cell::moveIcon(*this, *icon_); }

void SearchTicketCell::layoutSubviews() {
    // The base class goes first, so that placeTitle has the last word on the title's frame.
    CustomizedTableViewCell::layoutSubviews();
    search_ticket_cell::placeTitle(*this);
}

void SearchTicketPlainCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    icon_ = search_ticket_cell::setUp(*this);
    if (auto title = textLabel()) {
        title->setTextColor(qorinColor::hexColor("#5e5e5e"));
        title->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
    }
}

void SearchTicketPlainCell::updateIconImage(const std::string& name) { icon_->setImage(ui::Image::imageNamed(name)); }
void SearchTicketPlainCell::changeIconFrame() { search_ticket_cell::moveIcon(*this, *icon_); }

void SearchTicketPlainCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    search_ticket_cell::placeTitle(*this);
}
