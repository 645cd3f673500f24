#pragma once
// The stored form of English names and logo addresses in the reference
// tables: Base64 (standard alphabet, padded, no line breaks) of the text's
// UTF-16 bytes with a little-endian byte-order mark (FF FE, low byte first).

#include <optional>
#include <string>
#include <string_view>

// "" stays "".
std::string utf16Base64Encode(std::string_view text);
// The text back, honouring either byte-order mark; nullopt when the stored
// text is not Base64 or its bytes are not UTF-16. "" gives "".
std::optional<std::string> utf16Base64Decode(std::string_view stored);
// The same into a buffer the caller keeps (for row-by-row filters); false
// where the other gives nullopt.
bool utf16Base64DecodeInto(std::string_view stored, std::string& out);
