/*
 * Cuts a command URL into host, path pieces and query pairs and keeps them behind one mutex.
 * newFromUrl lets partsOf find scheme, host and query, cuts the path out of the whole text by
 * lengths, and fills the new object before handing it out. Splitting comes before unescaping, so
 * an escaped separator stays inside its piece.
 */
#include "app/tools/InvokedUrlCommand.h"

#include "ns/String.h"

ZEL_DEFINE_CLASS(InvokedUrlCommand)

namespace invoked_url_command {

// Keeps empty pieces and gives at least one: "a//b" makes "a", "" and "b", and an empty text makes
// one empty piece.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A piece whose escapes are not UTF-8 keeps its raw text.
std::string unescape(const std::string& s) { return ns::percentDecode(s).value_or(s); }

struct Parts {
    std::string scheme, host;
    std::optional<std::string> query;
};

// As NSURL reads "scheme://host[:port][/path][?query][#fragment]".
Parts partsOf(std::string_view url) {
    Parts p;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return p;
    p.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    std::string_view beforeFragment = rest.substr(0, rest.find('#'));
    const std::size_t q = beforeFragment.find('?');
    if (q != std::string_view::npos) p.query = std::string(beforeFragment.substr(q + 1));
    // Either search may give npos, the largest value, so min picks the delimiter that comes first,
    // or the whole text when there is neither.
    std::string_view authority = beforeFragment.substr(0, std::min(beforeFragment.find('/'), q));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 host has colons of its own, so it is left whole. front() is reached only
    // after a colon was found, so the authority can't be empty there.
    if (const std::size_t port = authority.rfind(':'); port != std::string_view::npos && authority.front() != '[')
        authority = authority.substr(0, port);
    p.host = std::string(authority);
    return p;
}

}  // namespace invoked_url_command

std::shared_ptr<InvokedUrlCommand> InvokedUrlCommand::newFromUrl(std::string_view url) {
    namespace d = invoked_url_command;
    auto cmd = InvokedUrlCommand::create();
    const d::Parts parts = d::partsOf(url);
    cmd->setCommand(parts.host);

    // Lengths in UTF-16 units of the whole text, as the path is cut there.
    const long start = long(ns::utf16Length(parts.scheme)) + 3 + long(ns::utf16Length(parts.host)) + 1;
    const long total = long(ns::utf16Length(url));
    const long queryLength = parts.query ? long(ns::utf16Length(*parts.query)) : 0;
    long length;
    if (queryLength >= 1) {
        length = total - start - queryLength - 1;
    } else {
        length = total - start;
        if (!url.empty() && url.back() == '/' && length > 0) --length;
    }
    const std::string path =
        length < 0 ? std::string() : ns::utf16Substring(url, std::size_t(start), std::size_t(length));
    std::vector<std::string> arguments;
    for (const auto& piece : d::split(path, '/')) arguments.push_back(d::unescape(piece));
    cmd->setArguments(std::move(arguments));

    ns::Value options = ns::Value::emptyDictionary();
    if (parts.query) {
        for (const auto& pair : d::split(*parts.query, '&')) {
            const auto kv = d::split(pair, '=');
            // A piece without exactly one "=", such as "flag" or "a=b=c", is passed over.
            if (kv.size() == 2) options.set(d::unescape(kv[0]), ns::Value(d::unescape(kv[1])));
        }
    }
    cmd->setOptions(std::move(options));

    const auto dotted = d::split(parts.host, '.');
    if (dotted.size() == 2) {
        cmd->setClassName(dotted[0]);
        cmd->setMethodName(dotted[1]);
    }
    return cmd;
}

std::string InvokedUrlCommand::command() const {
    std::lock_guard lock(mutex_);
    return command_;
}
void InvokedUrlCommand::setCommand(std::string v) {
    std::lock_guard lock(mutex_);
    command_ = std::move(v);
}
std::optional<std::string> InvokedUrlCommand::className() const {
    std::lock_guard lock(mutex_);
    return className_;
}
void InvokedUrlCommand::setClassName(std::optional<std::string> v) {
    std::lock_guard lock(mutex_);
    className_ = std::move(v);
}
std::optional<std::string> InvokedUrlCommand::methodName() const {
    std::lock_guard lock(mutex_);
    return methodName_;
}
void InvokedUrlCommand::setMethodName(std::optional<std::string> v) {
    std::lock_guard lock(mutex_);
    methodName_ = std::move(v);
}
std::vector<std::string> InvokedUrlCommand::arguments() const {
    std::lock_guard lock(mutex_);
    return arguments_;
}
void InvokedUrlCommand::setArguments(std::vector<std::string> v) {
    std::lock_guard lock(mutex_);
    arguments_ = std::move(v);
}
ns::Value InvokedUrlCommand::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}
void InvokedUrlCommand::setOptions(ns::Value v) {
    std::lock_guard lock(mutex_);
    options_ = std::move(v);
}
std::optional<std::string> InvokedUrlCommand::option(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Reads options_ directly, because calling options() here would lock the same non-recursive
    // mutex twice.
    const ns::Value& v = options_[key];
    if (!v.isString()) return std::nullopt;
    return v.stringValue();
}
