#pragma once
// Helpers for the control tests: a key window to put controls in, pixel
// reading of rendered views.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cg/Image.h"
#include "ui/Image.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace controls_test {

struct WindowFixture : ::testing::Test {
    ui::WindowPtr window;
    void SetUp() override {
        ui::registerClasses();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    template <class V>
    std::shared_ptr<V> add(std::shared_ptr<V> v) {
        window->addSubview(v);
        return v;
    }
};

// How many pixels of the rendered view are darker than the threshold (0..255 of grey).
inline std::size_t darkPixels(const ui::ImagePtr& image, int threshold = 128) {
    if (!image || !image->CGImage()) return 0;
    const auto& cg = *image->CGImage();
    std::size_t n = 0;
    for (std::size_t y = 0; y < cg.height(); ++y)
        for (std::size_t x = 0; x < cg.width(); ++x) {
            const auto p = cg.pixelAt(x, y);
            if (p.a > 0 && (p.r + p.g + p.b) / 3 < threshold) ++n;
        }
    return n;
}

// The rows (in pixels) that hold at least one dark pixel.
inline std::vector<std::size_t> darkRows(const ui::ImagePtr& image, int threshold = 128) {
    std::vector<std::size_t> rows;
    if (!image || !image->CGImage()) return rows;
    const auto& cg = *image->CGImage();
    for (std::size_t y = 0; y < cg.height(); ++y)
        for (std::size_t x = 0; x < cg.width(); ++x) {
            const auto p = cg.pixelAt(x, y);
            if (p.a > 0 && (p.r + p.g + p.b) / 3 < threshold) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

// The number of separate bands of dark rows (lines of text).
inline int textLines(const ui::ImagePtr& image) {
    auto rows = darkRows(image);
    int bands = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] > rows[i - 1] + 2) ++bands;
    return bands;
}

inline bool samePixels(const ui::ImagePtr& a, const ui::ImagePtr& b) {
    if (!a || !b || !a->CGImage() || !b->CGImage()) return false;
    return a->CGImage()->copyRGBA() == b->CGImage()->copyRGBA() && a->CGImage()->width() == b->CGImage()->width();
}

}  // namespace controls_test
