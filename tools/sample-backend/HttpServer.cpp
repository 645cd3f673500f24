#include "HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace sample_http {

namespace http_detail {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Digits only, no overflow past limit; nullopt otherwise.
std::optional<std::size_t> parseSize(std::string_view s, int base, std::size_t limit) {
    if (s.empty() || s.size() > 16) return std::nullopt;
    std::size_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * std::size_t(base) + std::size_t(d);
        if (v > limit) return limit + 1;
    }
    return v;
}

}  // namespace http_detail

const char* reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Content Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Status";
    }
}

namespace http_detail {

std::string head(int status, const std::string& type, std::size_t length, bool keepAlive) {
    std::string h = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    h += "Content-Type: " + type + "\r\n";
    h += "Content-Length: " + std::to_string(length) + "\r\n";
    h += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return h;
}

enum class State { Head, Body, Handling, Writing };

struct Connection {
    int fd = -1;
    std::uint64_t id = 0;
    State state = State::Head;
    std::string in;
    std::string out;
    std::size_t written = 0;
    bool keepAlive = true;
    bool closeAfterWrite = false;
    Clock::time_point deadline;
    Clock::time_point lastActive;
    // The request being read.
    Request request;
    std::size_t contentLength = 0;
    bool chunked = false;
    std::size_t chunkLeft = 0;  // bytes of the current chunk still to come
    bool inChunkData = false;
    bool inTrailers = false;
    bool started = false;  // a byte of this request has come
};

}  // namespace http_detail

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            auto hex = http_detail::parseSize(text.substr(i + 1, 2), 16, 255);
            if (hex) {
                out.push_back(char(*hex));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string Request::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k == name) return v;
    return "";
}

bool Request::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; });
}

std::string Request::param(std::string_view name) const {
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return "";
}

struct Server::Impl {
    using Connection = http_detail::Connection;
    using State = http_detail::State;

    Handler handler;
    Limits limits;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::unordered_map<std::uint64_t, Connection> connections;
    std::uint64_t nextId = 1;
    http_detail::Clock::time_point acceptPausedUntil{};

    // Worker side.
    std::mutex m;
    std::condition_variable jobsReady;
    std::deque<std::pair<std::uint64_t, Request>> jobs;
    std::vector<std::pair<std::uint64_t, Response>> done;
    std::vector<std::thread> workers;

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
    }

    void work() {
        for (;;) {
            std::pair<std::uint64_t, Request> job;
            {
                std::unique_lock lock(m);
                jobsReady.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            Response response;
            handler(job.second, response);
            {
                std::lock_guard lock(m);
                done.emplace_back(job.first, std::move(response));
            }
            wake();
        }
    }

    void close(std::uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        ::close(it->second.fd);
        connections.erase(it);
    }

    // A reply of the server's own (a refused request); the connection closes after it.
    void refuse(Connection& c, int status, const std::string& text) {
        c.out = http_detail::head(status, "text/plain", text.size() + 1, false) + text + "\n";
        c.written = 0;
        c.closeAfterWrite = true;
        c.state = State::Writing;
        c.deadline = http_detail::after(limits.writeSeconds);
        c.in.clear();
    }

    void startRequest(Connection& c) {
        c.state = State::Head;
        c.request = Request();
        c.contentLength = 0;
        c.chunked = c.inChunkData = c.inTrailers = false;
        c.chunkLeft = 0;
        c.started = !c.in.empty();
        c.deadline = http_detail::after(c.started ? limits.headSeconds : limits.idleSeconds);
    }

    // Reads the head out of c.in; false when more bytes are needed.
    bool parseHead(Connection& c) {
        const auto end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.in.size() > limits.maxHeadBytes) refuse(c, 431, "the request head is too large");
            return false;
        }
        if (end + 4 > limits.maxHeadBytes) {
            refuse(c, 431, "the request head is too large");
            return false;
        }
        const std::string_view headText(c.in.data(), end);
        std::size_t lineEnd = headText.find("\r\n");
        const std::string_view requestLine = headText.substr(0, lineEnd);
        const auto sp1 = requestLine.find(' ');
        const auto sp2 = requestLine.rfind(' ');
        if (sp1 == std::string_view::npos || sp2 == sp1) {
            refuse(c, 400, "malformed request line");
            return false;
        }
        const std::string_view version = requestLine.substr(sp2 + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0") {
            refuse(c, 400, "unsupported HTTP version");
            return false;
        }
        Request& r = c.request;
        r.method = std::string(requestLine.substr(0, sp1));
        const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        const auto q = target.find('?');
        r.path = percentDecode(target.substr(0, q), false);
        if (q != std::string_view::npos) {
            std::string_view rest = target.substr(q + 1);
            while (!rest.empty()) {
                const auto amp = rest.find('&');
                const std::string_view pair = rest.substr(0, amp);
                const auto eq = pair.find('=');
                if (!pair.empty())
                    r.query.emplace_back(percentDecode(pair.substr(0, eq), true),
                                         eq == std::string_view::npos ? "" : percentDecode(pair.substr(eq + 1), true));
                if (amp == std::string_view::npos) break;
                rest.remove_prefix(amp + 1);
            }
        }
        c.keepAlive = version == "HTTP/1.1";
        bool hasLength = false;
        while (lineEnd != std::string_view::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = headText.find("\r\n", start);
            const std::string_view line = headText.substr(start, lineEnd == std::string_view::npos ? headText.npos : lineEnd - start);
            if (r.headers.size() >= limits.maxHeaders) {
                refuse(c, 431, "too many header lines");
                return false;
            }
            const auto colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) {
                refuse(c, 400, "malformed header line");
                return false;
            }
            std::string name = http_detail::lower(http_detail::trim(line.substr(0, colon)));
            std::string value(http_detail::trim(line.substr(colon + 1)));
            if (name == "content-length") {
                auto n = http_detail::parseSize(value, 10, limits.maxBodyBytes);
                if (!n || hasLength) {
                    refuse(c, 400, "bad Content-Length");
                    return false;
                }
                if (*n > limits.maxBodyBytes) {
                    refuse(c, 413, "the body is too large");
                    return false;
                }
                hasLength = true;
                c.contentLength = *n;
            } else if (name == "transfer-encoding") {
                if (http_detail::lower(value) != "chunked") {
                    refuse(c, 501, "only the chunked transfer coding is understood");
                    return false;
                }
                c.chunked = true;
            } else if (name == "connection") {
                const std::string v = http_detail::lower(value);
                if (v.find("close") != std::string::npos) c.keepAlive = false;
                if (v.find("keep-alive") != std::string::npos) c.keepAlive = true;
            }
            r.headers.emplace_back(std::move(name), std::move(value));
        }
        if (c.chunked && hasLength) {
            refuse(c, 400, "both Content-Length and chunked");
            return false;
        }
        c.in.erase(0, end + 4);
        if ((c.chunked || c.contentLength > 0) && http_detail::lower(r.header("expect")) == "100-continue")
            sendNow(c, "HTTP/1.1 100 Continue\r\n\r\n");
        c.state = State::Body;
        c.deadline = http_detail::after(limits.bodySeconds);
        return true;
    }

    // Writes what the socket takes at once (an interim reply).
    void sendNow(Connection& c, const std::string& bytes) {
        std::size_t off = 0;
        while (off < bytes.size()) {
            const ssize_t n = ::send(c.fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += std::size_t(n);
        }
    }

    // Reads the body out of c.in; false when more bytes are needed.
    bool parseBody(Connection& c) {
        Request& r = c.request;
        if (!c.chunked) {
            if (c.in.size() < c.contentLength) return false;
            r.body = c.in.substr(0, c.contentLength);
            c.in.erase(0, c.contentLength);
            return true;
        }
        for (;;) {
            if (c.inChunkData) {
                const std::size_t take = std::min(c.chunkLeft, c.in.size());
                r.body.append(c.in, 0, take);
                c.in.erase(0, take);
                c.chunkLeft -= take;
                if (c.chunkLeft > 0) return false;
                if (c.in.size() < 2) return false;
                if (c.in.compare(0, 2, "\r\n") != 0) {
                    refuse(c, 400, "malformed chunk");
                    return false;
                }
                c.in.erase(0, 2);
                c.inChunkData = false;
                continue;
            }
            const auto eol = c.in.find("\r\n");
            if (eol == std::string::npos) {
                if (c.in.size() > 1024) refuse(c, 400, "malformed chunk");
                return false;
            }
            const std::string line = c.in.substr(0, eol);
            c.in.erase(0, eol + 2);
            if (c.inTrailers) {
                if (line.empty()) return true;
                if (r.headers.size() >= limits.maxHeaders) {
                    refuse(c, 431, "too many header lines");
                    return false;
                }
                r.headers.emplace_back("trailer", line);  // counted, not used
                continue;
            }
            const auto size = http_detail::parseSize(http_detail::trim(line.substr(0, line.find(';'))), 16,
                                                     limits.maxBodyBytes);
            if (!size) {
                refuse(c, 400, "malformed chunk size");
                return false;
            }
            if (*size > limits.maxBodyBytes - r.body.size()) {
                refuse(c, 413, "the body is too large");
                return false;
            }
            if (*size == 0) {
                c.inTrailers = true;
                continue;
            }
            c.chunkLeft = *size;
            c.inChunkData = true;
        }
    }

    // Advances c as far as its buffered bytes go.
    void advance(Connection& c) {
        if (c.state == State::Head) {
            if (!c.in.empty() && !c.started) {
                c.started = true;
                c.deadline = http_detail::after(limits.headSeconds);
            }
            if (!parseHead(c)) return;
        }
        if (c.state == State::Body) {
            if (!parseBody(c)) return;
            c.state = State::Handling;
            {
                std::lock_guard lock(m);
                jobs.emplace_back(c.id, std::move(c.request));
            }
            jobsReady.notify_one();
        }
    }

    void deliver(std::uint64_t id, Response& response) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        Connection& c = it->second;
        const bool keep = c.keepAlive && !response.dropBody;
        if (response.dropBody) {
            c.out = http_detail::head(response.status, response.contentType, response.body.size() + 1, false);
        } else {
            c.out = http_detail::head(response.status, response.contentType, response.body.size(), keep);
            c.out += response.body;
        }
        c.written = 0;
        c.closeAfterWrite = !keep;
        c.state = State::Writing;
        c.deadline = http_detail::after(limits.writeSeconds);
        flush(c);
    }

    // Writes what the socket takes; closes or starts the next request when done.
    void flush(Connection& c) {
        while (c.written < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL);
            if (n > 0) {
                c.written += std::size_t(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
            close(c.id);
            return;
        }
        if (c.closeAfterWrite) {
            // Half-close first, so that a peer still sending reads the reply before a reset.
            ::shutdown(c.fd, SHUT_WR);
            close(c.id);
            return;
        }
        c.out.clear();
        c.written = 0;
        startRequest(c);
        advance(c);
    }

    void readFrom(Connection& c) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.in.append(buffer, std::size_t(n));
                c.lastActive = http_detail::Clock::now();
                // Bound what one connection buffers before it is parsed.
                if (c.in.size() > limits.maxHeadBytes + 2 * sizeof buffer) break;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                close(c.id);
                return;
            }
            break;
        }
        advance(c);
    }

    // Room for one more connection: the one idle longest goes.
    bool evictIdle() {
        auto victim = connections.end();
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            const Connection& c = it->second;
            if (c.state != State::Head && c.state != State::Body) continue;
            if (victim == connections.end() || c.lastActive < victim->second.lastActive) victim = it;
        }
        if (victim == connections.end()) return false;
        close(victim->first);
        return true;
    }

    void acceptAll() {
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: free one, or wait a moment before accepting again.
                    if (!evictIdle()) acceptPausedUntil = http_detail::after(0.1);
                }
                return;
            }
            if (connections.size() >= limits.maxConnections && !evictIdle()) {
                ::close(fd);
                continue;
            }
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            Connection c;
            c.fd = fd;
            c.id = nextId++;
            c.lastActive = http_detail::Clock::now();
            auto& placed = connections.emplace(c.id, std::move(c)).first->second;
            startRequest(placed);
        }
    }
};

Server::Server(Handler handler, Limits limits) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    impl_->limits = limits;
}

Server::~Server() {
    stop();
    for (auto& t : impl_->workers)
        if (t.joinable()) t.join();
    for (auto& [id, c] : impl_->connections) ::close(c.fd);
    if (impl_->listenFd >= 0) ::close(impl_->listenFd);
    if (impl_->wakeFd >= 0) ::close(impl_->wakeFd);
}

int Server::listen(int port, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        if (impl_->listenFd >= 0) ::close(impl_->listenFd);
        impl_->listenFd = -1;
        return -1;
    };
    impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (impl_->wakeFd < 0) return fail("eventfd");
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (impl_->listenFd < 0) return fail("socket");
    // SO_REUSEADDR (not SO_REUSEPORT): a restart may take a port whose old
    // connections linger, but never one that another server listens on.
    const int one = 1;
    setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return fail("bind");
    if (::listen(impl_->listenFd, 1024) != 0) return fail("listen");
    socklen_t len = sizeof addr;
    if (getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return fail("getsockname");
    return ntohs(addr.sin_port);
}

void Server::run() {
    Impl& s = *impl_;
    if (s.listenFd < 0) return;
    for (std::size_t i = 0; i < s.limits.workers; ++i) s.workers.emplace_back([&s] { s.work(); });

    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;
    while (!s.stopping) {
        fds.clear();
        ids.clear();
        const auto now = http_detail::Clock::now();
        fds.push_back({s.wakeFd, POLLIN, 0});
        const bool accepting = now >= s.acceptPausedUntil;
        fds.push_back({s.listenFd, short(accepting ? POLLIN : 0), 0});
        auto next = now + std::chrono::seconds(1);
        for (auto& [id, c] : s.connections) {
            short events = 0;
            if (c.state == Impl::State::Head || c.state == Impl::State::Body) events = POLLIN;
            if (c.state == Impl::State::Writing) events = POLLOUT;
            if (c.state != Impl::State::Handling) next = std::min(next, c.deadline);
            fds.push_back({c.fd, events, 0});
            ids.push_back(id);
        }
        if (!accepting) next = std::min(next, s.acceptPausedUntil);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        const int ready = ::poll(fds.data(), fds.size(), int(std::clamp<long long>(wait + 1, 0, 1000)));
        if (ready < 0 && errno != EINTR) break;

        if (fds[0].revents) {
            std::uint64_t count;
            [[maybe_unused]] auto n = ::read(s.wakeFd, &count, sizeof count);
            std::vector<std::pair<std::uint64_t, Response>> finished;
            {
                std::lock_guard lock(s.m);
                finished.swap(s.done);
            }
            for (auto& [id, response] : finished) s.deliver(id, response);
        }
        if (fds[1].revents & POLLIN) s.acceptAll();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const short revents = fds[i + 2].revents;
            if (!revents) continue;
            auto it = s.connections.find(ids[i]);
            if (it == s.connections.end()) continue;
            Impl::Connection& c = it->second;
            if (c.state == Impl::State::Writing && (revents & (POLLOUT | POLLERR | POLLHUP)))
                s.flush(c);
            else if ((c.state == Impl::State::Head || c.state == Impl::State::Body) &&
                     (revents & (POLLIN | POLLERR | POLLHUP)))
                s.readFrom(c);
        }
        // Time limits: a connection past its deadline is closed (a slow or
        // idle peer, or one that does not read its reply).
        const auto later = http_detail::Clock::now();
        std::vector<std::uint64_t> expired;
        for (auto& [id, c] : s.connections)
            if (c.state != Impl::State::Handling && c.deadline <= later) expired.push_back(id);
        for (auto id : expired) s.close(id);
    }
    stop();
    for (auto& t : s.workers)
        if (t.joinable()) t.join();
    s.workers.clear();
}

void Server::stop() {
    {
        // Under the lock, so that a worker between its check and its wait still hears it.
        std::lock_guard lock(impl_->m);
        impl_->stopping = true;
    }
    impl_->jobsReady.notify_all();
    if (impl_->wakeFd >= 0) impl_->wake();
}

}  // namespace sample_http
