/*
 * Builds a bordered button from an image view and a label and places both by hand on each layout
 * pass. initWithFrame creates the parts once through initSubview; layoutSubviews then measures the
 * title and works out where the pair goes. The icon and title contents come from the caller
 * through the accessors.
 */
#include "app/widgets/IconTitleButton.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(IconTitleButton)

namespace icon_title_button_detail {
cg::Rect scaled375(const cg::Rect& r) {
    return cg::Rect(ZelScreenMetrics::length375(r.origin.x), ZelScreenMetrics::length375(r.origin.y),
                    ZelScreenMetrics::length375(r.size.width), ZelScreenMetrics::length375(r.size.height));
}
}  // namespace icon_title_button_detail

void IconTitleButton::initWithFrame(const cg::Rect& frame) {
    ui::Button::initWithFrame(frame);
    initSubview();
}

void IconTitleButton::initSubview() {
    const ui::Color grey = qorinColor::hexColor("#adafb2");
    layer()->setBorderWidth(1);
    layer()->setBorderColor(grey);
    btIcon_ = ui::ImageView::create();
    btTitle_ = ui::Label::create();
    btTitle_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    btTitle_->setTextColor(grey);
    btTitle_->setBackgroundColor(ui::Color::clearColor());
    addSubview(btIcon_);
    addSubview(btTitle_);
}

void IconTitleButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    // The setters can store null, and layout then leaves the parts where they are.
    if (!btIcon_ || !btTitle_) return;
    const cg::Rect b = bounds();
    const cg::Size fit = btTitle_->sizeThatFits(b.size);
    // The group is the 25-point icon, a 2-point gap and the title. With a height of 60 and a title
    // 16 high, top is (60 - 43) / 2 = 8.5 and the title starts at 35.5.
    const float top = static_cast<float>((b.size.height - (fit.height + 25 + 2)) * 0.5);
    btIcon_->setFrame(icon_title_button_detail::scaled375(cg::Rect((b.size.width - 25) * 0.5, top, 25, 25)));
    btTitle_->setFrame(icon_title_button_detail::scaled375(
        cg::Rect((b.size.width - fit.width) * 0.5, top + 27, fit.width, fit.height)));
}
