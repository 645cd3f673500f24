#include "app/widgets/ResultView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ResultView)

namespace result_view_detail {

ui::LabelPtr centredLabel(const cg::Rect& frame) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(16));
    l->setTextColor(qorinColor::hexColor("#454545"));
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace result_view_detail

void ResultView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double w = frame.size.width, sy = ZelScreenMetrics::scaleY();
    imageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(86, 50, 150, 150));
    imageView_->setImage(ui::Image::imageNamed("address_denied.png"));
    addSubview(imageView_);
    titleLabel_ = result_view_detail::centredLabel(cg::Rect(0, 203 * sy, w, 16));
    addSubview(titleLabel_);
    subLabel_ = result_view_detail::centredLabel(cg::Rect(0, 234 * sy, w, 16));
    addSubview(subLabel_);
    button_ = RoundRectTitleButton::createWithFrame(cg::Rect(0, 295 * sy, 204, 44));
    button_->setCenter({ZelScreenMetrics::screenWidth() / 2, button_->center().y});
    button_->setTitle("添加联系人", ui::ControlStateNormal);
    addSubview(button_);
}

std::shared_ptr<ResultView> ResultView::createWithFrame(const cg::Rect& frame, const ui::ImagePtr&,
                                                        const std::string& title,
                                                        const std::optional<std::string>& subTitle) {
    auto v = ui::View::createWithFrame<ResultView>(frame);
    v->titleLabel_->setText(title);
    if (subTitle) {
        v->subLabel_->setText(*subTitle);
        v->subLabel_->setHidden(false);
    } else {
        v->subLabel_->setHidden(true);
    }
    return v;
}
