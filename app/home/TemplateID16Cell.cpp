#include "app/home/TemplateID16Cell.h"

ZEL_DEFINE_CLASS(TemplateID16Cell)

using namespace home_layout;

void TemplateID16Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    headerView_ = addHeader(frame.size.width, 54);
    firstLabel_ = addLabel(rect(55, 77, 170, 25), 13, "858585", "tb");
    secondLabel_ = addLabel(rect(55, 122, 170, 25), 13, "858585", "tc");
    setHeight(floorLen(159));
}
