#pragma once
// The text of a scanned code as the scan result page shows and opens it. A
// code may hide its true reading behind bidirectional controls (a right-to-
// left override makes "…/txt.exe" read "…/exe.txt"), zero-width characters
// (an invisible space before ".evil.example") or control characters: they
// are shown as escapes and percent-encoded in an address that is opened.

#include <optional>
#include <string>
#include <string_view>

namespace scanned_text {

// The text with each control character (U+0000-U+001F, U+007F-U+009F),
// bidirectional control (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069) and zero-width character (U+200B-U+200D, U+2060, U+FEFF)
// written as its escape, "\u202E".
std::string shown(std::string_view text);

// The text as a web address the browser may open: trimmed, http or https
// with a host, no blanks, C0 controls or DEL inside, and the other
// characters shown as escapes (C1 controls, bidirectional controls,
// zero-width characters) percent-encoded; nothing for anything else (the
// program's own schemes or the system's other handlers).
std::optional<std::string> browsableURL(std::string_view text);

}  // namespace scanned_text
