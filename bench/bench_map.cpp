// The map: a 640 x 1136 frame (320 x 568 points at scale 2) of China with
// 120 plane annotations that move every frame, rendered as the headless host
// renders the window; with the drawn base kept (only the planes move) and
// drawn anew each frame. And the time to read the map file.
#include <benchmark/benchmark.h>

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

void frames(benchmark::State& state, bool cached) {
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
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < views.size(); ++i) {
            auto c = views[i]->center();
            views[i]->setCenter({c.x + std::sin(frame * 0.1 + double(i)), c.y + std::cos(frame * 0.1 + double(i))});
        }
        map->setNeedsDisplay();
        ns::Clock::advanceBy(1.0 / 60);
        ui::testing::runLoopTurn();
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
    }
    state.counters["base draws"] = double(map->baseDrawCount());
    window->setHidden(true);
}

void BM_ChinaWith120Planes_BaseCached(benchmark::State& state) { frames(state, true); }
void BM_ChinaWith120Planes_BaseRedrawn(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_ChinaWith120Planes_BaseCached)->Unit(benchmark::kMillisecond)->MinTime(2);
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
