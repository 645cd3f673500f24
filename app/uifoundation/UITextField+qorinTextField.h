#pragma once
// UITextField(qorinTextField): a clear, enabled text field in the system
// font of a size, its text centred vertically, with the delegate.

#include <memory>

#include "cg/Geometry.h"
#include "ui/TextField.h"

namespace qorinTextField {

std::shared_ptr<ui::TextField> textFieldWithRect(const cg::Rect& rect, double fontSize,
                                                 std::weak_ptr<ui::TextFieldDelegate> delegate);

}  // namespace qorinTextField
