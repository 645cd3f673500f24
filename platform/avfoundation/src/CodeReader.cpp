#include "av/CodeReader.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace av {

namespace reader_detail {

// zbar.h puts its C interface in namespace zbar when read as C++.
using namespace ::zbar;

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

}  // namespace reader_detail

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

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const auto& s : kSymbologies)
        if (types.empty() || std::find(types.begin(), types.end(), s.type) != types.end())
            zbar_image_scanner_set_config(scanner, s.symbol, ZBAR_CFG_ENABLE, 1);

    std::vector<std::uint8_t> grey = greyOf(image, x0, y0, w, h);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(w), unsigned(h));
    zbar_image_set_data(zimage, grey.data(), grey.size(), nullptr);
    if (zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s)) {
            const char* type = typeOf(zbar_symbol_get_type(s));
            if (!type) continue;
            ReadCode code;
            code.type = type;
            code.text.assign(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
            double minX = 1, minY = 1, maxX = 0, maxY = 0;
            for (unsigned i = 0; i < zbar_symbol_get_loc_size(s); ++i) {
                const cg::Point p{(double(zbar_symbol_get_loc_x(s, i)) + double(x0)) / W,
                                  (double(zbar_symbol_get_loc_y(s, i)) + double(y0)) / H};
                code.corners.push_back(p);
                minX = std::min(minX, p.x), minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
            }
            if (!code.corners.empty()) code.bounds = {minX, minY, maxX - minX, maxY - minY};
            out.push_back(std::move(code));
        }
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return out;
}

}  // namespace av
