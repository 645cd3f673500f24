#pragma once
// libcurl glue shared by URLConnection (multi interface on the main run loop)
// and sendSynchronousRequest (easy interface). Private to the library.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ns/Error.h"
#include "ns/URLRequest.h"
#include "ns/URLResponse.h"

namespace ns {
class Timer;

namespace curl_detail {

void globalInit();

// An error of kURLErrorDomain with its description and the failing URL.
Error urlError(long code, const std::string& url);

// One request on one easy handle: the options, and the parsing of what
// comes back. Subclasses decide what to do with the response and the data.
class Exchange {
public:
    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    virtual ~Exchange();

    // Makes the easy handle and sets every option; an error when the request
    // cannot be loaded at all (bad or unsupported URL, no network). viaDriver:
    // the handle goes into the driver's multi handle, not curl_easy_perform.
    // The request must outlive the transfer (curl reads its body in place).
    std::optional<Error> prepare(const URLRequest& request, bool viaDriver = false);
    // The error for a finished transfer that did not succeed.
    Error errorFor(CURLcode code) const;
    // The response of the current header block, delivered once: at the end
    // of a final header block, at the first body bytes, or at the end.
    void deliverResponseIfNeeded();

    CURL* easy() const { return easy_; }
    const std::string& url() const { return url_; }

    // Set by the driver while the handle is in its multi handle, and while
    // it tracks the exchange.
    class Driver* driver = nullptr;
    class Driver* tracker = nullptr;
    // The transfer ran to its end (with or without success): the handle's
    // options may serve the next request of the same shape.
    bool finished = false;
    // When the driver took it (steady time): its reply patience counts from there.
    std::int64_t sentAt = 0;

    // The driver goes away (test reset): let go of everything.
    virtual void abandon() {}

protected:
    virtual void onResponse(URLResponse response) = 0;
    virtual void onData(const char* bytes, std::size_t size) = 0;

private:
    static std::size_t headerCallback(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t writeCallback(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t readCallback(char* buffer, std::size_t size, std::size_t count, void* self);
    bool headerLine(std::string_view line);
    bool headerBlockIsFinal() const;
    // Whether a redirect's Location stays on the request's scheme, host and port.
    bool redirectAllowed();

    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::string url_;
    std::string shape_;
    std::shared_ptr<URLRequest::BodyReader> reader_;
    std::size_t maxBytes_ = 0;
    std::size_t received_ = 0;
    long status_ = 0;
    URLResponse::HeaderFields headers_;
    bool responseDelivered_ = false;
    bool tooLarge_ = false;
    long redirectRefused_ = 0;  // the error code when a redirect was refused
    bool readFailed_ = false;
};

// The multi handle of the main run loop. Its sockets are descriptor sources
// and its time-outs a real-time timer, all in the common modes.
class Driver : public std::enable_shared_from_this<Driver> {
public:
    // The process's driver (reset between tests). Main thread only.
    static std::shared_ptr<Driver> shared();

    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Puts the exchange's handle into the multi handle; done is called (after
    // curl has returned) when it ends. False when curl refuses it.
    bool add(Exchange* exchange, std::function<void(Exchange*, CURLcode)> done);
    // Takes it out again; no done call follows.
    void remove(Exchange* exchange);

    // Work to run once curl has returned (delegate callbacks): work(owner),
    // owner held until then.
    void afterCurl(std::shared_ptr<void> owner, void (*work)(void* owner));

    // Everything that is loading, for a reset: the driver's destructor calls
    // abandon() on each, so that connections let go of themselves.
    void track(Exchange* exchange);
    void untrack(Exchange* exchange);
    // Lets go of every transfer: none finishes or calls back afterwards.
    void abandonAll();

private:
    static int socketCallback(CURL* easy, curl_socket_t s, int what, void* self, void* socketp);
    static int timerCallback(CURLM* multi, long timeoutMs, void* self);
    static curl_socket_t openSocketCallback(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int closeSocketCallback(void* self, curl_socket_t s);
    void onSocket(int fd, unsigned events);
    void onTimeout();
    // After every curl call: finished transfers, then the queued work.
    void collectDone();
    void drain();
    // Tells the clock which replies it waits for.
    void awaitedChanged();

    CURLM* multi_ = nullptr;
    std::shared_ptr<Timer> timer_;
    std::unordered_set<int> sockets_;      // watched by the run loop
    std::unordered_set<int> connections_;  // opened through openSocketCallback, not yet closed
    std::vector<std::pair<Exchange*, std::function<void(Exchange*, CURLcode)>>> active_;
    std::deque<std::pair<std::shared_ptr<void>, void (*)(void*)>> after_;
    std::vector<Exchange*> tracked_;
};

}  // namespace curl_detail
}  // namespace ns
