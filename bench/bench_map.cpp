// The map: a 640 x 1136 frame (320 x 568 points at scale 2) of China with
// 120 plane annotations that move every frame, rendered as the headless host
// renders the window: with the region still (only the planes move); dragged
// by 3 points a frame (the base from its tiles, new ones as they come into
// view); pinched in and out within a zoom band (the tiles scaled); zoomed
// across a band every frame (every visible tile drawn anew, what a pinch
// across a band costs); and with the whole base drawn anew each frame,
// untiled, on one thread. The slowest frame (processor time of this thread;
// tiles drawn on other threads are not in it) is a counter. And the time to
// read the map file.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "mk/MapKitClasses.h"
#include "mk/MapView.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace bench_map_detail {

class Planes : public mk::MapViewDelegate {
public:
    ui::ImagePtr image;
    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView&, const mk::AnnotationPtr& a) override {
        auto v = mk::AnnotationView::createWithAnnotation(a, "plane");
        v->setImage(image);
        return v;
    }
};

ui::ImagePtr planeImage() {
    ui::GraphicsBeginImageContextWithOptions({20, 20}, false, 2);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(ui::Color::colorWithRed(1, 0.7, 0.1, 1));
    ctx->beginPath();
    ctx->moveToPoint(10, 0);
    ctx->addLineToPoint(18, 16);
    ctx->addLineToPoint(10, 12);
    ctx->addLineToPoint(2, 16);
    ctx->closePath();
    ctx->fillPath();
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

enum class Motion { Still, Dragged, Pinched, NewBand, Redrawn };

// This thread's processor time in milliseconds (a loaded machine's waits left out).
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void frames(benchmark::State& state, Motion motion) {
    const bool cached = motion != Motion::Redrawn;
    mk::registerClasses();
    ns::Clock::useVirtualTime(ns::Date::now());
    auto app = ui::Application::sharedApplication();
    auto window = ui::Window::create();
    auto map = mk::MapView::createWithFrame(window->bounds());
    auto planes = std::make_shared<Planes>();
    planes->image = planeImage();
    map->setDelegate(planes);
    map->setCachesBase(cached);
    window->addSubview(map);
    window->makeKeyAndVisible();
    map->setRegion({{35, 105}, {40, 40}});
    std::vector<mk::AnnotationViewPtr> views;
    for (int i = 0; i < 120; ++i) {
        auto a = std::make_shared<mk::PointAnnotation>();
        a->setCoordinate({22 + (i * 37 % 100) * 0.2, 100 + (i * 53 % 100) * 0.25});
        map->addAnnotation(a);
        views.push_back(map->viewForAnnotation(a));
    }
    ca::Renderer renderer(ui::Screen::mainScreen()->bounds().size, ui::Screen::mainScreen()->scale(),
                          ui::Color::blackColor());
    ui::testing::runLoopTurn();
    renderer.render(*app->screenLayer());
    int frame = 0;
    double slowest = 0;
    const auto centre = map->centerCoordinate();
    for (auto _ : state) {
        const double start = cpuMs();
        ++frame;
        if (motion == Motion::Dragged) {
            // 3 points a frame, back and forth across about 600 points.
            const double dx = 3 * std::cos(frame * 0.015);
            map->setCenterCoordinate(map->convertPointToCoordinate({160 + dx, 284 + dx / 2}, map.get()));
        } else if (motion == Motion::Pinched) {
            const double span = 40 * std::pow(2, 0.2 * std::sin(frame * 0.05));
            map->setRegion({centre, {span, span}});
        } else if (motion == Motion::NewBand) {
            // Half an octave in and out: every frame another zoom band.
            const double span = frame % 2 ? 40 * std::sqrt(2.0) : 40.0;
            map->setRegion({centre, {span, span}});
        }
        for (std::size_t i = 0; i < views.size(); ++i) {
            auto c = views[i]->center();
            views[i]->setCenter({c.x + std::sin(frame * 0.1 + double(i)), c.y + std::cos(frame * 0.1 + double(i))});
        }
        map->setNeedsDisplay();
        ns::Clock::advanceBy(1.0 / 60);
        ui::testing::runLoopTurn();
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
        slowest = std::max(slowest, cpuMs() - start);
    }
    state.counters["base draws"] = double(map->baseDrawCount());
    state.counters["slowest cpu ms"] = slowest;
    window->setHidden(true);
}

void BM_ChinaWith120Planes_Still(benchmark::State& state) { frames(state, Motion::Still); }
void BM_ChinaWith120Planes_Dragged(benchmark::State& state) { frames(state, Motion::Dragged); }
void BM_ChinaWith120Planes_Pinched(benchmark::State& state) { frames(state, Motion::Pinched); }
void BM_ChinaWith120Planes_NewZoomBand(benchmark::State& state) { frames(state, Motion::NewBand); }
void BM_ChinaWith120Planes_BaseRedrawn(benchmark::State& state) { frames(state, Motion::Redrawn); }
BENCHMARK(BM_ChinaWith120Planes_Still)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChinaWith120Planes_Dragged)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChinaWith120Planes_Pinched)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChinaWith120Planes_NewZoomBand)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChinaWith120Planes_BaseRedrawn)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadMapFile(benchmark::State& state) {
    auto path = ns::Bundle::mainBundle()->pathForResource("map/world", "zmap");
    if (!path) {
        state.SkipWithError("no map file in the bundle");
        return;
    }
    for (auto _ : state) {
        mk::MapData data;
        benchmark::DoNotOptimize(data.load(*path));
    }
}
BENCHMARK(BM_LoadMapFile)->Unit(benchmark::kMillisecond);

}  // namespace bench_map_detail

BENCHMARK_MAIN();
