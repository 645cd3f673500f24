/*
 * Loads URL requests through curl, either in the background with a delegate or blocking the
 * caller. In the background case start() gives a transfer to the shared driver, curl's reports
 * become queued events, and deliverPending hands them to the delegate in order, on the main run
 * loop and only in the connection's modes. The connection owns itself from start() until it ends,
 * is cancelled or is abandoned, so callers need not hold it while it loads.
 */
#include "ns/URLConnection.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "CurlDriver.h"
#include "RunLoopInternals.h"
#include "ns/Settings.h"

namespace ns {
namespace urlconnection_detail {

// Consecutive pieces are joined up to this size before delivery.
constexpr std::size_t kMaxPiece = 256 * 1024;
constexpr const char* kDeliverKey = "URLConnectionDeliver";
constexpr const char* kDefaultUserAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 9_0 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Mobile/13A344";

// What curl reported, in order: the response, a piece of data, the end
// (Finished) or the failure.
struct Finished {};
using Event = std::variant<URLResponse, Data, Finished, Error>;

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
    // The queue must not be empty. Taking moves the index instead of shifting the items; once the
    // last is taken the vector is cleared, which resets the index and keeps the storage for later
    // events.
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

// The started, cancelled and ended flags only ever go from false to true, so a connection loads at
// most once. deliveryQueued is true while a delivery is pending, which keeps a second one from
// being queued.
struct URLConnection::State {
    URLRequest request;
    std::weak_ptr<URLConnectionDelegate> delegate;
    // The default mode until scheduleInRunLoop or unscheduleFromRunLoop choose.
    std::vector<std::string> chosenModes;
    bool modesChosen = false;
    const std::vector<std::string>& modes() const {
        static const std::vector<std::string> kDefault{std::string(RunLoop::kDefaultMode)};
        return modesChosen ? chosenModes : kDefault;
    }
    // Only the first explicit choice matters here. With keepDefault the list starts from the
    // default mode, without it from nothing: scheduling in mode X before start() gives just X,
    // after start() the default mode and X.
    void chooseModes(bool keepDefault) {
        if (modesChosen) return;
        if (keepDefault) chosenModes = modes();
        modesChosen = true;
    }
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
            // Comes before Finished is queued, so that a response reported here still reaches the
            // delegate ahead of the end.
            deliverResponseIfNeeded();
            queue(urlconnection_detail::Finished{});
        } else {
            queue(errorFor(result));
        }
        scheduleAfterCurl();
    }

    // Delivery once curl has returned.
    void scheduleAfterCurl() {
        // Several reports from curl share one delivery. The driver is null once the connection has
        // let go of it, and then nothing is scheduled.
        if (state_.deliveryQueued || !state_.driver) return;
        state_.deliveryQueued = true;
        // Delivery may destroy this transfer, through the delegate cancelling or the load ending,
        // so it must not run inside one of curl's callbacks.
        state_.driver->afterCurl(state_.self, [](void* c) { static_cast<URLConnection*>(c)->deliverPending(); });
    }

    void abandon() override;

protected:
    void onResponse(URLResponse response) override {
        queue(std::move(response));
        scheduleAfterCurl();
    }
    void onData(const char* bytes, std::size_t size) override {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
        urlconnection_detail::Event* last = state_.events.last();
        // Data is joined only to an event that is still waiting and is the newest, so order is
        // kept. The size is tested before appending: a 250 KiB piece still takes a 16 KiB chunk
        // and becomes 266 KiB, and the next chunk starts a new piece.
        Data* piece = last ? std::get_if<Data>(last) : nullptr;
        if (piece && piece->size() < urlconnection_detail::kMaxPiece)
            piece->insert(piece->end(), p, p + size);
        else
            queue(Data(p, p + size));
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

// Does nothing on a second call or after cancel(). The self reference, driver and transfer are set
// before the transfer is added, because the completion path relies on all three.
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
        s.transfer->queue(*failure);
        // Marks the delivery posted below as the pending one, so scheduleAfterCurl does not add
        // another.
        s.deliveryQueued = true;
        std::weak_ptr<URLConnection> weak = s.self;
        RunLoop::main().performInModes(s.self, urlconnection_detail::kDeliverKey, 0, s.modes(), [weak] {
            if (auto c = weak.lock()) c->deliverPending();
        });
    }
}

// Has no effect once the connection has ended or was cancelled. Events not yet delivered are
// dropped, and the delegate is not told.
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

// Tears down as cancel() does but without the early return, so it also runs on a connection
// already cancelled or ended.
void URLConnection::abandon() {
    State& s = *state_;
    s.cancelled = true;
    s.events.clear();
    RunLoop::main().cancelPreviousPerformRequests(this);
    auto keep = std::move(s.self);
    s.transfer.reset();
    s.driver.reset();
}

// The owner destroys this transfer during the call, so no member may be touched after it.
void URLConnectionTransfer::abandon() { owner_.abandon(); }

void URLConnection::scheduleInRunLoop(RunLoop& runLoop, std::string_view mode) {
    State& s = *state_;
    if (&runLoop != &RunLoop::main() || mode.empty()) return;
    // Before start() the first mode given replaces the default; once loading it is added to it.
    s.chooseModes(s.started);
    auto& modes = s.chosenModes;
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.emplace_back(mode);
}

void URLConnection::unscheduleFromRunLoop(RunLoop& runLoop, std::string_view mode) {
    State& s = *state_;
    if (&runLoop != &RunLoop::main()) return;
    // Starts from the default mode, so that the default itself can be removed.
    s.chooseModes(true);
    std::erase(s.chosenModes, mode);
}

void URLConnection::deliverPending() {
    State& s = *state_;
    // Cleared first, so events that arrive during the delegate's callbacks can queue a new
    // delivery.
    s.deliveryQueued = false;
    if (s.cancelled || s.ended || s.events.empty()) return;

    std::string_view mode = RunLoopInternals::currentMode(RunLoop::main());
    if (mode.empty()) mode = RunLoop::kDefaultMode;
    const bool inMode = runloop_detail::anyModeMatches(s.modes(), mode);
    // Keeps the connection alive through the callbacks, even if the delegate cancels and drops its
    // own reference.
    auto self = std::static_pointer_cast<URLConnection>(shared_from_this());
    if (!inMode) {
        // Held until the loop runs in one of the connection's modes.
        s.deliveryQueued = true;
        std::weak_ptr<URLConnection> weak = self;
        RunLoop::main().performInModes(self, urlconnection_detail::kDeliverKey, 0, s.modes(), [weak] {
            if (auto c = weak.lock()) c->deliverPending();
        });
        return;
    }

    // Tested again for each event, because the callback before may have cancelled the connection.
    while (!s.events.empty() && !s.cancelled && !s.ended) {
        auto delegate = s.delegate.lock();
        if (!delegate) {
            // With the delegate gone nobody can receive the rest, so the load is stopped.
            cancel();
            return;
        }
        // Moved out of the queue before the callback: a cancel() from the delegate clears the
        // queue, but not the event being read.
        urlconnection_detail::Event e = s.events.take();
        if (const auto* response = std::get_if<URLResponse>(&e)) {
            delegate->connectionDidReceiveResponse(self, *response);
            continue;
        }
        if (const auto* data = std::get_if<Data>(&e)) {
            delegate->connectionDidReceiveData(self, *data);
            continue;
        }
        // Only Finished or an Error gets here, since the other two kinds continue the loop above.
        s.ended = true;
        // Let go before the last callback, so the delegate sees a finished
        // connection (and may start a new one at once).
        RunLoop::main().cancelPreviousPerformRequests(this);
        auto keep = std::move(s.self);
        s.transfer.reset();
        s.driver.reset();
        if (const auto* error = std::get_if<Error>(&e))
            delegate->connectionDidFailWithError(self, *error);
        else
            delegate->connectionDidFinishLoading(self);
        return;
    }
}

// Blocks the calling thread until curl is done. On failure it returns nullopt and fills only
// error; on success it fills only response. Either pointer may be null.
std::optional<Data> URLConnection::sendSynchronousRequest(const URLRequest& request, URLResponse* response,
                                                          Error* error) {
    struct Sync final : curl_detail::Exchange {
        Data body;
        URLResponse response;
        void onResponse(URLResponse r) override {
            response = std::move(r);
            // A later response starts the body afresh, so the result holds only the data that
            // followed the last one.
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
    // Must precede the copy below, so that a response reported only now is included.
    x.deliverResponseIfNeeded();
    if (response) *response = x.response;
    return std::move(x.body);
}

std::string URLConnection::webViewUserAgent() {
    return Settings::shared()->string("userAgent", urlconnection_detail::kDefaultUserAgent);
}

}  // namespace ns
