// One frame of the radar map with 120 to 10,000 moving planes around PEK,
// 320 x 568 points: the display link steps its planes, their views move, and
// the window is rendered as the headless host renders it; once over a still
// map and once while a finger drags it. The planes come from one area reply
// whose legs last ten minutes, so every plane is moving throughout; the
// server is not asked. A third benchmark adds and removes that many planes'
// annotations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ScratchHome.h"
#include "app/AppClasses.h"
#include "app/flightmap/FlightPathViewController.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/DbHelper.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "mk/Annotation.h"
#include "mk/MapView.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace bench_radar_detail {

// A home of its own, removed at exit.
ns::Value areaReply(cl::LocationCoordinate2D centre, int planes) {
    ns::Value list = ns::Value::emptyArray();
    const int side = planes <= 120 ? 12 : 40;
    for (int i = 0; i < planes; ++i) {
        const double lat = centre.latitude - 0.5 + (i % side) * (0.96 / side),
                     lon = centre.longitude - 0.45 + (i / side % side) * (0.9 / side) + (i / (side * side)) * 0.003;
        ns::Value points = ns::Value::emptyArray();
        for (int k = 0; k < 3; ++k)
            points.append(ns::Value::dictionary(
                {{"time", 1000 + 600000LL * k}, {"latitude", lat + 0.02 * k}, {"longitude", lon + 0.015 * k * (i % 3 - 1)}}));
        list.append(ns::Value::dictionary({{"flightNo", "ZV" + std::to_string(1000 + i)},
                                           {"deptCityCode", "PEK"},
                                           {"destCityCode", "SHA"},
                                           {"isSub", i % 10 == 0},
                                           {"planePositionList", points}}));
    }
    return ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"planePathList", list}})}})}});
}

// The radar screen over one area reply of that many planes, drawn once.
struct Scene {
    bench::ScratchHome home;
    std::shared_ptr<ui::Application> app;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FlightPathViewController> radar;
    std::shared_ptr<ui::NavigationController> nav;
    std::unique_ptr<ca::Renderer> renderer;

    explicit Scene(int planes) {
        appRegisterClasses();
        DbHelper().copyDatabase(DbHelper::kPrimaryDB);
        flightsearch::setInvokeHook(
            [](const ns::Value&, const ns::Value&, const std::shared_ptr<ZelServiceDelegate>&, long) {});
        ns::Clock::useVirtualTime(ns::Date::now());
        app = ui::Application::sharedApplication();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        radar = FlightPathViewController::create();
        nav = ui::NavigationController::createWithRootViewController(radar);
        ui::setRootViewController(*window, nav);
        ui::testing::advance(0.1);
        radar->getFlightPathSuccess(areaReply(radar->mapView->region().center, planes));
        const cg::Size size = ui::Screen::mainScreen()->bounds().size;
        renderer = std::make_unique<ca::Renderer>(size, ui::Screen::mainScreen()->scale(), ui::Color::blackColor());
        ui::testing::runLoopTurn();
        renderer->render(*app->screenLayer());
    }
    double dirtyPixels = 0, layersDrawn = 0, frames = 0;
    [[gnu::noinline]] void frame() {
        ns::Clock::advanceBy(1.0 / 60);
        ca::Transaction::flush();
        renderer->render(*app->screenLayer());
        dirtyPixels += renderer->lastDirtyArea();
        layersDrawn += double(renderer->lastLayersDrawn());
        ++frames;
    }
    void count(benchmark::State& state) const {
        state.counters["planes on the map"] = double(radar->mapView->annotations().size() - 1);
        state.counters["dirty pixels a frame"] = frames ? dirtyPixels / frames : 0;
        state.counters["layers drawn a frame"] = frames ? layersDrawn / frames : 0;
    }
    ~Scene() {
        nav->setViewControllers({}, false);
        window->setHidden(true);
        flightsearch::setInvokeHook(nullptr);
    }
};

// The planes step over a map that stays still.
void BM_RadarFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) scene.frame();
    scene.count(state);
}
// Ten seconds of frames: every plane keeps flying its legs, and none is
// forgotten for want of a reply.
BENCHMARK(BM_RadarFrame)->Arg(120)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(600);

// A finger drags the map while the planes step: 3 points a frame to start,
// then 2 points a frame, turning round every 60 frames, so the map stays
// over the planes.
void BM_RadarFrameDragged(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    constexpr int kFinger = 1;
    cg::Point finger{160, 300};
    scene.app->handleTouch(kFinger, ui::TouchPhase::Began, finger);
    for (int i = 0; i < 10; ++i) {
        finger.x += 3;
        scene.app->handleTouch(kFinger, ui::TouchPhase::Moved, finger);
        scene.frame();
    }
    scene.dirtyPixels = scene.layersDrawn = scene.frames = 0;
    int frame = 0;
    for (auto _ : state) {
        finger.x += (frame++ / 60) % 2 ? -2 : 2;
        scene.app->handleTouch(kFinger, ui::TouchPhase::Moved, finger);
        scene.frame();
    }
    scene.count(state);
    scene.app->handleTouch(kFinger, ui::TouchPhase::Ended, finger);
}
BENCHMARK(BM_RadarFrameDragged)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(600);

// Adding n planes' annotations to the map and removing them again.
void BM_AddAndRemovePlanes(benchmark::State& state) {
    bench::ScratchHome home;
    ns::Clock::useVirtualTime(ns::Date::now());
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto map = mk::MapView::createWithFrame(window->bounds());
    window->addSubview(map);
    std::vector<mk::AnnotationPtr> planes;
    for (int i = 0; i < state.range(0); ++i) {
        auto a = std::make_shared<mk::PointAnnotation>();
        a->setCoordinate({30 + i * 1e-4, 120});
        planes.push_back(a);
    }
    for (auto _ : state) {
        map->addAnnotations(planes);
        map->removeAnnotations(planes);
        // As the program's run loop would: the views asked for layout and
        // drawing, gone by now, are let go.
        ui::testing::runLoopTurn();
    }
    state.SetComplexityN(state.range(0));
    window->setHidden(true);
}
BENCHMARK(BM_AddAndRemovePlanes)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace bench_radar_detail

BENCHMARK_MAIN();
