/*
 * Lays out a header and two rows of label and tag; the base refills them, and each tap reports a
 * page read from the service shown at that moment.
 */
#include "app/home/TemplateID8Cell.h"

#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TemplateID8Cell)

using namespace home_layout;

void TemplateID8Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double S = ZelScreenMetrics::screenWidth();
    headerView_ = addHeader(frame.size.width, 54);
    // The header is not a control, so its tap goes through reportPage.
    onTap(*headerView_, [](TemplateLayoutCell& c) { c.reportPage(text(c.tdata(), "ju"), pmMember(c.tdata(), "ja")); });
    // Placed from the screen's right edge: on the 375 design it runs from 273 to 353.
    contentButtonFirst_ = addTagButton(cg::Rect(S - len(102), len(67), len(80), len(27)), "bu");
    reportOnTap(*contentButtonFirst_, "ja", "ja");
    contentLabelFirst_ = addLabel(rect(55, 74, 200, 15), 15, "858585", "tb");
    contentLabelFirst_->setNumberOfLines(0);
    contentButtonSecond_ = addTagButton(cg::Rect(S - len(102), len(125), len(80), len(27)), "bv");
    reportOnTap(*contentButtonSecond_, "jb", "jb");
    contentLabelSecond_ = addLabel(rect(55, 128, 200, 15), 15, "858585", "tc");
    contentLabelSecond_->setNumberOfLines(0);
    setHeight(floorLen(159));
}
