#pragma once
// Digests, ciphers, signatures and random bytes (CommonCrypto's and
// Security's share of the platform). MD5 is our own, so that its initial
// chaining values can be chosen; everything else runs on OpenSSL.
// Every operation is stateless and may run on any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ns/Data.h"

namespace ns::crypto {

using Bytes = std::span<const std::uint8_t>;

inline Bytes bytesOf(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// RFC 1321 MD5; the four chaining words may start from other values.
class Md5 {
public:
    static constexpr std::uint32_t kA = 0x67452301, kB = 0xefcdab89, kC = 0x98badcfe, kD = 0x10325476;

    explicit Md5(std::uint32_t a = kA, std::uint32_t b = kB, std::uint32_t c = kC, std::uint32_t d = kD);

    void update(Bytes bytes);
    void update(std::string_view text) { update(bytesOf(text)); }
    // The 16-byte digest. The object is spent afterwards.
    Data finish();

private:
    void block(const std::uint8_t* p);

    std::uint32_t state_[4];
    std::uint64_t length_ = 0;  // bytes fed so far
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
};

Data md5(Bytes bytes);
inline Data md5(std::string_view text) { return md5(bytesOf(text)); }
// Lower-case hex of the MD5 digest.
std::string md5Hex(Bytes bytes);
inline std::string md5Hex(std::string_view text) { return md5Hex(bytesOf(text)); }

// Lower-case hex of any bytes.
std::string hexString(Bytes bytes);

Data sha1(Bytes bytes);
Data sha256(Bytes bytes);
Data hmacSha1(Bytes key, Bytes message);

enum class Cipher {
    Aes128Ecb,  // 16-byte key
    Aes128Cbc,  // 16-byte key, 16-byte IV
    DesEcb,     // 8-byte key
    DesCbc,     // 8-byte key, 8-byte IV
    Des3Ecb,    // 24-byte key (EDE3)
    Des3Cbc,    // 24-byte key, 8-byte IV
};

enum class Padding {
    PKCS7,
    // The input must be whole blocks; decryption removes nothing.
    None,
};

// nullopt when the key or IV has the wrong size, when the ciphertext is not
// whole blocks or its padding is wrong, or when the cipher is unavailable
// (single DES needs OpenSSL's legacy provider). An empty IV means all zeros;
// ECB ignores the IV.
std::optional<Data> encrypt(Cipher cipher, Bytes key, Bytes iv, Bytes input, Padding padding = Padding::PKCS7);
std::optional<Data> decrypt(Cipher cipher, Bytes key, Bytes iv, Bytes input, Padding padding = Padding::PKCS7);

// RSA PKCS #1 v1.5 signature with SHA-1. The private key is PEM text (PKCS #8
// or PKCS #1) or the Base64 of its DER form; nullopt for a key that does not
// read as an RSA private key.
std::optional<Data> rsaSha1Sign(std::string_view privateKey, Bytes message);
// The key may be a public key (PEM or Base64 of DER SubjectPublicKeyInfo) or a
// private key as above. False for any failure.
bool rsaSha1Verify(std::string_view key, Bytes message, Bytes signature);

// Cryptographically strong random bytes; empty only if the generator fails.
Data randomBytes(std::size_t count);

}  // namespace ns::crypto
