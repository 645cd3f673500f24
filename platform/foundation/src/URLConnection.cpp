#include "ns/URLConnection.h"

#include <algorithm>
#include <vector>

#include "CurlDriver.h"
#include "ns/Settings.h"

namespace ns {
namespace urlconnection_detail {

// Consecutive pieces are joined up to this size before delivery.
constexpr std::size_t kMaxPiece = 256 * 1024;
constexpr const char* kDeliverKey = "URLConnectionDeliver";
constexpr const char* kDefaultUserAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 9_0 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Mobile/13A344";

struct Event {
    enum Kind { Response, Piece, Finish, Fail } kind;
    URLResponse response;
    Data data;
    Error error;
};

// Events in arrival order, taken from the front. A connection sees a
// handful, so a vector read from an index (a deque allocates when made).
class EventQueue {
public:
    bool empty() const { return head_ == items_.size(); }
    void push(Event e) {
        if (items_.capacity() == 0) items_.reserve(4);  // a response, its data, the end
        items_.push_back(std::move(e));
    }
    // The last event if it is not taken yet.
    Event* last() { return empty() ? nullptr : &items_.back(); }
    Event take() {
        Event e = std::move(items_[head_++]);
        if (empty()) clear();
        return e;
    }
    void clear() {
        items_.clear();
        head_ = 0;
    }

private:
    std::vector<Event> items_;
    std::size_t head_ = 0;
};

}  // namespace urlconnection_detail

ZEL_DEFINE_CLASS_NAMED(URLConnection, "NSURLConnection")

class URLConnectionTransfer;

struct URLConnection::State {
    URLRequest request;
    std::weak_ptr<URLConnectionDelegate> delegate;
    std::vector<std::string> modes{std::string(RunLoop::kDefaultMode)};
    bool modesChosen = false;
    bool started = false;
    bool cancelled = false;
    bool ended = false;
    bool deliveryQueued = false;
    urlconnection_detail::EventQueue events;
    std::shared_ptr<URLConnection> self;  // alive while loading
    std::unique_ptr<URLConnectionTransfer> transfer;
    std::shared_ptr<curl_detail::Driver> driver;
};

// The connection's easy handle; what curl reports becomes queued events.
class URLConnectionTransfer final : public curl_detail::Exchange {
public:
    URLConnectionTransfer(URLConnection& owner, URLConnection::State& state) : owner_(owner), state_(state) {}

    void queue(urlconnection_detail::Event e) { state_.events.push(std::move(e)); }

    void onDone(CURLcode result) {
        if (result == CURLE_OK) {
            deliverResponseIfNeeded();
            queue({urlconnection_detail::Event::Finish, {}, {}, {}});
        } else {
            queue({urlconnection_detail::Event::Fail, {}, {}, errorFor(result)});
        }
        scheduleAfterCurl();
    }

    // Delivery once curl has returned.
    void scheduleAfterCurl() {
        if (state_.deliveryQueued || !state_.driver) return;
        state_.deliveryQueued = true;
        auto self = state_.self;
        state_.driver->afterCurl([self] {
            if (self) self->deliverPending();
        });
    }

    void abandon() override;

protected:
    void onResponse(URLResponse response) override {
        queue({urlconnection_detail::Event::Response, std::move(response), {}, {}});
        scheduleAfterCurl();
    }
    void onData(const char* bytes, std::size_t size) override {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
        urlconnection_detail::Event* last = state_.events.last();
        if (last && last->kind == urlconnection_detail::Event::Piece &&
            last->data.size() < urlconnection_detail::kMaxPiece)
            last->data.insert(last->data.end(), p, p + size);
        else
            queue({urlconnection_detail::Event::Piece, {}, Data(p, p + size), {}});
        scheduleAfterCurl();
    }

private:
    URLConnection& owner_;
    URLConnection::State& state_;
};

URLConnection::URLConnection() : state_(std::make_unique<State>()) {}

URLConnection::~URLConnection() = default;

std::shared_ptr<URLConnection> URLConnection::createWithRequest(URLRequest request,
                                                                std::weak_ptr<URLConnectionDelegate> delegate,
                                                                bool startImmediately) {
    auto c = create();
    c->state_->request = std::move(request);
    c->state_->delegate = std::move(delegate);
    if (startImmediately) c->start();
    return c;
}

const URLRequest& URLConnection::originalRequest() const { return state_->request; }

void URLConnection::start() {
    State& s = *state_;
    if (s.started || s.cancelled) return;
    s.started = true;
    s.self = std::static_pointer_cast<URLConnection>(shared_from_this());
    s.driver = curl_detail::Driver::shared();
    s.transfer = std::make_unique<URLConnectionTransfer>(*this, s);
    s.driver->track(s.transfer.get());

    std::optional<Error> failure = s.transfer->prepare(s.request, true);
    if (!failure &&
        !s.driver->add(s.transfer.get(), [this](curl_detail::Exchange*, CURLcode rc) { state_->transfer->onDone(rc); }))
        failure = curl_detail::urlError(kURLErrorUnknown, s.request.URL());
    if (failure) {
        // Reported at the next turn, never from inside start().
        s.transfer->queue({urlconnection_detail::Event::Fail, {}, {}, *failure});
        s.deliveryQueued = true;
        std::weak_ptr<URLConnection> weak = s.self;
        RunLoop::main().performInModes(s.self, urlconnection_detail::kDeliverKey, 0, s.modes, [weak] {
            if (auto c = weak.lock()) c->deliverPending();
        });
    }
}

void URLConnection::cancel() {
    State& s = *state_;
    if (s.cancelled || s.ended) return;
    s.cancelled = true;
    s.events.clear();
    RunLoop::main().cancelPreviousPerformRequests(this);
    auto keep = std::move(s.self);  // may be the last reference: released on return
    s.transfer.reset();
    s.driver.reset();
}

void URLConnection::abandon() {
    State& s = *state_;
    s.cancelled = true;
    s.events.clear();
    RunLoop::main().cancelPreviousPerformRequests(this);
    auto keep = std::move(s.self);
    s.transfer.reset();
    s.driver.reset();
}

void URLConnectionTransfer::abandon() { owner_.abandon(); }

void URLConnection::scheduleInRunLoop(RunLoop& runLoop, std::string_view mode) {
    State& s = *state_;
    if (&runLoop != &RunLoop::main() || mode.empty()) return;
    if (!s.modesChosen && !s.started) s.modes.clear();
    s.modesChosen = true;
    if (std::find(s.modes.begin(), s.modes.end(), mode) == s.modes.end()) s.modes.emplace_back(mode);
}

void URLConnection::unscheduleFromRunLoop(RunLoop& runLoop, std::string_view mode) {
    State& s = *state_;
    if (&runLoop != &RunLoop::main()) return;
    s.modesChosen = true;
    s.modes.erase(std::remove(s.modes.begin(), s.modes.end(), mode), s.modes.end());
}

void URLConnection::deliverPending() {
    State& s = *state_;
    s.deliveryQueued = false;
    if (s.cancelled || s.ended || s.events.empty()) return;

    std::string mode = RunLoop::main().currentMode();
    if (mode.empty()) mode = RunLoop::kDefaultMode;
    const bool inMode = std::any_of(s.modes.begin(), s.modes.end(), [&mode](const std::string& m) {
        return m == mode ||
               (m == RunLoop::kCommonModes && (mode == RunLoop::kDefaultMode || mode == RunLoop::kTrackingMode));
    });
    auto self = std::static_pointer_cast<URLConnection>(shared_from_this());
    if (!inMode) {
        // Held until the loop runs in one of the connection's modes.
        s.deliveryQueued = true;
        std::weak_ptr<URLConnection> weak = self;
        RunLoop::main().performInModes(self, urlconnection_detail::kDeliverKey, 0, s.modes, [weak] {
            if (auto c = weak.lock()) c->deliverPending();
        });
        return;
    }

    while (!s.events.empty() && !s.cancelled && !s.ended) {
        auto delegate = s.delegate.lock();
        if (!delegate) {
            cancel();
            return;
        }
        urlconnection_detail::Event e = s.events.take();
        switch (e.kind) {
            case urlconnection_detail::Event::Response:
                delegate->connectionDidReceiveResponse(self, e.response);
                break;
            case urlconnection_detail::Event::Piece:
                delegate->connectionDidReceiveData(self, e.data);
                break;
            case urlconnection_detail::Event::Finish:
            case urlconnection_detail::Event::Fail: {
                s.ended = true;
                // Let go before the last callback, so the delegate sees a
                // finished connection (and may start a new one at once).
                RunLoop::main().cancelPreviousPerformRequests(this);
                auto keep = std::move(s.self);
                s.transfer.reset();
                s.driver.reset();
                if (e.kind == urlconnection_detail::Event::Finish)
                    delegate->connectionDidFinishLoading(self);
                else
                    delegate->connectionDidFailWithError(self, e.error);
                return;
            }
        }
    }
}

std::optional<Data> URLConnection::sendSynchronousRequest(const URLRequest& request, URLResponse* response,
                                                          Error* error) {
    struct Sync final : curl_detail::Exchange {
        Data body;
        URLResponse response;
        void onResponse(URLResponse r) override {
            response = std::move(r);
            body.clear();
        }
        void onData(const char* bytes, std::size_t size) override { body.insert(body.end(), bytes, bytes + size); }
    } x;
    if (auto failure = x.prepare(request)) {
        if (error) *error = *failure;
        return std::nullopt;
    }
    const CURLcode rc = curl_easy_perform(x.easy());
    x.finished = true;
    if (rc != CURLE_OK) {
        if (error) *error = x.errorFor(rc);
        return std::nullopt;
    }
    x.deliverResponseIfNeeded();
    if (response) *response = x.response;
    return std::move(x.body);
}

std::string URLConnection::webViewUserAgent() {
    return Settings::shared()->string("userAgent", urlconnection_detail::kDefaultUserAgent);
}

}  // namespace ns
