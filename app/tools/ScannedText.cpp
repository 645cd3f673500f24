/*
 * Scans UTF-8 text for characters that hide or reorder what a reader sees, and rewrites them.
 * hiddenAt recognises one such character, and replaced copies everything else and leaves the
 * substitute to its caller: shown writes the code point, browsableURL the percent-encoded bytes
 * once the address has passed its checks. Nothing is kept between calls.
 */
#include "app/tools/ScannedText.h"

#include <cctype>
#include <cstdio>

namespace scanned_text {

namespace {

// The length of the UTF-8 character at text[at] when it is one that hides
// or changes how the text reads, else 0, and its code point: a control
// character (C0, DEL, C1), a bidirectional control or a zero-width character.
std::size_t hiddenAt(std::string_view text, std::size_t at, unsigned* code) {
    // Bytes past the end read as 0, so a sequence cut short fails the tests below instead of
    // reading beyond the text. The caller must keep at itself inside the text.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
    if (b0 < 0x20 || b0 == 0x7F) {
        *code = b0;
        return 1;
    }
    if (b0 == 0xC2 && b1 >= 0x80 && b1 <= 0x9F) {
        *code = b1;
        return 2;
    }
    if (b0 == 0xD8 && b1 == 0x9C) {
        *code = 0x061C;
        return 2;
    }
    if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) {
        *code = 0xFEFF;
        return 3;
    }
    if (b0 != 0xE2) return 0;
    const bool zeroWidth = (b1 == 0x80 && b2 >= 0x8B && b2 <= 0x8D) || (b1 == 0x81 && b2 == 0xA0);
    const bool marks = b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE));
    const bool isolates = b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9;
    // The code point is put together from the low six bits of the last two bytes: E2 80 AE gives
    // 0x2000 + 0 + 0x2E = U+202E, E2 81 A6 gives 0x2000 + 0x40 + 0x26 = U+2066.
    if (!zeroWidth && !marks && !isolates) return 0;
    *code = 0x2000u | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu);
    return 3;
}

// Each hidden character replaced by what put gives for it.
template <class Put>
std::string replaced(std::string_view text, Put put) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned code = 0;
        if (const std::size_t n = hiddenAt(text, i, &code)) {
            put(out, text.substr(i, n), code);
            i += n;
        } else {
            // Other multi-byte characters pass through one byte at a time. Their continuation
            // bytes (80-BF) match none of the lead bytes hiddenAt tests, so none is split.
            out += text[i++];
        }
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::string shown(std::string_view text) {
    return replaced(text, [](std::string& out, std::string_view, unsigned code) {
        // Backslash, u, four hex digits and the final null take 7 bytes; the largest code hiddenAt
        // gives is FEFF.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", code);
        out += escape;
    });
}

std::optional<std::string> browsableURL(std::string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && isBlank(text[a])) ++a;
    while (b > a && isBlank(text[b - 1])) --b;
    const std::string_view trimmed = text.substr(a, b - a);
    const std::size_t colon = trimmed.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    std::string scheme(trimmed.substr(0, colon));
    // Lowered only for the comparison; the returned address keeps its own case.
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // No blanks or control characters inside; a host before the path.
    for (char c : trimmed)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    const std::size_t hostStart = colon + 3;
    std::size_t hostEnd = trimmed.find_first_of("/?#", hostStart);
    if (hostEnd == std::string_view::npos) hostEnd = trimmed.size();
    std::string_view authority = trimmed.substr(hostStart, hostEnd - hostStart);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (auto port = authority.rfind(':');
        port != std::string_view::npos && authority.find(']') == std::string_view::npos)
        authority = authority.substr(0, port);
    if (authority.empty()) return std::nullopt;
    return replaced(trimmed, [](std::string& out, std::string_view bytes, unsigned) {
        for (unsigned char c : bytes) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    });
}

}  // namespace scanned_text
