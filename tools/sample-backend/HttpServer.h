#pragma once
// A small HTTP/1.1 server for the sample back end. One thread reads and
// writes every connection without blocking, so idle or slow peers cost a
// socket, not a worker; complete requests go to a few worker threads. Every
// request is bounded: its head in bytes, header lines and time, its body
// (chunked too) in bytes and time, and a connection's idle time.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sample_http {

struct Limits {
    std::size_t maxHeadBytes = 64 * 1024;  // request line and headers
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 64u << 20;  // after de-chunking
    double headSeconds = 10;               // first byte of a request to the end of its head
    double bodySeconds = 60;               // end of the head to the end of the body
    double writeSeconds = 60;              // a reply that the peer does not read
    double idleSeconds = 30;               // a kept-alive connection between requests
    std::size_t maxConnections = 4096;     // beyond it the longest idle one is closed
    std::size_t workers = 16;
};

struct Request {
    std::string method;
    std::string path;  // decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;    // decoded
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The first value, or "".
    std::string header(std::string_view lowerCaseName) const;
    std::string param(std::string_view name) const;
    bool hasHeader(std::string_view lowerCaseName) const;
};

struct Response {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    // The head goes out announcing the body, then the connection closes.
    bool dropBody = false;
};

class Server {
public:
    using Handler = std::function<void(const Request&, Response&)>;

    explicit Server(Handler handler, Limits limits = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1:port (0 for a free one); the port, or -1 with
    // the reason. A port another socket listens on is refused.
    int listen(int port, std::string* error);
    // Serves until stop(); the handler runs on the worker threads.
    void run();
    // From any thread (or a signal-waiting one).
    void stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// "Service Unavailable" for 503 ("Status" for a code it does not know).
const char* reasonPhrase(int status);

// "%41+b" -> "A b" (plus as space when plusIsSpace).
std::string percentDecode(std::string_view text, bool plusIsSpace);

}  // namespace sample_http
