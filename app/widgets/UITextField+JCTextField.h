#pragma once
// The text-field category "JCTextField": lets an on-screen keypad type into
// a field at its caret.

#include <string_view>

#include "ui/TextField.h"

namespace JCTextField {

// A key of the keypad: "" deletes backwards (or the selection), any other
// text replaces the selection. The caret ends after what was typed.
void changTextWithNSString(ui::TextField& field, std::string_view text);

}  // namespace JCTextField
