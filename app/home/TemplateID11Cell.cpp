#include "app/home/TemplateID11Cell.h"

ZEL_DEFINE_CLASS(TemplateID11Cell)

using namespace home_layout;

void TemplateID11Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    const double W = frame.size.width;
    headerView_ = addHeader(W, 54);
    headerButton_ = addPageButton(cg::Rect(0, 0, W, len(54)), "ju", nullptr);
    addMarkIcon(cg::Rect(W - len(10), len(5), len(8), len(8)));
    markIconImageView()->setHidden(true);
    // Three pictures 13 apart, each over its caption.
    const double top = headerView_->frame().size.height + len(13);
    struct Column {
        TTTableImageItemPtr* image;
        ui::LabelPtr* caption;
        const char* imageKey;
        const char* textKey;
    };
    const Column columns[] = {{&contentImageViewFirst_, &contentLabelFirst_, "im", "tb"},
                              {&contentImageViewSecond_, &contentLabelSecond_, "in", "tc"},
                              {&contentImageViewThird_, &contentLabelThird_, "io", "td"}};
    double left = len(60);
    for (const Column& c : columns) {
        *c.image = addPicture(cg::Rect(left, top, len(87), len(65)), c.imageKey);
        const cg::Rect f = (*c.image)->frame();
        *c.caption =
            addLabel(cg::Rect(f.origin.x, f.maxY() + len(c.image == columns[0].image ? 7 : 8), f.size.width, len(14)),
                     13, "9f9f9f", c.textKey, ui::TextAlignment::Center);
        left = f.maxX() + len(13);
    }
    const double buttonsTop = headerView_->frame().size.height;
    contentFirstButton_ = addPageButton(cg::Rect(len(54), buttonsTop, len(100), len(105)), "ja", "ja");
    contentSecondButton_ = addPageButton(cg::Rect(len(154), buttonsTop, len(100), len(105)), "jb", "jb");
    contentThirdButton_ = addPageButton(cg::Rect(len(254), buttonsTop, len(100), len(105)), "jc", "jc");
    setHeight(floorLen(159));
}
