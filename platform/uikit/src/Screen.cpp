#include "ui/Screen.h"

#include <algorithm>

#include "ns/Device.h"
#include "ns/Singleton.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Screen, "UIScreen")

std::shared_ptr<Screen> Screen::mainScreen() {
    return ns::sharedInstance<Screen>([] {
        auto s = Screen::create();
        // Image contexts of scale 0 and the views' backing stores use it.
        setMainScreenScale(s->scale());
        return s;
    });
}

cg::Rect Screen::bounds() const {
    const auto m = ns::Device::current()->screen();
    return {0, 0, m.width, m.height};
}

double Screen::scale() const { return ns::Device::current()->screen().scale; }

cg::Rect Screen::applicationFrame() const {
    const cg::Rect b = bounds();
    const auto app = ns::existingInstance<Application>();
    if (app && app->isStatusBarHidden()) return b;
    return {0, kStatusBarHeight, b.size.width, b.size.height - kStatusBarHeight};
}

void Screen::setBrightness(double value) { brightness_ = std::clamp(value, 0.0, 1.0); }

}  // namespace ui
