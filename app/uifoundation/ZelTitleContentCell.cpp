/*
 * Builds a table row on top of the base cell: two grey, right-aligned labels and a hidden text
 * field, all made in initUI. The layout pass here restretches just the first label to the row's
 * height. initUI must therefore have run before the first layout.
 */
#include "app/uifoundation/ZelTitleContentCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ZelTitleContentCell)

void ZelTitleContentCell::initUI() {
    ZelBaseTableCell::initUI();
    const auto grey = qorinColor::hexColor("#adafb2");

    contLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(115, 10, 180, 24));
    contLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    contLabel_->setTextColor(grey);
    contLabel_->setBackgroundColor(ui::Color::clearColor());
    contLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(contLabel_);

    subLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(190, 10, 142, 24));
    subLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    subLabel_->setTextColor(grey);
    subLabel_->setBackgroundColor(ui::Color::clearColor());
    subLabel_->setTextAlignment(ui::TextAlignment::Right);
    // Zero means no line limit, so long text wraps at any character.
    subLabel_->setNumberOfLines(0);
    subLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    addSubview(subLabel_);

    // Laid out on the 375-point design.
    const double k = ZelScreenMetrics::screenWidth() / 375;
    // k scales the design: on a 320-point screen it is about 0.853, which puts the field at x 85.3
    // with width 170.7.
    flightNoTextField_ = ui::TextField::createWithFrame({100 * k, 10 * k, 200 * k, 40 * k});
    flightNoTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    flightNoTextField_->setPlaceholder("可直接输入3-4位数字");
    flightNoTextField_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    flightNoTextField_->setHidden(true);
    contentView()->addSubview(flightNoTextField_);
}

void ZelTitleContentCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    // x and width stay; in a 60-point row the label then spans 0 to 60.
    auto f = contLabel_->frame();
    contLabel_->setFrame({f.origin.x, 0, f.size.width, bounds().size.height});
}
