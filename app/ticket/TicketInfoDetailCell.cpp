/*
 * Builds one flight leg's cell in code: a header strip, three tappable rows and an embedded block
 * of flight facts. All subviews are created once in the initializer and kept in members, with no
 * text set here, so whoever shows the cell fills the labels through its accessors. A tap travels
 * from a row's recognizer to tapViewClick, which turns the button's tag into a row index for the
 * delegate.
 */
#include "app/ticket/TicketInfoDetailCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TicketInfoDetailCell)

namespace ticket_info_detail_cell {
double s(double v) { return ZelScreenMetrics::length375(v); }
// Adds the label to the parent before returning it, so callers only keep the pointer to fill it
// later.
ui::LabelPtr label(ui::View& parent, const cg::Rect& r, const char* colour, double font) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setTextColor(qorinColor::hexColor(colour));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(font)));
    parent.addSubview(l);
    return l;
}
ui::ViewPtr line(ui::View& parent, const cg::Rect& r) {
    auto v = ui::View::create();
    v->setFrame(r);
    v->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    parent.addSubview(v);
    return v;
}
}  // namespace ticket_info_detail_cell

void TicketInfoDetailCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using ticket_info_detail_cell::label;
    using ticket_info_detail_cell::line;
    using ticket_info_detail_cell::s;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    auto& content = *contentView();
    airlineImageView_ = TTTableImageItem::create();
    airlineImageView_->setFrame({s(24), s(13), s(19), s(19)});
    content.addSubview(airlineImageView_);
    flightNoLabel_ = label(content, {s(60), 0, s(200), s(45)}, "#5e5e5e", 16);
    flightDateLabel_ = label(content, {W - s(110), 0, s(90), s(45)}, "#9f9f9f", 11);
    flightDateLabel_->setTextAlignment(ui::TextAlignment::Right);
    flightInfoCell_ = TicketDetailFlightInfoCell::createWithStyle<TicketDetailFlightInfoCell>(
        ui::TableViewCellStyle::Default, "");
    // Starting place directly under the rows: 45 for the header plus 3 × 54 gives 207.
    flightInfoCell_->setFrame({0, s(207), W, s(95)});
    content.addSubview(flightInfoCell_);
    auto plane = ui::ImageView::create();
    // Spans 89 to 112, across the boundary at 99 between the departure and arrival rows.
    plane->setFrame({s(22), s(89), s(23), s(23)});
    plane->setImage(ui::Image::imageNamed("searchticket_detail_plane"));
    content.addSubview(plane);
    const double rowH = s(54);
    // The cell holds the buttons and they hold their recognizers, so a strong capture here would
    // form a cycle and the cell would never be freed.
    std::weak_ptr<TicketInfoDetailCell> weak = self<TicketInfoDetailCell>();
    for (int i = 0; i < 3; ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({0, s(45) + rowH * i, W, rowH});
        // Tags 100, 101 and 102 must stay consecutive, since tapViewClick subtracts 100 to get the
        // row.
        button->setTag(100 + i);
        button->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
            [weak](ui::GestureRecognizer& tap) {
                if (auto cell = weak.lock()) cell->tapViewClick(tap);
            }));
        content.addSubview(button);
        rowButtons_.push_back(button);
        auto small = label(*button, {s(60), 0, s(58), rowH}, "#858585", 14);
        auto value = label(*button, {s(60) + s(58), 0, s(220), rowH}, "#5e5e5e", 16);
        auto arrow = ui::ImageView::create();
        arrow->setFrame({W - s(29), s(21), s(9), s(14)});
        arrow->setImage(ui::Image::imageNamed("arrow"));
        button->addSubview(arrow);
        // The first separator starts at 60 instead of 20, leaving the plane icon's column, 22 to
        // 45, uncrossed.
        const double x0 = s(i == 0 ? 60 : 20);
        line(*button, {x0, rowH - s(1), W - x0, 0.5});
        if (i == 0) deptTimeLabel_ = small, deptCityLabel_ = value;
        if (i == 1) destTimeLabel_ = small, destCityLabel_ = value;
        if (i == 2) planeTypeTitleLabel_ = small, planeTypeLabel_ = value;
    }
    line(content, {s(20), s(45), W - s(20), 0.5});
}

void TicketInfoDetailCell::tapViewClick(ui::GestureRecognizer& tap) {
    auto view = tap.view();
    auto d = delegate();
    // The delegate is held weakly, so a tap after it has gone is dropped.
    if (!view || !d) return;
    d->ticketInfoDetailCellClickAtInex(*this, view->tag() - 100);
}
