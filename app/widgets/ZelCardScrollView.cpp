#include "app/widgets/ZelCardScrollView.h"

#include "app/widgets/ZelCard.h"

ZEL_DEFINE_CLASS(ZelCardScrollView)

std::shared_ptr<ZelCardScrollView> ZelCardScrollView::createFilling(ui::View& owner,
                                                                    std::weak_ptr<ui::ScrollViewDelegate> delegate) {
    auto s = createWithFrame(cg::Rect({0, 0}, owner.bounds().size));
    s->setAlwaysBounceVertical(true);
    s->setClipsToBounds(true);
    s->setDelegate(std::move(delegate));
    owner.addSubview(s);
    owner.setClipsToBounds(true);
    return s;
}

ui::ViewPtr ZelCardScrollView::hitTest(cg::Point point, const ui::EventPtr& event) {
    ui::ViewPtr hit = ui::View::hitTest(point, event);
    for (ui::View* v = hit.get(); v && v != this; v = v->superview())
        if (dynamic_cast<ZelCard*>(v)) return hit;
    return ui::ScrollView::hitTest(point, event);
}
