#include "CurlDriver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

#include "RunLoopInternals.h"
#include "ns/Reachability.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/Timer.h"
#include "ns/URLConnection.h"

namespace ns {
namespace curl_detail {

constexpr long kDefaultMaxBodyBytes = 32L * 1024 * 1024;
constexpr long kMaxRedirects = 10;
constexpr long kReceiveBuffer = 64 * 1024;

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The scheme of an absolute URL ("http"), lower case; "" when there is none.
std::string schemeOf(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return lowerAscii(url.substr(0, i));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

const char* describe(long code) {
    switch (code) {
        case kURLErrorCancelled:
            return "已取消。";
        case kURLErrorBadURL:
            return "网址无效。";
        case kURLErrorTimedOut:
            return "请求超时。";
        case kURLErrorUnsupportedURL:
            return "不支持的网址。";
        case kURLErrorCannotFindHost:
            return "找不到指定的服务器。";
        case kURLErrorCannotConnectToHost:
            return "无法连接服务器。";
        case kURLErrorNetworkConnectionLost:
            return "网络连接已中断。";
        case kURLErrorHTTPTooManyRedirects:
            return "重定向次数过多。";
        case kURLErrorNotConnectedToInternet:
            return "网络未连接。";
        case kURLErrorBadServerResponse:
            return "服务器的响应无效。";
        case kURLErrorCannotDecodeContentData:
            return "无法解码返回的数据。";
        case kURLErrorRequestBodyStreamExhausted:
            return "无法读取请求内容。";
        case kURLErrorDataLengthExceedsMaximum:
            return "返回的数据超过允许的大小。";
        case kURLErrorSecureConnectionFailed:
            return "无法建立安全连接。";
        case kURLErrorServerCertificateUntrusted:
            return "服务器证书不可信。";
        default:
            return "未知错误。";
    }
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Easy handles of finished requests, kept for the next: making one costs
// more than a request on a kept-alive connection does. A handle keeps its
// options (and the header list they point to) under the shape of the request
// they were set for; a request of the same shape only sets what is its own,
// any other gets a handle reset to no options at all.
class HandlePool {
public:
    struct Handle {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        bool ready = false;  // options set for the shape asked for
    };

    Handle take(const std::string& shape) {
        Idle found;
        {
            std::lock_guard guard(lock_);
            auto same = std::find_if(idle_.rbegin(), idle_.rend(), [&](const Idle& i) { return i.shape == shape; });
            if (same != idle_.rend()) {
                Handle h{same->easy, same->headers, true};
                idle_.erase(std::next(same).base());
                return h;
            }
            if (idle_.empty()) return {curl_easy_init(), nullptr, false};
            found = std::move(idle_.back());
            idle_.pop_back();
        }
        clear(found);
        return {found.easy, nullptr, false};
    }
    // shape empty: the handle's options are not to be used again.
    void giveBack(CURL* e, std::string shape, curl_slist* headers) {
        Idle entry{e, std::move(shape), headers};
        if (entry.shape.empty()) {
            curl_easy_reset(e);
            curl_slist_free_all(entry.headers);
            entry.headers = nullptr;
        }
        {
            std::lock_guard guard(lock_);
            if (idle_.size() < kMostIdle) {
                idle_.push_back(std::move(entry));
                return;
            }
        }
        clear(entry);
        curl_easy_cleanup(e);
    }

private:
    struct Idle {
        CURL* easy = nullptr;
        std::string shape;  // empty: reset
        curl_slist* headers = nullptr;
    };
    // The handle forgets every option (and so what they point to) at once;
    // one given back without a shape was reset then.
    static void clear(Idle& i) {
        if (!i.shape.empty()) curl_easy_reset(i.easy);
        i.shape.clear();
        curl_slist_free_all(i.headers);
        i.headers = nullptr;
    }

    static constexpr std::size_t kMostIdle = 8;
    std::mutex lock_;
    std::vector<Idle> idle_;
};

// Never destroyed: exchanges may end during the exit's destructors.
HandlePool& handlePool() {
    static HandlePool* pool = new HandlePool;
    return *pool;
}

// A part of a shape, its length first so that no two lists of parts join alike.
void addShapePart(std::string& shape, std::string_view part) {
    const std::size_t n = part.size();
    shape.append(reinterpret_cast<const char*>(&n), sizeof n);
    shape.append(part);
}

Error urlError(long code, const std::string& url) {
    Value info = Value::dictionary({{kLocalizedDescriptionKey, describe(code)}});
    if (!url.empty()) info.set(kURLErrorFailingURLStringErrorKey, url);
    return Error(kURLErrorDomain, code, std::move(info));
}

// ---- Exchange ----

Exchange::~Exchange() {
    if (driver) driver->remove(this);
    if (tracker) tracker->untrack(this);
    // Options of a transfer that ended are as good for the next of its shape.
    if (easy_) {
        handlePool().giveBack(easy_, finished ? std::move(shape_) : std::string(), headerList_);
        headerList_ = nullptr;
    }
    if (headerList_) curl_slist_free_all(headerList_);
}

std::optional<Error> Exchange::prepare(const URLRequest& request, bool viaDriver) {
    globalInit();
    url_ = request.URL();
    const std::string scheme = schemeOf(url_);
    if (scheme.empty()) return urlError(kURLErrorBadURL, url_);
    if (scheme != "http" && scheme != "https") return urlError(kURLErrorUnsupportedURL, url_);
    // The API's address comes again and again: the last good one is not parsed again.
    thread_local std::string lastGood;
    if (url_ != lastGood) {
        CURLU* u = curl_url();
        bool ok = u && curl_url_set(u, CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK;
        char* host = nullptr;
        ok = ok && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
        curl_free(host);
        curl_url_cleanup(u);
        if (!ok) return urlError(kURLErrorBadURL, url_);
        lastGood = url_;
    }
    if (sc::Reachability::isNetworkForcedOff()) return urlError(kURLErrorNotConnectedToInternet, url_);

    thread_local CachedSetting<long> maxBodySetting("network.maxBodyBytes", kDefaultMaxBodyBytes);
    const long maxBody = maxBodySetting.get();
    maxBytes_ = maxBody > 0 ? static_cast<std::size_t>(maxBody) : static_cast<std::size_t>(kDefaultMaxBodyBytes);
    const double timeout = request.timeoutInterval();
    const std::string& method = request.HTTPMethod();
    const bool stream = request.HTTPBodyStream() != nullptr;
    const bool hasBody = stream || !request.HTTPBody().empty();
    // GET and HEAD send none; POST always one, if only an empty one.
    const bool sendsBody =
        method == "POST" || (hasBody && !method.empty() && method != "GET" && method != "HEAD");

    // Everything the options below depend on besides this exchange's own
    // pointers and body: a handle kept with the same shape has them all set.
    shape_.clear();
    shape_.reserve(128 + url_.size());
    shape_ += viaDriver ? 'm' : 's';
    shape_ += stream ? 'r' : hasBody ? 'b' : '-';
    shape_.append(reinterpret_cast<const char*>(&timeout), sizeof timeout);
    shape_.append(reinterpret_cast<const char*>(&maxBytes_), sizeof maxBytes_);
    addShapePart(shape_, url_);
    addShapePart(shape_, method);
    bool expectSet = false;
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        if (equalsIgnoringCase(name, "Expect")) expectSet = true;
        addShapePart(shape_, name);
        addShapePart(shape_, value);
    }

    const HandlePool::Handle pooled = handlePool().take(shape_);
    easy_ = pooled.easy;
    if (!easy_) return urlError(kURLErrorUnknown, url_);
    CURL* e = easy_;
    auto setOwnOptions = [&] {
        curl_easy_setopt(e, CURLOPT_PRIVATE, this);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        if (!sendsBody) return;
        if (stream) {
            reader_ = request.HTTPBodyStream();
            curl_easy_setopt(e, CURLOPT_READDATA, this);
        } else {
            // The request outlives the transfer: curl reads its body in place.
            const Data& body = request.HTTPBody();
            static const char kEmpty[] = "";
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                             body.empty() ? kEmpty : reinterpret_cast<const char*>(body.data()));
        }
    };
    if (pooled.ready) {
        headerList_ = pooled.headers;
        setOwnOptions();
        return std::nullopt;
    }

    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Foundation always offers and decodes these.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Exchange::headerCallback);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Exchange::writeCallback);
    if (timeout > 0) {
        // An idle time-out, as Foundation's: no progress for t seconds.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(timeout, 1e6) * 1000));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(std::min(timeout, 1e6))));
    }

    auto setBody = [&] {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        if (stream) {
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &Exchange::readCallback);
            curl_off_t size = -1;  // chunked
            if (auto length = request.valueForHTTPHeaderField("Content-Length")) {
                char* end = nullptr;
                const long long n = std::strtoll(length->c_str(), &end, 10);
                if (end && *end == '\0' && n >= 0) size = n;
            }
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, size);
        }
    };
    if (method.empty() || method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        setBody();
    } else {
        if (hasBody) setBody();
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        // "Name;" is curl's way of sending a field with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (curl_slist* l = curl_slist_append(headerList_, line.c_str())) headerList_ = l;
    }
    // No 100-continue round trip for larger bodies; Foundation sends none.
    if (!expectSet)
        if (curl_slist* l = curl_slist_append(headerList_, "Expect:")) headerList_ = l;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
    setOwnOptions();
    return std::nullopt;
}

Error Exchange::errorFor(CURLcode code) const {
    long c = kURLErrorUnknown;
    if (redirectRefused_) {
        c = redirectRefused_;
    } else if (tooLarge_) {
        c = kURLErrorDataLengthExceedsMaximum;
    } else if (readFailed_) {
        c = kURLErrorRequestBodyStreamExhausted;
    } else {
        switch (code) {
            case CURLE_FILESIZE_EXCEEDED:
                c = kURLErrorDataLengthExceedsMaximum;
                break;
            case CURLE_READ_ERROR:
            case CURLE_SEND_FAIL_REWIND:
                c = kURLErrorRequestBodyStreamExhausted;
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                c = kURLErrorUnsupportedURL;
                break;
            case CURLE_URL_MALFORMAT:
                c = kURLErrorBadURL;
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                c = kURLErrorCannotFindHost;
                break;
            case CURLE_COULDNT_CONNECT:
                c = kURLErrorCannotConnectToHost;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                c = kURLErrorTimedOut;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                c = kURLErrorHTTPTooManyRedirects;
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
            case CURLE_GOT_NOTHING:
            case CURLE_HTTP2:
            case CURLE_HTTP2_STREAM:
                c = kURLErrorNetworkConnectionLost;
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
                c = kURLErrorServerCertificateUntrusted;
                break;
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_ENGINE_NOTFOUND:
            case CURLE_SSL_ENGINE_SETFAILED:
            case CURLE_SSL_ENGINE_INITFAILED:
            case CURLE_SSL_CRL_BADFILE:
            case CURLE_SSL_SHUTDOWN_FAILED:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
            case CURLE_USE_SSL_FAILED:
                c = kURLErrorSecureConnectionFailed;
                break;
            case CURLE_BAD_CONTENT_ENCODING:
                c = kURLErrorCannotDecodeContentData;
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                c = kURLErrorCancelled;
                break;
            default:
                break;
        }
    }
    Error base = urlError(c, url_);
    Value info = base.userInfo();
    info.set("NSDebugDescription", curl_easy_strerror(code));
    return Error(kURLErrorDomain, c, std::move(info));
}

bool Exchange::headerBlockIsFinal() const {
    if (status_ >= 100 && status_ < 200) return false;
    const bool redirect = status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308;
    if (!redirect) return true;
    // curl follows it and drops its body.
    for (const auto& [name, value] : headers_)
        if (equalsIgnoringCase(name, "Location") && !value.empty()) return false;
    return true;
}

// A redirect may not take the request (its body and headers, the session
// they carry) to another origin, nor from https to http.
bool Exchange::redirectAllowed() {
    std::string location;
    for (const auto& [name, value] : headers_)
        if (equalsIgnoringCase(name, "Location")) location = value;
    char* current = nullptr;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current);
    struct Origin {
        std::string scheme, host, port;
        bool operator==(const Origin&) const = default;
    };
    // The location resolved against the address that answered with it.
    auto originOf = [](const std::string& base, const std::string& relative) -> std::optional<Origin> {
        CURLU* u = curl_url();
        if (!u) return std::nullopt;
        bool ok = curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
                  (relative.empty() || curl_url_set(u, CURLUPART_URL, relative.c_str(), 0) == CURLUE_OK);
        Origin o;
        for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &o.scheme}, std::pair{CURLUPART_HOST, &o.host},
                                 std::pair{CURLUPART_PORT, &o.port}}) {
            char* text = nullptr;
            ok = ok && curl_url_get(u, part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK && text;
            if (text) *out = lowerAscii(text);
            curl_free(text);
        }
        curl_url_cleanup(u);
        if (!ok) return std::nullopt;
        return o;
    };
    auto from = originOf(url_, "");
    auto to = originOf(current ? std::string(current) : url_, location);
    if (from && to && *from == *to) return true;
    const std::string scheme = to ? to->scheme : schemeOf(location);
    redirectRefused_ =
        !scheme.empty() && scheme != "http" && scheme != "https" ? kURLErrorUnsupportedURL : kURLErrorBadServerResponse;
    return false;
}

void Exchange::deliverResponseIfNeeded() {
    if (responseDelivered_) return;
    responseDelivered_ = true;
    char* effective = nullptr;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    // The block's fields are not read again once it is delivered.
    onResponse(URLResponse(effective ? std::string(effective) : url_, status_, std::move(headers_)));
    headers_.clear();
}

bool Exchange::headerLine(std::string_view line) {
    if (line.rfind("HTTP/", 0) == 0) {
        // A new header block: a redirect's or an interim one came before.
        headers_.clear();
        headers_.reserve(8);
        responseDelivered_ = false;
        status_ = 0;
        auto space = line.find(' ');
        if (space != std::string_view::npos) {
            long code = 0;
            for (std::size_t i = space + 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
                code = code * 10 + (line[i] - '0');
            status_ = code;
        }
        return true;
    }
    std::string_view t = trim(line);
    if (t.empty()) {
        if (headerBlockIsFinal()) {
            deliverResponseIfNeeded();
        } else if (status_ >= 300 && status_ < 400 && !redirectAllowed()) {
            return false;  // curl stops before it follows
        }
        return true;
    }
    if (responseDelivered_) return true;  // trailers
    if ((line.front() == ' ' || line.front() == '\t') && !headers_.empty()) {
        headers_.back().second += ' ';
        headers_.back().second += t;
        return true;
    }
    auto colon = t.find(':');
    if (colon == std::string_view::npos) return true;
    headers_.emplace_back(std::string(trim(t.substr(0, colon))), std::string(trim(t.substr(colon + 1))));
    return true;
}

std::size_t Exchange::headerCallback(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* x = static_cast<Exchange*>(self);
    const std::size_t n = size * count;
    return x->headerLine(std::string_view(buffer, n)) ? n : 0;
}

std::size_t Exchange::writeCallback(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* x = static_cast<Exchange*>(self);
    const std::size_t n = size * count;
    x->deliverResponseIfNeeded();
    if (n > x->maxBytes_ - std::min(x->received_, x->maxBytes_)) {
        x->tooLarge_ = true;
        return 0;  // curl stops with a write error
    }
    x->received_ += n;
    x->onData(buffer, n);
    return n;
}

std::size_t Exchange::readCallback(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* x = static_cast<Exchange*>(self);
    if (!x->reader_ || !*x->reader_) return 0;
    const long n = (*x->reader_)(reinterpret_cast<std::uint8_t*>(buffer), size * count);
    if (n < 0 || static_cast<std::size_t>(n) > size * count) {
        x->readFailed_ = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<std::size_t>(n);
}

// ---- Driver ----

std::shared_ptr<Driver> Driver::shared() {
    auto driver = sharedInstance<Driver>([] { return std::make_shared<Driver>(); });
    // Registered after the instance's own reset, so it runs before it: a
    // connection still loading holds the driver, which tracks the connection,
    // and dropping the instance alone would leave the two holding each other.
    static const bool registered = (registerSingletonReset([] {
                                        if (auto d = existingInstance<Driver>()) d->abandonAll();
                                    }),
                                    true);
    (void)registered;
    return driver;
}

Driver::Driver() {
    globalInit();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Driver::socketCallback);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Driver::timerCallback);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

Driver::~Driver() {
    // Nothing may call back into a driver that is going away.
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, nullptr);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, nullptr);
    abandonAll();
    if (timer_) timer_->invalidate();
    for (int fd : sockets_) RunLoop::main().removeFileDescriptor(fd);
    curl_multi_cleanup(multi_);
}

void Driver::abandonAll() {
    for (auto& entry : active_) {
        curl_multi_remove_handle(multi_, entry.first->easy());
        entry.first->driver = nullptr;
    }
    active_.clear();
    clock_internal::setAwaitedReplies(0, 0);
    after_.clear();
    while (!tracked_.empty()) {
        Exchange* x = tracked_.back();
        tracked_.pop_back();
        x->tracker = nullptr;
        x->abandon();  // may destroy x
    }
}

bool Driver::add(Exchange* exchange, std::function<void(Exchange*, CURLcode)> done) {
    // The connections this handle opens are ours to open and close, so that
    // one kept alive can stay watched between requests.
    CURL* e = exchange->easy();
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Driver::openSocketCallback);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Driver::closeSocketCallback);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) return false;
    exchange->driver = this;
    exchange->sentAt = clock_internal::steadyNow();
    active_.emplace_back(exchange, std::move(done));
    awaitedChanged();
    return true;
}

void Driver::remove(Exchange* exchange) {
    auto it = std::find_if(active_.begin(), active_.end(), [exchange](const auto& e) { return e.first == exchange; });
    if (it == active_.end()) return;
    active_.erase(it);
    awaitedChanged();
    exchange->driver = nullptr;
    curl_multi_remove_handle(multi_, exchange->easy());
}

void Driver::awaitedChanged() {
    std::int64_t latest = 0;
    for (const auto& entry : active_) latest = std::max(latest, entry.first->sentAt);
    clock_internal::setAwaitedReplies(active_.size(), latest);
}

void Driver::afterCurl(std::shared_ptr<void> owner, void (*work)(void*)) {
    after_.emplace_back(std::move(owner), work);
}

void Driver::track(Exchange* exchange) {
    tracked_.push_back(exchange);
    exchange->tracker = this;
}

void Driver::untrack(Exchange* exchange) {
    // Few load at once; the list keeps its room from one request to the next.
    if (auto it = std::find(tracked_.begin(), tracked_.end(), exchange); it != tracked_.end()) {
        *it = tracked_.back();
        tracked_.pop_back();
    }
    exchange->tracker = nullptr;
}

int Driver::socketCallback(CURL*, curl_socket_t s, int what, void* self, void*) {
    auto* d = static_cast<Driver*>(self);
    RunLoop& loop = RunLoop::main();
    if (what == CURL_POLL_REMOVE) {
        // A connection going idle is usually asked for again by the next
        // request: parked, it costs no epoll calls. It is removed when closed.
        if (d->connections_.count(s) && d->sockets_.count(s))
            loop.parkFileDescriptor(s);
        else if (d->sockets_.erase(s))
            loop.removeFileDescriptor(s);
        return 0;
    }
    const unsigned events =
        ((what & CURL_POLL_IN) ? RunLoop::kRead : 0u) | ((what & CURL_POLL_OUT) ? RunLoop::kWrite : 0u);
    if (d->sockets_.insert(s).second) {
        std::weak_ptr<Driver> weak = d->weak_from_this();
        loop.addFileDescriptor(
            s, events,
            [weak](int fd, unsigned ev) {
                if (auto driver = weak.lock())
                    driver->onSocket(fd, ev);
                else
                    RunLoop::main().removeFileDescriptor(fd);
            },
            RunLoop::kCommonModes);
    } else {
        loop.setFileDescriptorEvents(s, events);
    }
    return 0;
}

curl_socket_t Driver::openSocketCallback(void* self, curlsocktype, curl_sockaddr* address) {
    // What curl does without the callback.
    const int fd = ::socket(address->family, address->socktype, address->protocol);
    if (fd >= 0) static_cast<Driver*>(self)->connections_.insert(fd);
    return fd >= 0 ? fd : CURL_SOCKET_BAD;
}

int Driver::closeSocketCallback(void* self, curl_socket_t s) {
    auto* d = static_cast<Driver*>(self);
    d->connections_.erase(s);
    // Out of epoll while the descriptor is still open.
    if (d->sockets_.erase(s)) RunLoop::main().removeFileDescriptor(s);
    return ::close(s) == 0 ? 0 : 1;
}

int Driver::timerCallback(CURLM*, long timeoutMs, void* self) {
    auto* d = static_cast<Driver*>(self);
    // curl asks for a new time-out many times a request: one timer, moved.
    const std::int64_t delay = timeoutMs < 0 ? clock_internal::kNever : static_cast<std::int64_t>(timeoutMs) * 1000000;
    if (d->timer_ && d->timer_->isValid()) {
        RunLoopInternals::restartTimer(*d->timer_, delay);
        return 0;
    }
    d->timer_.reset();
    if (timeoutMs < 0) return 0;
    std::weak_ptr<Driver> weak = d->weak_from_this();
    // Repeating, so that firing does not end it; onTimeout pauses it first.
    auto t = Timer::timerWithTimeInterval(static_cast<double>(timeoutMs) / 1000.0, true, [weak](Timer&) {
        if (auto driver = weak.lock()) driver->onTimeout();
    });
    // curl's own clock: never moves virtual time.
    t->setUsesRealTime(true);
    RunLoop::main().addTimer(t, RunLoop::kCommonModes);
    RunLoopInternals::restartTimer(*t, delay);
    d->timer_ = std::move(t);
    return 0;
}

void Driver::onSocket(int fd, unsigned events) {
    auto keep = shared_from_this();
    int flags = 0;
    if (events & RunLoop::kRead) flags |= CURL_CSELECT_IN;
    if (events & RunLoop::kWrite) flags |= CURL_CSELECT_OUT;
    if (events & RunLoop::kError) flags |= CURL_CSELECT_ERR;
    int running = 0;
    curl_multi_socket_action(multi_, fd, flags, &running);
    collectDone();
    drain();
}

void Driver::onTimeout() {
    auto keep = shared_from_this();
    // Until curl asks for another.
    if (timer_) RunLoopInternals::restartTimer(*timer_, clock_internal::kNever);
    int running = 0;
    curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
    collectDone();
    drain();
}

void Driver::collectDone() {
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL* easy = m->easy_handle;
        const CURLcode result = m->data.result;
        auto it =
            std::find_if(active_.begin(), active_.end(), [easy](const auto& e) { return e.first->easy() == easy; });
        if (it == active_.end()) {
            curl_multi_remove_handle(multi_, easy);
            continue;
        }
        Exchange* x = it->first;
        auto done = std::move(it->second);
        active_.erase(it);
        awaitedChanged();
        x->driver = nullptr;
        x->finished = true;
        curl_multi_remove_handle(multi_, easy);
        // Queues events only; delegates run in drain().
        if (done) done(x, result);
    }
}

void Driver::drain() {
    // Nested runs of the loop (from a delegate) drain here too, in order.
    while (!after_.empty()) {
        auto [owner, work] = std::move(after_.front());
        after_.pop_front();
        if (owner && work) work(owner.get());
    }
}

}  // namespace curl_detail
}  // namespace ns
