/*
 * Builds a configured text field in one call. The delegate comes as a weak pointer, so this
 * function does not keep it alive: the caller must hold it elsewhere for as long as callbacks are
 * wanted.
 */
#include "app/uifoundation/UITextField+qorinTextField.h"

#include <utility>

#include "ui/Font.h"

namespace qorinTextField {

std::shared_ptr<ui::TextField> textFieldWithRect(const cg::Rect& rect, double fontSize,
                                                 std::weak_ptr<ui::TextFieldDelegate> delegate) {
    auto field = ui::TextField::createWithFrame(rect);
    field->setBackgroundColor(ui::Color::clearColor());
    field->setEnabled(true);
    field->setFont(ui::Font::systemFontOfSize(fontSize));
    field->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    field->setDelegate(std::move(delegate));
    return field;
}

}  // namespace qorinTextField
