/*
 * Shared helpers for building labels and lines, measuring and setting spaced text, and reading
 * sideways pans. Measuring and setting build their attributes in the same function, so a height
 * fits the text only when both get the same font size, spacing and break mode.
 */
#include "app/checkin/CheckinViews.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/StringDrawing.h"

#include <cmath>

namespace checkinViews {

ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text,
                   ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(qorinColor::hexColor(std::string(colour)));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    l->setText(std::move(text));
    return l;
}

ui::ViewPtr line(const cg::Rect& frame, std::string_view colour) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor(std::string(colour)));
    return v;
}

namespace {
ui::TextAttributes attributes(double fontSize, double lineSpacing, ui::LineBreakMode mode) {
    ui::TextAttributes a;
    a.font = ui::Font::systemFontOfSize(fontSize);
    ui::ParagraphStyle p;
    p.lineSpacing = lineSpacing;
    p.lineBreakMode = mode;
    a.paragraphStyle = p;
    return a;
}
}  // namespace

double textHeight(std::string_view text, double width, double fontSize, double lineSpacing, double maxHeight,
                  ui::LineBreakMode mode) {
    // Empty text takes no room at all, not the height of one blank line.
    if (text.empty()) return 0;
    const ui::AttributedString s(std::string(text), attributes(fontSize, lineSpacing, mode));
    const ui::TextBox box = ui::measureText(s, width, maxHeight);
    // Rounded up so a fractional height cannot cut the last line: 33.2 gives 34.
    return std::ceil(box.size.height);
}

void setSpacedText(ui::Label& label, const std::string& text, double fontSize, std::string_view colour,
                   double lineSpacing, ui::LineBreakMode mode) {
    ui::TextAttributes a = attributes(fontSize, lineSpacing, mode);
    a.foregroundColor = qorinColor::hexColor(std::string(colour));
    // Zero lifts the line limit, so the text can wrap to the measured height.
    label.setNumberOfLines(0);
    label.setAttributedText(ui::AttributedString(text, a));
}

// Recognizers other than pans may always begin. A pan must move further across than down: (5, -3)
// passes, while the tie (4, 4) does not.
bool panBeginsSideways(ui::GestureRecognizer& recognizer, const ui::View* in) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan) return true;
    const cg::Point t = pan->translationInView(in);
    return std::fabs(t.x) > std::fabs(t.y);
}

// The caller keeps startX between calls, as it is written at Began and compared at Ended. A pan
// from 200 to 150 gives -1, the reverse gives 1, and any other state or an unchanged x gives 0.
int panDirectionAtEnd(ui::GestureRecognizer& pan, const ui::View* in, double& startX) {
    const double x = pan.locationInView(in).x;
    if (pan.state() == ui::GestureRecognizerState::Began) startX = x;
    if (pan.state() != ui::GestureRecognizerState::Ended || x == startX) return 0;
    return x < startX ? -1 : 1;
}

}  // namespace checkinViews
