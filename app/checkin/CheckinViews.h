#pragma once
// Small view makers the check-in screens share: labels in the system font
// with a hex colour, picture views, lines, and the height a wrapped text
// needs.

#include <memory>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextAttributes.h"
#include "ui/View.h"

namespace checkinViews {

// A label at the frame as given, clear background.
ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text = {},
                   ui::TextAlignment alignment = ui::TextAlignment::Left);
// A filled view (a rule or a line).
ui::ViewPtr line(const cg::Rect& frame, std::string_view colour);

// For cells whose buttons slide out: a pan begins only when it goes more
// across than up or down (other recognizers always begin).
bool panBeginsSideways(ui::GestureRecognizer& recognizer, const ui::View* in);
// Follows a sideways pan, startX keeping where it began: at its end -1 when
// it went left, +1 right, otherwise 0.
int panDirectionAtEnd(ui::GestureRecognizer& pan, const ui::View* in, double& startX);
// The height of the text wrapped at the width, in the system font of the
// size, with the line spacing, at most maxHeight; 0 for an empty text.
double textHeight(std::string_view text, double width, double fontSize, double lineSpacing, double maxHeight,
                  ui::LineBreakMode mode = ui::LineBreakMode::ByWordWrapping);
// The text with that line spacing, in the system font of the size and colour.
void setSpacedText(ui::Label& label, const std::string& text, double fontSize, std::string_view colour,
                   double lineSpacing, ui::LineBreakMode mode = ui::LineBreakMode::ByWordWrapping);

// A clear table without separators at the frame, the owner its data source
// and delegate, added to the owner's view.
template <class Owner>
ui::TableViewPtr clearTable(const cg::Rect& frame, const std::shared_ptr<Owner>& owner) {
    auto table = ui::TableView::createWithFrame(frame, ui::TableViewStyle::Plain);
    table->setBackgroundColor(ui::Color::clearColor());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(owner));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(owner));
    owner->view()->addSubview(table);
    return table;
}

}  // namespace checkinViews
