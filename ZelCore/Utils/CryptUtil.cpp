/*
 * Turns bytes and texts into Base64 cipher text and back, and derives short digests from texts.
 * crypt and decrypt do the cipher work; the string and body-key forms convert their arguments and
 * go through them. The digests build on md5Encode, which hashes with configured initial words and
 * alphabet: md5 thins its result out, and md5WithKeys and getSid use md5. Settings are fetched
 * inside each call, so nothing has to be set up beforehand in this class.
 */
#include "ZelCore/Utils/CryptUtil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "ZelCore/Utils/NSData+crypt.h"
#include "ns/Base64.h"
#include "ns/Crypto.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UUID.h"

namespace crypt_util_detail {

struct DigestSettings {
    std::array<std::uint32_t, 4> words{};
    std::string alphabet;
    std::string padding;  // two characters after a one-byte group, then one after a two-byte group
};

std::optional<DigestSettings> digestSettings() {
    auto settings = ns::Settings::shared();
    DigestSettings d;
    const ns::Value words = settings->value("crypto.digestInitialWords");
    bool ok = words.isArray() && words.count() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        const ns::Value& w = words[i];
        const long long n = w.longLongValue();
        // A word must be an integer from 0 to 4294967295, so the cast below loses nothing. One bad
        // word ends the loop and makes the whole set unusable.
        ok = w.isInteger() && n >= 0 && n <= 0xffffffffLL;
        if (ok) d.words[i] = static_cast<std::uint32_t>(n);
    }
    d.alphabet = settings->string("crypto.digestAlphabet");
    d.padding = settings->string("crypto.digestPadding");
    // md5Encode cuts the padding at fixed places and hands the alphabet on as it is, so both sizes
    // are settled here: 64 characters, one for each 6-bit value, and 3 for the padding.
    ok = ok && d.alphabet.size() == 64 && d.padding.size() == 3;
    if (!ok) {
        ns::logWarning("CryptUtil: the digest settings (crypto.digest*) are unusable\n");
        return std::nullopt;
    }
    return d;
}

// Deciphered from its enciphered form for each use and never kept.
std::optional<std::string> bodyKey() {
    auto settings = ns::Settings::shared();
    const std::string enciphered = settings->string("crypto.encipheredBodyKey");
    if (enciphered.empty()) return std::nullopt;
    auto key = CryptUtil::decrypt(ns::dataFromString(enciphered), settings->string("crypto.bodyKeyPassPhrase"));
    // A missing setting, a failed deciphering and an empty result all come out as nullopt, so
    // callers have one case to test.
    if (!key || key->empty()) return std::nullopt;
    return key;
}

}  // namespace crypt_util_detail

std::optional<ns::Data> CryptUtil::crypt(const ns::Data& data, std::string_view key) {
    auto cipher = crypt_::AES256EncryptWithKey(data, key);
    if (!cipher) return std::nullopt;
    return ns::dataFromString(ns::base64Encode(*cipher, ns::Base64LineBreaks::CRLFEvery64));
}

std::optional<std::string> CryptUtil::decrypt(const ns::Data& base64Text, std::string_view key) {
    auto cipher = ns::base64Decode(ns::stringFromData(base64Text));
    if (!cipher) return std::nullopt;
    auto plain = crypt_::AES256DecryptWithKey(*cipher, key);
    if (!plain) return std::nullopt;
    std::string text = ns::stringFromData(*plain);
    // Bytes can decipher without being text, for example under a wrong key. They count as a
    // failure too.
    if (!ns::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<ns::Data> CryptUtil::cryptWithDefaultKey(const ns::Data& data) {
    auto key = crypt_util_detail::bodyKey();
    if (!key) return std::nullopt;
    auto out = crypt(data, *key);
    std::fill(key->begin(), key->end(), '\0');
    return out;
}

bool CryptUtil::hasBodyKey() {
    auto key = crypt_util_detail::bodyKey();
    if (!key) return false;
    std::fill(key->begin(), key->end(), '\0');
    return true;
}

std::optional<std::string> CryptUtil::cryptFromStr(std::string_view text, std::string_view key) {
    // The test for "" comes before the cut at the first zero byte. So "" gives nullopt, but a text
    // that begins with a zero byte is enciphered as an empty one.
    if (text.empty()) return std::nullopt;
    text = text.substr(0, text.find('\0'));
    auto out = crypt(ns::dataFromString(text), key);
    if (!out) return std::nullopt;
    return ns::stringFromData(*out);
}

std::optional<std::string> CryptUtil::decryptFromStr(std::string_view base64Text, std::string_view key) {
    return decrypt(ns::dataFromString(base64Text), key);
}

std::string CryptUtil::md5Encode(std::string_view text) {
    auto d = crypt_util_detail::digestSettings();
    if (!d) return {};
    // As many bytes as the text has UTF-16 units: the whole text for ASCII.
    text = text.substr(0, std::min(text.size(), ns::utf16Length(text)));
    ns::crypto::Md5 digest(d->words[0], d->words[1], d->words[2], d->words[3]);
    digest.update(text);
    const ns::Data bytes = digest.finish();
    const std::string_view padding = d->padding;
    // The 16 digest bytes make five groups of three and one byte over. That gives 22 characters of
    // the alphabet and the first two padding characters, 24 in all.
    const ns::Base64Alphabet alphabet{d->alphabet, padding.substr(0, 2), padding.substr(2, 1)};
    return ns::base64Encode(bytes, ns::Base64LineBreaks::None, alphabet);
}

std::string CryptUtil::md5(std::string_view text) {
    const std::string encoded = md5Encode(text);
    // The loop below reads the characters at 0, 2, 4 and so on to 20, which makes 11, so at least
    // 21 are needed. The "" that md5Encode gives for unusable settings ends here and is passed on
    // as "".
    if (encoded.size() < 21) return {};
    std::string out;
    for (std::size_t i = 0; i <= 20; i += 2) out += encoded[i];
    return out;
}

std::string CryptUtil::md5WithKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (const auto& k : keys) joined += k;
    return md5(joined);
}

std::string CryptUtil::getSid(const std::optional<std::string>& sid, std::string_view dateKey,
                              std::string_view localKey) {
    std::string text(dateKey);
    text += localKey;
    // Only nullopt brings a new local value; a sid that is present but empty is used as it is.
    // With a local value the result has 31 + 11 = 42 characters.
    return (sid ? *sid : createLocalSid()) + md5(text);
}

std::string CryptUtil::createLocalSid() {
    std::string id = ns::UUID::create().UUIDString();
    // The 36 characters of the UUID text lose their 4 hyphens, and the cut to 31 then drops the
    // last of the 32 hex digits.
    std::erase(id, '-');
    return id.substr(0, 31);
}
