#include "app/widgets/ZelSwitch.h"

#include "app/uifoundation/ZelGestureAction.h"

ZEL_DEFINE_CLASS(ZelSwitch)

void ZelSwitch::initWithFrame(const cg::Rect& frame) {
    ui::Control::initWithFrame(frame);
    const double FW = frame.width(), FH = frame.height();
    selectedIndex_ = 0;
    setClipsToBounds(true);
    auto half = [](const cg::Rect& r) {
        auto l = ui::Label::createWithFrame(r);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(ui::Color::clearColor());
        return l;
    };
    leftLabel_ = half({0, 0, FW / 2, FH});
    rightLabel_ = half({FW / 2, 0, FW / 2, FH});
    addSubview(leftLabel_);
    addSubview(rightLabel_);

    switchTapView_ = ui::Label::createWithFrame({0, 0, FW / 2 + FH / 4, FH});
    switchTapView_->setTextAlignment(ui::TextAlignment::Center);
    switchTapView_->setClipsToBounds(true);
    switchTapView_->setUserInteractionEnabled(true);
    auto me = self<ZelSwitch>();
    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>(
        zelGestureAction(me, &ZelSwitch::handlePan));
    switchTapView_->addGestureRecognizer(pan);
    addSubview(switchTapView_);

    setUserInteractionEnabled(true);
    addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(zelGestureAction(me, &ZelSwitch::handleTap)));
}

void ZelSwitch::setSelectedIndex(std::int64_t index) {
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    setSelectedIndexWithAnimation(false);
}

void ZelSwitch::setSelectedIndexWithAnimation(bool animated) {
    cg::Rect f = switchTapView_->frame();
    f.origin.x = selectedIndex_ == 1 ? frame().width() - f.width() : 0;
    if (animated) {
        std::weak_ptr<ZelSwitch> weak = self<ZelSwitch>();
        ui::View::animateWithDuration(
            0.2, 0, ui::ViewAnimationOptionCurveEaseIn,
            [weak, f] {
                if (auto me = weak.lock()) me->switchTapView_->setFrame(f);
            },
            [weak](bool) {
                if (auto me = weak.lock()) me->switchTapView_->setText(me->selectedTitle());
            });
    } else {
        switchTapView_->setFrame(f);
        switchTapView_->setText(selectedTitle());
    }
    sendActionsForControlEvents(ui::ControlEventValueChanged);
}

void ZelSwitch::setLeftTitle(const std::string& title) {
    leftTitle_ = title;
    leftLabel_->setText(title);
    if (selectedIndex_ == 0) switchTapView_->setText(title);
}

void ZelSwitch::setRightTitle(const std::string& title) {
    rightTitle_ = title;
    rightLabel_->setText(title);
    if (selectedIndex_ == 1) switchTapView_->setText(title);
}

void ZelSwitch::setOffTitleColor(const ui::Color& color) {
    offTitleColor_ = color;
    leftLabel_->setTextColor(color);
    rightLabel_->setTextColor(color);
}

void ZelSwitch::setOnTitleColor(const ui::Color& color) {
    onTitleColor_ = color;
    switchTapView_->setTextColor(color);
}

void ZelSwitch::setSwitchColor(const ui::Color& color) {
    switchColor_ = color;
    switchTapView_->setBackgroundColor(color);
    layer()->setBorderColor(color);
}

void ZelSwitch::setTitleFont(ui::FontPtr font) {
    titleFont_ = font;
    leftLabel_->setFont(font);
    rightLabel_->setFont(font);
    switchTapView_->setFont(font);
}

void ZelSwitch::setSwithType(std::int64_t type) {
    swithType_ = type;
    if (type != 0) return;
    layer()->setCornerRadius(frame().height() / 2);
    layer()->setBorderColor(switchColor_);
    layer()->setBorderWidth(1);
    switchTapView_->layer()->setCornerRadius(switchTapView_->frame().height() / 2);
}

void ZelSwitch::handleTap(ui::TapGestureRecognizer& tap) {
    if (switchTapView_->frame().contains(tap.locationInView(this))) return;
    selectedIndex_ = selectedIndex_ == 0 ? 1 : 0;
    setSelectedIndexWithAnimation(true);
}

// The knob stays put while the finger moves, so every completed pan sends
// it to the other side.
void ZelSwitch::handlePan(ui::PanGestureRecognizer& pan) {
    if (pan.state() != ui::GestureRecognizerState::Ended) return;
    selectedIndex_ = switchTapView_->center().x <= bounds().midX() ? 1 : 0;
    setSelectedIndexWithAnimation(true);
}
