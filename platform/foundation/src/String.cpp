/*
 * Treats strings as UTF-8 bytes but counts positions and lengths in UTF-16 units, and searches,
 * compares, trims, splits, escapes and converts them. Code that needs characters goes through
 * decode, which moves on by at least one byte, so its loops end on any input. A malformed byte
 * reads as U+FFFD with a length of one, while a genuine U+FFFD has three bytes; the validity
 * check, log escaping and percent encoding depend on that difference. Exact search, splitting and
 * replacing work on the bytes directly. Calls share no state.
 */
#include "ns/String.h"

#include <algorithm>

namespace ns {
namespace string_detail {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at s[i]; returns the bytes used. Anything that is
// not strict UTF-8 takes one byte and reads as U+FFFD.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t n;
    char32_t v;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and F5 to FF would pass U+10FFFF, so these fall
    // to the last branch together with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, v = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, v = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, v = b0 & 0x07, min = 0x10000;
    } else {
        cp = kReplacement;
        return 1;
    }
    // A sequence cut off by the end of the text uses up only its lead byte; the bytes after it are
    // then judged on their own.
    if (i + n > s.size()) {
        cp = kReplacement;
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            cp = kReplacement;
            return 1;
        }
        // Each continuation byte adds six bits: for E2 82 AC, v goes from 0x2 to 0x82 to 0x20AC.
        v = (v << 6) | (b & 0x3F);
    }
    // min catches overlong forms: E0 80 80 gives 0, below 0x800. Surrogates are refused because
    // UTF-8 may not carry them.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        cp = kReplacement;
        return 1;
    }
    cp = v;
    return n;
}

// A scalar above the BMP needs a surrogate pair in UTF-16, hence two units.
std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Simple case folding for the scripts the program meets; every mapping stays
// in the BMP, so folding never changes a UTF-16 length.
char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0xB5) return 0x3BC;  // micro sign folds to Greek mu
    if (c == 0x178) return 0xFF;  // Latin capital Y with diaeresis
    // 0x3A2 is an unassigned gap in the Greek capitals, left where a capital final sigma would be.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    // Capital sigma also folds to 0x3C3, so all three forms of the letter compare equal.
    if (c == 0x3C2) return 0x3C3;  // final sigma
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This Cyrillic block lies 80 below its small letters, not 32: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

void appendUnits(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten bits DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

std::u16string units(std::string_view s, bool folded) {
    std::u16string out;
    // One unit per byte is enough: four bytes make at most two units, and a malformed byte makes
    // one.
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        i += decode(s, i, cp);
        appendUnits(out, folded ? fold(cp) : cp);
    }
    return out;
}

// byteEnd must not exceed the size of s and should fall between scalars. decode sees all of s, so
// a scalar that begins before byteEnd is counted whole.
std::size_t utf16LengthOfBytes(std::string_view s, std::size_t byteEnd) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < byteEnd;) {
        i += decode(s, i, cp);
        n += unitsOf(cp);
    }
    return n;
}

// A text decoded for searching: scalar values and the UTF-16 offset of each.
struct Decoded {
    std::u32string cps;
    std::vector<std::size_t> offsets;  // one more than cps: the total at the end
};

// The offsets count the units of the scalar before folding, which fold leaves unchanged. For "a",
// U+1F600, "b" they are 0, 1, 3 and 4.
Decoded decodeFolded(std::string_view s) {
    Decoded d;
    std::size_t units = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        i += decode(s, i, cp);
        d.cps.push_back(fold(cp));
        d.offsets.push_back(units);
        units += unitsOf(cp);
    }
    d.offsets.push_back(units);
    return d;
}

bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

}  // namespace string_detail

std::size_t utf16Length(std::string_view s) { return string_detail::utf16LengthOfBytes(s, s.size()); }

// Finds the byte span of the whole scalars inside the unit range and copies it unchanged,
// malformed bytes included. A location past the end gives an empty string.
std::string utf16Substring(std::string_view s, std::size_t location, std::size_t length) {
    // Saturates, so that a huge length reaches the end of the text even where adding location
    // would wrap.
    const std::size_t end = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::size_t pos = 0;
    std::size_t firstByte = std::string_view::npos;
    std::size_t lastByte = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = string_detail::decode(s, i, cp);
        const std::size_t w = string_detail::unitsOf(cp);
        if (pos >= end) break;
        // A scalar counts only if all its units are in range, so a range that splits a surrogate
        // pair drops it: location 1, length 2 in U+1F600 followed by "a" gives just "a".
        if (pos >= location && pos + w <= end) {
            if (firstByte == std::string_view::npos) firstByte = i;
            lastByte = i + n;
        }
        pos += w;
        i += n;
    }
    if (firstByte == std::string_view::npos) return {};
    return std::string(s.substr(firstByte, lastByte - firstByte));
}

std::string substringFromIndex(std::string_view s, std::size_t from) { return utf16Substring(s, from, NotFound); }

std::string substringToIndex(std::string_view s, std::size_t to) { return utf16Substring(s, 0, to); }

// Without case folding the match is found on bytes and then turned into UTF-16 units. With folding
// both texts are decoded and compared scalar by scalar, so there a malformed byte equals any other
// malformed byte and U+FFFD itself. An empty text or needle gives the same default Range as no
// match.
Range rangeOfString(std::string_view s, std::string_view needle, CompareOptions options) {
    if (needle.empty() || s.empty()) return {};
    const bool backwards = options & BackwardsSearch;
    const bool anchored = options & AnchoredSearch;
    if (!(options & CaseInsensitiveSearch)) {
        std::size_t at;
        if (anchored) {
            if (backwards) {
                at = hasSuffix(s, needle) ? s.size() - needle.size() : std::string_view::npos;
            } else {
                at = hasPrefix(s, needle) ? 0 : std::string_view::npos;
            }
        } else {
            at = backwards ? s.rfind(needle) : s.find(needle);
        }
        if (at == std::string_view::npos) return {};
        // at is a byte offset: "=" in "é=" is found at byte 2 but reported at unit 1.
        const std::size_t loc = string_detail::utf16LengthOfBytes(s, at);
        return {loc, utf16Length(needle)};
    }
    const auto hay = string_detail::decodeFolded(s);
    const auto pat = string_detail::decodeFolded(needle);
    const std::size_t n = hay.cps.size();
    const std::size_t m = pat.cps.size();
    // This also keeps the unsigned n - m below from wrapping.
    if (m > n) return {};
    auto matchesAt = [&](std::size_t k) {
        return std::equal(pat.cps.begin(), pat.cps.end(), hay.cps.begin() + static_cast<std::ptrdiff_t>(k));
    };
    // Because offsets has an entry past the last scalar, k + m is a valid index even for a match
    // at the very end.
    auto found = [&](std::size_t k) { return Range{hay.offsets[k], hay.offsets[k + m] - hay.offsets[k]}; };
    if (anchored) {
        const std::size_t k = backwards ? n - m : 0;
        return matchesAt(k) ? found(k) : Range{};
    }
    if (backwards) {
        // Testing k before the decrement lets index 0 be tried and ends the loop without wrapping
        // the unsigned counter.
        for (std::size_t k = n - m + 1; k-- > 0;)
            if (matchesAt(k)) return found(k);
    } else {
        for (std::size_t k = 0; k + m <= n; ++k)
            if (matchesAt(k)) return found(k);
    }
    return {};
}

// An empty needle is not contained in anything, unlike with std::string_view::find, which agrees
// with rangeOfString.
bool containsString(std::string_view s, std::string_view needle) {
    return !needle.empty() && s.find(needle) != std::string_view::npos;
}

// An empty prefix does not match here, although starts_with would accept it; hasSuffix follows the
// same rule.
bool hasPrefix(std::string_view s, std::string_view prefix) { return !prefix.empty() && s.starts_with(prefix); }

bool hasSuffix(std::string_view s, std::string_view suffix) { return !suffix.empty() && s.ends_with(suffix); }

// Orders by UTF-16 units, not scalars, so U+1F600 (D83D DE00) sorts before U+FF21. With
// NumericSearch, runs of ASCII digits compare by value, which puts "file2" before "file10".
ComparisonResult compare(std::string_view a, std::string_view b, CompareOptions options) {
    const bool folded = options & CaseInsensitiveSearch;
    const std::u16string x = string_detail::units(a, folded);
    const std::u16string y = string_detail::units(b, folded);
    const bool numeric = options & NumericSearch;
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (numeric && string_detail::isDigit(x[i]) && string_detail::isDigit(y[j])) {
            // Compare the digit runs by value: skip leading zeros, then the
            // longer run is larger, then digit by digit.
            std::size_t ie = i, je = j;
            while (ie < x.size() && string_detail::isDigit(x[ie])) ++ie;
            while (je < y.size() && string_detail::isDigit(y[je])) ++je;
            // Stopping one short of the run's end keeps a last digit, so "00" is reduced to "0"
            // and not to nothing. No number is built, so a run of any length can be compared.
            std::size_t is = i, js = j;
            while (is + 1 < ie && x[is] == '0') ++is;
            while (js + 1 < je && y[js] == '0') ++js;
            if (ie - is != je - js)
                return ie - is < je - js ? ComparisonResult::Ascending : ComparisonResult::Descending;
            for (; is < ie; ++is, ++js)
                if (x[is] != y[js]) return x[is] < y[js] ? ComparisonResult::Ascending : ComparisonResult::Descending;
            // Equal runs may differ in length, so each index moves to its own end; "a01" and "a1"
            // come out as Same.
            i = ie;
            j = je;
            continue;
        }
        if (x[i] != y[j]) return x[i] < y[j] ? ComparisonResult::Ascending : ComparisonResult::Descending;
        ++i;
        ++j;
    }
    const bool xDone = i >= x.size();
    const bool yDone = j >= y.size();
    if (xDone && yDone) return ComparisonResult::Same;
    // With no difference so far, the text that ran out first sorts first: "ab" before "abc".
    return xDone ? ComparisonResult::Ascending : ComparisonResult::Descending;
}

// Accepts the tab and the Unicode space separators but no line breaks. The zero-width space U+200B
// lies just outside the last range.
bool isWhitespace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool isWhitespaceOrNewline(char32_t c) {
    // The range covers line feed, vertical tab, form feed and carriage return; the others are next
    // line, line separator and paragraph separator.
    return isWhitespace(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

namespace string_detail {

// One forward pass notes where the first scalar outside the set begins and where the last one
// ends, so inner whitespace stays. Malformed bytes read as U+FFFD, which neither predicate
// accepts, and are therefore kept.
template <class Pred>
std::string trim(std::string_view s, Pred inSet) {
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = decode(s, i, cp);
        if (!inSet(cp)) {
            if (first == std::string_view::npos) first = i;
            last = i + n;
        }
        i += n;
    }
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, last - first));
}

}  // namespace string_detail

std::string trimWhitespace(std::string_view s) { return string_detail::trim(s, isWhitespace); }

std::string trimWhitespaceAndNewlines(std::string_view s) { return string_detail::trim(s, isWhitespaceOrNewline); }

// Looking at bytes is enough, since every byte of a multi-byte scalar is 0x80 or above. Digits of
// other scripts are dropped.
std::string digitsOf(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// Returns at least one piece, and neighbouring or outer separators give empty ones: "a,,b" splits
// into "a", "" and "b".
std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would be found at start again and again without moving on.
    if (separator.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        out.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    out.emplace_back(s.substr(start));
    return out;
}

std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target,
                                                 std::string_view replacement) {
    // An empty target would match at every position and the loop would not advance.
    if (target.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(target, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(replacement);
        // The search resumes in s after the match, so inserted text is not searched again and
        // replacing "a" with "aa" ends.
        start = at + target.size();
    }
    out.append(s.substr(start));
    return out;
}

// Changes ASCII letters only and leaves other bytes alone, unlike fold, so the byte length stays
// the same and "É" keeps its case.
std::string lowercaseString(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string uppercaseString(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// maxBytes limits the input that is read, not the output. It is tested at the start of each
// scalar, so the last one may run past it but is not split.
std::string escapedForLog(std::string_view s, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    while (i < s.size() && i < maxBytes) {
        char32_t cp;
        const std::size_t n = string_detail::decode(s, i, cp);
        const bool invalid = cp == string_detail::kReplacement && n == 1;
        // A malformed byte is shown by its own value, so a lone FF becomes \xff and not a
        // replacement character.
        if (invalid || cp < 0x20 || cp == 0x7F) {
            const auto byte = static_cast<unsigned char>(s[i]);
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else if ((cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
            out += "\\u{";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
            out.push_back('}');
        } else if (cp == '\\') {
            // Doubling the backslash keeps a literal \x0a in the text apart from an escaped line
            // feed.
            out += "\\\\";
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    if (i < s.size()) out += "…";
    return out;
}

bool isValidUTF8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = string_detail::decode(s, i, cp);
        // A genuine U+FFFD is three bytes; a one-byte U+FFFD is an error.
        if (cp == string_detail::kReplacement && n == 1) return false;
        i += n;
    }
    return true;
}

std::u16string toUTF16(std::string_view s) { return string_detail::units(s, false); }

void appendUTF8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the appended
    // bytes valid.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = string_detail::kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 gives C3 from its upper bits and A9 from its lower six.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string fromUTF16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600.
            appendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUTF8(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

// Writes the low byte first, as the mark FF FE announces: "A" becomes FF FE 41 00.
Data utf16DataWithBOM(std::string_view s) {
    const std::u16string u = toUTF16(s);
    Data out;
    out.reserve(2 + 2 * u.size());
    out.push_back(0xFF);
    out.push_back(0xFE);
    for (char16_t c : u) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Only an odd byte count fails. Without a mark the bytes are read as little-endian, a mark is not
// part of the result, and lone surrogates become U+FFFD.
std::optional<std::string> stringFromUTF16Data(const Data& bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    bool bigEndian = false;
    std::size_t start = 0;
    if (bytes.size() >= 2) {
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            start = 2;
        } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            start = 2;
            bigEndian = true;
        }
    }
    std::u16string u;
    u.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i < bytes.size(); i += 2) {
        const unsigned hi = bigEndian ? bytes[i] : bytes[i + 1];
        const unsigned lo = bigEndian ? bytes[i + 1] : bytes[i];
        u.push_back(static_cast<char16_t>((hi << 8) | lo));
    }
    return fromUTF16(u);
}

namespace string_detail {

// The percent sign is not in the list, so percentEncode turns it into %25 unless the caller asks
// to leave it.
bool isLegalURLCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!$&'()*+,-./:;=?@_~").find(static_cast<char>(c)) != std::string_view::npos;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.push_back('%');
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The set is itself UTF-8 and is decoded, so a caller can exempt a non-ASCII character as a whole
// and not by its bytes.
bool containsScalar(std::string_view set, char32_t c) {
    char32_t cp;
    for (std::size_t i = 0; i < set.size();) {
        i += decode(set, i, cp);
        if (cp == c) return true;
    }
    return false;
}

}  // namespace string_detail

// The characters to leave win over the ones to escape when both name the same one. What is neither
// exempt nor legal is escaped byte by byte: "é" becomes %C3%A9.
std::string percentEncode(std::string_view s, std::string_view charactersToLeaveUnescaped,
                          std::string_view legalCharactersToBeEscaped) {
    std::string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = string_detail::decode(s, i, cp);
        const std::string_view bytes = s.substr(i, n);
        i += n;
        // Without this test a malformed byte would pass unescaped whenever the caller's set holds
        // a genuine U+FFFD.
        const bool invalidByte = cp == string_detail::kReplacement && n == 1;
        if (!invalidByte && string_detail::containsScalar(charactersToLeaveUnescaped, cp)) {
            out.append(bytes);
        } else if (cp < 0x80 && string_detail::isLegalURLCharacter(static_cast<unsigned char>(cp)) &&
                   legalCharactersToBeEscaped.find(static_cast<char>(cp)) == std::string_view::npos) {
            out.append(bytes);
        } else {
            string_detail::appendEscaped(out, bytes);
        }
    }
    return out;
}

// Gives nullopt for a broken escape or a result that is not UTF-8. A plus sign stays a plus sign.
std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // Both hex digits must exist: "%41" passes with 2 < 3, while "%4" stops with 2 >= 2.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = string_detail::hexValue(s[i + 1]);
        const int lo = string_detail::hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>((hi << 4) | lo));
        i += 2;
    }
    // Checked only at the end, since one scalar may span several escapes: "%C3%A9" is valid, "%C3"
    // alone is not.
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

}  // namespace ns
