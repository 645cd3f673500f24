// The template home scrolled frame by frame at 60 frames a second (about
// 1,000 points a second, down and up): a configuration of twenty templates
// after the next-trip card, in a 320 x 568 window. Each iteration moves the
// offset, lets the run loop lay out (visible items, reuse, new services) and
// draw, and renders the window as the headless host does. Pictures have no
// address here, so no fetch is in the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "app/AppClasses.h"
#include "app/home/HomepageView.h"
#include "app/storage/DbHelper.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ns/Json.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"
#include "ScratchHome.h"

namespace bench_home_detail {

// A home of its own, removed at exit.
ns::Value service(long id, long templateId) {
    return ns::Value::dictionary({{"serviceId", id},
                                  {"templateId", templateId},
                                  {"tdata", ns::Value::dictionary({{"title", "出行提示"},
                                                                   {"ta", "手机选座"},
                                                                   {"tb", "快人一步，提前选好座位"},
                                                                   {"tc", "东南风 3级"},
                                                                   {"td", "适宜出行"},
                                                                   {"te", "23860"},
                                                                   {"bu", "去值机"},
                                                                   {"ju", "104100"},
                                                                   {"pm", "pm"}})}});
}

std::shared_ptr<HomepageConfigureInfoModel> twentyTemplates() {
    const long templates[] = {6, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 22, 2};
    ns::Value list = ns::Value::emptyArray();
    long id = 0;
    for (long t : templates) {
        ns::Value services = ns::Value::emptyArray();
        services.append(service(++id, t));
        // The tiles come two to a row.
        if (t == 1 || t == 3 || t == 17) services.append(service(++id, t));
        list.append(ns::Value::dictionary({{"serviceList", services}}));
    }
    return HomepageConfigureInfoModel::createWithData(
        ns::Value::dictionary({{"isHaveFutureTrip", true},
                               {"templateService", ns::json::write(ns::Value::dictionary({{"layoutList", list}}))},
                               {"tripFlightInfo", ns::Value::dictionary({{"flightNo", "CA1501"},
                                                                         {"std", "08:30"},
                                                                         {"sta", "10:40"},
                                                                         {"deptAirportName", "北京首都"},
                                                                         {"destAirportName", "上海虹桥"},
                                                                         {"remainDay", 2},
                                                                         {"tktNo", "999-2153456789"}})}}));
}

void BM_ScrollHomeFrame(benchmark::State& state) {
    bench::ScratchHome home;
    appRegisterClasses();
    // Every table the cells read (airlines, cities), as after a launch.
    DbHelper::installDatabasesAtLaunch();
    ns::Clock::useVirtualTime(ns::Date::now());
    auto app = ui::Application::sharedApplication();
    auto window = ui::Window::create();
    auto view = HomepageView::createWithFrame(window->bounds());
    view->setHomepageConfigureInfoModel(twentyTemplates());
    window->addSubview(view);
    window->makeKeyAndVisible();
    auto& grid = *view->homepageCollectionView();
    grid.reloadData();
    const cg::Size size = ui::Screen::mainScreen()->bounds().size;
    ca::Renderer renderer(size, ui::Screen::mainScreen()->scale(), ui::Color::blackColor());
    ui::testing::runLoopTurn();
    renderer.render(*app->screenLayer());

    const double step = 1000.0 / 60;
    const double end = std::max(0.0, grid.contentSize().height - grid.bounds().size.height);
    double y = 0, direction = 1;
    std::size_t layersDrawn = 0;
    for (auto _ : state) {
        y += direction * step;
        if (y > end || y < 0) {
            direction = -direction;
            y = std::clamp(y, 0.0, end);
        }
        grid.setContentOffset({0, y});
        ns::Clock::advanceBy(1.0 / 60);
        ui::testing::runLoopTurn();
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
        layersDrawn += renderer.lastLayersDrawn();
    }
    state.counters["layers drawn/frame"] = benchmark::Counter(double(layersDrawn), benchmark::Counter::kAvgIterations);
    state.counters["content height"] = grid.contentSize().height;
    window->setHidden(true);
}
BENCHMARK(BM_ScrollHomeFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace bench_home_detail

BENCHMARK_MAIN();
