#include "sqlc/PageCodec.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "ns/Log.h"

namespace sqlc {

namespace page_codec_detail {

// The PDF padding of the key derivation.
constexpr std::uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                       0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                       0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

void md5(const std::uint8_t* data, std::size_t length, std::uint8_t out[16]) {
    unsigned int n = 16;
    EVP_Digest(data, length, out, &n, EVP_md5(), nullptr);
}

void padPassword(std::string_view password, std::uint8_t out[32]) {
    const std::size_t m = password.size() < 32 ? password.size() : 32;
    if (m) std::memcpy(out, password.data(), m);
    std::memcpy(out + m, kPadding, 32 - m);
}

// RC4 lives in OpenSSL's legacy provider; it is loaded into a library
// context of its own so that the process's default one stays as it is.
EVP_CIPHER* rc4Cipher() {
    static EVP_CIPHER* cipher = [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        if (!ctx || !OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default")) {
            ns::logWarning("sqlc: OpenSSL's legacy provider is missing (RC4)\n");
            return static_cast<EVP_CIPHER*>(nullptr);
        }
        return EVP_CIPHER_fetch(ctx, "RC4", nullptr);
    }();
    return cipher;
}

bool rc4(const std::uint8_t key[16], std::uint8_t* data, int length) {
    EVP_CIPHER* cipher = rc4Cipher();
    if (!cipher) return false;
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int out = 0, tail = 0;
    bool ok = c && EVP_EncryptInit_ex2(c, cipher, key, nullptr, nullptr) &&
              EVP_EncryptUpdate(c, data, &out, data, length) && EVP_EncryptFinal_ex(c, data + out, &tail);
    EVP_CIPHER_CTX_free(c);
    return ok;
}

void initialVector(std::uint32_t seed, std::uint8_t iv[16]) {
    std::uint8_t initKey[16];
    std::int64_t z = std::int64_t(seed) + 1;
    for (int j = 0; j < 4; ++j) {
        // Park-Miller, Schrage's form: 40692 z mod 2147483399.
        const std::int64_t q = z / 52774;
        z = 40692 * (z - 52774 * q) - 3791 * q;
        if (z < 0) z += 2147483399LL;
        const auto w = std::uint32_t(z);
        initKey[4 * j + 0] = std::uint8_t(w);
        initKey[4 * j + 1] = std::uint8_t(w >> 8);
        initKey[4 * j + 2] = std::uint8_t(w >> 16);
        initKey[4 * j + 3] = std::uint8_t(w >> 24);
    }
    md5(initKey, 16, iv);
}

bool validHeaderBytes(const std::uint8_t* h) {
    const std::uint32_t pageSize = (std::uint32_t(h[0]) << 8) | (std::uint32_t(h[1]) << 16);
    return pageSize >= 512 && pageSize <= 65536 && ((pageSize - 1) & pageSize) == 0 && h[5] == 0x40 && h[6] == 0x20 &&
           h[7] == 0x20;
}

}  // namespace page_codec_detail

PageCodec::PageCodec(std::string_view password) {
    using namespace page_codec_detail;
    std::uint8_t userPad[32], ownerPad[32], ownerKey[32], mkey[16], digest[16];
    padPassword(password, userPad);
    padPassword({}, ownerPad);

    md5(ownerPad, 32, digest);
    for (int k = 0; k < 50; ++k) md5(digest, 16, digest);
    std::memcpy(ownerKey, userPad, 32);
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 16; ++j) mkey[j] = std::uint8_t(digest[j] ^ i);
        rc4(mkey, ownerKey, 32);
    }

    std::uint8_t both[64];
    std::memcpy(both, userPad, 32);
    std::memcpy(both + 32, ownerKey, 32);
    md5(both, 64, digest);
    for (int k = 0; k < 50; ++k) md5(digest, 16, digest);
    std::memcpy(key_.data(), digest, 16);
}

bool PageCodec::aes(bool encipher, std::uint32_t pageNumber, std::uint8_t* data, std::size_t length) const {
    using namespace page_codec_detail;
    if (length % 16 != 0) return false;
    std::uint8_t pageKeyInput[24], pageKey[16], iv[16];
    std::memcpy(pageKeyInput, key_.data(), 16);
    pageKeyInput[16] = std::uint8_t(pageNumber);
    pageKeyInput[17] = std::uint8_t(pageNumber >> 8);
    pageKeyInput[18] = std::uint8_t(pageNumber >> 16);
    pageKeyInput[19] = std::uint8_t(pageNumber >> 24);
    std::memcpy(pageKeyInput + 20, "sAlT", 4);
    md5(pageKeyInput, 24, pageKey);
    initialVector(pageNumber, iv);

    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    if (!c) return false;
    int out = 0, tail = 0;
    bool ok = EVP_CipherInit_ex(c, EVP_aes_128_cbc(), nullptr, pageKey, iv, encipher ? 1 : 0) &&
              EVP_CIPHER_CTX_set_padding(c, 0) && EVP_CipherUpdate(c, data, &out, data, int(length)) &&
              EVP_CipherFinal_ex(c, data + out, &tail);
    EVP_CIPHER_CTX_free(c);
    return ok;
}

bool PageCodec::encipherPage(std::uint32_t pageNumber, std::uint8_t* data, std::size_t pageSize) const {
    if (pageNumber != 1) return aes(true, pageNumber, data, pageSize);
    if (pageSize < 32) return false;
    std::uint8_t header[8];
    std::memcpy(header, data + 16, 8);
    if (!aes(true, 1, data, 16) || !aes(true, 1, data + 16, pageSize - 16)) return false;
    std::memcpy(data + 8, data + 16, 8);
    std::memcpy(data + 16, header, 8);
    return true;
}

bool PageCodec::decipherPage(std::uint32_t pageNumber, std::uint8_t* data, std::size_t pageSize) const {
    if (pageNumber != 1) return aes(false, pageNumber, data, pageSize);
    if (pageSize < 32) return false;
    std::uint8_t header[8];
    std::memcpy(header, data + 16, 8);
    if (!page_codec_detail::validHeaderBytes(header)) return false;
    std::memcpy(data + 16, data + 8, 8);
    if (!aes(false, 1, data + 16, pageSize - 16)) return false;
    if (std::memcmp(header, data + 16, 8) != 0) return false;
    std::memcpy(data, "SQLite format 3", 16);
    return true;
}

}  // namespace sqlc
