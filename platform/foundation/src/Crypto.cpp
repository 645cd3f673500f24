#include "ns/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "ns/Base64.h"
#include "ns/Log.h"

namespace ns::crypto {
namespace crypto_detail {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(BIO* b) const { BIO_free(b); }
};
using PKey = std::unique_ptr<EVP_PKEY, CtxFree>;

// Single DES lives in OpenSSL's legacy provider. Loading it explicitly turns
// off the implicit default provider, so both are loaded, once per process.
// They are unloaded at exit, before OpenSSL's own clean-up runs.
OSSL_PROVIDER* gLegacy = nullptr;
OSSL_PROVIDER* gDefault = nullptr;

void unloadProviders() {
    if (gLegacy) OSSL_PROVIDER_unload(gLegacy);
    if (gDefault) OSSL_PROVIDER_unload(gDefault);
    gLegacy = gDefault = nullptr;
}

bool legacyAvailable() {
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        gLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        gDefault = OSSL_PROVIDER_load(nullptr, "default");
        available = gLegacy != nullptr && gDefault != nullptr;
        ERR_clear_error();
        std::atexit(unloadProviders);
        if (!available) ns::logWarning("Crypto: OpenSSL's legacy provider is not available; DES is off\n");
    });
    return available;
}

const EVP_CIPHER* cipherFor(Cipher c) {
    switch (c) {
        case Cipher::Aes128Ecb:
            return EVP_aes_128_ecb();
        case Cipher::Aes128Cbc:
            return EVP_aes_128_cbc();
        case Cipher::DesEcb:
            return legacyAvailable() ? EVP_des_ecb() : nullptr;
        case Cipher::DesCbc:
            return legacyAvailable() ? EVP_des_cbc() : nullptr;
        case Cipher::Des3Ecb:
            return EVP_des_ede3_ecb();
        case Cipher::Des3Cbc:
            return EVP_des_ede3_cbc();
    }
    return nullptr;
}

std::optional<Data> run(bool encrypting, Cipher which, Bytes key, Bytes iv, Bytes input, Padding padding) {
    const EVP_CIPHER* cipher = cipherFor(which);
    if (!cipher) return std::nullopt;
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher));
    const auto blockSize = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
    if (key.size() != keyLength) return std::nullopt;
    Data zeroIv(ivLength, 0);
    const std::uint8_t* ivp = nullptr;
    if (ivLength > 0) {
        if (iv.empty()) {
            ivp = zeroIv.data();
        } else if (iv.size() == ivLength) {
            ivp = iv.data();
        } else {
            return std::nullopt;
        }
    }
    if ((padding == Padding::None || !encrypting) && input.size() % blockSize != 0) return std::nullopt;
    if (input.size() > static_cast<std::size_t>(INT32_MAX) - 2 * blockSize) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), ivp, encrypting ? 1 : 0, nullptr) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::PKCS7 ? 1 : 0);
    Data out(input.size() + blockSize);
    int written = 0;
    int last = 0;
    static const std::uint8_t kNothing = 0;
    const std::uint8_t* in = input.empty() ? &kNothing : input.data();
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

Data digest(const EVP_MD* md, Bytes bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    static const std::uint8_t kNothing = 0;
    if (EVP_Digest(bytes.empty() ? &kNothing : bytes.data(), bytes.size(), out, &n, md, nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    return Data(out, out + n);
}

// Never prompts for a pass phrase: an encrypted key simply does not load.
int noPassphrase(char*, int, int, void*) { return 0; }

bool isPem(std::string_view text) { return text.find("-----BEGIN") != std::string_view::npos; }

std::unique_ptr<BIO, CtxFree> memoryBio(std::string_view text) {
    return std::unique_ptr<BIO, CtxFree>(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

PKey checkedRsa(EVP_PKEY* key) {
    PKey k(key);
    ERR_clear_error();
    if (k && !EVP_PKEY_is_a(k.get(), "RSA")) k.reset();
    return k;
}

PKey readPrivateKey(std::string_view text) {
    if (text.size() > 1 << 20) return nullptr;
    if (isPem(text)) {
        auto bio = memoryBio(text);
        if (!bio) return nullptr;
        return checkedRsa(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
    }
    const auto der = base64Decode(text);
    if (!der || der->empty()) return nullptr;
    const unsigned char* p = der->data();
    return checkedRsa(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der->size())));
}

PKey readPublicKey(std::string_view text) {
    if (text.size() > 1 << 20) return nullptr;
    if (isPem(text)) {
        if (text.find("PRIVATE KEY-----") != std::string_view::npos) return readPrivateKey(text);
        auto bio = memoryBio(text);
        if (!bio) return nullptr;
        return checkedRsa(PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassphrase, nullptr));
    }
    const auto der = base64Decode(text);
    if (!der || der->empty()) return nullptr;
    const unsigned char* p = der->data();
    if (PKey k = checkedRsa(d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())))) return k;
    return readPrivateKey(text);
}

}  // namespace crypto_detail

std::string hexString(Bytes bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

Data sha1(Bytes bytes) { return crypto_detail::digest(EVP_sha1(), bytes); }

Data sha256(Bytes bytes) { return crypto_detail::digest(EVP_sha256(), bytes); }

Data hmacSha1(Bytes key, Bytes message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    std::size_t n = 0;
    static const std::uint8_t kNothing = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, key.empty() ? &kNothing : key.data(), key.size(),
                   message.empty() ? &kNothing : message.data(), message.size(), out, sizeof out, &n)) {
        ERR_clear_error();
        return {};
    }
    return Data(out, out + n);
}

std::optional<Data> encrypt(Cipher cipher, Bytes key, Bytes iv, Bytes input, Padding padding) {
    return crypto_detail::run(true, cipher, key, iv, input, padding);
}

std::optional<Data> decrypt(Cipher cipher, Bytes key, Bytes iv, Bytes input, Padding padding) {
    return crypto_detail::run(false, cipher, key, iv, input, padding);
}

std::optional<Data> rsaSha1Sign(std::string_view privateKey, Bytes message) {
    crypto_detail::PKey key = crypto_detail::readPrivateKey(privateKey);
    if (!key) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, crypto_detail::CtxFree> ctx(EVP_MD_CTX_new());
    static const std::uint8_t kNothing = 0;
    const std::uint8_t* msg = message.empty() ? &kNothing : message.data();
    std::size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, msg, message.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    Data signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, msg, message.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    signature.resize(length);
    return signature;
}

bool rsaSha1Verify(std::string_view keyText, Bytes message, Bytes signature) {
    crypto_detail::PKey key = crypto_detail::readPublicKey(keyText);
    if (!key || signature.empty()) return false;
    std::unique_ptr<EVP_MD_CTX, crypto_detail::CtxFree> ctx(EVP_MD_CTX_new());
    static const std::uint8_t kNothing = 0;
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                                     message.empty() ? &kNothing : message.data(), message.size()) == 1;
    ERR_clear_error();
    return ok;
}

Data randomBytes(std::size_t count) {
    Data out(count);
    if (count == 0) return out;
    if (count > static_cast<std::size_t>(INT32_MAX) || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        ERR_clear_error();
        return {};
    }
    return out;
}

}  // namespace ns::crypto
