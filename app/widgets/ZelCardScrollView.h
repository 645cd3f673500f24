#pragma once
// The scroll view under a stack of cards.

#include "ui/ScrollView.h"

class ZelCardScrollView : public ui::ScrollView {
    ZEL_VIEW(ZelCardScrollView, ui::ScrollView)
public:
    // The list of a card container: filling owner, always bouncing
    // vertically, clipping, with the delegate; owner clips too.
    static std::shared_ptr<ZelCardScrollView> createFilling(ui::View& owner,
                                                            std::weak_ptr<ui::ScrollViewDelegate> delegate);
};
