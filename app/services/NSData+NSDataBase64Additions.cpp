#include "app/services/NSData+NSDataBase64Additions.h"

namespace NSDataBase64Additions {
namespace base64additions_detail {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace base64additions_detail

ns::Data dataWithBase64EncodedString(const std::optional<std::string>& text) {
    return initWithBase64EncodedString(text);
}

ns::Data initWithBase64EncodedString(const std::optional<std::string>& text) {
    ns::Data out;
    if (!text) return out;
    for (unsigned char c : *text)
        if (c > 0x7f) return out;
    int group[4];
    int pending = 0;
    for (unsigned char c : *text) {
        if (c == '=') break;
        int v = base64additions_detail::valueOf(c);
        if (v < 0) continue;
        group[pending++] = v;
        if (pending == 4) {
            out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
            out.push_back(static_cast<std::uint8_t>((group[1] & 0xf) << 4 | group[2] >> 2));
            out.push_back(static_cast<std::uint8_t>((group[2] & 0x3) << 6 | group[3]));
            pending = 0;
        }
    }
    // What a pending group holds: one or two values give one byte, three give two.
    if (pending >= 1) {
        int g1 = pending >= 2 ? group[1] : 0;
        out.push_back(static_cast<std::uint8_t>(group[0] << 2 | g1 >> 4));
        if (pending == 3) out.push_back(static_cast<std::uint8_t>((g1 & 0xf) << 4 | group[2] >> 2));
    }
    return out;
}

std::string base64Encoding(const ns::Data& data) { return base64EncodingWithLineLength(data, 0); }

std::string base64EncodingWithLineLength(const ns::Data& data, long lineLength) {
    const auto& abc = base64additions_detail::kAlphabet;
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + (lineLength > 0 ? data.size() / 3 / lineLength + 2 : 0));
    long onLine = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::size_t left = data.size() - i;
        unsigned b0 = data[i], b1 = left > 1 ? data[i + 1] : 0, b2 = left > 2 ? data[i + 2] : 0;
        out += abc[b0 >> 2];
        out += abc[(b0 & 0x3) << 4 | b1 >> 4];
        out += left > 1 ? abc[(b1 & 0xf) << 2 | b2 >> 6] : '=';
        out += left > 2 ? abc[b2 & 0x3f] : '=';
        if (lineLength > 0) {
            onLine += 4;
            if (onLine >= lineLength) {
                out += '\n';
                onLine = 0;
            }
        }
    }
    return out;
}
}  // namespace NSDataBase64Additions
