#pragma once
// The local peers of the three social services, under /social/sina/,
// /social/tqq/ and /social/qzone/ (where the QQ app's consent page stands
// in for the QQ app): their authorisation pages, token
// endpoints and posts, checking what a client sends byte for byte (sorted
// forms, percent escapes, multipart layouts, OAuth 1.0 signatures). Keys,
// secrets and the redirect address come from the settings, as the program
// reads them. Every request is kept in a bounded log:
//   GET /social/_log?service=sina|tqq|qzone   JSON [{method, path, query,
//                                              headers, body (Base64)}]

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "ns/Value.h"

namespace sample_http {
struct Request;
struct Response;
}  // namespace sample_http

class SampleSocial {
public:
    static constexpr std::size_t kLogLimit = 200;

    SampleSocial();
    // False when the path is none of the peers'.
    bool handle(const sample_http::Request& req, sample_http::Response& res);

private:
    void log(const std::string& service, const sample_http::Request& req);
    void logReply(sample_http::Response& res, const std::string& service) const;

    void sina(const std::string& path, const sample_http::Request& req, sample_http::Response& res);
    void tqq(const std::string& path, const sample_http::Request& req, sample_http::Response& res);
    void qzone(const std::string& path, const sample_http::Request& req, sample_http::Response& res);
    void weixin(const std::string& path, const sample_http::Request& req, sample_http::Response& res);

    struct SinaToken {
        std::string uid;
        long long expiresAt = 0;
    };

    std::mutex mutex_;
    std::deque<ns::Value> log_;
    long long nextId_ = 1000;
    std::map<std::string, SinaToken> sinaTokens_;
    std::set<std::string> sinaTexts_;
    std::map<std::string, std::string> tqqRequestTokens_;  // token -> secret
    std::map<std::string, std::string> tqqVerifiers_;      // token -> verifier
    std::map<std::string, std::string> tqqCallbacks_;      // token -> callback address
    std::map<std::string, std::string> tqqAccessTokens_;   // token -> secret
    std::set<std::string> tqqNonces_;
    std::set<std::string> tqqTexts_;
};
