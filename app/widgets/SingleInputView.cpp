/*
 * Builds a form row and places its parts by hand. initWithFrame creates the title, field and
 * separator and sets three whole-number positions; layoutSubviews then works out the real frames
 * from the bounds and the title's measured size. The icon joins only once iconView() has been
 * called.
 */
#include "app/widgets/SingleInputView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(SingleInputView)

namespace single_input_view_detail {
inline double S(double v) { return ZelScreenMetrics::length375(v); }
}  // namespace single_input_view_detail

void SingleInputView::initWithFrame(const cg::Rect& frame) {
    using single_input_view_detail::S;
    ZelUIView::initWithFrame(frame);

    // Only a starting frame; layoutSubviews replaces it, as it does the title's below.
    textField_ = ui::TextField::createWithFrame(AdaptiveRectMake(110, 7, 190, 30));
    textField_->setTextColor(qorinColor::hexColor("#606366"));
    textField_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    textField_->setBorderStyle(ui::TextBorderStyle::None);
    textField_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    textField_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    textField_->setTag(100);
    textField_->setBackgroundColor(ui::Color::clearColor());
    addSubview(textField_);

    titleField_ = ui::Label::createWithFrame({S(10), S(50), S(50), S(25)});
    titleField_->setTag(101);
    titleField_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    titleField_->setTextColor(qorinColor::hexColor("#5e5e5e"));
    titleField_->setBackgroundColor(ui::Color::clearColor());
    addSubview(titleField_);

    // The casts drop the fraction: a scaled 94.9 is kept as 94.
    iconPos_ = int(S(20));
    titlePos_ = int(S(5));
    textPos_ = int(S(86));

    line_ = ui::View::createWithFrame({});
    line_->setBackgroundColor(qorinColor::hexColor("#cdcdcd"));
    addSubview(line_);
}

const std::shared_ptr<ui::ImageView>& SingleInputView::iconView() {
    // A view stored through setIconView also fills the member, so it is returned as it is and not
    // added here.
    if (!iconView_) {
        iconView_ = ui::ImageView::createWithFrame({});
        addSubview(iconView_);
    }
    return iconView_;
}

void SingleInputView::layoutSubviews() {
    using single_input_view_detail::S;
    ZelUIView::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    if (iconView_) {
        iconView_->setFrame({double(iconPos_), (H - S(21)) * 0.5, S(30), S(30)});
        // After the shift the two positions differ, so later passes don't add it again. At scale
        // 1, 20 and 20 become 20 and 46.
        if (iconPos_ == titlePos_) titlePos_ += int(S(26));
    }
    // The title always ends up at the row's left edge, sized to its text.
    titleField_->setFrame({double(titlePos_), (H - S(8)) * 0.5, double(textPos_ - titlePos_), S(30)});
    // The size must be fitted before the frame is read, because the centring and the field's start
    // both use it.
    titleField_->sizeToFit();
    cg::Rect t = titleField_->frame();
    t.origin.x = 0;
    t.origin.y = H * 0.5 - t.height() * 0.5;
    titleField_->setFrame(t);

    cg::Rect f{double(textPos_), S(9), W - textPos_, S(30)};
    // The start follows the title while the width comes from textPos_. At scale 1, with W 375,
    // textPos_ 86 and a title 60 wide, the field starts at 82 and is 289 wide.
    f.origin.x = t.maxX() + S(22);
    f.origin.y = H * 0.5 - f.height() * 0.5;
    textField_->setFrame(f);

    // Fixed from the top and independent of H: at scale 1 it ends at 54.
    line_->setFrame({0, S(53.5), W, S(0.5)});
}
