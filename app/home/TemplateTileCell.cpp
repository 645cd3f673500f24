#include "app/home/TemplateTileCell.h"

#include "app/uifoundation/UIView+UIView_ZelExtend.h"

ZEL_DEFINE_CLASS(TemplateTileCell)

using namespace home_layout;

void TemplateTileCell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    TemplateLayoutCell::setServiceModel(std::move(service));
    fit(*titleLabel_);
    fit(*subTitleLabel_);
    UIView_ZelExtend::setLeft(*iconImageView_, len(20));
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    UIView_ZelExtend::setLeft(*titleLabel_, iconImageView_->frame().maxX() + len(13));
    UIView_ZelExtend::setTop(*titleLabel_, iconImageView_->frame().origin.y - len(2.5));
    UIView_ZelExtend::setLeft(*subTitleLabel_, titleLabel_->frame().origin.x);
    UIView_ZelExtend::setBottom(*subTitleLabel_, iconImageView_->frame().maxY() + len(subtitleDrop()));
}
