#include "app/widgets/ZelCardScrollView.h"

#include "app/widgets/ZelCard.h"

ZEL_DEFINE_CLASS(ZelCardScrollView)

ui::ViewPtr ZelCardScrollView::hitTest(cg::Point point, const ui::EventPtr& event) {
    ui::ViewPtr hit = ui::View::hitTest(point, event);
    for (ui::View* v = hit.get(); v && v != this; v = v->superview())
        if (dynamic_cast<ZelCard*>(v)) return hit;
    return ui::ScrollView::hitTest(point, event);
}
