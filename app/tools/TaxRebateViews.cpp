/*
 * Small builders that give the flow's screens one look, plus the layout helpers they share. The
 * builders use frames as given, so callers scale their design values first, for instance with sx
 * and sy.
 */
#include "app/tools/TaxRebateViews.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Button.h"
#include "ui/Font.h"

namespace tax_rebate {

ns::Value descriptor(long api, const char* name) {
    return ns::Value::dictionary({{"API", api}, {"APIKey", name}});
}

ui::LabelPtr label(const cg::Rect& frame, const std::string& text, double fontSize, const char* colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setText(text);
    return l;
}

std::shared_ptr<RoundRectTitleButton> button(const cg::Rect& frame, const std::string& title,
                                             const char* background) {
    auto b = RoundRectTitleButton::createWithFrame(frame);
    b->setTitle(title, ui::ControlStateNormal);
    // Without a colour the button keeps the background it was created with.
    if (background) b->setBgColor(qorinColor::hexColor(background));
    return b;
}

ui::ButtonPtr overlayButton(const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(ui::Color::clearColor());
    return b;
}

// The test is against the visible height, not the content. With a frame 480 high, a bottom of 421
// changes nothing (441 fits), while 470 makes the content 490 high. The width is kept.
void reachBelow(ui::ScrollView& scrollView, double bottom) {
    if (scrollView.frame().size.height < bottom + 20)
        scrollView.setContentSize({scrollView.contentSize().width, bottom + 20});
}

double sx(double v) { return v * ZelScreenMetrics::scaleX(); }
double sy(double v) { return v * ZelScreenMetrics::scaleY(); }

}  // namespace tax_rebate
