/*
 * Lays out a header, two labels and a tag whose keys let the base refill them at every binding, so
 * no setServiceModel is needed here.
 */
#include "app/home/TemplateID2Cell.h"

ZEL_DEFINE_CLASS(TemplateID2Cell)

using namespace home_layout;

void TemplateID2Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = addHeader(W, 54);
    firstLabel_ = addLabel(rect(60, 74, 205, 17), 16, "858585", "tb");
    secondLabel_ = addLabel(rect(60, 105, 205, 17), 16, "858585", "tc");
    contentButton_ = addTagButton(cg::Rect(W - len(104), len(80), len(82), len(27)), "bu");
    // Disabled, the tag only shows its text.
    contentButton_->setEnabled(false);
    setHeight(floorLen(159));
}
