// Sequential POSTs of a 2 KB JSON body to a loopback server: through the main
// run loop and ns::URLConnection (curl's multi interface, connections kept
// alive in the multi handle), against a plain libcurl loop on one reused easy
// handle doing the same work. BM_Compare reports both for 1,000 requests and
// their ratio.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ns/Clock.h"
#include "ns/URLConnection.h"

namespace bench_url {

// Runs the HTTP server on a thread of its own, inside the benchmark process. Its thread captures
// this, so the object must stay in place until the destructor has joined the thread.
class Server {
public:
    Server() {
        // The server closes a kept-alive connection after this many requests; a low limit would
        // put reconnects into the measured times.
        s_.set_keep_alive_max_count(1000000);
        // Sends small replies at once instead of letting the system hold them back to merge
        // packets.
        s_.set_tcp_nodelay(true);
        // The reply carries the size of the body received: the body built below gives "n":2033.
        s_.Post("/api", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("{\"presp\":{\"perrcode\":0,\"pdata\":{\"n\":" + std::to_string(req.body.size()) + "}}}",
                            "application/octet-stream");
        });
        // Binding comes before the thread starts, so port_ is already known when url() is called.
        // The constructor then waits until the server is running, so that no request is sent
        // before it listens.
        port_ = s_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { s_.listen_after_bind(); });
        while (!s_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // stop() makes the listening call return; without it join() would wait forever. Both come
        // before s_ is destroyed, as the thread uses it.
        s_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

private:
    httplib::Server s_;
    std::thread thread_;
    int port_ = 0;
};

Server& server() {
    static Server s;
    return s;
}

const std::string& jsonBody() {
    static const std::string body = [] {
        std::string s = "{\"rparams\":{\"items\":[";
        // The loop stops as soon as the text reaches 2,000 bytes: the 21-byte opening and items 0
        // to 189 make exactly 2,000, and the 33-byte tail brings the body to 2,033.
        for (int i = 0; s.size() < 2000; ++i) {
            if (i) s += ',';
            s.append("\"item-").append(std::to_string(i)).append("\"");
        }
        s.append("]},\"rname\":\"API_HOMEVIEW_UPDATE\"}");
        return s;
    }();
    return body;
}

// Collects one reply at a time. done means the request is over, whether it worked or not; failed
// tells the two apart.
struct Delegate : ns::URLConnectionDelegate {
    ns::Data reply;
    bool done = false;
    bool failed = false;
    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>&, const ns::URLResponse&) override {
        // Drops the bytes of the request before, as the same delegate serves many requests.
        reply.clear();
    }
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& d) override {
        reply.insert(reply.end(), d.begin(), d.end());
    }
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) override { done = true; }
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error&) override {
        // Sets done as well, so that the wait in postThroughRunLoop ends at once on an error.
        done = failed = true;
    }
};

// Sends one request and turns the main loop until it is over. The request and the connection
// object are built anew on each call, so their cost is part of the time measured.
bool postThroughRunLoop(const std::shared_ptr<Delegate>& d) {
    ns::URLRequest r(server().url());
    r.setHTTPMethod("POST");
    r.setHTTPBody(ns::dataFromString(jsonBody()));
    // Reset before the connection starts; a done left from the last request would end the wait
    // immediately.
    d->done = d->failed = false;
    ns::URLConnection::connectionWithRequest(std::move(r), d);
    ns::Clock::runUntil([&] { return d->done; }, 10);
    // done is tested again because the wait can also end at its limit of 10.
    return d->done && !d->failed && !d->reply.empty();
}

// The baseline: all options are set once, and the handle then keeps them and its connection from
// one post to the next. curl holds a pointer to reply, so an Easy must not be copied or moved.
struct Easy {
    CURL* e = curl_easy_init();
    // A header name with nothing after the colon removes that header, so curl does not ask for a
    // 100-continue and wait for it before sending the body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    std::string reply;
    Easy() {
        curl_easy_setopt(e, CURLOPT_URL, server().url().c_str());
        // curl keeps this pointer without copying the text, which works because jsonBody() returns
        // a static string. The URL above is copied, so a temporary is enough there.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, jsonBody().c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(jsonBody().size()));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(
            e, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                // The unary plus turns the lambda into a plain function pointer, which a variadic
                // call needs. Returning any count other than s * n would make curl abort the
                // transfer.
                static_cast<std::string*>(out)->append(p, s * n);
                return s * n;
            });
    }
    ~Easy() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(e);
    }
    bool post() {
        // Emptied first, so that a non-empty reply proves that this request brought data.
        reply.clear();
        return curl_easy_perform(e) == CURLE_OK && !reply.empty();
    }
};

void BM_URLConnectionPost(benchmark::State& state) {
    auto d = std::make_shared<Delegate>();
    for (auto _ : state)
        if (!postThroughRunLoop(d)) state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_URLConnectionPost)->Unit(benchmark::kMicrosecond);

void BM_CurlEasyPost(benchmark::State& state) {
    Easy easy;
    for (auto _ : state)
        if (!easy.post()) state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurlEasyPost)->Unit(benchmark::kMicrosecond);

// 1,000 requests each way per iteration, taken in turns of 50 so that both
// ways meet the same moments of a shared machine. ratio is of the totals;
// median_ratio, the median of the turns' ratios, is not moved by the few
// turns that another program's burst lands on.
void BM_Compare(benchmark::State& state) {
    auto d = std::make_shared<Delegate>();
    // Building it calls server() and jsonBody(), so both exist before the first turn is timed.
    Easy easy;
    double loopSeconds = 0, easySeconds = 0;
    std::vector<double> turnRatios;
    constexpr int kTurn = 50;
    for (auto _ : state) {
        for (int turn = 0; turn < 1000 / kTurn; ++turn) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kTurn; ++i)
                if (!postThroughRunLoop(d)) state.SkipWithError("request failed");
            // One clock reading ends the run loop's half and starts the plain half, so no time
            // falls between them.
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < kTurn; ++i)
                if (!easy.post()) state.SkipWithError("request failed");
            auto t2 = std::chrono::steady_clock::now();
            const double loop = std::chrono::duration<double>(t1 - t0).count();
            const double plain = std::chrono::duration<double>(t2 - t1).count();
            loopSeconds += loop;
            easySeconds += plain;
            if (plain > 0) turnRatios.push_back(loop / plain);
        }
    }
    const double n = static_cast<double>(state.iterations());
    // Each iteration sends 1,000 requests each way, so the total over the iterations is already
    // per 1,000: 1.5 s over 5 iterations gives 300 ms.
    state.counters["runloop_ms_per_1000"] = loopSeconds * 1000 / n;
    state.counters["easy_ms_per_1000"] = easySeconds * 1000 / n;
    state.counters["ratio"] = easySeconds > 0 ? loopSeconds / easySeconds : 0;
    if (!turnRatios.empty()) {
        // Five iterations of 20 turns give 100 ratios, and index 50 is the upper of the two middle
        // ones. nth_element puts just that one in its sorted place, without a full sort.
        auto middle = turnRatios.begin() + static_cast<std::ptrdiff_t>(turnRatios.size() / 2);
        std::nth_element(turnRatios.begin(), middle, turnRatios.end());
        state.counters["median_ratio"] = *middle;
    }
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace bench_url

BENCHMARK_MAIN();
