#include "app/home/TemplateTileCell.h"

#include "app/uifoundation/UIView+UIView_ZelExtend.h"

ZEL_DEFINE_CLASS(TemplateTileCell)

using namespace home_layout;

void TemplateTileCell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateLayoutCell::setServiceModel(std::move(service));
    // A reused tile's labels are as narrow as the texts it showed before:
    // each is fitted from the width it was made with.
    if (madeWidths_.empty()) madeWidths_ = {titleLabel_->frame().size.width, subTitleLabel_->frame().size.width};
    for (auto [label, width] : {std::pair{titleLabel_.get(), madeWidths_[0]}, std::pair{subTitleLabel_.get(), madeWidths_[1]}}) {
        cg::Rect f = label->frame();
        f.size.width = width;
        label->setFrame(f);
        fit(*label);
    }
    UIView_ZelExtend::setLeft(*iconImageView_, len(20));
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    UIView_ZelExtend::setLeft(*titleLabel_, iconImageView_->frame().maxX() + len(13));
    UIView_ZelExtend::setTop(*titleLabel_, iconImageView_->frame().origin.y - len(2.5));
    UIView_ZelExtend::setLeft(*subTitleLabel_, titleLabel_->frame().origin.x);
    UIView_ZelExtend::setBottom(*subTitleLabel_, iconImageView_->frame().maxY() + len(subtitleDrop()));
}
