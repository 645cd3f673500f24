/*
 * Puts a wrapped text under a header and refills both at each binding, the text through a fill of
 * its own.
 */
#include "app/home/TemplateID7Cell.h"

#include "app/services/CommonUtil.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TemplateID7Cell)

using namespace home_layout;

void TemplateID7Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    headerView_ = addHeader(frame.size.width, 46);
    // On the 375 design the text starts at 55 and is 303 wide, so it ends at 358, 17 short of the
    // edge.
    contentLabel_ = addLabel(
        cg::Rect(len(55), headerView_->frame().size.height, ZelScreenMetrics::screenWidth() - len(72), len(70)), 15,
        "858585");
    // Zero lifts the limit on the number of lines.
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    // An empty or "(null)" text from the server leaves nothing on the cell.
    bind([l = contentLabel_](const ns::Value& d) {
        const std::string tb = text(d, "tb");
        l->setText(CommonUtil::isNullOrEmptyString(tb) ? std::string() : tb);
    });
    setHeight(floorLen(121));
}
