/*
 * Lays out six centred labels in two lines of three, so that each title stands right above its
 * value. initWithStyle has to run before setTitles or setValues, which write straight to the
 * labels it creates.
 */
#include "app/journey/MyFlightCell.h"

#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyFlightCell)

namespace my_flight_cell_detail {

ui::LabelPtr factLabel(ui::View& cell, double x, double y) {
    auto label = ui::Label::createWithFrame(AdaptiveRectMake(x, y, 60, 20));
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    cell.addSubview(label);
    return label;
}

}  // namespace my_flight_cell_detail

void MyFlightCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using my_flight_cell_detail::factLabel;
    // Titles start at y 8.5 and values at 28.5, exactly one label height of 20 lower, so the two
    // lines touch without overlapping. A title and its value must keep the same x to stay in one
    // column.
    firstLabel_ = factLabel(*this, 36.5, 8.5);
    middleLabel_ = factLabel(*this, 131.5, 8.5);
    lastLabel_ = factLabel(*this, 238.5, 8.5);
    firstAssignLabel_ = factLabel(*this, 36.5, 28.5);
    middleAssignLabel_ = factLabel(*this, 131.5, 28.5);
    lastAssignLabel_ = factLabel(*this, 238.5, 28.5);
}

void MyFlightCell::setTitles(const std::string& first, const std::string& middle, const std::string& last) {
    firstLabel_->setText(first);
    middleLabel_->setText(middle);
    lastLabel_->setText(last);
}

void MyFlightCell::setValues(const std::string& first, const std::string& middle, const std::string& last) {
    firstAssignLabel_->setText(first);
    middleAssignLabel_->setText(middle);
    lastAssignLabel_->setText(last);
}
