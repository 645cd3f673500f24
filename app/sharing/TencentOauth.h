#pragma once
// OAuth 1.0 HMAC-SHA1 signing (RFC 5849) of Tencent Weibo's requests. The
// parameters travel in the query or the body, never in a header.

#include <string>
#include <vector>

#include "ns/Value.h"

class TencentOauth {
public:
    TencentOauth() = delete;

    // Returns the normalised address; queryString gets the signed query text.
    // Empty optional strings are left out.
    static std::string getOauthUrl(const std::string& url, const std::string& httpMethod,
                                   const std::string& consumerKey, const std::string& consumerSecret,
                                   const std::string& tokenKey, const std::string& tokenSecret,
                                   const std::string& verify, const std::string& callbackUrl,
                                   const ns::Value& parameters, std::string& queryString);
    // The same with the nonce and timestamp given (for known vectors).
    static std::string getOauthUrlWith(const std::string& url, const std::string& httpMethod,
                                       const std::string& consumerKey, const std::string& consumerSecret,
                                       const std::string& tokenKey, const std::string& tokenSecret,
                                       const std::string& verify, const std::string& callbackUrl,
                                       const ns::Value& parameters, const std::string& nonce,
                                       const std::string& timestamp, std::string& queryString);

    using Params = std::vector<std::pair<std::string, std::string>>;
    static std::string generateSignatureWithUrl(const std::string& url, const std::string& consumerSecret,
                                                const std::string& tokenSecret, const std::string& httpMethod,
                                                const Params& parameters, std::string& normalizedUrl,
                                                std::string& normalizedRequestParameters);
    static std::string generateSignatureBaseWithUrl(const std::string& url, const std::string& httpMethod,
                                                    const Params& parameters, std::string& normalizedUrl,
                                                    std::string& normalizedRequestParameters);
    // 123400 to 9999998, from a strong random source.
    static std::string generateNonce();
    static std::string generateTimeStamp();
    // name=value joined with "&", values unchanged.
    static std::string normalizedRequestParameters(const Params& parameters);
    // scheme://host[:port]/path; the port only when it is not the scheme's default.
    static std::string normalizedUrl(const std::string& url);
};
