#pragma once
// The gallery's pages. Each page's source file registers itself with a
// static gallery::PageRegistration; main() shows them in name order.

#include <functional>
#include <string>
#include <vector>

#include "ui/Window.h"

namespace gallery {

struct Page {
    std::string name;  // the PNG file's name and --page's argument
    // Fills the window (320 x 568 points by default).
    std::function<void(ui::Window& window)> build;
    // Seconds of virtual time between building and the picture (for animations caught mid-way).
    double settle = 0;
};

struct PageRegistration {
    explicit PageRegistration(Page page);
};

// Sorted by name.
std::vector<Page> pages();

}  // namespace gallery
