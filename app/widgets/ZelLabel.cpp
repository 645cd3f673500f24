/*
 * Creates plain labels, reports touches on a label to a delegate, and slides a text label into a
 * clipped view.
 */
#include "app/widgets/ZelLabel.h"

#include <iostream>

#include "app/uifoundation/UILabel+qorinLabel.h"
#include "ca/Animation.h"
#include "ns/Log.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ZelLabel)
ZEL_DEFINE_CLASS(TouchLabel)
ZEL_DEFINE_CLASS(AnimationLabel)

ui::LabelPtr ZelLabel::labelWithRect(const cg::Rect& rect, double fontSize) {
    auto label = ui::Label::createWithFrame(rect);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    return label;
}

ui::LabelPtr ZelLabel::labelWithRect(const cg::Rect& rect, unsigned long tag, double fontSize) {
    return qorinLabel::labelWithRect(rect, tag, fontSize);
}

ui::LabelPtr ZelLabel::labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor) {
    return qorinLabel::labelWithRect(rect, fontSize, textColor);
}

ui::LabelPtr ZelLabel::labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor,
                                     unsigned long tag) {
    return qorinLabel::labelWithRect(rect, fontSize, textColor, tag);
}

void TouchLabel::initWithFrame(const cg::Rect& frame) {
    ui::Label::initWithFrame(frame);
    // Labels ignore touches by default, as in UIKit, so touchesBegan depends on this.
    setUserInteractionEnabled(true);
}

void TouchLabel::touchesBegan(const ui::TouchSet&, const ui::EventPtr&) {
    ns::logDebug("TouchLabel touch");
    // Fires when the finger goes down, not on release. type_ goes along so that one delegate can
    // tell several labels apart.
    if (auto d = delegate()) d->beTouched(type_);
}

void AnimationLabel::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setClipsToBounds(true);
    // Starts one full width to the right, where clipping hides it until showAnimation() brings it
    // in.
    textLabel_ = ui::Label::createWithFrame({frame.width(), 0, frame.width(), frame.height()});
    addSubview(textLabel_);
}

void AnimationLabel::showAnimation() {
    auto slide = ca::BasicAnimation::animationWithKeyPath("transform.translation.x");
    slide->setFromValue(0.0);
    // Relative to the start value: a 320-point label moves from 0 to -320, which brings its left
    // edge from 320 to 0.
    slide->setByValue(-textLabel_->frame().width());
    slide->setDuration(0.75);
    slide->setTimingFunction(ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::Linear));
    slide->setAutoreverses(false);
    // Together with the forwards fill mode this holds the end position; the label's frame itself
    // never changes.
    slide->setRemovedOnCompletion(false);
    slide->setFillMode(ca::FillMode::Forwards);
    textLabel_->layer()->addAnimation(slide);
}

// Removing the animation drops the held position, so the label is back outside the visible area at
// once.
void AnimationLabel::stopAnimation() { textLabel_->layer()->removeAllAnimations(); }
