// One frame of the radar map with 120 moving planes around PEK, 320 x 568
// points: the display link steps its 50 planes (every plane every third
// frame), their views move, and the window is rendered as the headless host
// renders it. The planes come from one area reply whose legs last ten
// minutes, so every plane is moving throughout; the server is not asked.
#include <benchmark/benchmark.h>

#include <string>

#include "app/AppClasses.h"
#include "app/flightmap/FlightPathViewController.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/DbHelper.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"
#include "ScratchHome.h"

namespace bench_radar_detail {

// A home of its own, removed at exit.
ns::Value areaReply(cl::LocationCoordinate2D centre) {
    ns::Value list = ns::Value::emptyArray();
    for (int i = 0; i < 120; ++i) {
        const double lat = centre.latitude - 0.5 + (i % 12) * 0.08, lon = centre.longitude - 0.45 + (i / 12) * 0.09;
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

void BM_RadarFrameWith120Planes(benchmark::State& state) {
    bench::ScratchHome home;
    appRegisterClasses();
    DbHelper().copyDatabase(DbHelper::kPrimaryDB);
    flightsearch::setInvokeHook([](const ns::Value&, const ns::Value&, const std::shared_ptr<ZelServiceDelegate>&, long) {});
    ns::Clock::useVirtualTime(ns::Date::now());
    auto app = ui::Application::sharedApplication();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto radar = FlightPathViewController::create();
    auto nav = ui::NavigationController::createWithRootViewController(radar);
    ui::setRootViewController(*window, nav);
    ui::testing::advance(0.1);
    radar->getFlightPathSuccess(areaReply(radar->mapView->region().center));
    const cg::Size size = ui::Screen::mainScreen()->bounds().size;
    ca::Renderer renderer(size, ui::Screen::mainScreen()->scale(), ui::Color::blackColor());
    ui::testing::runLoopTurn();
    renderer.render(*app->screenLayer());
    for (auto _ : state) {
        ns::Clock::advanceBy(1.0 / 60);
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
    }
    state.counters["planes on the map"] = double(radar->mapView->annotations().size() - 1);
    nav->setViewControllers({}, false);
    window->setHidden(true);
    flightsearch::setInvokeHook(nullptr);
}
BENCHMARK(BM_RadarFrameWith120Planes)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace bench_radar_detail

BENCHMARK_MAIN();
