#pragma once
// An overlay that only places three tagged subviews: 100002 a 160 x 120 box
// a little above the centre, 100001 centred above it, 100003 under 100001.

#include "ui/View.h"

class MyOverlayView : public ui::View {
    ZEL_VIEW(MyOverlayView, ui::View)
public:
    static constexpr long kBoxTag = 100002, kTopTag = 100001, kBelowTag = 100003;
    void layoutSubviews() override;
};
