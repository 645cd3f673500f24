#include "extensions/common/TWMyFlightInfoView.h"

#include <cstdio>

ZEL_DEFINE_CLASS(TWMyFlightInfoView, [](auto& c) {
    c.property("contentView", &TWMyFlightInfoView::contentView, &TWMyFlightInfoView::setContentView);
})

void TWMyFlightInfoView::awakeFromNib() {
    std::fprintf(stderr, "awake from nib\n");
    ui::loadNibNamed("TWMyFlightInfoView", this);
    if (contentView_) addSubview(contentView_);
}
