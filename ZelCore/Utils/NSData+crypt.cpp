/*
 * Encrypts and decrypts bytes with AES, DES and triple DES, and writes Base64. The cipher
 * functions differ only in the cipher, key size and padding they hand to run, which pads the key
 * and calls the crypto library.
 */
#include "ZelCore/Utils/NSData+crypt.h"

#include "ns/Base64.h"
#include "ns/Crypto.h"

namespace crypt_ {
namespace data_crypt_detail {

// The key text's bytes padded with zeros to size; nullopt when it is longer.
std::optional<ns::Data> paddedKey(std::string_view key, std::size_t size) {
    // Refused rather than cut short. A three-byte key for size 8 is followed by five zero bytes; a
    // nine-byte key fails.
    if (key.size() > size) return std::nullopt;
    ns::Data k(size, 0);
    std::copy(key.begin(), key.end(), k.begin());
    return k;
}

std::optional<ns::Data> run(bool encrypt, ns::crypto::Cipher cipher, std::size_t keySize, const ns::Data& data,
                            std::string_view key, ns::crypto::Padding padding) {
    auto k = paddedKey(key, keySize);
    if (!k) return std::nullopt;
    // An empty IV is all zeros; ECB ignores it.
    return encrypt ? ns::crypto::encrypt(cipher, *k, {}, data, padding)
                   : ns::crypto::decrypt(cipher, *k, {}, data, padding);
}

}  // namespace data_crypt_detail

using ns::crypto::Cipher;
using ns::crypto::Padding;

// Cipher, key size and padding must stay equal to those in AES256DecryptWithKey, or data encrypted
// here can no longer be read back.
std::optional<ns::Data> AES256EncryptWithKey(const ns::Data& data, std::string_view key) {
    return data_crypt_detail::run(true, Cipher::Aes128Ecb, 16, data, key, Padding::PKCS7);
}

std::optional<ns::Data> AES256DecryptWithKey(const ns::Data& data, std::string_view key) {
    return data_crypt_detail::run(false, Cipher::Aes128Ecb, 16, data, key, Padding::PKCS7);
}

std::optional<ns::Data> DESEncryptWithKey(const ns::Data& data, std::string_view key) {
    return data_crypt_detail::run(true, Cipher::DesCbc, 8, data, key, Padding::PKCS7);
}

std::optional<ns::Data> DESDecryptWithKey(const ns::Data& data, std::string_view key) {
    return data_crypt_detail::run(false, Cipher::DesCbc, 8, data, key, Padding::PKCS7);
}

std::optional<ns::Data> DES3EncryptWithKey(const ns::Data& data, std::string_view key) {
    return data_crypt_detail::run(true, Cipher::Des3Ecb, 24, data, key, Padding::PKCS7);
}

// Five bytes put through DES3EncryptWithKey come back as eight, the last three each holding the
// value 3; the caller has to strip them.
std::optional<ns::Data> DES3DecryptWithKey(const ns::Data& data, std::string_view key) {
    // Whatever padding the plain text had stays on it.
    return data_crypt_detail::run(false, Cipher::Des3Ecb, 24, data, key, Padding::None);
}

std::string newStringInBase64FromData(const ns::Data& data) {
    // The single byte "M" gives "TQ" here, while base64encode gives "TQ==".
    static constexpr ns::Base64Alphabet kUnpadded{ns::kBase64Standard.characters, "", ""};
    return ns::base64Encode(data, ns::Base64LineBreaks::None, kUnpadded);
}

std::string base64encode(std::string_view text) { return ns::base64Encode(text); }

}  // namespace crypt_
