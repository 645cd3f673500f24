/*
 * Converts between UTF-8 text and Base64 of its UTF-16 form. Encoding is left to the ns helpers,
 * while decoding runs in a single pass without a buffer in between: the table turns characters
 * into six-bit values, each four of them give three bytes, and Utf16Reader joins bytes into units
 * and units into characters appended to the caller's string. The reader keeps state between bytes,
 * so finish has to be called once after the last one. When decoding fails, the output may already
 * hold part of the text.
 */
#include "app/storage/Utf16Base64.h"

#include <cstdint>

#include "ns/Base64.h"
#include "ns/String.h"

namespace utf16_base64_detail {

// 0-63 for the standard alphabet, -1 for anything else.
struct DecodeTable {
    std::int8_t value[256];
    constexpr DecodeTable() : value() {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // The index is cast to unsigned char because plain char may be signed, and a byte above
        // 127 would then index before the array. The padding sign keeps -1, so one in the middle
        // of the text is refused.
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
};
constexpr DecodeTable kTable;

// Turns UTF-16 bytes into UTF-8 as they come: the first unit may be a
// byte-order mark (FE FF big-endian, FF FE little-endian, none means
// little-endian); lone surrogates become U+FFFD.
class Utf16Reader {
public:
    explicit Utf16Reader(std::string& out) : out_(out) {}

    void byte(std::uint8_t b) {
        if (!havePending_) {
            pending_ = b;
            havePending_ = true;
            return;
        }
        havePending_ = false;
        // Only the first unit can be a mark; the same bytes further on are passed to unit like any
        // others.
        if (first_) {
            first_ = false;
            if (pending_ == 0xFE && b == 0xFF) {
                bigEndian_ = true;
                return;
            }
            if (pending_ == 0xFF && b == 0xFE) return;
        }
        unit(static_cast<char16_t>(bigEndian_ ? (pending_ << 8 | b) : (b << 8 | pending_)));
    }

    // False for an odd number of bytes.
    bool finish() {
        // A high surrogate still held here was the last unit, so its partner can no longer come.
        if (highSurrogate_) ns::appendUTF8(out_, 0xFFFD);
        return !havePending_;
    }

private:
    void unit(char16_t u) {
        // Zero can stand for "none held" because it lies outside the high surrogate range.
        if (highSurrogate_) {
            char16_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // Worked example: D83D then DE00 gives 0x3D << 10 = 0xF400, plus 0x10000 plus
                // 0x200, which is U+1F600.
                ns::appendUTF8(out_, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00));
                return;
            }
            // Replaces only the held unit. The current one goes on to the tests below, since it
            // may be a plain character or the start of a new pair.
            ns::appendUTF8(out_, 0xFFFD);
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            highSurrogate_ = u;
        else if (u >= 0xDC00 && u <= 0xDFFF)
            ns::appendUTF8(out_, 0xFFFD);
        else
            ns::appendUTF8(out_, u);
    }

    std::string& out_;
    std::uint8_t pending_ = 0;
    bool havePending_ = false;
    bool first_ = true;
    bool bigEndian_ = false;
    char16_t highSurrogate_ = 0;
};

}  // namespace utf16_base64_detail

std::string utf16Base64Encode(std::string_view text) {
    if (text.empty()) return {};
    return ns::base64Encode(ns::utf16DataWithBOM(text));
}

bool utf16Base64DecodeInto(std::string_view stored, std::string& out) {
    using namespace utf16_base64_detail;
    out.clear();
    // Strict Base64: whole groups of four, at most two padding characters at the end.
    if (stored.size() % 4 != 0) return false;
    std::size_t end = stored.size();
    int pad = 0;
    while (end > 0 && pad < 2 && stored[end - 1] == '=') {
        --end;
        ++pad;
    }
    if (end % 4 == 1) return false;
    out.reserve(end / 2);
    Utf16Reader reader(out);
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        int v = kTable.value[static_cast<unsigned char>(stored[i])];
        if (v < 0) return false;
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            reader.byte(static_cast<std::uint8_t>(bits >> 16));
            reader.byte(static_cast<std::uint8_t>(bits >> 8));
            reader.byte(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // Two characters left over carry 12 bits, one byte and 4 spare bits; three carry 18, two bytes
    // and 2 spare. "//5BAA==" shows it: the first group gives FF FE 41, the remaining "AA" gives
    // 00, and the reader drops the mark and appends "A".
    if (count == 2) {
        reader.byte(static_cast<std::uint8_t>(bits >> 4));
    } else if (count == 3) {
        reader.byte(static_cast<std::uint8_t>(bits >> 10));
        reader.byte(static_cast<std::uint8_t>(bits >> 2));
    }
    // Valid Base64 can still fail here: "QQ==" holds a single byte, which is half a unit.
    return reader.finish();
}

std::optional<std::string> utf16Base64Decode(std::string_view stored) {
    std::string out;
    if (!utf16Base64DecodeInto(stored, out)) return std::nullopt;
    return out;
}
