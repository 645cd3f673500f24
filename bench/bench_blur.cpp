// The overlay blur on a full 640 x 1136 screen capture (320 x 568 points at
// scale 2), with the overlay's settings: radius 5 points, a white tint at
// 0.73, saturation 1.8.
#include <benchmark/benchmark.h>

#include "ui/Color.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageEffects.h"

namespace bench_blur_detail {

ui::ImagePtr capture() {
    ui::GraphicsBeginImageContextWithOptions({320, 568}, true, 2);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(ui::Color::fromRGB(0xeeeeef));
    c->fillRect(cg::Rect(0, 0, 320, 568));
    for (int i = 0; i < 12; ++i) {
        c->setFillColor(i % 2 ? ui::Color::fromRGB(0x53ab3a) : ui::Color::fromRGB(0x454545));
        c->fillRect(cg::Rect(10 + (i % 3) * 100, 20 + i * 45, 90, 30));
    }
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

void BM_OverlayBlurFullScreen(benchmark::State& state) {
    auto img = capture();
    const auto tint = ui::Color::colorWithWhite(0.9, 0.73);
    for (auto _ : state) {
        auto out = ui::applyBlurWithRadius(*img, 5, tint, 1.8);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_OverlayBlurFullScreen)->Unit(benchmark::kMillisecond);

// The three box passes alone, by radius in pixels.
void BM_BoxBlurPasses(benchmark::State& state) {
    auto img = capture();
    const int w = 640, h = 1136, stride = w * 4;
    std::vector<unsigned char> px(std::size_t(stride) * h, 128);
    const int box = int(state.range(0));
    for (auto _ : state) {
        ui::boxBlurPixels(px.data(), w, h, stride, box);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoxBlurPasses)->Arg(9)->Arg(19)->Arg(61)->Unit(benchmark::kMillisecond);

}  // namespace bench_blur_detail

BENCHMARK_MAIN();
