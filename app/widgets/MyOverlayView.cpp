#include "app/widgets/MyOverlayView.h"

#include <cmath>

ZEL_DEFINE_CLASS(MyOverlayView)

void MyOverlayView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    if (auto box = viewWithTag(kBoxTag)) {
        box->setBounds(cg::Rect(0, 0, 160, 120));
        box->setCenter({w / 2, h / 2 - 20});
    }
    auto top = viewWithTag(kTopTag);
    if (top) top->setCenter({w / 2, h / 2 - 30});
    if (auto below = viewWithTag(kBelowTag); below && top) {
        const cg::Point c = top->center();
        below->setCenter(
            {std::floor(c.x), std::floor(c.y + top->bounds().size.height / 2 + below->bounds().size.height / 2 + 5)});
    }
}
