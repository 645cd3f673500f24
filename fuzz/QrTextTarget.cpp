// The text of a QR code: its bytes as the reader turns them into text (with
// zbar's own reading beside them), then as the scan result page shows the
// text and opens it.
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "app/tools/ScannedText.h"
#include "av/CodeReader.h"
#include "ns/String.h"

namespace zel_fuzz {
namespace qr_text_detail {

// A character the page shows as an escape, as its UTF-8 bytes: a control
// character (C0, DEL, C1), a bidirectional control or a zero-width
// character. None may be left.
bool holdsHidden(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    }
    for (const char* hidden : {"\xD8\x9C", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB",
                               "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7",
                               "\xE2\x81\xA8", "\xE2\x81\xA9", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D",
                               "\xE2\x81\xA0", "\xEF\xBB\xBF"})
        if (s.find(hidden) != std::string_view::npos) return true;
    return false;
}

}  // namespace qr_text_detail

int qrText(const std::uint8_t* data, std::size_t size) {
    using qr_text_detail::holdsHidden;
    // The code's bytes, then after a 0 byte what zbar made of them.
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    const std::string bytes(all.substr(0, cut));
    const std::string guess(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));
    const std::string text = av::textOfBytes(bytes, guess);
    if (!ns::isValidUTF8(text)) __builtin_trap();
    if (ns::isValidUTF8(bytes) && text != bytes) __builtin_trap();

    for (const std::string& scanned : {text, bytes}) {
        const std::string shown = scanned_text::shown(scanned);
        if (holdsHidden(shown)) __builtin_trap();
        if (!holdsHidden(scanned) && shown != scanned) __builtin_trap();
        if (const auto url = scanned_text::browsableURL(scanned)) {
            if (holdsHidden(*url)) __builtin_trap();
            if (url->find(' ') != std::string::npos || url->find("://") == std::string::npos) __builtin_trap();
        }
    }
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::qrText)
