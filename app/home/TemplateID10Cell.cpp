#include "app/home/TemplateID10Cell.h"

ZEL_DEFINE_CLASS(TemplateID10Cell)

using namespace home_layout;

void TemplateID10Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = addHeader(W, 54);
    headerButton_ = addPageButton(cg::Rect(0, 0, W, len(54)), "ju", nullptr);
    contentImageViewFirst_ = addPicture(rect(55, 67, 87, 65), "im");
    contentImageViewSecond_ = addPicture(rect(169, 67, 87, 65), "in");
    contentLabelFirst_ = addLabel(rect(55, 139, 87, 13), 13, "9f9f9f", "tb", ui::TextAlignment::Center);
    contentLabelSecond_ = addLabel(rect(169, 139, 87, 13), 13, "9f9f9f", "tc", ui::TextAlignment::Center);
    contentFirstButton_ = addPageButton(rect(54, 54, 100, 105), "ja", "ja");
    contentSecondButton_ = addPageButton(rect(154, 54, 100, 105), "jb", "jb");
    setHeight(floorLen(159));
}
