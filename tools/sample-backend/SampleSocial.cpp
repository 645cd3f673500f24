/*
 * Plays the servers of four sharing services for a client under test or demonstration. A request
 * under "/social/" is logged, then routed by its service segment to one handler, which checks its
 * form strictly and answers in that service's own style. Sina and Tencent Weibo keep tokens
 * between calls, so consent must come before posting; the Qzone and WeChat handlers store none.
 * The log, the token tables, the posted texts and the id counter are shared by the handlers and
 * guarded by one mutex.
 */
#include "SampleSocial.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <vector>

#include "HttpServer.h"
#include "ns/Base64.h"
#include "ns/Crypto.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/String.h"

namespace sample_social_detail {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Whole seconds since the Unix epoch, the unit of both the Sina expiry times and the OAuth
// timestamp compared with it.
long long now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string setting(const char* key) { return ns::Settings::shared()->string(key); }

std::string randomHex(std::size_t bytes) { return ns::crypto::hexString(ns::crypto::randomBytes(bytes)); }

// The characters RFC 3986 leaves unescaped. The ASCII ranges are spelled out, so the locale has no
// say in the result.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works on bytes, not characters, so a Chinese character in UTF-8 becomes three escapes. The bytes
// are read as unsigned char to keep the shift and the table index in 0 to 15: 0xE4 gives "%E4", a
// space "%20".
std::string rfc3986(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The escapes of the Sina Weibo client's form values.
std::string sinaForm(const std::string& s) { return ns::percentEncode(s, {}, "=,!$&'()*+;@?<>#:/\" \t\n"); }

// "a=1&b=2" split without decoding; nullopt when an item has no "=".
std::optional<Pairs> rawPairs(const std::string& body) {
    Pairs out;
    // An empty body is a valid form with no items, which callers can tell from nullopt.
    if (body.empty()) return out;
    for (const auto& item : ns::componentsSeparatedByString(body, "&")) {
        // Only the first "=" divides name from value, so "a=b=c" gives "a" and "b=c". The value
        // stays escaped because callers compare it with their own escaping of the decoded text.
        const auto eq = item.find('=');
        if (eq == std::string::npos) return std::nullopt;
        out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return out;
}

std::optional<std::string> decoded(const std::string& raw) { return ns::percentDecode(raw); }

// Compares neighbours only, which is enough for a whole list. Equal names pass, so a caller that
// must refuse duplicates has to check the members itself.
bool sortedIgnoringCase(const Pairs& pairs) {
    for (std::size_t i = 1; i < pairs.size(); ++i)
        if (ns::caseInsensitiveCompare(pairs[i - 1].first, pairs[i].first) == ns::ComparisonResult::Descending)
            return false;
    return true;
}

// The status stays 200 unless given, which suits the services that report an error inside the JSON
// body.
void json(sample_http::Response& res, const ns::Value& v, int status = 200) {
    res.status = status;
    res.contentType = "application/json; charset=utf-8";
    res.body = ns::json::write(v);
}

// Both choices are ready-made links and nothing is posted back, so whatever the answer must carry
// has to be in the two addresses before the page is built.
void page(sample_http::Response& res, const std::string& title, const std::string& okHref,
          const std::string& cancelHref) {
    res.contentType = "text/html; charset=utf-8";
    res.body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
        "content=\"width=device-width,initial-scale=1\"><title>" +
        title +
        "</title><style>body{font-family:sans-serif;margin:0;padding:24px;text-align:center}"
        "h1{font-size:20px;margin:40px 0 12px}p{color:#666;font-size:14px}"
        "a{display:block;margin:18px auto;width:70%;padding:14px 0;border-radius:6px;font-size:18px;"
        "text-decoration:none}.ok{background:#e6162d;color:#fff}.no{background:#eee;color:#333}</style></head>"
        "<body><h1>" +
        title +
        "</h1><p>云翼行记 请求使用你的账号分享内容</p><a class=\"ok\" href=\"" + okHref + "\">授权</a><a class=\"no\" href=\"" +
        cancelHref + "\">取消</a></body></html>";
}

// One part of a multipart body.
struct Part {
    std::string headers;  // the lines before the blank line, CRLF-separated
    std::string value;
};

// The OAuth 1.0 signature of a request as received.
std::string signature(const std::string& method, const std::string& hostHeader, const std::string& path,
                      Pairs params, const std::string& tokenSecret) {
    // The signature cannot cover itself, so it is dropped first. The list was passed by value, so
    // the caller still has the member to compare with.
    params.erase(std::remove_if(params.begin(), params.end(), [](const auto& p) { return p.first == "oauth_signature"; }),
                 params.end());
    // OAuth 1.0 sorts the escaped names and values, so escaping must come before the sort. Pairs
    // compare by name, then by value, which gives repeated names a fixed order too.
    for (auto& [name, value] : params) {
        name = rfc3986(name);
        value = rfc3986(value);
    }
    std::sort(params.begin(), params.end());
    std::string normalized;
    for (const auto& [name, value] : params) {
        if (!normalized.empty()) normalized += '&';
        normalized += name + "=" + value;
    }
    // The base string wants the host in lower case and without the default port: "Name:80" becomes
    // "name", while "name:8080" keeps its port because it does not end in ":80".
    std::string host = ns::lowercaseString(hostHeader);
    if (ns::hasSuffix(host, ":80")) host.resize(host.size() - 3);
    // The parameter string is escaped a second time here, as a whole: a value "a b" was "a%20b"
    // and enters the base string as "a%2520b".
    const std::string base = method + "&" + rfc3986("http://" + host + path) + "&" + rfc3986(normalized);
    // The "&" stays even when there is no token secret yet, as in the call for a request token.
    const std::string key = rfc3986(setting("tqq.consumerSecret")) + "&" + rfc3986(tokenSecret);
    const ns::Data mac = ns::crypto::hmacSha1(ns::crypto::bytesOf(key), ns::crypto::bytesOf(base));
    return ns::base64Encode(std::span<const std::uint8_t>(mac.data(), mac.size()));
}

// Returns the first match. A missing member and an empty one both give an empty string; use has()
// where the difference matters.
std::string value(const Pairs& pairs, const std::string& name) {
    for (const auto& [n, v] : pairs)
        if (n == name) return v;
    return {};
}

bool has(const Pairs& pairs, const std::string& name) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
}

// Looks only at the eight signature bytes and asks for at least one byte after them, so a bare
// signature is refused, and so is an empty string.
bool isPng(const std::string& bytes) { return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

}  // namespace sample_social_detail

SampleSocial::SampleSocial() = default;

void SampleSocial::log(const std::string& service, const sample_http::Request& req) {
    // The entry is built before the lock is taken, so the mutex is held only for the push and the
    // trimming.
    ns::Value headers = ns::Value::emptyDictionary();
    for (const auto& [name, v] : req.headers) headers.set(name, ns::Value(v));
    ns::Value query = ns::Value::emptyDictionary();
    for (const auto& [name, v] : req.query) query.set(name, ns::Value(v));
    // The body is stored as Base64 because picture uploads contain bytes that JSON text cannot
    // hold.
    ns::Value entry = ns::Value::dictionary({{"service", service},
                                             {"method", req.method},
                                             {"path", req.path},
                                             {"query", query},
                                             {"headers", headers},
                                             {"body", ns::base64Encode(req.body)}});
    std::lock_guard lock(mutex_);
    // New entries go to the back and the oldest leave from the front, so the log holds the latest
    // kLogLimit requests in order of arrival.
    log_.push_back(std::move(entry));
    while (log_.size() > kLogLimit) log_.pop_front();
}

// Takes no lock itself: the caller must hold mutex_ while the log is walked. An empty service name
// selects the entries of all services.
void SampleSocial::logReply(sample_http::Response& res, const std::string& service) const {
    ns::Value out = ns::Value::emptyArray();
    ns::Array items;
    for (const auto& entry : log_)
        if (service.empty() || entry["service"].stringValue() == service) items.push_back(entry);
    sample_social_detail::json(res, ns::Value(items));
}

// Returns false only for a path outside "/social/", leaving res untouched. Otherwise the request
// counts as answered, even when the answer is a 404.
bool SampleSocial::handle(const sample_http::Request& req, sample_http::Response& res) {
    const std::string& path = req.path;
    if (!ns::hasPrefix(path, "/social/")) return false;
    // Handled before the service loop, so reading the log does not add to it.
    if (path == "/social/_log" && req.method == "GET") {
        std::lock_guard lock(mutex_);
        logReply(res, req.param("service"));
        return true;
    }
    for (const char* service : {"sina", "tqq", "qzone", "weixin"}) {
        const std::string prefix = std::string("/social/") + service;
        // The added "/" makes the whole segment match, so a longer name that merely begins with
        // "sina" is not taken for it.
        if (!ns::hasPrefix(path, prefix + "/")) continue;
        // Logging comes before the handler, so refused requests can be seen in the log as well.
        // log() has released the mutex by the time the handler locks it.
        log(service, req);
        // The rest keeps its leading slash: "/social/sina/2/statuses/update.json" reaches the
        // handler as "/2/statuses/update.json".
        const std::string rest = path.substr(prefix.size());
        if (std::string(service) == "sina")
            sina(rest, req, res);
        else if (std::string(service) == "tqq")
            tqq(rest, req, res);
        else if (std::string(service) == "qzone")
            qzone(rest, req, res);
        else
            weixin(rest, req, res);
        return true;
    }
    res.status = 404;
    res.body = "no such service\n";
    return true;
}

// ---- Sina Weibo: OAuth 2 implicit, form and multipart posts ----

void SampleSocial::sina(const std::string& path, const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_social_detail;
    using d::json;
    // Returns nothing, so "return refuse(...)" both writes the error and leaves the handler.
    auto refuse = [&](int code, const std::string& text, int status = 400) {
        json(res, ns::Value::dictionary({{"error_code", code}, {"error", text}}), status);
    };
    if (path == "/oauth2/authorize" && req.method == "GET") {
        const std::string redirect = req.param("redirect_uri");
        const std::string expected = d::setting("sina.redirectURI");
        // Only the registered address: its path, on the host the client reached us by.
        const auto pathOf = [](const std::string& url) {
            // The 3 skips "://", so the search finds the first slash after the host. Any query
            // stays part of what is compared, and an address without scheme or path gives an empty
            // string.
            const auto s = url.find("://");
            const auto p = s == std::string::npos ? std::string::npos : url.find('/', s + 3);
            return p == std::string::npos ? std::string() : url.substr(p);
        };
        if (req.param("client_id") != d::setting("sina.appKey") || redirect.empty() ||
            pathOf(redirect) != pathOf(expected) || req.param("response_type") != "token") {
            res.status = 400;
            res.contentType = "text/plain; charset=utf-8";
            res.body = "invalid_request\n";
            return;
        }
        // Escaped again because the parameter goes back into a link.
        const std::string state = d::rfc3986(req.param("state"));
        const std::string token = "2.00" + d::randomHex(12);
        const std::string uid = "5" + std::to_string(1000000000LL + static_cast<long long>(nextId_));
        {
            std::lock_guard lock(mutex_);
            // Seven days are 604800 seconds, the same figure the link below gives as expires_in;
            // change both together.
            sinaTokens_[token] = SinaToken{uid, d::now() + 3600 * 24 * 7};
            ++nextId_;
        }
        // In the implicit flow the result travels after the "#", for the client to read from the
        // address it is sent to.
        d::page(res, "新浪微博授权", redirect + "#access_token=" + token + "&expires_in=604800&uid=" + uid +
                                   "&remind_in=604800&state=" + state,
                redirect + "#error=access_denied&error_code=21330&state=" + state);
        return;
    }
    if (req.method != "POST") {
        res.status = 404;
        return;
    }
    // The two body formats are parsed in separate branches, but both fill token, status and
    // follow, and the checks after them are shared.
    const bool upload = path == "/2/statuses/upload.json";
    std::string token, status, follow;
    if (upload) {
        const std::string boundary = "293iosfksdfkiowjksdf31jsiuwq003s02dsaffafass3qw";
        // The boundary is fixed and the header must match to the letter, so the frame below can be
        // searched for with constant strings.
        if (req.header("content-type") != "multipart/form-data; boundary=" + boundary) return refuse(10008, "bad content type");
        const std::string& body = req.body;
        const std::string open = "--" + boundary + "\r\n";
        const std::string close = "\r\n--" + boundary + "--\r\n";
        if (!ns::hasPrefix(body, open) || !ns::hasSuffix(body, close)) return refuse(10008, "bad multipart frame");
        // Cutting off the opening and closing lines leaves only the parts and the separators
        // between them.
        const std::string inner = body.substr(open.size(), body.size() - open.size() - close.size());
        // Parts are separated by CRLF--B CRLF; the picture comes last.
        const std::string sep = "\r\n--" + boundary + "\r\n";
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (true) {
            const auto next = inner.find(sep, at);
            // No further separator means this is the last part, which takes everything left.
            if (next == std::string::npos) {
                parts.push_back(inner.substr(at));
                break;
            }
            parts.push_back(inner.substr(at, next - at));
            at = next + sep.size();
        }
        if (parts.size() != 3) return refuse(10008, "expected status, access_token and pic");
        bool havePic = false;
        for (const auto& part : parts) {
            // The first blank line ends the head, so later blank lines in the text or the picture
            // remain in the value. The 4 below is the length of the two line breaks.
            const auto blank = part.find("\r\n\r\n");
            if (blank == std::string::npos) return refuse(10008, "part without head");
            const std::string head = part.substr(0, blank);
            const std::string v = part.substr(blank + 4);
            if (head == "Content-Disposition: form-data; name=\"status\"")
                status = v;
            else if (head == "Content-Disposition: form-data; name=\"access_token\"")
                token = v;
            else if (head ==
                     "Content-Disposition: form-data; name=\"pic\"; filename=\"file.png\"\r\nContent-Type: "
                     "image/png\r\nContent-Transfer-Encoding: binary") {
                if (!d::isPng(v)) return refuse(20006, "picture is not a PNG");
                havePic = true;
            } else {
                return refuse(10008, "unexpected part");
            }
        }
        // Three parts may still be the same field repeated, so the count alone does not prove that
        // a picture came.
        if (!havePic) return refuse(10008, "no picture");
    } else {
        auto pairs = d::rawPairs(req.body);
        if (!pairs || !d::sortedIgnoringCase(*pairs)) return refuse(10008, "form not sorted");
        for (const auto& [name, raw] : *pairs) {
            auto v = d::decoded(raw);
            // Decoding and escaping again must give back the same characters. A value that decodes
            // properly but was escaped in another way is refused.
            if (!v || d::sinaForm(*v) != raw) return refuse(10008, "value not escaped as the client escapes");
            if (name == "access_token")
                token = *v;
            else if (name == "status")
                status = *v;
            else if (name == "uid")
                follow = *v;
            else
                return refuse(10008, "unexpected member " + name);
        }
        const bool wantFollow = path == "/2/friendships/create.json";
        // Besides the token there is exactly one member: a uid that is not empty for a follow, or
        // a status for a post, which need only be present.
        if (pairs->size() != 2 || (wantFollow ? follow.empty() : !d::has(*pairs, "status"))) return refuse(10008, "missing member");
        if (!wantFollow && path != "/2/statuses/update.json") {
            res.status = 404;
            return;
        }
    }
    std::lock_guard lock(mutex_);
    // The lock is held from the token lookup to the reply, because the iterator, the set of texts
    // and the id counter all belong to shared state.
    auto it = sinaTokens_.find(token);
    if (it == sinaTokens_.end()) return refuse(21332, "invalid_access_token", 401);
    if (it->second.expiresAt <= d::now()) return refuse(21327, "expired_token", 401);
    // Answered before the repeat check, so following the same uid twice succeeds both times.
    if (!follow.empty()) {
        json(res, ns::Value::dictionary({{"id", ns::Value(follow)}, {"following", true}}));
        return;
    }
    // The set is shared by all tokens and by posts with and without a picture, so a text is
    // accepted once overall. Checking the token first keeps a refused request from using up its
    // text.
    if (!sinaTexts_.insert(status).second) return refuse(20019, "repeat content", 400);
    json(res, ns::Value::dictionary({{"id", nextId_++}, {"text", status}, {"uid", it->second.uid}}));
}

// ---- Tencent Weibo: OAuth 1.0 signed requests ----

void SampleSocial::tqq(const std::string& path, const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_social_detail;
    auto unauthorized = [&] {
        res.status = 401;
        res.body.clear();
    };
    if (req.method == "GET" && path == "/cgi-bin/authorize") {
        // The consent page: a browser load, not signed.
        const std::string rt = req.param("oauth_token");
        std::lock_guard lock(mutex_);
        // The callback was stored when the request token was issued, so its absence means that the
        // token is unknown or already exchanged.
        auto it = tqqCallbacks_.find(rt);
        if (it == tqqCallbacks_.end()) {
            res.status = 400;
            res.body = "unknown oauth_token\n";
            return;
        }
        // Each load of the page makes a new verifier that replaces the earlier one, so only the
        // link on the latest page still fits.
        const std::string verifier = d::randomHex(6);
        tqqVerifiers_[rt] = verifier;
        // A callback that already has a query is continued with "&"; otherwise "?" starts one.
        const std::string sep = it->second.find('?') == std::string::npos ? "?" : "&";
        d::page(res, "腾讯微博授权", it->second + sep + "oauth_token=" + rt + "&oauth_verifier=" + verifier,
                it->second + sep + "oauth_token=" + rt + "&denied=1");
        return;
    }
    if (req.method == "GET" && path == "/callback") {
        res.contentType = "text/html; charset=utf-8";
        res.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>已取消授权</p></body></html>";
        return;
    }
    // Query, multipart fields and form body all end up decoded in this one list, which the
    // signature is computed over. The picture is kept apart and is therefore not part of the
    // signed parameters.
    d::Pairs params;
    std::string picture;
    bool multipart = false;
    if (req.method == "GET") {
        params = req.query;
    } else if (path == "/api/t/add_pic") {
        multipart = true;
        const std::string b = "Boundary-QQWeibo---------------------";
        if (req.header("content-type") != "multipart/form-data; boundary=" + b ||
            req.header("content-length") != std::to_string(req.body.size()))
            return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "bad head"}}));
        const std::string& body = req.body;
        // In this format the same line opens, separates and ends the body, with a leading CRLF and
        // without the closing "--" that Sina's frame has.
        const std::string sep = "\r\n--" + b + "\r\n";
        if (!ns::hasPrefix(body, sep) || !ns::hasSuffix(body, sep))
            return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "bad frame"}}));
        std::string inner = body.substr(sep.size(), body.size() - 2 * sep.size());
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (true) {
            const auto next = inner.find(sep, at);
            parts.push_back(inner.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos) break;
            at = next + sep.size();
        }
        for (const auto& part : parts) {
            const auto blank = part.find("\r\n\r\n");
            if (blank == std::string::npos)
                return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "bad part"}}));
            const std::string head = part.substr(0, blank);
            const std::string v = part.substr(blank + 4);
            // A text field's head is this prefix, the name and a closing quote, on a single line;
            // the name is what remains between them. The picture's head starts alike but has a
            // second line, so it is matched in full first.
            const std::string field = "Content-Disposition: form-data; name=\"";
            if (head == "Content-Disposition: form-data; name=\"pic\"; filename=\"temp.png\"\r\nContent-Type: "
                        "\"application/octet-stream\"") {
                picture = v;
            } else if (ns::hasPrefix(head, field) && ns::hasSuffix(head, "\"") &&
                       head.find("\r\n") == std::string::npos) {
                params.emplace_back(head.substr(field.size(), head.size() - field.size() - 1), v);
            } else {
                return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "bad part head"}}));
            }
        }
        // Also catches a body without a picture part, since the string is then still empty.
        if (!d::isPng(picture))
            return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "no picture"}}));
    } else {
        auto raw = d::rawPairs(req.body);
        if (!raw) return unauthorized();
        for (const auto& [name, v] : *raw) {
            auto dv = d::decoded(v);
            // The signature depends on exact escaping, so "%7E" for "~" is refused although it
            // decodes well.
            if (!dv || d::rfc3986(*dv) != v) return unauthorized();
            params.emplace_back(name, *dv);
        }
    }
    // Every request: version, method, key, a fresh nonce and a recent timestamp.
    const std::string nonce = d::value(params, "oauth_nonce");
    const long long stamp = ns::Value(d::value(params, "oauth_timestamp")).longLongValue();
    // The clocks may differ by 300 seconds in either direction; a difference of 301 is refused.
    if (d::value(params, "oauth_version") != "1.0" || d::value(params, "oauth_signature_method") != "HMAC-SHA1" ||
        d::value(params, "oauth_consumer_key") != d::setting("tqq.consumerKey") || nonce.empty() ||
        std::llabs(stamp - d::now()) > 300)
        return unauthorized();
    std::lock_guard lock(mutex_);
    // Nonce and timestamp are remembered together, so the same nonce with another timestamp counts
    // as new. The pair is recorded before the signature is checked, so a request refused further
    // on cannot be repeated unchanged.
    if (!tqqNonces_.insert(nonce + "/" + std::to_string(stamp)).second) return unauthorized();
    const std::string token = d::value(params, "oauth_token");
    // The secret depends on the step: empty for a request token, the request token's for the
    // exchange, the access token's for API calls. It must be settled before the signature can be
    // computed.
    std::string tokenSecret;
    if (path == "/cgi-bin/request_token") {
        if (d::value(params, "oauth_callback").empty() || d::has(params, "oauth_token")) return unauthorized();
    } else if (path == "/cgi-bin/access_token") {
        auto it = tqqRequestTokens_.find(token);
        if (it == tqqRequestTokens_.end() || tqqVerifiers_[token] != d::value(params, "oauth_verifier"))
            return unauthorized();
        tokenSecret = it->second;
    } else {
        auto it = tqqAccessTokens_.find(token);
        // An unknown access token gets a JSON error with status 200, unlike the bare 401 of the
        // other checks here.
        if (it == tqqAccessTokens_.end())
            return d::json(res, ns::Value::dictionary({{"ret", 3}, {"errcode", 37}, {"msg", "check token error"}}));
        tokenSecret = it->second;
    }
    // Uses req.path and not the shortened path, because the client signed the full address it
    // called.
    if (d::signature(req.method, req.header("host"), req.path, params, tokenSecret) !=
        d::value(params, "oauth_signature"))
        return unauthorized();
    // Holds for the two token replies, which are form-style text; json() overwrites it for the API
    // calls.
    res.contentType = "text/plain; charset=utf-8";
    if (path == "/cgi-bin/request_token") {
        const std::string rt = d::randomHex(16), rts = d::randomHex(16);
        // The secret is needed to check the exchange, the callback to build the consent page; both
        // are found again by the request token.
        tqqRequestTokens_[rt] = rts;
        tqqCallbacks_[rt] = d::value(params, "oauth_callback");
        res.body = "oauth_token=" + rt + "&oauth_token_secret=" + rts + "&oauth_callback_confirmed=true";
        return;
    }
    if (path == "/cgi-bin/access_token") {
        const std::string at = d::randomHex(16), ats = d::randomHex(16);
        // A request token can be exchanged once: with its entries gone, a second attempt fails at
        // the lookup above.
        tqqRequestTokens_.erase(token);
        tqqVerifiers_.erase(token);
        tqqCallbacks_.erase(token);
        tqqAccessTokens_[at] = ats;
        res.body = "oauth_token=" + at + "&oauth_token_secret=" + ats + "&name=zelvane_traveller";
        return;
    }
    // The rule works both ways: a plain request must say format=json, and a multipart one must
    // not.
    const bool wantsFormat = !multipart;
    if (wantsFormat != (d::value(params, "format") == "json") || d::value(params, "clientip").empty())
        return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "missing parameter"}}));
    if (path == "/api/friends/add") {
        if (d::value(params, "name").empty())
            return d::json(res, ns::Value::dictionary({{"ret", 1}, {"errcode", 1}, {"msg", "missing name"}}));
        return d::json(res, ns::Value::dictionary({{"ret", 0}, {"errcode", 0}, {"msg", "ok"}}));
    }
    if (path != "/api/t/add" && path != "/api/t/add_pic") {
        res.status = 404;
        return;
    }
    const std::string content = d::value(params, "content");
    // Runs only after the signature has passed, so a refused post does not use up its text. Posts
    // with and without a picture share the set.
    if (!tqqTexts_.insert(content).second)
        return d::json(res, ns::Value::dictionary({{"ret", 4}, {"errcode", 13}, {"msg", "post content repeated"}}));
    // The id is sent as a string here, while Sina's is a number; both come from the same counter.
    d::json(res, ns::Value::dictionary({{"ret", 0},
                                        {"errcode", 0},
                                        {"msg", "ok"},
                                        {"data", ns::Value::dictionary({{"id", std::to_string(nextId_++)}})}}));
}

// ---- Qzone: the QQ app's consent page and the share form ----

void SampleSocial::qzone(const std::string& path, const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_social_detail;
    // Errors are reported in "ret" with status 200; only the authorize refusal and an unknown path
    // use an HTTP error.
    auto fail = [&](long ret, const std::string& msg) {
        d::json(res, ns::Value::dictionary({{"ret", ret}, {"msg", msg}}));
    };
    if (path == "/oauth2.0/authorize" && req.method == "GET") {
        // The answer goes back through the program's own scheme, with the state it was given.
        const std::string appId = d::setting("qq.appId");
        const std::string redirect = "tencent" + appId + "://qzapp/auth";
        const std::string state = req.param("state");
        if (req.param("client_id") != appId || req.param("redirect_uri") != redirect ||
            req.param("response_type") != "token" || state.empty()) {
            res.status = 400;
            res.contentType = "text/plain; charset=utf-8";
            res.body = "invalid_request\n";
            return;
        }
        // The token is not stored: the share call below does not look it up, so a share needs no
        // earlier consent on this server.
        const std::string token = "QZ" + d::randomHex(12);
        std::string openId;
        {
            // The inner block releases the mutex before the page is built.
            std::lock_guard lock(mutex_);
            openId = "OPENID" + std::to_string(nextId_++);
        }
        d::page(res, "QQ授权",
                redirect + "#access_token=" + token + "&openid=" + openId + "&expires_in=7776000&state=" + d::rfc3986(state),
                redirect + "#error=access_denied&state=" + d::rfc3986(state));
        return;
    }
    if (path != "/share/add_share" || req.method != "POST") {
        res.status = 404;
        return;
    }
    auto pairs = d::rawPairs(req.body);
    if (!pairs || !d::sortedIgnoringCase(*pairs)) return fail(100000, "form not sorted");
    d::Pairs values;
    for (const auto& [name, raw] : *pairs) {
        auto v = d::decoded(raw);
        // The same round trip as for the Weibo forms: the value must be escaped exactly as
        // rfc3986() does it.
        if (!v || d::rfc3986(*v) != raw) return fail(100000, "bad escape");
        values.emplace_back(name, *v);
    }
    // Must stay in alphabetical order, since it is compared with the names in the order they
    // arrived.
    const std::vector<std::string> members = {"access_token", "comment", "images", "oauth_consumer_key",
                                              "openid",       "site",    "summary", "title", "type", "url"};
    std::vector<std::string> names;
    for (const auto& [name, v] : values) names.push_back(name);
    // One comparison covers missing, extra, repeated and misplaced members.
    if (names != members) return fail(100001, "members");
    const std::string token = d::value(values, "access_token");
    if (d::value(values, "oauth_consumer_key") != d::setting("qq.appId") || d::value(values, "type") != "4" ||
        d::value(values, "title") != "云翼行记手机客户端提供分享" ||
        d::value(values, "summary") != "最方便的行程管理专家，为您解决出行的一切问题" ||
        d::value(values, "url") != d::setting("qq.productPage") || d::value(values, "site") != d::setting("qq.productPage") ||
        d::value(values, "images") != d::setting("qq.productPicture"))
        return fail(100001, "fixed members");
    // Apart from an empty token, the word "invalid" is the one refused, which makes this error
    // reply obtainable on demand.
    if (token.empty() || token == "invalid" || d::value(values, "openid").empty()) return fail(100014, "token is invalid");
    // Needed only for the shared id counter.
    std::lock_guard lock(mutex_);
    d::json(res, ns::Value::dictionary({{"ret", 0}, {"share_id", nextId_++}}));
}

// ---- WeChat: the token for a login code ----

void SampleSocial::weixin(const std::string& path, const sample_http::Request& req, sample_http::Response& res) {
    namespace d = sample_social_detail;
    if (path != "/sns/oauth2/access_token" || req.method != "GET") {
        d::json(res, ns::Value::dictionary({{"errcode", 40001}, {"errmsg", "no such call"}}), 404);
        return;
    }
    const std::string code = req.param("code");
    if (code.empty() || req.param("grant_type") != "authorization_code" || req.param("appid").empty()) {
        d::json(res, ns::Value::dictionary({{"errcode", 40029}, {"errmsg", "invalid code"}}));
        return;
    }
    // The reply is derived from the code alone: "A1" gives "WXTOKEN-A1", "WXREFRESH-A1" and
    // "oWXA1". The same code gives the same answer each time, and no lock is needed because no
    // shared state is touched.
    d::json(res, ns::Value::dictionary({{"access_token", "WXTOKEN-" + code},
                                        {"expires_in", 7200},
                                        {"refresh_token", "WXREFRESH-" + code},
                                        {"openid", "oWX" + code},
                                        {"scope", "snsapi_userinfo"}}));
}
