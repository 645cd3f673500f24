#include "wk/HTTPCookieStore.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "ns/Dispatch.h"
#include "wk/WebEngine.h"

namespace wk {

namespace cookie_detail {

CookieJar& jar() {
    static CookieJar j;
    return j;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace cookie_detail

void setCookieJar(CookieJar jar) { cookie_detail::jar() = std::move(jar); }

bool HTTPCookieStore::domainBelongsToHost(const std::string& cookieDomain, const std::string& host) {
    std::string d = cookie_detail::lower(cookieDomain), h = cookie_detail::lower(host);
    if (!d.empty() && d.front() == '.') d.erase(0, 1);
    if (!h.empty() && h.front() == '.') h.erase(0, 1);
    if (d.empty() || h.empty()) return false;
    return d == h || (d.size() > h.size() && d.compare(d.size() - h.size(), h.size(), h) == 0 &&
                      d[d.size() - h.size() - 1] == '.');
}

void HTTPCookieStore::getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) {
    if (!completion) return;
    // Cookies of earlier sessions live in the engine, loaded or not yet.
    hasEngine();
    const auto& j = cookie_detail::jar();
    if (!j.getAll) {
        ns::dispatchAsync(ns::mainQueue(), [completion = std::move(completion)] { completion({}); });
        return;
    }
    j.getAll(std::move(completion));
}

void HTTPCookieStore::removeCookiesForHosts(std::vector<std::string> hosts,
                                            std::function<void(std::size_t removed)> completion) {
    getAllCookies([hosts = std::move(hosts), completion = std::move(completion)](std::vector<HTTPCookie> all) {
        std::vector<HTTPCookie> doomed;
        for (auto& c : all)
            if (std::any_of(hosts.begin(), hosts.end(),
                            [&](const std::string& h) { return domainBelongsToHost(c.domain, h); }))
                doomed.push_back(std::move(c));
        const std::size_t count = doomed.size();
        const auto& remove = cookie_detail::jar().remove;
        if (!count || !remove) {
            if (completion) completion(count && !remove ? 0 : count);
            return;
        }
        // Told once the last removal is done.
        auto left = std::make_shared<std::size_t>(count);
        for (const auto& c : doomed)
            remove(c, [left, count, completion] {
                if (--*left == 0 && completion) completion(count);
            });
    });
}

}  // namespace wk
