/*
 * Builds the card container's list at the size the owner's bounds have at the call, and adds it to
 * the owner before returning it.
 */
#include "app/widgets/ZelCardScrollView.h"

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
