/*
 * Holds a received response and answers questions about its headers. The headers stay a plain list
 * in which a name may occur several times in different letter case; look-ups join the repeated
 * values with ", ". The length, MIME type and charset are parsed from those joined values on each
 * call, with nothing cached.
 */
#include "ns/URLResponse.h"

#include <cctype>
#include <cstdlib>

namespace ns {
namespace urlresponse_detail {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace urlresponse_detail

URLResponse::URLResponse(std::string url, long statusCode, HeaderFields headers)
    : url_(std::move(url)), statusCode_(statusCode), headers_(std::move(headers)) {}

Value URLResponse::allHeaderFields() const {
    Value out = Value::emptyDictionary();
    for (const auto& [name, value] : headers_) {
        Dictionary& d = out.mutableDictionary();
        // The first spelling of a name stands for all of them.
        std::string key = name;
        // A later "content-type" is filed under an earlier "Content-Type", so the result has one
        // key per name whatever its case.
        for (const auto& k : d.keys())
            if (urlresponse_detail::sameName(k, name)) key = k;
        if (const Value* old = d.find(key))
            d.set(key, Value(old->asString() + ", " + value));
        else
            d.set(key, Value(value));
    }
    return out;
}

std::optional<std::string> URLResponse::valueForHTTPHeaderField(std::string_view field) const {
    std::optional<std::string> out;
    for (const auto& [name, value] : headers_) {
        // The whole list is scanned, since a later entry may repeat the name: "a" and "b" give "a,
        // b".
        if (!urlresponse_detail::sameName(name, field)) continue;
        out = out ? *out + ", " + value : value;
    }
    return out;
}

// Returns -1 when the length is unknown. Content-Length counts the encoded bytes, so with any
// encoding but identity it says nothing about the decoded size.
std::int64_t URLResponse::expectedContentLength() const {
    if (auto enc = valueForHTTPHeaderField("Content-Encoding"); enc && urlresponse_detail::lower(*enc) != "identity")
        return -1;
    auto length = valueForHTTPHeaderField("Content-Length");
    if (!length || length->empty()) return -1;
    char* end = nullptr;
    const long long n = std::strtoll(length->c_str(), &end, 10);
    // The number must reach the end of the text: "12x" gives -1, and so does a repeated header
    // joined as "5, 5".
    return (end && *end == '\0' && n >= 0) ? n : -1;
}

std::string URLResponse::MIMEType() const {
    auto type = valueForHTTPHeaderField("Content-Type");
    if (!type) return {};
    std::string_view t = *type;
    // Without a semicolon, find gives npos and substr keeps the whole text. "Text/HTML; charset=x"
    // becomes "text/html".
    return urlresponse_detail::lower(urlresponse_detail::trimmed(t.substr(0, t.find(';'))));
}

std::string URLResponse::textEncodingName() const {
    auto type = valueForHTTPHeaderField("Content-Type");
    if (!type) return {};
    std::string_view t = *type;
    std::size_t pos = t.find(';');
    while (pos != std::string_view::npos) {
        t.remove_prefix(pos + 1);
        // pos is moved on before the parameter is examined, so the continue statements below go to
        // the next parameter, or end the loop at npos.
        pos = t.find(';');
        std::string_view param = urlresponse_detail::trimmed(t.substr(0, pos));
        auto eq = param.find('=');
        if (eq == std::string_view::npos) continue;
        if (urlresponse_detail::lower(urlresponse_detail::trimmed(param.substr(0, eq))) != "charset") continue;
        std::string_view v = urlresponse_detail::trimmed(param.substr(eq + 1));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return urlresponse_detail::lower(v);
    }
    return {};
}

}  // namespace ns
