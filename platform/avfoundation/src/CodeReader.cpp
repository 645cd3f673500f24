#include "av/CodeReader.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ns/Log.h"
#include "ns/SharedLibrary.h"
#include "ns/String.h"

namespace av {

namespace reader_detail {

// zbar.h puts its C interface in namespace zbar when read as C++.
using namespace ::zbar;

#define ZEL_ZBAR_FUNCTIONS(X)                                                                                   \
    X(zbar_image_scanner_create) X(zbar_image_scanner_set_config) X(zbar_image_scanner_destroy)               \
    X(zbar_image_create) X(zbar_image_set_format) X(zbar_image_set_size) X(zbar_image_set_data)               \
    X(zbar_image_destroy) X(zbar_scan_image) X(zbar_image_first_symbol) X(zbar_symbol_next)                   \
    X(zbar_symbol_get_type) X(zbar_symbol_get_data) X(zbar_symbol_get_data_length) X(zbar_symbol_get_loc_size) \
    X(zbar_symbol_get_loc_x) X(zbar_symbol_get_loc_y)

struct Zbar {
#define ZEL_ZBAR_POINTER(name) decltype(&::zbar::name) name = nullptr;
    ZEL_ZBAR_FUNCTIONS(ZEL_ZBAR_POINTER)
#undef ZEL_ZBAR_POINTER
};

// zbar comes with the first code read: a program that never scans never loads it.
const Zbar* zbarLibrary() {
    static const Zbar* loaded = []() -> const Zbar* {
        auto* z = new Zbar;  // for the process
        std::string why;
#define ZEL_ZBAR_SLOT(name) ns::LibraryFunction{#name, reinterpret_cast<void**>(&z->name)},
        if (ns::openLibrary("libzbar.so.0", {ZEL_ZBAR_FUNCTIONS(ZEL_ZBAR_SLOT)}, &why)) return z;
#undef ZEL_ZBAR_SLOT
        ns::logWarning("code reader: %s\n", why.c_str());
        delete z;
        return nullptr;
    }();
    return loaded;
}

struct Symbology {
    const char* type;
    zbar_symbol_type_t symbol;
};

// EAN-13 alone (not UPC-A), so that a code with a leading 0 reads whole,
// as the phone's camera reports it.
constexpr Symbology kSymbologies[] = {
    {kMetadataObjectTypeQRCode, ZBAR_QRCODE},           {kMetadataObjectTypeEAN13Code, ZBAR_EAN13},
    {kMetadataObjectTypeEAN8Code, ZBAR_EAN8},           {kMetadataObjectTypeUPCECode, ZBAR_UPCE},
    {kMetadataObjectTypeCode39Code, ZBAR_CODE39},       {kMetadataObjectTypeCode93Code, ZBAR_CODE93},
    {kMetadataObjectTypeCode128Code, ZBAR_CODE128},     {kMetadataObjectTypePDF417Code, ZBAR_PDF417},
    {kMetadataObjectTypeInterleaved2of5Code, ZBAR_I25},
};

const char* typeOf(zbar_symbol_type_t symbol) {
    for (const auto& s : kSymbologies)
        if (s.symbol == symbol) return s.type;
    return nullptr;
}

// Grey levels (Y800) of the pixel rectangle, transparency over white.
std::vector<std::uint8_t> greyOf(const cg::Image& image, std::size_t x0, std::size_t y0, std::size_t w, std::size_t h) {
    const std::vector<std::uint8_t> rgba = image.copyRGBA();
    const std::size_t stride = image.width() * 4;
    std::vector<std::uint8_t> grey(w * h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = rgba.data() + (y0 + y) * stride + (x0 + x) * 4;
            const unsigned lum = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
            grey[y * w + x] = std::uint8_t((lum * p[3] + 255u * (255u - p[3])) / 255u);
        }
    return grey;
}

// One symbol as zbar read it: its type, its data, its corners in pixels.
struct ScannedSymbol {
    const char* type;
    std::string data;
    std::vector<std::pair<double, double>> corners;
};

// The symbols of the grey picture. binary: QR data as the bytes the code
// holds (a named character set is still converted to UTF-8), else as zbar
// converts them.
std::vector<ScannedSymbol> scan(const Zbar& z, std::vector<std::uint8_t>& grey, std::size_t w, std::size_t h,
                                const std::vector<std::string>& types, bool binary) {
    std::vector<ScannedSymbol> out;
    zbar_image_scanner_t* scanner = z.zbar_image_scanner_create();
    z.zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const auto& s : kSymbologies)
        if (types.empty() || std::find(types.begin(), types.end(), s.type) != types.end())
            z.zbar_image_scanner_set_config(scanner, s.symbol, ZBAR_CFG_ENABLE, 1);
    if (binary) z.zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* zimage = z.zbar_image_create();
    z.zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    z.zbar_image_set_size(zimage, unsigned(w), unsigned(h));
    z.zbar_image_set_data(zimage, grey.data(), grey.size(), nullptr);
    if (z.zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t* s = z.zbar_image_first_symbol(zimage); s; s = z.zbar_symbol_next(s)) {
            const char* type = typeOf(z.zbar_symbol_get_type(s));
            if (!type) continue;
            ScannedSymbol symbol{type, std::string(z.zbar_symbol_get_data(s), z.zbar_symbol_get_data_length(s)), {}};
            for (unsigned i = 0; i < z.zbar_symbol_get_loc_size(s); ++i)
                symbol.corners.emplace_back(double(z.zbar_symbol_get_loc_x(s, i)), double(z.zbar_symbol_get_loc_y(s, i)));
            out.push_back(std::move(symbol));
        }
    }
    z.zbar_image_destroy(zimage);
    z.zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace reader_detail

std::string textOfBytes(const std::string& bytes, const std::string& zbarGuess) {
    if (ns::isValidUTF8(bytes)) return bytes;
    // zbar's guess holds kana: Japanese it recognised.
    const std::u16string guess = ns::toUTF16(zbarGuess);
    const bool kana = std::any_of(guess.begin(), guess.end(), [](char16_t c) { return c >= 0x3041 && c <= 0x30FF; });
    if (!kana)
        if (auto gb = ns::stringFromGB18030Data(ns::Data(bytes.begin(), bytes.end()))) return *gb;
    if (!zbarGuess.empty() && ns::isValidUTF8(zbarGuess)) return zbarGuess;
    // Bytes of no known text: what is valid of them.
    return ns::fromUTF16(ns::toUTF16(bytes));
}

const std::vector<std::string>& readableCodeTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> out;
        for (const auto& s : reader_detail::kSymbologies) out.emplace_back(s.type);
        return out;
    }();
    return types;
}

std::vector<ReadCode> readCodes(const cg::Image& image, const std::vector<std::string>& types, cg::Rect region) {
    using namespace reader_detail;
    using namespace ::zbar;
    std::vector<ReadCode> out;
    const double W = double(image.width()), H = double(image.height());
    if (W < 1 || H < 1) return out;
    // The region in whole pixels, cut to the picture.
    const double left = std::clamp(region.origin.x, 0.0, 1.0) * W;
    const double top = std::clamp(region.origin.y, 0.0, 1.0) * H;
    const double right = std::clamp(region.origin.x + region.size.width, 0.0, 1.0) * W;
    const double bottom = std::clamp(region.origin.y + region.size.height, 0.0, 1.0) * H;
    const auto x0 = std::size_t(std::floor(left)), y0 = std::size_t(std::floor(top));
    const auto x1 = std::size_t(std::ceil(right)), y1 = std::size_t(std::ceil(bottom));
    if (x1 <= x0 || y1 <= y0) return out;
    const std::size_t w = x1 - x0, h = y1 - y0;
    const Zbar* z = zbarLibrary();
    if (!z) return out;

    std::vector<std::uint8_t> grey = greyOf(image, x0, y0, w, h);
    std::vector<ScannedSymbol> raw = scan(*z, grey, w, h, types, true);
    std::vector<ScannedSymbol> guessed;  // zbar's own reading of the texts, scanned only when needed
    std::size_t qrIndex = 0;
    for (auto& symbol : raw) {
        ReadCode code;
        code.type = symbol.type;
        code.text = std::move(symbol.data);
        if (code.type == kMetadataObjectTypeQRCode) {
            // Codes without a named character set hold bytes zbar would guess at
            // (UTF-8 with a few CJK characters reads as Shift-JIS): valid UTF-8
            // is taken as it is, anything else as zbar's Japanese or GB 18030.
            if (!ns::isValidUTF8(code.text)) {
                if (guessed.empty()) guessed = scan(*z, grey, w, h, {kMetadataObjectTypeQRCode}, false);
                const std::string guess = qrIndex < guessed.size() ? guessed[qrIndex].data : std::string();
                code.text = textOfBytes(code.text, guess);
            }
            ++qrIndex;
        }
        double minX = 1, minY = 1, maxX = 0, maxY = 0;
        for (const auto& [px, py] : symbol.corners) {
            const cg::Point p{(px + double(x0)) / W, (py + double(y0)) / H};
            code.corners.push_back(p);
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
        if (!code.corners.empty()) code.bounds = {minX, minY, maxX - minX, maxY - minY};
        out.push_back(std::move(code));
    }
    return out;
}

}  // namespace av
