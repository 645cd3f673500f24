#pragma once
// The cryptographic pieces of the server envelope: the body cipher (AES-128
// ECB with PKCS#7, as Base64 text with a CRLF after every 64 characters),
// the 11-character request digest (MD5 from the program's own initial words,
// encoded with its own alphabet) and the derived session value of the
// local-key calls; plus the text cipher other parts keep credentials with.
//
// Every value comes from the settings under "crypto" (read on each call):
//   digestInitialWords  four 32-bit words in place of MD5's A, B, C, D
//   digestAlphabet      64 characters
//   digestPadding       3 characters: two end a one-byte last group, one a two-byte group
//   bodyKeyPassPhrase   deciphers encipheredBodyKey
//   encipheredBodyKey   the body key, as the body cipher's Base64 text
// The plain body key exists only inside a call; nothing returns or stores it.
//
// No state: every operation may run on any thread. Failures give nullopt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"

class CryptUtil {
public:
    CryptUtil() = delete;

    // The Base64 text (as bytes) of the AES encryption of data.
    static std::optional<ns::Data> crypt(const ns::Data& data, std::string_view key);
    // Base64 text (line breaks and other stray characters are skipped) to the
    // deciphered bytes read as UTF-8 text; nullopt when they are not UTF-8.
    static std::optional<std::string> decrypt(const ns::Data& base64Text, std::string_view key);
    // crypt with the body key, deciphered afresh for this call; nullopt when
    // no body key is configured (the envelope then sends plain JSON).
    static std::optional<ns::Data> cryptWithDefaultKey(const ns::Data& data);
    // True when the enciphered body key deciphers to a non-empty text: the
    // envelope's "encrypt" flag.
    static bool hasBodyKey();
    // The text's UTF-8 bytes (up to a first zero byte) enciphered, as Base64
    // text; nullopt for "".
    static std::optional<std::string> cryptFromStr(std::string_view text, std::string_view key);
    static std::optional<std::string> decryptFromStr(std::string_view base64Text, std::string_view key);

    // The 11-character request digest; "" only when the digest settings are unusable.
    static std::string md5(std::string_view text);
    // The whole 24-character encoding of the digest bytes.
    static std::string md5Encode(std::string_view text);
    // md5 of the texts joined in order, without separators.
    static std::string md5WithKeys(const std::vector<std::string>& keys);
    // sid (createLocalSid() when nullopt) followed by md5(dateKey + localKey).
    static std::string getSid(const std::optional<std::string>& sid, std::string_view dateKey,
                              std::string_view localKey);
    // A new random UUID in upper-case hex without hyphens, cut to 31 characters.
    static std::string createLocalSid();
};
