#include "extensions/common/TWMyFlightInfoView.h"

#include <cstdio>

#include "ns/Log.h"

ZEL_DEFINE_CLASS(TWMyFlightInfoView, [](auto& c) {
    c.property("contentView", &TWMyFlightInfoView::contentView, &TWMyFlightInfoView::setContentView);
})

void TWMyFlightInfoView::awakeFromNib() {
    ns::logDebug("awake from nib\n");
    ui::loadNibNamed("TWMyFlightInfoView", this);
    if (contentView_) addSubview(contentView_);
}
