#pragma once
// Reads QR and 1-D codes in a picture with zbar: the reading behind the
// metadata output and the still-picture recognition of the scanning screens.

#include <string>
#include <vector>

#include "cg/Geometry.h"
#include "cg/Image.h"

namespace av {

// AVMetadataObjectType values.
inline constexpr const char* kMetadataObjectTypeQRCode = "org.iso.QRCode";
inline constexpr const char* kMetadataObjectTypeEAN13Code = "org.gnu.ean13";
inline constexpr const char* kMetadataObjectTypeEAN8Code = "org.gnu.ean8";
inline constexpr const char* kMetadataObjectTypeUPCECode = "org.gnu.upc-e";
inline constexpr const char* kMetadataObjectTypeCode39Code = "org.iso.Code39";
inline constexpr const char* kMetadataObjectTypeCode93Code = "com.intermec.Code93";
inline constexpr const char* kMetadataObjectTypeCode128Code = "org.iso.Code128";
inline constexpr const char* kMetadataObjectTypePDF417Code = "org.iso.PDF417";
inline constexpr const char* kMetadataObjectTypeInterleaved2of5Code = "org.ansi.Interleaved2of5";

// Every type the reader knows.
const std::vector<std::string>& readableCodeTypes();

struct ReadCode {
    std::string type;  // a kMetadataObjectType... value
    std::string text;  // UTF-8
    // Where it lies, in unit coordinates of the picture (top-left origin):
    // its bounding box and the corner points zbar found.
    cg::Rect bounds;
    std::vector<cg::Point> corners;
};

// The codes of the given types (empty: every type) inside region (unit
// coordinates of the picture, (0, 0, 1, 1) for all of it), in the order
// zbar found them.
std::vector<ReadCode> readCodes(const cg::Image& image, const std::vector<std::string>& types = {},
                                cg::Rect region = {0, 0, 1, 1});

// The text of a QR code's bytes that name no character set: valid UTF-8 as it
// is; else zbar's own reading (zbarGuess) when it found Japanese kana in them;
// else the GB 18030 text of the bytes; else zbar's reading.
std::string textOfBytes(const std::string& bytes, const std::string& zbarGuess);

}  // namespace av
