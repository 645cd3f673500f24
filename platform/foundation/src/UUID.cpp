/*
 * Makes random version 4 UUIDs and converts between their 16 bytes and the 36-character text form.
 * Parsing takes hex digits in either case and printing gives upper case, so parsing a text and
 * printing it again normalises its case.
 */
#include "ns/UUID.h"

#include <algorithm>

#include "ns/Crypto.h"

namespace ns {
namespace uuid_detail {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace uuid_detail

UUID UUID::create() {
    UUID u;
    const Data random = crypto::randomBytes(16);
    std::copy_n(random.begin(), std::min<std::size_t>(random.size(), 16), u.bytes_.begin());
    // Only the high four bits are replaced: 0xAB becomes 0x4B.
    u.bytes_[6] = static_cast<std::uint8_t>((u.bytes_[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so this byte prints with a first digit of 8, 9, A or B.
    u.bytes_[8] = static_cast<std::uint8_t>((u.bytes_[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return u;
}

std::optional<UUID> UUID::createWithUUIDString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    UUID u;
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (uuid_detail::isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int hi = uuid_detail::hexDigit(text[i]);
        // The groups have 8, 4, 4, 4 and 12 digits, all even, so in well-formed text a pair does
        // not straddle a dash.
        const int lo = i + 1 < text.size() ? uuid_detail::hexDigit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        u.bytes_[k++] = static_cast<std::uint8_t>((hi << 4) | lo);
        // Skips the low digit; together with the loop's own step this moves on by two.
        ++i;
    }
    return u;
}

std::string UUID::UUIDString() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Bytes 4, 6, 8 and 10 begin at text positions 8, 13, 18 and 23, where the parser expects
        // the dashes.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes_[i] >> 4]);
        out.push_back(kHex[bytes_[i] & 15]);
    }
    return out;
}

}  // namespace ns
