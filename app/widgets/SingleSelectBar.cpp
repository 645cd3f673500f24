/*
 * Builds a select row and arranges it around offset_, where the box begins. The setters store a
 * text, pass it to its label and request a layout; layoutSubviews measures the labels, centres
 * every part vertically and sends each frame through the virtual placed(), the one step a subclass
 * changes. A tap on the box goes through barClick to the owner's action and changes no text by
 * itself.
 */
#include "app/widgets/SingleSelectBar.h"

#include <cmath>

#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(SingleSelectBar)
ZEL_DEFINE_CLASS(RefineSingleSelectBar)

void SingleSelectBar::initWithFrame(const cg::Rect& frame, float contentOffset) {
    ZelUIView::initWithFrame(frame);
    offset_ = contentOffset;

    titleLabel_ = ui::Label::createWithFrame({});
    titleLabel_->setFont(ZelUIStyles::singleSelectBarTitleFont());
    titleLabel_->setTextColor(ZelUIStyles::singleSelectBarTitleColor());
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(titleLabel_);

    mainContentLabel_ = ui::Label::createWithFrame({});
    mainContentLabel_->setFont(ZelUIStyles::singleSelectBarContentFont());
    mainContentLabel_->setTextColor(ZelUIStyles::singleSelectBarContentColor());
    mainContentLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(mainContentLabel_);

    ui::ImagePtr box = ui::Image::imageNamed("input_bg.png");
    // The 20 points at top and bottom and the 12 at each side keep their shape while the middle
    // stretches to the box's size. A missing image stays null and is not resized.
    if (box) box = box->resizableImageWithCapInsets({20, 12, 20, 12});
    bgImage_ = ui::ImageView::createWithImage(box);
    // Image views ignore touches by default, so the recognizer added next would never fire without
    // this.
    bgImage_->setUserInteractionEnabled(true);
    bgImage_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(self<SingleSelectBar>(), &SingleSelectBar::barClick)));
    // Added after the two labels, so it lies above them and also gets the taps made over the
    // value.
    addSubview(bgImage_);

    rightArrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow"));
    addSubview(rightArrow_);
}

const std::shared_ptr<ui::Label>& SingleSelectBar::subContentLabel() {
    if (!subContentLabel_) {
        subContentLabel_ = ui::Label::createWithFrame({});
        subContentLabel_->setFont(ZelUIStyles::singleSelectBarSubContentFont());
        subContentLabel_->setTextColor(ZelUIStyles::singleSelectBarSubContentColor());
        subContentLabel_->setBackgroundColor(ui::Color::clearColor());
        addSubview(subContentLabel_);
    }
    return subContentLabel_;
}

void SingleSelectBar::setTitle(const std::string& title) {
    // A new bar starts with empty texts, so setting an empty one returns here. Text written
    // straight to the label isn't noticed by this check.
    if (title == title_) return;
    title_ = title;
    titleLabel_->setText(title);
    setNeedsLayout();
}

void SingleSelectBar::setContent(const std::string& content) {
    if (content == content_) return;
    content_ = content;
    mainContentLabel_->setText(content);
    setNeedsLayout();
}

void SingleSelectBar::setSubContent(const std::string& subContent) {
    if (subContent == subContent_) return;
    subContent_ = subContent;
    // The getter creates the label, so a bar that never gets a second value never has one.
    subContentLabel()->setText(subContent);
    setNeedsLayout();
}

void SingleSelectBar::barClick() { tap_.send(*this); }

cg::Rect SingleSelectBar::placed(const cg::Rect& r) const {
    return AdaptiveRectMake(r.minX(), r.minY(), r.width(), r.height());
}

void SingleSelectBar::layoutSubviews() {
    ZelUIView::layoutSubviews();
    const cg::Size B = bounds().size;
    const double BW = B.width, BH = B.height;
    // Measured on every pass, since the frames depend on the current texts.
    const cg::Size t = titleLabel_->sizeThatFits(B);
    titleLabel_->setFrame(placed({0, (BH - t.height) / 2, t.width, t.height}));
    const cg::Size c = mainContentLabel_->sizeThatFits(B);
    // The value starts 10 inside the box: with offset_ 100 it begins at 110.
    mainContentLabel_->setFrame(placed({offset_ + 10.0, (BH - c.height) / 2, c.width, c.height}));
    // Tests the member rather than calling the getter, which would create the label during layout.
    if (subContentLabel_) {
        const cg::Size s = subContentLabel_->sizeThatFits(B);
        // Leaves a gap of 10 after the value: offset_ 100 and a value 40 wide, ending at 150, give
        // 160.
        const double x = float(c.width + offset_ + 20);
        subContentLabel_->setFrame(placed({x, (BH - s.height) / 2, s.width, s.height}));
    }
    bgImage_->setFrame(placed({offset_, (BH - 31) / 2, BW - offset_, 31}));
    // Ends 5 before the right edge: for BW 320 and BH 44 the arrow is at 307, 14, before placed()
    // converts it.
    rightArrow_->setFrame(placed({BW - 13, (BH - 16) / 2, 8, 16}));
    // A hidden view gets no touches, so hiding the box also stops the row from answering taps.
    bgImage_->setHidden(hideBgImage_);
    rightArrow_->setHidden(hideBgImage_);
}
