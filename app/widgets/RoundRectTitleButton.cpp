#include "app/widgets/RoundRectTitleButton.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(RoundRectTitleButton)

namespace round_rect_title_button_detail {
inline constexpr const char* kGreen = "#53ab3a";
}

void RoundRectTitleButton::styleCommon() {
    titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(17)));
    layer()->setCornerRadius(5);
}

void RoundRectTitleButton::initWithFrame(const cg::Rect& frame) {
    ui::Button::initWithFrame(frame);
    styleCommon();
    setBackgroundColor(qorinColor::hexColor(round_rect_title_button_detail::kGreen));
    isPlain_ = false;
}

void RoundRectTitleButton::initPlainWithFrame(const cg::Rect& frame) {
    using round_rect_title_button_detail::kGreen;
    ui::Button::initWithFrame(frame);
    styleCommon();
    setBackgroundColor(ui::Color::whiteColor());
    setTitleColor(qorinColor::hexColor(kGreen), ui::ControlStateNormal);
    layer()->setBorderColor(qorinColor::hexColor(kGreen));
    layer()->setBorderWidth(1);
    isPlain_ = true;
}

void RoundRectTitleButton::setBgColor(const ui::Color& color) { setBackgroundColor(color); }

void RoundRectTitleButton::setTextColor(const ui::Color& color) { setTitleColor(color, ui::ControlStateNormal); }

void RoundRectTitleButton::setEnabled(bool enabled) {
    using round_rect_title_button_detail::kGreen;
    ui::Button::setEnabled(enabled);
    if (isPlain_) {
        setTitleColor(qorinColor::hexColor(kGreen), ui::ControlStateNormal);
        layer()->setBorderColor(qorinColor::hexColor(kGreen));
    } else {
        setTitleColor(enabled ? ui::Color::whiteColor() : ui::Color::grayColor(), ui::ControlStateNormal);
    }
}

cg::Rect RoundRectTitleButton::defaultRectAtTop(double top) {
    const double w = ZelScreenMetrics::screenWidth();
    const double k = w / 375;
    return cg::Rect(20 * k, top, w - 40 * k, 35 * k);
}
