/*
 * Gives a row a background picture chosen by its place in the section. Set-up installs an image
 * view as background and clears the colours above it; updateCellIndex then records the place, and
 * updateTableViewCellBg turns it into a picture. Recording alone redraws nothing, but selection
 * and touch events also refresh the picture.
 */
#include "app/uifoundation/CustomizedTableViewCell.h"

#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(CustomizedTableViewCell)

void CustomizedTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // updateTableViewCellBg relies on this being an image view; with another kind of background
    // view its cast fails and it does nothing.
    setBackgroundView(ui::ImageView::createWithFrame(bounds()));
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    needHighlightCell_ = true;
}

// maxIndex is the number of rows, not the last index: with 5 rows, index 4 is the bottom. The
// single row is tested first because its index 0 would otherwise count as top.
void CustomizedTableViewCell::updateCellIndex(long index, long maxIndex) {
    if (maxIndex == 1)
        position_ = kSingle;
    else if (index == 0)
        position_ = kTop;
    else if (index == maxIndex - 1)
        position_ = kBottom;
    else
        position_ = kMiddle;
}

std::string CustomizedTableViewCell::backgroundImageName(std::int64_t position) {
    switch (position) {
        case kTop:
            return "tableview_topcell";
        case kBottom:
            return "tableview_bottomcell";
        case kSingle:
            return "tableview_singlecell";
        // The middle position and unknown values share this picture.
        default:
            return "tableview_middlecell";
    }
}

void CustomizedTableViewCell::updateTableViewCellBg() {
    if (auto background = std::dynamic_pointer_cast<ui::ImageView>(backgroundView()))
        background->setImage(ui::Image::imageNamed(backgroundImageName(position_)));
}

void CustomizedTableViewCell::setSelected(bool selected, bool animated) {
    // The base class goes first, so the picture is set after its own changes for the selection;
    // the touch handlers keep the same order.
    TableViewCell::setSelected(selected, animated);
    updateTableViewCellBg();
}

void CustomizedTableViewCell::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) {
    TableViewCell::touchesBegan(touches, event);
    updateTableViewCellBg();
}

void CustomizedTableViewCell::touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) {
    TableViewCell::touchesEnded(touches, event);
    updateTableViewCellBg();
}

void CustomizedTableViewCell::touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr& event) {
    TableViewCell::touchesCancelled(touches, event);
    updateTableViewCellBg();
}
