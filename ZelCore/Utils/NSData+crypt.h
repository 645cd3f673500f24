#pragma once
// Ciphers and Base64 on bytes (the data category "crypt"). The namespace has
// a trailing underscore because the C library declares a global crypt().
//
// Keys are the UTF-8 of the key text padded with zero bytes to the key size
// (AES 16 bytes: AES-128 whatever the name says; DES 8; triple DES 24); a
// longer key gives nullopt. Every operation returns new data, or nullopt on
// failure (wrong block length, bad padding, cipher unavailable).

#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"

namespace crypt_ {

// AES-128, ECB, PKCS#7.
std::optional<ns::Data> AES256EncryptWithKey(const ns::Data& data, std::string_view key);
std::optional<ns::Data> AES256DecryptWithKey(const ns::Data& data, std::string_view key);
// DES, CBC with an all-zero IV, PKCS#7.
std::optional<ns::Data> DESEncryptWithKey(const ns::Data& data, std::string_view key);
std::optional<ns::Data> DESDecryptWithKey(const ns::Data& data, std::string_view key);
// Triple DES, ECB; encryption adds PKCS#7 padding, decryption removes none.
std::optional<ns::Data> DES3EncryptWithKey(const ns::Data& data, std::string_view key);
std::optional<ns::Data> DES3DecryptWithKey(const ns::Data& data, std::string_view key);

// Standard Base64 without "=" padding and without line breaks.
std::string newStringInBase64FromData(const ns::Data& data);
// Standard Base64 of the text's UTF-8 bytes with "=" padding; "" for "".
std::string base64encode(std::string_view text);

}  // namespace crypt_
