#include "app/widgets/UICustomSwitch.h"

#include "app/uifoundation/ZelGestureAction.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(UICustomSwitch)

void UICustomSwitch::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double FW = frame.width(), FH = frame.height();
    setClipsToBounds(true);
    layer()->setCornerRadius(FH / 2);
    enabled_ = true;

    switchImageView_ = ui::ImageView::createWithFrame({FW - FH + 2, 2, FH - 4, FH - 4});
    switchImageView_->layer()->setCornerRadius(FH / 2 - 2);

    titleLabel_ = ui::Label::createWithFrame({FH / 2, 0, FW - 1.5 * FH, FH});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::systemFontOfSize(FH - 4));

    backgroundImageView_ = ui::ImageView::createWithFrame(bounds());
    backgroundImageView_->setUserInteractionEnabled(true);
    backgroundImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);

    auto me = self<UICustomSwitch>();
    tap_ = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &UICustomSwitch::animated));
    tap_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(me));
    addGestureRecognizer(tap_);

    addSubview(backgroundImageView_);
    addSubview(titleLabel_);
    addSubview(switchImageView_);
    isOpen_ = true;
}

void UICustomSwitch::addTarget(ui::GestureRecognizer::Action action) { tap_->addTarget(std::move(action)); }

void UICustomSwitch::setTitleArray(std::vector<std::string> titles) {
    titleArray_ = std::move(titles);
    const std::size_t shown = isOpen_ ? 0 : 1;
    if (shown < titleArray_.size()) titleLabel_->setText(titleArray_[shown]);
}

void UICustomSwitch::setIsOpen(bool open) {
    if (open != isOpen_) animated();
}

std::optional<bool> UICustomSwitch::gestureRecognizerShouldBegin(ui::GestureRecognizer&) { return enabled_; }

void UICustomSwitch::animated() {
    if (!enabled_) return;
    const double FW = frame().width(), FH = frame().height();
    titleLabel_->setAlpha(0);
    cg::Rect title = titleLabel_->frame();
    cg::Rect knob = switchImageView_->frame();
    if (isOpen_) {
        title.origin.x = FH;
        knob.origin.x = 2;
        isOpen_ = false;
        if (titleArray_.size() >= 2) titleLabel_->setText(titleArray_[1]);
    } else {
        title.origin.x = FH / 2;
        knob.origin.x = FW - knob.width() - 2;
        isOpen_ = true;
        if (!titleArray_.empty()) titleLabel_->setText(titleArray_[0]);
    }
    titleLabel_->setFrame(title);
    std::weak_ptr<UICustomSwitch> weak = self<UICustomSwitch>();
    ui::View::animateWithDuration(0.3, [weak, knob] {
        if (auto me = weak.lock()) {
            me->switchImageView_->setFrame(knob);
            me->titleLabel_->setAlpha(1);
        }
    });
}
