/*
 * Builds a row in layers: a clear cell, a white content view over it, and a #eeeeef view, sized
 * from the cell's bounds at init, as the selected background.
 */
#include "app/uifoundation/ZelTableViewCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(ZelTableViewCell)

void ZelTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    auto selected = ui::View::createWithFrame(bounds());
    selected->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    setSelectedBackgroundView(selected);
}
