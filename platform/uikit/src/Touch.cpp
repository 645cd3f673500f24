#include "ui/Touch.h"

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Touch, "UITouch")

cg::Point Touch::convert(cg::Point windowPoint, const View* view) const {
    if (!view || !window_ || view == window_.get()) return windowPoint;
    return view->convertPointFromView(windowPoint, window_.get());
}

cg::Point Touch::locationInView(const View* view) const { return convert(location_, view); }

cg::Point Touch::previousLocationInView(const View* view) const { return convert(previous_, view); }

}  // namespace ui
