/*
 * Holds the digest and cipher helpers to exact bytes, using published test vectors where they
 * apply and round trips or comparisons between two calls elsewhere. The digest takes its initial
 * words, alphabet and padding from ns::Settings, and the default body key is deciphered from there
 * too, so several tests first set overrides and then call. Tests of the configured digest need the
 * settings without those overrides. Cipher results are Base64 text held as data, which is why they
 * are decoded before their block bytes are compared.
 */
#include "ZelCore/Utils/CryptUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "ZelCore/Utils/NSData+crypt.h"
#include "ZelCore/Utils/NSString+md5HexDigest.h"
#include "ns/Base64.h"
#include "ns/Crypto.h"
#include "ns/Settings.h"
#include "ns/String.h"

namespace crypt_util_test {

// Turns each pair of digits into one byte, the first digit being the high half: "d4" gives 13 * 16
// + 4 = 212. It expects lower-case hex, as in the vectors below, and ignores an odd last digit.
ns::Data bytesFromHex(std::string_view hex) {
    ns::Data out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        auto nibble = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10; };
        out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return out;
}

// Lower-case digits are refused on purpose. An empty string passes, so callers check the length
// separately.
bool isUpperHex(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

// Sets the initial state that RFC 1321 defines, together with the usual Base64 alphabet and
// padding, so that the configurable digest becomes ordinary MD5 and can be compared with published
// values. It has to run before the first digest of the test.
void useStandardDigest() {
    auto s = ns::Settings::shared();
    s->setOverride("crypto.digestInitialWords", ns::Value::array({ns::Value(0x67452301LL), ns::Value(0xefcdab89LL),
                                                                  ns::Value(0x98badcfeLL), ns::Value(0x10325476LL)}));
    s->setOverride("crypto.digestAlphabet", ns::Value(std::string(ns::kBase64Standard.characters)));
    s->setOverride("crypto.digestPadding", ns::Value("==="));
}

// ---- digest ----

TEST(CryptUtilDigest, StandardWordsAndAlphabetGiveRfc1321) {
    useStandardDigest();
    // RFC 1321's test suite.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        SCOPED_TRACE(text);
        // The 16 digest bytes become 24 Base64 characters: 22 that carry data and two of padding.
        const std::string expected = ns::base64Encode(bytesFromHex(hex));
        EXPECT_EQ(CryptUtil::md5Encode(text), expected);
        std::string even;
        // md5 keeps the characters at positions 0, 2, 4 and so on up to 20 of the encoded digest.
        // That makes 11, and since the padding starts at 22, none of it gets in.
        for (std::size_t i = 0; i <= 20; i += 2) even += expected[i];
        EXPECT_EQ(CryptUtil::md5(text), even);
    }
}

TEST(CryptUtilDigest, ConfiguredDigestIsElevenCharactersOfTheAlphabet) {
    const std::string alphabet = ns::Settings::shared()->string("crypto.digestAlphabet");
    const std::string padding = ns::Settings::shared()->string("crypto.digestPadding");
    ASSERT_EQ(alphabet.size(), 64u);
    ASSERT_EQ(padding.size(), 3u);
    // All 64 characters must differ; with a repeated one, two different digests could print the
    // same.
    EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 64u);
    for (const char* text : {"", "2016-10-12", "000000100001146286720000", "CA1234", "http://img/a.png?x=1"}) {
        SCOPED_TRACE(text);
        const std::string digest = CryptUtil::md5(text);
        ASSERT_EQ(digest.size(), 11u);
        for (char c : digest) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
        const std::string encoded = CryptUtil::md5Encode(text);
        ASSERT_EQ(encoded.size(), 24u);
        // Three padding characters are configured, but 16 bytes leave room for only two, so just
        // the first two are used.
        EXPECT_EQ(encoded.substr(22), padding.substr(0, 2));
        // The configured words are really used: not the standard digest.
        EXPECT_NE(encoded, ns::base64Encode(ns::crypto::md5(text)));
    }
    EXPECT_NE(CryptUtil::md5("2016-10-12"), CryptUtil::md5("2016-10-13"));
}

// For plain ASCII the two counts agree and the whole text is digested: "2016-10-12" is 10 bytes
// and 10 units. They part only when the text has characters of more than one byte.
TEST(CryptUtilDigest, DigestsAsManyBytesAsUtf16Units) {
    // "北京" is 6 bytes but 2 units: only its first 2 bytes count.
    EXPECT_EQ(CryptUtil::md5("北京"), CryptUtil::md5(std::string("北京").substr(0, 2)));
}

TEST(CryptUtilDigest, JoinedKeysAndSessionValue) {
    // The keys are joined in order with nothing between them, so both their order and their exact
    // text matter to the result.
    EXPECT_EQ(CryptUtil::md5WithKeys({"2016-05-10", "0000001000011462867200000", "IOS_i03", "1.0", "00000000"}),
              CryptUtil::md5("2016-05-100000001000011462867200000IOS_i031.000000000"));

    const std::string digest = CryptUtil::md5("2016-10-12");
    // The session value is the given id followed by the digest of the other two arguments joined.
    // Splitting the date as "2016-10" and "-12" therefore gives the same value as passing it
    // whole.
    EXPECT_EQ(CryptUtil::getSid("ABC", "2016-10-12", ""), "ABC" + digest);
    EXPECT_EQ(CryptUtil::getSid("ABC", "2016-10", "-12"), "ABC" + digest);
    // Without an id a local one is made: 31 hex characters plus the 11 of the digest give 42.
    const std::string made = CryptUtil::getSid(std::nullopt, "2016-10-12", "");
    ASSERT_EQ(made.size(), 42u);
    EXPECT_TRUE(isUpperHex(made.substr(0, 31)));
    EXPECT_EQ(made.substr(31), digest);
}

TEST(CryptUtilDigest, LocalSidIs31HexNewEachCall) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string sid = CryptUtil::createLocalSid();
        EXPECT_EQ(sid.size(), 31u);
        EXPECT_TRUE(isUpperHex(sid)) << sid;
        seen.insert(sid);
    }
    // A set drops duplicates, so 20 entries after 20 calls mean that no id was repeated.
    EXPECT_EQ(seen.size(), 20u);
}

// This digest matches the RFC 1321 value for "abc" without useStandardDigest, so it does not
// follow the configured words.
TEST(CryptUtilDigest, HexDigest) { EXPECT_EQ(md5HexDigest::md5HexDigest("abc"), "900150983cd24fb0d6963f7d28e17f72"); }

// ---- body and text cipher ----

TEST(CryptUtilCipher, MatchesAesKnownVector) {
    // FIPS-197 C.1: the first block; PKCS#7 adds a second one.
    const ns::Data key = bytesFromHex("000102030405060708090a0b0c0d0e0f");
    const ns::Data plain = bytesFromHex("00112233445566778899aabbccddeeff");
    // The key parameter is a string, so the raw key bytes are passed as one. Its first byte is
    // zero, which means the key's length must come from the string's size and not from a
    // terminator.
    auto text = CryptUtil::crypt(plain, ns::stringFromData(key));
    ASSERT_TRUE(text);
    auto cipher = ns::base64Decode(ns::stringFromData(*text));
    ASSERT_TRUE(cipher);
    // The plain text already fills a block, so the padding takes a whole block of its own: 16 + 16
    // = 32.
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(ns::crypto::hexString(ns::Data(cipher->begin(), cipher->begin() + 16)),
              "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(CryptUtilCipher, HundredBytesGiveThreeLines) {
    const ns::Data plain(100, 'x');
    auto text = CryptUtil::crypt(plain, "zelkey");
    ASSERT_TRUE(text);
    const std::string s = ns::stringFromData(*text);
    // 100 bytes are padded to 112, which Base64 turns into 38 groups of 4, or 152 characters. They
    // break into lines of 64, 64 and 24, and the two line breaks between them add 4; none follows
    // the last line.
    ASSERT_EQ(s.size(), 152u + 4u);
    const auto lines = ns::componentsSeparatedByString(s, "\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 64u);
    EXPECT_EQ(lines[1].size(), 64u);
    EXPECT_EQ(lines[2].size(), 24u);
    EXPECT_EQ(ns::base64Decode(s)->size(), 112u);

    // Read back with and without the line breaks.
    const std::string expected(100, 'x');
    EXPECT_EQ(CryptUtil::decrypt(*text, "zelkey"), expected);
    EXPECT_EQ(CryptUtil::decrypt(ns::dataFromString(lines[0] + lines[1] + lines[2]), "zelkey"), expected);
}

TEST(CryptUtilCipher, TextFormRoundTrips) {
    // The texts include one of exactly 16 bytes, where padding adds a full block that has to come
    // off again, and one with multi-byte characters.
    for (const char* text : {"a", "passw0rd!", "登录密码 with blanks", "exactly sixteen!"}) {
        SCOPED_TRACE(text);
        auto enc = CryptUtil::cryptFromStr(text, "userkey");
        ASSERT_TRUE(enc);
        EXPECT_EQ(CryptUtil::decryptFromStr(*enc, "userkey"), std::optional<std::string>(text));
    }
    // The text form gives none for empty text, whereas crypt accepts empty data, as the default
    // key test below relies on.
    EXPECT_EQ(CryptUtil::cryptFromStr("", "userkey"), std::nullopt);
    // Only the bytes before a zero byte are enciphered.
    EXPECT_EQ(CryptUtil::cryptFromStr(std::string_view("ab\0cd", 5), "k"), CryptUtil::cryptFromStr("ab", "k"));
}

TEST(CryptUtilCipher, FailuresGiveNone) {
    // Not a whole number of blocks, and not Base64 of anything.
    EXPECT_EQ(CryptUtil::decrypt(ns::dataFromString(ns::base64Encode(std::string_view("short"))), "k"), std::nullopt);
    EXPECT_EQ(CryptUtil::decryptFromStr("", "k"), std::nullopt);
    // A single Base64 character carries 6 bits, too few for one byte.
    EXPECT_EQ(CryptUtil::decryptFromStr("A", "k"), std::nullopt);
    // A key longer than the key size is refused, not cut.
    EXPECT_EQ(CryptUtil::crypt(ns::dataFromString("x"), "seventeen bytes!!"), std::nullopt);
}

TEST(CryptUtilCipher, ShortKeyIsZeroPadded) {
    const ns::Data plain = ns::dataFromString("body");
    // "k" and 15 zero bytes make up the 16-byte key size, so both calls use the same key.
    EXPECT_EQ(CryptUtil::crypt(plain, "k"), CryptUtil::crypt(plain, std::string("k") + std::string(15, '\0')));
    EXPECT_EQ(crypt_::AES256EncryptWithKey(plain, ""), crypt_::AES256EncryptWithKey(plain, std::string(16, '\0')));
}

TEST(CryptUtilCipher, DefaultKeyIsDecipheredFromSettings) {
    // The shipped settings configure a body key.
    EXPECT_TRUE(CryptUtil::hasBodyKey());

    auto s = ns::Settings::shared();
    // The body key is itself stored enciphered under a pass phrase, so the test plays both sides:
    // it enciphers a known key, stores it with its phrase, and expects the default cipher to
    // recover it.
    const std::string phrase = "fourteen-chars";
    const std::string key = "test-body-key";
    s->setOverride("crypto.bodyKeyPassPhrase", ns::Value(phrase));
    s->setOverride("crypto.encipheredBodyKey",
                   ns::Value(ns::stringFromData(*CryptUtil::crypt(ns::dataFromString(key), phrase))));
    // The 13-byte key pads to one block of 16 bytes, which is 24 Base64 characters. It also
    // confirms that the override is what gets read.
    EXPECT_EQ(ns::Settings::shared()->string("crypto.encipheredBodyKey").size(), 24u);
    EXPECT_TRUE(CryptUtil::hasBodyKey());
    const ns::Data body = ns::dataFromString(R"({"rparams":{"flightNo":"CA1234"}})");
    // Equal output shows that the stored key was deciphered before use. The overrides are set
    // while the process runs, so a key kept from earlier settings must not be used here.
    EXPECT_EQ(CryptUtil::cryptWithDefaultKey(body), CryptUtil::crypt(body, key));

    // An enciphered empty key, or none at all, turns the body cipher off.
    s->setOverride("crypto.encipheredBodyKey", ns::Value(ns::stringFromData(*CryptUtil::crypt(ns::Data{}, phrase))));
    EXPECT_FALSE(CryptUtil::hasBodyKey());
    s->setOverride("crypto.encipheredBodyKey", ns::Value(""));
    EXPECT_FALSE(CryptUtil::hasBodyKey());
    // With no body key the result is none, not the unchanged body, so a caller has to ask
    // hasBodyKey or handle the missing value.
    EXPECT_EQ(CryptUtil::cryptWithDefaultKey(body), std::nullopt);
}

// ---- the data category ----

TEST(DataCrypt, DesAndTripleDes) {
    const ns::Data plain = ns::dataFromString("flight CA1234");  // 13 bytes
    if (auto des = crypt_::DESEncryptWithKey(plain, "deskey")) {
        EXPECT_EQ(des->size(), 16u);
        EXPECT_EQ(crypt_::DESDecryptWithKey(*des, "deskey"), plain);
        // Two zero bytes fill "deskey" up to the 8 bytes of a DES key, the same rule as for the
        // short AES key.
        EXPECT_EQ(crypt_::DESEncryptWithKey(plain, std::string_view("deskey\0\0", 8)), des);
    }  // else single DES is unavailable in this OpenSSL: nothing calls it

    auto des3 = crypt_::DES3EncryptWithKey(plain, "triple-des-key");
    ASSERT_TRUE(des3);
    EXPECT_EQ(des3->size(), 16u);
    // Decryption leaves the PKCS#7 padding on.
    ns::Data padded = plain;
    // 13 bytes need 3 more to fill two 8-byte blocks, and PKCS#7 writes the count itself, so three
    // bytes of value 3 remain. DESDecryptWithKey above does remove them, so the two are not
    // interchangeable.
    padded.insert(padded.end(), 3, 3);
    EXPECT_EQ(crypt_::DES3DecryptWithKey(*des3, "triple-des-key"), padded);
    // Five bytes are not a whole number of 8-byte blocks.
    EXPECT_EQ(crypt_::DES3DecryptWithKey(ns::Data(5, 1), "triple-des-key"), std::nullopt);
}

TEST(DataCrypt, PlainBase64) {
    // This form leaves off the "=" that base64encode writes for the same two bytes.
    EXPECT_EQ(crypt_::newStringInBase64FromData(ns::dataFromString("ab")), "YWI");
    // 60 bytes give 80 characters, longer than the 64-character lines that crypt makes, so this
    // would show a line break if one were added.
    EXPECT_EQ(crypt_::newStringInBase64FromData(ns::Data(60, 'a')).find('\n'), std::string::npos);
    EXPECT_EQ(crypt_::base64encode("ab"), "YWI=");
    EXPECT_EQ(crypt_::base64encode(""), "");
}

}  // namespace crypt_util_test
