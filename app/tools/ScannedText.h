#pragma once
// The text of a scanned code as the scan result page shows and opens it. A
// code may hide its true reading behind bidirectional controls (a right-to-
// left override makes "…/txt.exe" read "…/exe.txt"): they are shown as
// escapes and percent-encoded in an address that is opened.

#include <optional>
#include <string>
#include <string_view>

namespace scanned_text {

// The text with each bidirectional control (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069) written as its escape, "\u202E".
std::string shown(std::string_view text);

// The text as a web address the browser may open: trimmed, http or https
// with a host, no blanks or control characters inside, and its
// bidirectional controls percent-encoded; nothing for anything else (the
// program's own schemes or the system's other handlers).
std::optional<std::string> browsableURL(std::string_view text);

}  // namespace scanned_text
