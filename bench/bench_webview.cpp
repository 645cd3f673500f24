// The web view on WebKitGTK: the time from creating a view to the end of its
// first load of a small Chinese page, and the memory with one page open: the
// program's own and that of the web engine's helper processes (proportional
// set sizes, MiB) and the program's CPU while that page is idle. Starts a
// private Xvfb when there is no display.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ns/RunLoop.h"
#include "ns/testing/TestDisplay.h"
#include "ui/UIKitClasses.h"
#include "wk/WebView.h"

namespace bench_webview {

const char* kPage =
    "<html><head><title>活动</title></head><body><h1>春运出行活动</h1><p>CA1501 北京首都 — 上海虹桥</p></body></html>";

class Finish : public wk::WebViewDelegate {
public:
    bool done = false;
    void webViewDidFinishLoad(wk::WebView&) override { done = true; }
    void webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr&) override { done = true; }
};

ns::testing::TestDisplay& display() {
    static ns::testing::TestDisplay d;
    return d;
}

// Proportional set size of a process in MiB (shared pages counted in
// part), or its resident set where smaps are not readable; 0 when gone.
double rssMiB(int pid) {
    for (const auto& [file, key] : {std::pair{"/smaps_rollup", "Pss:"}, std::pair{"/status", "VmRSS:"}}) {
        std::ifstream f("/proc/" + std::to_string(pid) + file);
        std::string line;
        while (std::getline(f, line))
            if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024;
    }
    return 0;
}

// The resident sets of the children of this process (the web engine's).
double childrenMiB() {
    double sum = 0;
    DIR* d = opendir("/proc");
    if (!d) return 0;
    while (dirent* e = readdir(d)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        std::getline(f, stat);
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        int ppid;
        rest >> state >> ppid;
        if (ppid == getpid()) sum += rssMiB(pid);
    }
    closedir(d);
    return sum;
}

double loadOnce(const wk::WebViewPtr& view) {
    auto delegate = std::make_shared<Finish>();
    view->setDelegate(delegate);
    const auto t0 = std::chrono::steady_clock::now();
    view->loadHTMLString(kPage, "http://127.0.0.1/");
    ns::RunLoop::main().runUntil([&] { return delegate->done; }, 30);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The first page of the process (which starts the web engine's processes),
// with the memory once it shows; then, while it stays open, each further
// page (which shares its web process) from creation to first load.
void BM_CreationToFirstLoad(benchmark::State& state) {
    if (!display().ready()) return state.SkipWithError(display().why().c_str());
    ui::registerClasses();
    const auto t0 = std::chrono::steady_clock::now();
    auto first = wk::WebView::createWithFrame({0, 0, 320, 480});
    loadOnce(first);
    state.counters["first_page_ms"] = secondsSince(t0) * 1000;
    state.counters["program_MiB"] = rssMiB(getpid());
    state.counters["engine_MiB"] = childrenMiB();
    // The program's own CPU while the page sits idle for two seconds.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto idle = std::chrono::steady_clock::now();
    ns::RunLoop::main().runUntil([] { return false; }, 2);
    getrusage(RUSAGE_SELF, &after);
    auto cpu = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    state.counters["idle_cpu_percent"] = 100 * (cpu(after) - cpu(before)) / secondsSince(idle);
    for (auto _ : state) {
        const auto t1 = std::chrono::steady_clock::now();
        auto view = wk::WebView::createWithFrame({0, 0, 320, 480});
        loadOnce(view);
        state.SetIterationTime(secondsSince(t1));
    }
}
BENCHMARK(BM_CreationToFirstLoad)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace bench_webview

BENCHMARK_MAIN();
