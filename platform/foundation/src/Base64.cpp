#include "ns/Base64.h"

#include <array>

namespace ns {
namespace base64_detail {

std::array<int, 256> decodeTable(std::string_view characters) {
    std::array<int, 256> t;
    t.fill(-1);
    for (std::size_t i = 0; i < characters.size() && i < 64; ++i) t[static_cast<unsigned char>(characters[i])] = int(i);
    return t;
}

bool strip(std::string& kept, std::string_view pad, std::size_t remainder) {
    if (pad.empty() || kept.size() < pad.size() || !std::string_view(kept).ends_with(pad)) return false;
    if ((kept.size() - pad.size()) % 4 != remainder) return false;
    kept.resize(kept.size() - pad.size());
    return true;
}

}  // namespace base64_detail

std::string base64Encode(std::span<const std::uint8_t> bytes, Base64LineBreaks breaks, const Base64Alphabet& alphabet) {
    const std::string_view a = alphabet.characters;
    if (a.size() != 64) return {};
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 24);
    std::size_t lineLength = 0;
    auto put = [&](char c) {
        if (breaks == Base64LineBreaks::CRLFEvery64 && lineLength == 64) {
            out += "\r\n";
            lineLength = 0;
        }
        out.push_back(c);
        ++lineLength;
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        put(a[v >> 18]);
        put(a[(v >> 12) & 63]);
        put(a[(v >> 6) & 63]);
        put(a[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned b0 = bytes[i];
        put(a[b0 >> 2]);
        put(a[(b0 & 3) << 4]);
        for (char c : alphabet.padAfterOneByte) put(c);
    } else if (rest == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        put(a[b0 >> 2]);
        put(a[((b0 & 3) << 4) | (b1 >> 4)]);
        put(a[(b1 & 15) << 2]);
        for (char c : alphabet.padAfterTwoBytes) put(c);
    }
    return out;
}

std::optional<Data> base64Decode(std::string_view text, const Base64Alphabet& alphabet) {
    if (alphabet.characters.size() != 64) return std::nullopt;
    const auto table = base64_detail::decodeTable(alphabet.characters);
    auto isPad = [&](char c) {
        return alphabet.padAfterOneByte.find(c) != std::string_view::npos ||
               alphabet.padAfterTwoBytes.find(c) != std::string_view::npos;
    };
    // Keep the alphabet and the padding characters; everything else is noise.
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (table[static_cast<unsigned char>(c)] >= 0 || isPad(c)) kept.push_back(c);
    if (!base64_detail::strip(kept, alphabet.padAfterOneByte, 2))
        base64_detail::strip(kept, alphabet.padAfterTwoBytes, 3);

    Data out;
    out.reserve(kept.size() / 4 * 3 + 2);
    unsigned acc = 0;
    int n = 0;
    for (char c : kept) {
        const int v = table[static_cast<unsigned char>(c)];
        if (v < 0) continue;  // a padding character inside the text
        acc = (acc << 6) | unsigned(v);
        if (++n == 4) {
            out.push_back(static_cast<std::uint8_t>(acc >> 16));
            out.push_back(static_cast<std::uint8_t>(acc >> 8));
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            n = 0;
        }
    }
    if (n == 1) return std::nullopt;
    if (n == 2) {
        out.push_back(static_cast<std::uint8_t>(acc >> 4));
    } else if (n == 3) {
        out.push_back(static_cast<std::uint8_t>(acc >> 10));
        out.push_back(static_cast<std::uint8_t>(acc >> 2));
    }
    return out;
}

}  // namespace ns
