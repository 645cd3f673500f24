#include "ui/ScreenEdgePanGestureRecognizer.h"

#include "ui/Window.h"

ZEL_DEFINE_CLASS_NAMED(ui::ScreenEdgePanGestureRecognizer, "UIScreenEdgePanGestureRecognizer")

namespace ui {

void ScreenEdgePanGestureRecognizer::touchesBegan(const TouchSet& touches, const EventPtr& event) {
    if (state() == GestureRecognizerState::Possible && trackedTouches().size() == 1) {
        const TouchPtr& t = touches.front();
        const cg::Point p = t->locationInView(nullptr);
        const cg::Rect b = t->window() ? t->window()->bounds() : cg::RectZero;
        const bool near = ((edges_ & RectEdgeLeft) && p.x <= b.minX() + kEdgeWidth) ||
                          ((edges_ & RectEdgeRight) && p.x >= b.maxX() - kEdgeWidth) ||
                          ((edges_ & RectEdgeTop) && p.y <= b.minY() + kEdgeWidth) ||
                          ((edges_ & RectEdgeBottom) && p.y >= b.maxY() - kEdgeWidth);
        if (!near) {
            setState(GestureRecognizerState::Failed);
            return;
        }
    }
    Super::touchesBegan(touches, event);
}

}  // namespace ui
