#include "app/home/TemplateID18Cell.h"

#include "ui/Image.h"

ZEL_DEFINE_CLASS(TemplateID18Cell)

using namespace home_layout;

void TemplateID18Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::clearColor());
    bgImageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bgImageView_->setImage(ui::Image::imageNamed("template_id_18_cell_bg_img"));
    contentView()->addSubview(bgImageView_);
    for (auto* l : {&label1_, &label2_, &label3_}) {
        *l = label(cg::RectZero, font(15), "ffffff");
        bgImageView_->addSubview(*l);
    }
    setHeight(floorLen(190));
}

void TemplateID18Cell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateLayoutCell::setServiceModel(std::move(service));
    const char* keys[] = {"ta", "tb", "tc"};
    ui::Label* labels[] = {label1_.get(), label2_.get(), label3_.get()};
    double top = len(firstTop());
    for (int i = 0; i < 3; ++i) {
        labels[i]->setHidden(i >= lineCount());
        if (i >= lineCount()) continue;
        labels[i]->setFrame(cg::Rect(len(34), top, 0, 0));
        labels[i]->setText(text(tdata(), keys[i]));
        fit(*labels[i]);
        top = labels[i]->frame().maxY() + len(lineGap());
    }
}
