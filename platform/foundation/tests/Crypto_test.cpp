#include "ns/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <regex>
#include <set>

#include "ns/Base64.h"
#include "ns/String.h"
#include "ns/UUID.h"

namespace crypto_test {

ns::Data hex(std::string_view h) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    ns::Data out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(std::uint8_t(nibble(h[i]) << 4 | nibble(h[i + 1])));
    return out;
}

ns::Data repeat(std::uint8_t b, std::size_t n) { return ns::Data(n, b); }

// ---- Base64 ----

TEST(Base64, RFC4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(ns::base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(ns::base64Decode(encoded), ns::dataFromString(plain)) << encoded;
    }
}

TEST(Base64, LineBreaksEvery64CharactersWithoutATrailingOne) {
    ns::Data bytes(112);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
    const std::string text = ns::base64Encode(bytes, ns::Base64LineBreaks::CRLFEvery64);
    const auto lines = ns::componentsSeparatedByString(text, "\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 64u);
    EXPECT_EQ(lines[1].size(), 64u);
    EXPECT_EQ(lines[2].size(), 24u);
    EXPECT_EQ(lines[0] + lines[1] + lines[2], ns::base64Encode(bytes));
    EXPECT_EQ(ns::base64Decode(text), bytes);
    // Exactly one full line: no break at all.
    EXPECT_EQ(ns::base64Encode(ns::Data(48, 1), ns::Base64LineBreaks::CRLFEvery64).size(), 64u);
}

TEST(Base64, DecodingSkipsUnknownCharacters) {
    EXPECT_EQ(ns::base64Decode("Zm9v\r\nYmFy"), ns::dataFromString("foobar"));
    EXPECT_EQ(ns::base64Decode(" Z m 9 v\tY g = = "), ns::dataFromString("foob"));
    EXPECT_EQ(ns::base64Decode("Zm9vYg"), ns::dataFromString("foob"));  // padding is optional
    EXPECT_EQ(ns::base64Decode("!!*"), ns::Data{});
    EXPECT_EQ(ns::base64Decode("Zm9vY"), std::nullopt);  // one character too many
}

TEST(Base64, CustomAlphabetAndPadding) {
    // The standard alphabet rotated by one, with distinct padding per case.
    const ns::Base64Alphabet rotated{"BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/A", "!?", "~"};
    EXPECT_EQ(ns::base64Encode(std::string_view("f"), ns::Base64LineBreaks::None, rotated), "ah!?");
    EXPECT_EQ(ns::base64Encode(std::string_view("fo"), ns::Base64LineBreaks::None, rotated), "an9~");
    EXPECT_EQ(ns::base64Encode(std::string_view("foo"), ns::Base64LineBreaks::None, rotated), "an+w");
    for (const char* plain : {"f", "fo", "foo", "北京😀"}) {
        const std::string enc = ns::base64Encode(std::string_view(plain), ns::Base64LineBreaks::None, rotated);
        EXPECT_EQ(ns::base64Decode(enc, rotated), ns::dataFromString(plain)) << enc;
    }
    // A digest's 16 bytes give 24 characters ending in the one-byte padding.
    const std::string digest = ns::base64Encode(ns::crypto::md5("x"), ns::Base64LineBreaks::None, rotated);
    EXPECT_EQ(digest.size(), 24u);
    EXPECT_TRUE(digest.ends_with("!?"));
    // No padding at all.
    const ns::Base64Alphabet bare{ns::kBase64Standard.characters, "", ""};
    EXPECT_EQ(ns::base64Encode(std::string_view("fo"), ns::Base64LineBreaks::None, bare), "Zm8");
}

// ---- MD5 ----

TEST(Md5, RFC1321Suite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(ns::crypto::md5Hex(text), digest) << text;
}

TEST(Md5, LargeInputInOddPiecesMatchesOpenSSL) {
    ns::Data big(5 * 1024 * 1024 + 13);
    std::uint32_t x = 12345;
    for (auto& b : big) b = std::uint8_t((x = x * 1103515245 + 12345) >> 16);
    ns::crypto::Md5 m;
    const std::size_t pieces[] = {1, 63, 64, 65, 127, 3, 4096, 55, 56, 57, 100003};
    std::size_t at = 0;
    for (std::size_t k = 0; at < big.size(); ++k) {
        const std::size_t n = std::min(pieces[k % std::size(pieces)], big.size() - at);
        m.update(ns::crypto::Bytes(big.data() + at, n));
        at += n;
    }
    unsigned char ref[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    ASSERT_EQ(EVP_Digest(big.data(), big.size(), ref, &n, EVP_md5(), nullptr), 1);
    EXPECT_EQ(m.finish(), ns::Data(ref, ref + n));
}

TEST(Md5, OwnInitialWords) {
    // Reference values from an independent implementation of RFC 1321.
    std::string tenDates;
    for (int i = 0; i < 10; ++i) tenDates += "2016-10-12";
    const std::pair<std::string, const char*> cases[] = {
        {"", "d67dfb7e907840deee15560e9657e40f"},
        {"abc", "a45474cd4ef18c8ab63e01fbba89c893"},
        {tenDates, "d28bb6f1b15dd17c3a69dacf0128e2ec"},  // two blocks
    };
    for (const auto& [text, digest] : cases) {
        ns::crypto::Md5 m(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210);
        m.update(text);
        EXPECT_EQ(ns::crypto::hexString(m.finish()), digest) << text;
    }
    ns::crypto::Md5 standard(0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476);
    standard.update("abc");
    EXPECT_EQ(ns::crypto::hexString(standard.finish()), "900150983cd24fb0d6963f7d28e17f72");
}

// ---- SHA and HMAC ----

TEST(Sha, OneVectorEach) {
    EXPECT_EQ(ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf("abc"))),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ns::crypto::hexString(ns::crypto::sha256(ns::crypto::bytesOf("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HmacSha1, RFC2202) {
    const struct {
        ns::Data key;
        ns::Data data;
        const char* mac;
    } cases[] = {
        {repeat(0x0b, 20), ns::dataFromString("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
        {ns::dataFromString("Jefe"), ns::dataFromString("what do ya want for nothing?"),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {repeat(0xaa, 20), repeat(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), repeat(0xcd, 50),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {repeat(0xaa, 80), ns::dataFromString("Test Using Larger Than Block-Size Key - Hash Key First"),
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {repeat(0xaa, 80),
         ns::dataFromString("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) EXPECT_EQ(ns::crypto::hexString(ns::crypto::hmacSha1(c.key, c.data)), c.mac);
}

// ---- ciphers ----

using ns::crypto::Cipher;
using ns::crypto::Padding;

TEST(Cipher, KnownVectorsWithoutPadding) {
    const struct {
        Cipher cipher;
        const char* key;
        const char* iv;
        const char* plain;
        const char* encrypted;
    } cases[] = {
        // FIPS 197 appendix C.1
        {Cipher::Aes128Ecb, "000102030405060708090a0b0c0d0e0f", "", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        // SP 800-38A F.1.1 and F.2.1 (first two blocks)
        {Cipher::Aes128Ecb, "2b7e151628aed2a6abf7158809cf4f3c", "", "6bc1bee22e409f96e93d7e117393172a",
         "3ad77bb40d7a3660a89ecaf32466ef97"},
        {Cipher::Aes128Cbc, "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
         "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        // The classic DES example; EDE3 with three equal keys is single DES.
        {Cipher::DesEcb, "133457799bbcdff1", "", "0123456789abcdef", "85e813540f0ab405"},
        {Cipher::Des3Ecb, "133457799bbcdff1133457799bbcdff1133457799bbcdff1", "", "0123456789abcdef",
         "85e813540f0ab405"},
    };
    for (const auto& c : cases) {
        const auto enc = ns::crypto::encrypt(c.cipher, hex(c.key), hex(c.iv), hex(c.plain), Padding::None);
        ASSERT_TRUE(enc.has_value()) << c.key;
        EXPECT_EQ(ns::crypto::hexString(*enc), c.encrypted);
        EXPECT_EQ(ns::crypto::decrypt(c.cipher, hex(c.key), hex(c.iv), *enc, Padding::None), hex(c.plain));
    }
}

TEST(Cipher, PKCS7RoundTripsEveryCipher) {
    ns::Data plain(100);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = std::uint8_t(i);
    const struct {
        Cipher cipher;
        std::size_t keySize, blockSize;
    } cases[] = {
        {Cipher::Aes128Ecb, 16, 16}, {Cipher::Aes128Cbc, 16, 16}, {Cipher::DesEcb, 8, 8},
        {Cipher::DesCbc, 8, 8},      {Cipher::Des3Ecb, 24, 8},    {Cipher::Des3Cbc, 24, 8},
    };
    for (const auto& c : cases) {
        const ns::Data key(c.keySize, 0x42);
        const auto enc = ns::crypto::encrypt(c.cipher, key, {}, plain);
        ASSERT_TRUE(enc.has_value());
        EXPECT_EQ(enc->size(), (plain.size() / c.blockSize + 1) * c.blockSize);
        EXPECT_EQ(ns::crypto::decrypt(c.cipher, key, {}, *enc), plain);
        // Empty input still gets one block of padding.
        EXPECT_EQ(ns::crypto::encrypt(c.cipher, key, {}, {})->size(), c.blockSize);
    }
    // 100 bytes under AES give 112 bytes, i.e. 152 Base64 characters.
    const auto enc = ns::crypto::encrypt(Cipher::Aes128Ecb, ns::Data(16, 1), {}, plain);
    EXPECT_EQ(ns::base64Encode(*enc).size(), 152u);
}

TEST(Cipher, BadInputGivesNulloptNotACrash) {
    const ns::Data key(16, 7);
    // A block whose last byte is 0 can never carry valid PKCS #7 padding.
    const auto raw = ns::crypto::encrypt(Cipher::Aes128Ecb, key, {}, ns::Data(16, 0), Padding::None);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(ns::crypto::decrypt(Cipher::Aes128Ecb, key, {}, *raw), std::nullopt);
    EXPECT_EQ(ns::crypto::decrypt(Cipher::Aes128Ecb, key, {}, ns::Data(17, 0)), std::nullopt);  // not whole blocks
    EXPECT_EQ(ns::crypto::decrypt(Cipher::Aes128Ecb, key, {}, ns::Data{}), std::nullopt);
    EXPECT_EQ(ns::crypto::encrypt(Cipher::Aes128Ecb, ns::Data(15, 7), {}, ns::Data(3, 0)), std::nullopt);
    EXPECT_EQ(ns::crypto::encrypt(Cipher::Aes128Cbc, key, ns::Data(8, 0), ns::Data(3, 0)), std::nullopt);
    EXPECT_EQ(ns::crypto::encrypt(Cipher::Aes128Ecb, key, {}, ns::Data(5, 0), Padding::None), std::nullopt);
}

// ---- RSA ----

struct TestKey {
    std::string privatePem, privateDerBase64, publicPem;
};

std::string bioText(BIO* bio) {
    char* p = nullptr;
    const long n = BIO_get_mem_data(bio, &p);
    return std::string(p, static_cast<std::size_t>(n));
}

// A throwaway key made for the test run.
TestKey makeKey() {
    TestKey k;
    EVP_PKEY* pkey = EVP_RSA_gen(1024);
    BIO* a = BIO_new(BIO_s_mem());
    BIO* b = BIO_new(BIO_s_mem());
    BIO* c = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(a, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    i2d_PKCS8PrivateKey_bio(b, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(c, pkey);
    k.privatePem = bioText(a);
    const std::string der = bioText(b);
    k.privateDerBase64 = ns::base64Encode(std::string_view(der), ns::Base64LineBreaks::CRLFEvery64);
    k.publicPem = bioText(c);
    BIO_free(a);
    BIO_free(b);
    BIO_free(c);
    EVP_PKEY_free(pkey);
    return k;
}

const TestKey& testKey() {
    static const TestKey k = makeKey();
    return k;
}

TEST(Rsa, SignAndVerifyRoundTrip) {
    const TestKey& k = testKey();
    ASSERT_NE(k.privatePem.find("BEGIN PRIVATE KEY"), std::string::npos);
    const auto message = ns::crypto::bytesOf("partner=\"x\"&total_fee=\"0.01\"");
    const auto fromPem = ns::crypto::rsaSha1Sign(k.privatePem, message);
    const auto fromDer = ns::crypto::rsaSha1Sign(k.privateDerBase64, message);
    ASSERT_TRUE(fromPem.has_value());
    EXPECT_EQ(fromPem->size(), 128u);
    EXPECT_EQ(fromDer, fromPem);  // PKCS #1 v1.5 is deterministic
    EXPECT_TRUE(ns::crypto::rsaSha1Verify(k.publicPem, message, *fromPem));
    EXPECT_TRUE(ns::crypto::rsaSha1Verify(k.privatePem, message, *fromPem));
    EXPECT_FALSE(ns::crypto::rsaSha1Verify(k.publicPem, ns::crypto::bytesOf("partner=\"y\""), *fromPem));
    ns::Data flipped = *fromPem;
    flipped[5] ^= 1;
    EXPECT_FALSE(ns::crypto::rsaSha1Verify(k.publicPem, message, flipped));
}

TEST(Rsa, UnreadableKeysGiveNullopt) {
    const auto message = ns::crypto::bytesOf("m");
    for (const char* key : {"", "not a key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", "QUJD"})
        EXPECT_EQ(ns::crypto::rsaSha1Sign(key, message), std::nullopt) << key;
    EXPECT_EQ(ns::crypto::rsaSha1Sign(testKey().publicPem, message), std::nullopt);
    EXPECT_FALSE(ns::crypto::rsaSha1Verify("garbage", message, ns::Data(128, 1)));
}

// ---- random and UUID ----

TEST(Random, BytesDiffer) {
    const ns::Data a = ns::crypto::randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, ns::crypto::randomBytes(32));
    EXPECT_TRUE(ns::crypto::randomBytes(0).empty());
}

TEST(UUID, CanonicalUpperCaseVersion4) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string s = ns::UUID::create().UUIDString();
        EXPECT_TRUE(std::regex_match(s, form)) << s;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(UUID, Parse) {
    const auto u = ns::UUID::createWithUUIDString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->UUIDString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(u->bytes()[0], 0xE6);
    const ns::UUID fresh = ns::UUID::create();
    EXPECT_EQ(ns::UUID::createWithUUIDString(fresh.UUIDString()), fresh);
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5G", "E621E1F8+C36C-495A-93FC-0C247A3E6E5F"})
        EXPECT_EQ(ns::UUID::createWithUUIDString(bad), std::nullopt) << bad;
}

}  // namespace crypto_test
