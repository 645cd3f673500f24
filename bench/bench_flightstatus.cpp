// The status page of a flight: the sample reply of API 59 for MU5183 (a
// stop-over with a notice) parsed into its records, and the page built
// from the record, laid out and drawn into the window's image, as one
// status reply does. Run from the build tree (ZELVANE_RESOURCES set).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/AppClasses.h"
#include "app/flightstatus/FlightStatusInfoViewController.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ns/Json.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace bench_flightstatus_detail {

// The reply text of the MU5183 case (its templates stay as text).
std::string replyText() {
    // The resource is one JSON object whose "cases" each pair a "when" condition with a "reply".
    auto path =
        ns::Bundle::mainBundle()->pathForResource("sample-replies/API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", "json");
    std::ifstream in(path.value_or(""));
    std::stringstream text;
    text << in.rdbuf();
    auto file = ns::json::parse(text.str());
    // A file that does not parse gives an empty text, the same result as finding no case; the
    // parse benchmark turns that into a skip.
    if (!file) return {};
    // The first match wins. Cases that also set a departure airport are passed over, so the
    // general reply for the flight is the one taken.
    for (const auto& c : (*file)["cases"].asArray())
        if (c["when"]["rparams.flightNo"].stringValue() == "MU5183" && !c["when"]["rparams.deptAirportCode"].exists())
            return ns::json::write(c["reply"]);
    return {};
}

// Builds a model for every flight in the list but returns only the last. The result is null when
// the text does not parse or the list is empty.
std::shared_ptr<FlightStatusInfoModel> parseReply(const std::string& text) {
    auto reply = ns::json::parse(text);
    if (!reply) return nullptr;
    std::shared_ptr<FlightStatusInfoModel> last;
    for (const auto& f : (*reply)["presp"]["pdata"]["flightStatusList"].asArray())
        last = FlightStatusInfoModel::createWithData(f);
    return last;
}

void BM_ParseStatusReply(benchmark::State& state) {
    // Read outside the loop, so file access and the search for the case are not timed.
    const std::string text = replyText();
    if (text.empty()) return state.SkipWithError("no MU5183 sample reply");
    for (auto _ : state) benchmark::DoNotOptimize(parseReply(text));
    // Throughput is counted in bytes of the rewritten reply text, not of the whole resource file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStatusReply)->Unit(benchmark::kMicrosecond);

void BM_StatusPageLaidOutAndDrawn(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the X's in place. The home is set before the
    // classes are registered and the application is first asked for.
    char home[] = "/tmp/zelvane-bench-XXXXXX";
    if (const char* dir = mkdtemp(home)) setenv("ZELVANE_HOME", dir, 1);
    appRegisterClasses();
    ns::Clock::useVirtualTime(ns::Date::now());
    const std::string text = replyText();
    auto app = ui::Application::sharedApplication();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    const cg::Size size = ui::Screen::mainScreen()->bounds().size;
    // One renderer serves all passes, so creating it is not part of the time per page.
    ca::Renderer renderer(size, ui::Screen::mainScreen()->scale(), ui::Color::blackColor());
    std::size_t layers = 0;
    for (auto _ : state) {
        auto page = FlightStatusInfoViewController::create();
        // The record is parsed again in each pass and handed over before the page enters the
        // window, so the time covers parsing as well as building and drawing.
        page->setFlightStatusData(parseReply(text));
        auto nav = ui::NavigationController::createWithRootViewController(page);
        ui::setRootViewController(*window, nav);
        // The order matters: the loop turn runs queued work, the flush commits the layer changes,
        // and only then does the renderer walk the layer tree.
        ui::testing::runLoopTurn();
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
        layers += renderer.lastLayersDrawn();
        // Empties the controller so that it does not hold this pass's page; this is timed too.
        nav->setViewControllers({}, false);
    }
    // The sum is divided by the number of passes: 3 passes of 40 layers would report 40.
    state.counters["layers drawn/page"] = benchmark::Counter(double(layers), benchmark::Counter::kAvgIterations);
    window->setHidden(true);
}
// Measures for at least two seconds, so that a slow page still gets enough passes for a steady
// average.
BENCHMARK(BM_StatusPageLaidOutAndDrawn)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace bench_flightstatus_detail

BENCHMARK_MAIN();
