/*
 * Builds two kinds of toggle and moves their pictures between the frames of the two states. Each
 * initialiser loads the pictures, stacks the image views, places them for the starting state and
 * then hooks the tap. A tap runs buttonClicked, then updateStatusAnimated, then the virtual
 * updatePositionAccordingToStatus, so the plain toggle shares the whole path and overrides only
 * the placing.
 */
#include "app/widgets/CustomizeSegmentControl.h"

ZEL_DEFINE_CLASS(CustomizeSegmentControl)
ZEL_DEFINE_CLASS(CustomizePlainSegmentControl)

std::shared_ptr<CustomizeSegmentControl> CustomizeSegmentControl::createWithFrame(
    const cg::Rect& frame, const Pictures& pictures, const Frames& frames, bool status,
    const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate) {
    auto c = std::make_shared<CustomizeSegmentControl>();
    c->initWithFrame(frame, pictures, frames, status, delegate);
    return c;
}

void CustomizeSegmentControl::hookTap(const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate) {
    delegate_ = delegate;
    // The action is registered on the control itself, so a strong pointer inside it could keep the
    // control alive through its own action.
    std::weak_ptr<CustomizeSegmentControl> weak = self<CustomizeSegmentControl>();
    addTarget(
        [weak] {
            if (auto me = weak.lock()) me->buttonClicked();
        },
        ui::ControlEventTouchUpInside);
    // A frame for either state may reach outside the control; clipping hides the part that sticks
    // out.
    setClipsToBounds(true);
}

void CustomizeSegmentControl::initWithFrame(const cg::Rect& frame, const Pictures& p, const Frames& f, bool status,
                                            const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate) {
    ui::Control::initWithFrame(frame);
    bgOnFrame_ = f.bgOnFrame;
    bgOffFrame_ = f.bgOffFrame;
    buttonOnFrame_ = f.buttonOnFrame;
    buttonOffFrame_ = f.buttonOffFrame;
    bgOnImage_ = ui::Image::imageNamed(p.bgOnImage);
    bgOffImage_ = ui::Image::imageNamed(p.bgOffImage);
    buttonOnImage_ = ui::Image::imageNamed(p.buttonOnImage);
    buttonOffImage_ = ui::Image::imageNamed(p.buttonOffImage);

    // Left empty because updatePositionAccordingToStatus supplies both frame and picture. The
    // order of adding sets the stacking: background at the bottom, border over it, knob on top.
    innerBg_ = ui::ImageView::createWithFrame({});
    addSubview(innerBg_);
    auto border = ui::ImageView::createWithImage(ui::Image::imageNamed(p.borderImage));
    border->setFrame(f.borderFrame);
    addSubview(border);
    indicator_ = ui::ImageView::createWithFrame({});
    addSubview(indicator_);
    // Needs innerBg_ and indicator_ to exist already, since it uses both without a check.
    updatePositionAccordingToStatus(status);
    hookTap(delegate);
}

void CustomizeSegmentControl::updatePositionAccordingToStatus(bool on) {
    isOn_ = on;
    innerBg_->setFrame(on ? bgOnFrame_ : bgOffFrame_);
    innerBg_->setImage(on ? bgOnImage_ : bgOffImage_);
    indicator_->setFrame(on ? buttonOnFrame_ : buttonOffFrame_);
    indicator_->setImage(on ? buttonOnImage_ : buttonOffImage_);
}

void CustomizeSegmentControl::updateStatusAnimated(bool animated, bool buttonOn) {
    // Compares with the flag, not with the pictures: after setIsOn(true), a request for true
    // returns here and the pictures stay where they were.
    if (buttonOn == isOn_) return;
    if (!animated) {
        updatePositionAccordingToStatus(buttonOn);
        return;
    }
    std::weak_ptr<CustomizeSegmentControl> weak = self<CustomizeSegmentControl>();
    // isOn_ changes when this block runs, together with the frames, not before it.
    ui::View::animateWithDuration(0.3, [weak, buttonOn] {
        if (auto me = weak.lock()) me->updatePositionAccordingToStatus(buttonOn);
    });
}

void CustomizeSegmentControl::buttonClicked() {
    updateStatusAnimated(true, !isOn_);
    // The delegate receives the control but not the new state, so it has to read isOn(), which
    // relies on the animation block having run by now. Only this tap path tells the delegate; a
    // direct updateStatusAnimated call does not.
    if (auto d = delegate()) d->customizeSegmentControlChanged(*this);
}

std::shared_ptr<CustomizePlainSegmentControl> CustomizePlainSegmentControl::createWithFrame(
    const cg::Rect& frame, const std::string& borderImage, const std::string& bgOnImage, const std::string& bgOffImage,
    const cg::Rect& borderFrame, const cg::Rect& leftFrame, const cg::Rect& rightFrame, bool status,
    const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate) {
    auto c = std::make_shared<CustomizePlainSegmentControl>();
    c->initWithFrame(frame, borderImage, bgOnImage, bgOffImage, borderFrame, leftFrame, rightFrame, status, delegate);
    return c;
}

void CustomizePlainSegmentControl::initWithFrame(const cg::Rect& frame, const std::string& borderImage,
                                                 const std::string& bgOnImage, const std::string& bgOffImage,
                                                 const cg::Rect& borderFrame, const cg::Rect& leftFrame,
                                                 const cg::Rect& rightFrame, bool status,
                                                 const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate) {
    // Goes straight to ui::Control and skips the parent's picture setup, so innerBg_ and
    // indicator_ stay null in this class. Code shared with the parent must not use them outside
    // the overridden placing method.
    ui::Control::initWithFrame(frame);
    bgOnImage_ = ui::Image::imageNamed(bgOnImage);
    bgOffImage_ = ui::Image::imageNamed(bgOffImage);
    leftFrame_ = leftFrame;
    rightFrame_ = rightFrame;
    offImageView_ = ui::ImageView::createWithImage(bgOffImage_);
    addSubview(offImageView_);
    onImageView_ = ui::ImageView::createWithImage(bgOnImage_);
    addSubview(onImageView_);
    auto border = ui::ImageView::createWithImage(ui::Image::imageNamed(borderImage));
    border->setFrame(borderFrame);
    addSubview(border);
    updatePositionAccordingToStatus(status);
    hookTap(delegate);
}

// The picture of the current state fills the bounds while the other waits at its side frame. With
// a 60 wide control, leftFrame at x -40 and rightFrame at x 40, turning on slides the on picture
// from -40 to 0 and the off picture from 0 to 40.
void CustomizePlainSegmentControl::updatePositionAccordingToStatus(bool on) {
    isOn_ = on;
    onImageView_->setFrame(on ? bounds() : leftFrame_);
    offImageView_->setFrame(on ? rightFrame_ : bounds());
}
