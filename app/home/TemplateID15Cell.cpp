#include "app/home/TemplateID15Cell.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(TemplateID15Cell)

using namespace home_layout;

void TemplateID15Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    headerView_ = addHeader(frame.size.width, 54);
    const double top = headerView_->frame().size.height + len(13);
    contentImageView_ = addPicture(cg::Rect(len(60), top, len(45), len(45)));
    contentImageView_->layer()->setCornerRadius(len(45) / 2);
    contentImageView_->setClipsToBounds(true);
    contentImageView_->setImage(ui::Image::imageNamed("template_defaulteheader"));
    bind([avatar = contentImageView_](const ns::Value& d) {
        avatar->loadURL(text(d, "im"), ui::Image::imageNamed("template_defaulteheader"));
    });
    const cg::Rect a = contentImageView_->frame();
    nameLabel_ = addLabel(cg::Rect(a.maxX() + len(10), a.origin.y, len(100), a.size.height), 16, "5e5e5e", "tb");
    timeLabel_ = addLabel(cg::Rect(ZelScreenMetrics::screenWidth() - len(144), a.origin.y, len(124), a.size.height), 14,
                          "858585", "tc");
    contentLabel_ = addLabel(cg::Rect(a.origin.x, a.maxY() + len(10), len(280), len(33)), 15, "858585", "td");
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    setHeight(floorLen(159));
}
