/*
 * Splits the text at the selection and joins it again around the typed text, with positions
 * counted in UTF-16 units.
 */
#include "app/widgets/UITextField+JCTextField.h"

#include <string>

#include "ns/String.h"

namespace JCTextField {

void changTextWithNSString(ui::TextField& field, std::string_view t) {
    const std::string T = field.text();
    const ns::Range sel = field.selectedRange();
    const std::size_t s = sel.location, e = sel.location + sel.length;
    std::string before = ns::substringToIndex(T, s);
    const std::string after = ns::substringFromIndex(T, e);
    std::size_t caret = s;
    if (t.empty()) {
        if (s == e) {
            if (s == 0) return;
            // One UTF-16 unit back, or a whole surrogate pair.
            const std::u16string units = ns::toUTF16(before);
            std::size_t cut = units.size() - 1;
            // With a pair at units 3 and 4, cut goes from 4 to 3 and both are dropped; half a pair
            // would be no valid character.
            if (cut > 0 && units[cut] >= 0xDC00 && units[cut] <= 0xDFFF && units[cut - 1] >= 0xD800 &&
                units[cut - 1] <= 0xDBFF)
                --cut;
            before = ns::fromUTF16(std::u16string_view(units).substr(0, cut));
            caret = cut;
        }
    } else {
        caret = s + ns::utf16Length(t);
    }
    field.setText(before + std::string(t) + after);
    // Comes after setText because caret is an offset into the new text.
    field.setSelectedRange({caret, 0});
}

}  // namespace JCTextField
