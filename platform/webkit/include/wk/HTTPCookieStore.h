#pragma once
// The web pages' cookie store (WKHTTPCookieStore): the cookies the web
// engine keeps for every web view of the program. Without an engine it
// holds none. Completions run on the main run loop.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace wk {

struct HTTPCookie {
    std::string name, value;
    std::string domain;  // as the site set it, ".example.com" or "example.com"
    std::string path;
};

class HTTPCookieStore {
public:
    static void getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion);
    // Removes the cookies of the hosts and of their subdomains, and only
    // those: "weibo.com" takes "weibo.com", ".weibo.com" and
    // "api.weibo.com", never "zelvane.com" or "notweibo.com". The completion
    // gets how many went.
    static void removeCookiesForHosts(std::vector<std::string> hosts,
                                      std::function<void(std::size_t removed)> completion);
    // Whether a cookie of that domain belongs to the host, as above.
    static bool domainBelongsToHost(const std::string& cookieDomain, const std::string& host);
};

}  // namespace wk
