// Pushing a screen onto a navigation stack inside a tab bar, from the push
// to its first drawn frame: the screen's view loaded (a title and twelve
// rows of labels), laid out and the whole screen rendered at scale 2 by the
// headless host with its caches warm. Pops happen outside the timing.

#include <benchmark/benchmark.h>

#include <string>

#include "ns/Clock.h"
#include "ns/Date.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace bench_push {

class DetailScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        for (int i = 0; i < 12; ++i) {
            auto label = ui::Label::createWithFrame({15, 80.0 + 36 * i, 290, 30});
            label->setFont(ui::Font::systemFontOfSize(15));
            label->setText("CA" + std::to_string(1200 + i) + " 北京首都 — 上海虹桥 08:00");
            view()->addSubview(label);
        }
    }
};

void BM_PushToFirstFrame(benchmark::State& state) {
    ui::registerClasses();
    ns::Clock::useVirtualTime(ns::Date::now());
    ui::HeadlessWindowHost host(2);
    auto window = ui::Window::create();
    auto root = ui::ViewController::create();
    root->setTitle("首页");
    auto nav = ui::NavigationController::createWithRootViewController(root);
    auto tab = ui::TabBarController::create();
    tab->setViewControllers({nav, ui::ViewController::create()});
    ui::setRootViewController(*window, tab);
    window->makeKeyAndVisible();
    ui::testing::runLoopTurn();
    benchmark::DoNotOptimize(host.snapshot());
    for (auto _ : state) {
        auto vc = DetailScreen::create<DetailScreen>();
        vc->setTitle("航班详情");
        nav->pushViewController(vc, false);
        ui::testing::runLoopTurn();
        benchmark::DoNotOptimize(host.snapshot());
        state.PauseTiming();
        nav->popViewControllerAnimated(false);
        ui::testing::runLoopTurn();
        state.ResumeTiming();
    }
    window->setHidden(true);
}
BENCHMARK(BM_PushToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace bench_push

BENCHMARK_MAIN();
