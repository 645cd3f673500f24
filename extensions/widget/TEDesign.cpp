#include "extensions/widget/TEDesign.h"

#include <cmath>

#include "ns/Device.h"
#include "ui/Screen.h"

namespace te_design {

double vertical(double v) {
    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;
    return screen.height < 667 ? v : v * screen.width / 320;
}

double horizontal(double v) {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    return width <= 320 ? v : v * width / 320;
}

double font(double v) {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    return width <= 320 ? v : std::floor(v * width / 320);
}

bool isSystemTenOrLater() { return ns::Device::current()->systemVersionFloat() >= 10; }

}  // namespace te_design
