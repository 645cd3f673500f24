#include "app/home/TemplateID12Cell.h"

ZEL_DEFINE_CLASS(TemplateID12Cell)

using namespace home_layout;

void TemplateID12Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = addHeader(W, 54);
    contentButton_ = addTagButton(cg::Rect(W - len(102), len(69), len(82), len(27)), "bu");
    // The tag opens what the cell opens.
    reportOnTap(*contentButton_, "ju", "ju");
    contentLabel_ = addLabel(cg::Rect(len(55), len(77), W - len(182), len(15)), 15, "858585", "tb");
    contentLabel_->setNumberOfLines(0);
    setHeight(floorLen(121));
}
