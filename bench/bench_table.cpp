// A table of 1,000 rows of two-label cells scrolled frame by frame at 60
// frames a second (about 1,000 points a second, up and down the list): each
// iteration moves the offset, lets the run loop lay out (visible range,
// reuse, new texts) and draw, and renders the window into its image with
// ca::Renderer, as the headless host does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace bench_table_detail {

class Flights : public ui::TableViewDataSource {
public:
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1000; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tv, const ui::IndexPath& p) override {
        auto cell = tv.dequeueReusableCellWithIdentifier("flight");
        if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Subtitle, "flight");
        char title[64], detail[64];
        std::snprintf(title, sizeof title, "CA%ld  北京 → 上海", 1500 + p.row);
        std::snprintf(detail, sizeof detail, "首都 T3 08:%02ld 计划  虹桥 T2", 10 + p.row % 50);
        cell->textLabel()->setText(title);
        cell->detailTextLabel()->setText(detail);
        return cell;
    }
};

void BM_ScrollTableFrame(benchmark::State& state) {
    ui::registerClasses();
    ns::Clock::useVirtualTime(ns::Date::now());
    auto app = ui::Application::sharedApplication();
    auto window = ui::Window::create();
    auto flights = std::make_shared<Flights>();
    auto table = ui::TableView::createWithFrame(window->bounds(), ui::TableViewStyle::Plain);
    table->setDataSource(flights);
    window->addSubview(table);
    window->makeKeyAndVisible();
    const cg::Size size = ui::Screen::mainScreen()->bounds().size;
    ca::Renderer renderer(size, ui::Screen::mainScreen()->scale(), ui::Color::blackColor());
    ui::testing::runLoopTurn();
    renderer.render(*app->screenLayer());

    const double step = 1000.0 / 60;
    const double end = table->maximumContentOffset().y;
    double y = 0, direction = 1;
    std::size_t layersDrawn = 0;
    for (auto _ : state) {
        y += direction * step;
        if (y > end || y < 0) {
            direction = -direction;
            y = std::clamp(y, 0.0, end);
        }
        table->setContentOffset({0, y});
        ns::Clock::advanceBy(1.0 / 60);
        ui::testing::runLoopTurn();
        ca::Transaction::flush();
        renderer.render(*app->screenLayer());
        layersDrawn += renderer.lastLayersDrawn();
    }
    state.counters["layers drawn/frame"] = benchmark::Counter(double(layersDrawn), benchmark::Counter::kAvgIterations);
    window->setHidden(true);
}
BENCHMARK(BM_ScrollTableFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace bench_table_detail

BENCHMARK_MAIN();
