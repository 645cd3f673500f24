/*
 * Turns an address, a method and parameters into a signed OAuth 1.0 query. getOauthUrl draws a
 * nonce and a timestamp for getOauthUrlWith, which gathers the parameters and has
 * generateSignatureWithUrl sign them. That step brings address and parameters to one fixed form,
 * then runs a keyed HMAC-SHA1 over the result. The fixed forms come back through out parameters,
 * so the text that is sent is the very text that was signed.
 */
#include "app/sharing/TencentOauth.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/sharing/WeiboService.h"
#include "ns/Base64.h"
#include "ns/Crypto.h"

namespace tencent_oauth_detail {

// Lowers A to Z only and ignores the locale, so bytes above 127 pass unchanged.
std::string lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace tencent_oauth_detail

std::string TencentOauth::generateNonce() {
    const ns::Data bytes = ns::crypto::randomBytes(4);
    std::uint32_t r = 0;
    for (auto b : bytes) r = (r << 8) | b;
    // The bytes 00 01 E2 40 make r 123456 and the nonce "246856". The remainder stays below
    // 9876599, so the sum cannot overflow 32 bits.
    return std::to_string(r % 9876599u + 123400u);
}

std::string TencentOauth::generateTimeStamp() { return std::to_string(weibo_text::nowSeconds()); }

// Neither escapes nor sorts: the pairs must already be in signing order and form.
std::string TencentOauth::normalizedRequestParameters(const Params& parameters) {
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out += '&';
        out += name + "=" + value;
    }
    return out;
}

std::string TencentOauth::normalizedUrl(const std::string& url) {
    using tencent_oauth_detail::lower;
    std::string plain = weibo_log::withoutQuery(url);
    const auto sep = plain.find("://");
    // Without a scheme the text goes back as it is, with its case and port untouched.
    if (sep == std::string::npos) return plain;
    const std::string scheme = lower(plain.substr(0, sep));
    const auto pathAt = plain.find('/', sep + 3);
    std::string authority = plain.substr(sep + 3, pathAt == std::string::npos ? std::string::npos : pathAt - sep - 3);
    // A bare host gets "/", so it signs the same as its root path. The path keeps its case, unlike
    // scheme and host.
    std::string path = pathAt == std::string::npos ? "/" : plain.substr(pathAt);
    authority = lower(authority);
    // The scheme's own port is left out; any other is kept.
    const auto colon = authority.rfind(':');
    // Under https "EXAMPLE:443" becomes "example"; under http it stays "example:443".
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) authority.resize(colon);
    }
    return scheme + "://" + authority + path;
}

std::string TencentOauth::generateSignatureBaseWithUrl(const std::string& url, const std::string& httpMethod,
                                                       const Params& parameters, std::string& normalized,
                                                       std::string& normalizedParameters) {
    Params encoded;
    encoded.reserve(parameters.size());
    // Values are escaped before sorting because OAuth orders the encoded forms. Pairs compare by
    // name, then by value, so a repeated name still has one fixed order.
    for (const auto& [name, value] : parameters) encoded.emplace_back(name, weibo_text::rfc3986(value));
    std::sort(encoded.begin(), encoded.end());
    normalized = normalizedUrl(url);
    normalizedParameters = normalizedRequestParameters(encoded);
    // The parameter text is escaped a second time: a blank is %20 after the first pass and %2520
    // here. Its own "&" and "=" are escaped too, so bare "&" only separates method, address and
    // parameters.
    return httpMethod + "&" + weibo_text::rfc3986(normalized) + "&" + weibo_text::rfc3986(normalizedParameters);
}

std::string TencentOauth::generateSignatureWithUrl(const std::string& url, const std::string& consumerSecret,
                                                   const std::string& tokenSecret, const std::string& httpMethod,
                                                   const Params& parameters, std::string& normalized,
                                                   std::string& normalizedParameters) {
    const std::string base = generateSignatureBaseWithUrl(url, httpMethod, parameters, normalized, normalizedParameters);
    // The "&" stays even when there is no token secret yet; the key is then the consumer secret
    // followed by "&".
    const std::string key = weibo_text::rfc3986(consumerSecret) + "&" + weibo_text::rfc3986(tokenSecret);
    const ns::Data mac = ns::crypto::hmacSha1(ns::crypto::bytesOf(key), ns::crypto::bytesOf(base));
    return ns::base64Encode(std::span<const std::uint8_t>(mac.data(), mac.size()));
}

std::string TencentOauth::getOauthUrl(const std::string& url, const std::string& httpMethod,
                                      const std::string& consumerKey, const std::string& consumerSecret,
                                      const std::string& tokenKey, const std::string& tokenSecret,
                                      const std::string& verify, const std::string& callbackUrl,
                                      const ns::Value& parameters, std::string& queryString) {
    return getOauthUrlWith(url, httpMethod, consumerKey, consumerSecret, tokenKey, tokenSecret, verify, callbackUrl,
                           parameters, generateNonce(), generateTimeStamp(), queryString);
}

std::string TencentOauth::getOauthUrlWith(const std::string& url, const std::string& httpMethod,
                                          const std::string& consumerKey, const std::string& consumerSecret,
                                          const std::string& tokenKey, const std::string& tokenSecret,
                                          const std::string& verify, const std::string& callbackUrl,
                                          const ns::Value& parameters, const std::string& nonce,
                                          const std::string& timestamp, std::string& queryString) {
    Params set;
    // A value that is no dictionary adds no parameters of its own.
    if (parameters.isDictionary())
        for (const auto& [name, value] : parameters.asDictionary()) set.emplace_back(name, value.stringValue());
    set.emplace_back("oauth_nonce", nonce);
    set.emplace_back("oauth_timestamp", timestamp);
    set.emplace_back("oauth_version", "1.0");
    set.emplace_back("oauth_signature_method", "HMAC-SHA1");
    set.emplace_back("oauth_consumer_key", consumerKey);
    if (!tokenKey.empty()) set.emplace_back("oauth_token", tokenKey);
    if (!verify.empty()) set.emplace_back("oauth_verifier", verify);
    if (!callbackUrl.empty()) set.emplace_back("oauth_callback", callbackUrl);
    std::string normalized, normalizedParameters;
    const std::string signature =
        generateSignatureWithUrl(url, consumerSecret, tokenSecret, httpMethod, set, normalized, normalizedParameters);
    // The signature cannot cover itself, so it joins after signing. Its 20 bytes make Base64 text
    // ending in "=", which must travel as %3D.
    queryString = normalizedParameters + "&oauth_signature=" + weibo_text::rfc3986(signature);
    return normalized;
}
