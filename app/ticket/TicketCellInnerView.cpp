/*
 * Builds the view of one leg as a fixed grid: a number badge, then two text rows, departure above
 * arrival, each with a time, a later-day mark and a port, and last the cabin over a stop mark. All
 * subviews are created and added once in initWithFrame. No leg data is read here, so texts and the
 * hiding of marks are up to the code that holds the public fields.
 */
#include "app/ticket/TicketCellInnerView.h"

#include "ui/Font.h"
#include "ui/Image.h"
#include "ca/Layer.h"

ZEL_DEFINE_CLASS(TicketCellInnerView)

namespace ticket_inner_view {
const ui::Color kDark = ui::Color::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1);
const ui::Color kGrey = ui::Color::colorWithRed(115 / 255.0, 115 / 255.0, 115 / 255.0, 1);

// Adds the label to the parent and also returns it, so the caller can keep it for filling later.
std::shared_ptr<ui::Label> label(ui::View& parent, const cg::Rect& frame, ui::FontPtr font, const ui::Color& colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(std::move(font));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setHighlightedTextColor(ui::Color::whiteColor());
    parent.addSubview(l);
    return l;
}
}  // namespace ticket_inner_view

void TicketCellInnerView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using ticket_inner_view::label;
    using ui::Font;
    const auto dark = ticket_inner_view::kDark, grey = ticket_inner_view::kGrey;
    indexLabel = label(*this, {0, 3, 10, 10}, Font::systemFontOfSize(10), ui::Color::whiteColor());
    // Replaces the clear background that label() has just set.
    indexLabel->setBackgroundColor(ui::Color::colorWithRed(252 / 255.0, 198 / 255.0, 121 / 255.0, 1));
    indexLabel->setTextAlignment(ui::TextAlignment::Center);
    indexLabel->layer()->setCornerRadius(2);
    // Without clipping, the fill could run past the rounded corners.
    indexLabel->layer()->setMasksToBounds(true);
    startLabel = label(*this, {13, 0, 37, 16}, Font::boldSystemFontOfSize(12), dark);
    arriveLabel = label(*this, {13, 18, 37, 16}, Font::systemFontOfSize(12), grey);
    auto otherDay = ui::Image::imageNamed("searchlist_otherday.png");
    // The mark starts at 50, where the time label ends (13 + 37), and ends at 63, which leaves 5
    // before the port label at 68.
    startTomLabel = ImageTextLabel::createWithFrame({50, 2, 13, 12.5}, otherDay);
    addSubview(startTomLabel);
    arriveTomLabel = ImageTextLabel::createWithFrame({50, 20.5, 13, 12.5}, otherDay);
    addSubview(arriveTomLabel);
    startPortLabel = label(*this, {68, 0, 107, 16}, Font::boldSystemFontOfSize(12), dark);
    arrivePortLabel = label(*this, {68, 18, 107, 16}, Font::systemFontOfSize(12), grey);
    seatTypeLabel = label(*this, {178, 0, 90, 16}, Font::systemFontOfSize(12), grey);
    stopImageView = ui::ImageView::createWithFrame({178, 20, 13, 12.5});
    stopImageView->setImage(ui::Image::imageNamed("searchlist_stop.png"));
    addSubview(stopImageView);
}
