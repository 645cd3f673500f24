/*
 * Lays out a header, a picture and three labels, and covers them with two invisible buttons that
 * report the pages.
 */
#include "app/home/TemplateID9Cell.h"

ZEL_DEFINE_CLASS(TemplateID9Cell)

using namespace home_layout;

void TemplateID9Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = addHeader(W, 46);
    // Without a data key the page is reported with no input.
    headerButton_ = addPageButton(cg::Rect(0, 0, W, len(54)), "ju", nullptr);
    contentImageView_ = addPicture(cg::Rect(W - len(90), len(69), len(73), len(56)), "im");
    contentLabelFirst_ = addLabel(cg::Rect(len(55), len(69), W - len(173), len(18)), 15, "5e5e5e", "tb");
    contentLabelSecond_ = addLabel(cg::Rect(len(55), len(99), W - len(173), len(18)), 13, "858585", "tc");
    contentLabelThird_ = addLabel(cg::Rect(len(55), len(124), W - len(173), len(18)), 13, "858585", "td");
    // Added last, so it lies over the picture and labels and takes their taps. It runs from 54 to
    // 159, meeting the header button above and the cell's end below.
    contentFirstButton_ = addPageButton(cg::Rect(0, len(54), W, len(105)), "ja", "ja");
    setHeight(floorLen(159));
}
