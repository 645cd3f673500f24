#pragma once
// String helpers on UTF-8 std::string, with NSString's semantics.
//
// Foundation counts and cuts text in UTF-16 code units, so every location and
// length here is in UTF-16 units: "北京" has length 2, "😀" has length 2.
// Input that is not valid UTF-8 is read one byte per unit (as U+FFFD) and the
// bytes are passed through unchanged by the cutting functions.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"

namespace ns {

// NSNotFound (NSIntegerMax).
inline constexpr std::size_t NotFound = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());

// NSRange, in UTF-16 units; a default Range is "not found".
struct Range {
    std::size_t location = NotFound;
    std::size_t length = 0;

    // Range(location, length) also where parenthesised aggregates do not build.
    constexpr Range() = default;
    constexpr Range(std::size_t location_, std::size_t length_) : location(location_), length(length_) {}

    bool found() const { return location != NotFound; }
    std::size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// NSStringCompareOptions; the values are Foundation's.
enum CompareOptions : unsigned {
    CompareDefault = 0,
    CaseInsensitiveSearch = 1,
    LiteralSearch = 2,
    BackwardsSearch = 4,
    AnchoredSearch = 8,
    NumericSearch = 64,
};
inline CompareOptions operator|(CompareOptions a, CompareOptions b) {
    return static_cast<CompareOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// NSComparisonResult.
enum class ComparisonResult : int { Ascending = -1, Same = 0, Descending = 1 };

// ---- UTF-16 counting and cutting ----

std::size_t utf16Length(std::string_view s);

// The text of the UTF-16 units [location, location + length), clamped to the
// string. A cut that falls inside a surrogate pair never splits it: the
// character whose pair is cut is left out (at either end), so the result is
// valid UTF-8 and never longer than asked.
std::string utf16Substring(std::string_view s, std::size_t location, std::size_t length);
inline std::string substringWithRange(std::string_view s, Range r) { return utf16Substring(s, r.location, r.length); }
std::string substringFromIndex(std::string_view s, std::size_t from);
std::string substringToIndex(std::string_view s, std::size_t to);

// ---- searching ----

// The first (or, with BackwardsSearch, last) occurrence of needle, in UTF-16
// units; {NotFound, 0} when absent or when needle is empty. Honours
// CaseInsensitiveSearch and AnchoredSearch.
Range rangeOfString(std::string_view s, std::string_view needle, CompareOptions options = CompareDefault);
// NO for an empty needle, as Foundation answers.
bool containsString(std::string_view s, std::string_view needle);
// NO for an empty prefix or suffix, as Foundation answers.
bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);

// ---- comparing ----

// Compares UTF-16 unit by unit. CaseInsensitiveSearch folds ASCII, Latin-1,
// Greek, Cyrillic and full-width Latin letters (not the whole of Unicode).
// NumericSearch compares runs of ASCII digits by their value ("a2" < "a10").
ComparisonResult compare(std::string_view a, std::string_view b, CompareOptions options = CompareDefault);
inline ComparisonResult caseInsensitiveCompare(std::string_view a, std::string_view b) {
    return compare(a, b, CaseInsensitiveSearch);
}

// ---- trimming and character classes ----

// whitespaceCharacterSet: tab and the space separators (Zs, incl. U+00A0, U+3000).
bool isWhitespace(char32_t c);
// whitespaceAndNewlineCharacterSet: the above, U+000A-U+000D, U+0085, U+2028, U+2029.
bool isWhitespaceOrNewline(char32_t c);
std::string trimWhitespace(std::string_view s);
std::string trimWhitespaceAndNewlines(std::string_view s);
// The ASCII digits of s, in order: "1,178公里" gives "1178", "880-2153400021" "8802153400021".
std::string digitsOf(std::string_view s);

// ---- splitting and replacing ----

// As componentsSeparatedByString: "" gives [""], an empty separator gives [s].
std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator);
// An empty target leaves the string unchanged.
std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target,
                                                 std::string_view replacement);

// ASCII letters only; other characters are kept as they are.
std::string lowercaseString(std::string_view s);
std::string uppercaseString(std::string_view s);

// Outside text made fit for one log line: control characters (C0, DEL, C1,
// and the line and paragraph separators) and invalid UTF-8 bytes become \xNN
// or \u{NNNN}, a backslash is doubled, and what lies beyond maxBytes of the
// input is left out with "…". A forged line or terminal sequence cannot pass.
std::string escapedForLog(std::string_view s, std::size_t maxBytes = 256);

// ---- encodings ----

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUTF8(std::string_view s);

// Invalid UTF-8 becomes U+FFFD per byte; lone surrogates become U+FFFD.
std::u16string toUTF16(std::string_view s);
std::string fromUTF16(std::u16string_view s);
// Appends the UTF-8 form of c (U+FFFD for a surrogate or anything above U+10FFFF).
void appendUTF8(std::string& out, char32_t c);

// UTF-16 bytes with a byte-order mark, little-endian (FF FE ...), as a
// little-endian device writes NSUTF16StringEncoding.
Data utf16DataWithBOM(std::string_view s);
// Decodes UTF-16 bytes: the BOM (FF FE or FE FF) decides the byte order and
// is dropped; without one the bytes are read as little-endian. An odd number
// of bytes gives nullopt; lone surrogates become U+FFFD.
std::optional<std::string> stringFromUTF16Data(const Data& bytes);

// GB 18030 bytes (the mapping ICU calls "gb18030"), as the Chinese office
// programs read a text file; nullopt when the converter is missing.
std::optional<Data> gb18030Data(std::string_view s);
// The text of GB 18030 bytes; nullopt for bytes that are not GB 18030.
std::optional<std::string> stringFromGB18030Data(const Data& bytes);

// ---- percent escapes ----

// The characters escaped in query values sent to the server and in signed
// texts: the reserved characters of a URL.
inline constexpr std::string_view kURLReservedCharacters = "!*'();:@&=+$,/?%#[]";

// As CFURLCreateStringByAddingPercentEscapes with UTF-8: every byte outside
// the legal URL characters (letters, digits and !$&'()*+,-./:;=?@_~) is
// written %XX in upper-case hex, so are controls, space, non-ASCII and
// "#%<>[\]^`{|}. Characters in charactersToLeaveUnescaped stay as they are;
// ASCII characters in legalCharactersToBeEscaped are escaped too.
std::string percentEncode(std::string_view s, std::string_view charactersToLeaveUnescaped = {},
                          std::string_view legalCharactersToBeEscaped = {});
// Replaces %XX escapes; nullopt for a malformed escape or when the result is
// not valid UTF-8 (as stringByReplacingPercentEscapesUsingEncoding: gives nil).
std::optional<std::string> percentDecode(std::string_view s);

}  // namespace ns
