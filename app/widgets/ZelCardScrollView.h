#pragma once
// The scroll view under a stack of cards. A plain scroll view takes every
// touch itself and hands it on to its content, out of reach of the content's
// gesture recognisers; this one lets a touch on a card go to the card, so
// that the card's tap and swipe work, while the touches the card does not
// take still scroll the list (they travel up the responder chain to here).

#include "ui/ScrollView.h"

class ZelCardScrollView : public ui::ScrollView {
    ZEL_VIEW(ZelCardScrollView, ui::ScrollView)
public:
    // The list of a card container: filling owner, always bouncing
    // vertically, clipping, with the delegate; owner clips too.
    static std::shared_ptr<ZelCardScrollView> createFilling(ui::View& owner,
                                                            std::weak_ptr<ui::ScrollViewDelegate> delegate);

    ui::ViewPtr hitTest(cg::Point point, const ui::EventPtr& event) override;
};
