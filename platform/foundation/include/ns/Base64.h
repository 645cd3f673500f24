#pragma once
// Base64 as NSData writes and reads it, plus the same layout over an
// alphabet and padding of the caller's choice.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ns/Data.h"

namespace ns {

// 64 distinct ASCII characters, and the text that ends an encoding whose last
// group holds one byte (standard "==") or two bytes (standard "="). Empty
// padding texts give an encoding without padding.
struct Base64Alphabet {
    std::string_view characters;
    std::string_view padAfterOneByte;
    std::string_view padAfterTwoBytes;
};

// RFC 4648's alphabet with "=" padding.
inline constexpr Base64Alphabet kBase64Standard{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/",
                                                "==", "="};

enum class Base64LineBreaks {
    None,
    // A carriage return and line feed after every 64 characters, none after
    // the last line (NSDataBase64Encoding64CharacterLineLength with both
    // end-of-line options).
    CRLFEvery64,
};

std::string base64Encode(std::span<const std::uint8_t> bytes, Base64LineBreaks breaks = Base64LineBreaks::None,
                         const Base64Alphabet& alphabet = kBase64Standard);
inline std::string base64Encode(std::string_view text, Base64LineBreaks breaks = Base64LineBreaks::None,
                                const Base64Alphabet& alphabet = kBase64Standard) {
    return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), breaks, alphabet);
}

// Skips every character outside the alphabet (line breaks, blanks, junk), as
// NSDataBase64DecodingIgnoreUnknownCharacters; trailing padding is optional.
// nullopt when the characters left cannot be a whole encoding (one character
// too many for a group). Exact when the padding characters are not in the
// alphabet.
std::optional<Data> base64Decode(std::string_view text, const Base64Alphabet& alphabet = kBase64Standard);

}  // namespace ns
