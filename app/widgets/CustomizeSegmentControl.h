#pragma once
// Two-state toggles drawn from pictures that the owner names and places: a
// tap flips the state, the pictures slide to the frames of the new state over
// 0.3 s, and the delegate is told. CustomizeSegmentControl has a background
// and a knob picture per state; CustomizePlainSegmentControl only an on and
// an off picture. Main thread.

#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

class CustomizeSegmentControl;

class CustomizeSegmentControlDelegate {
public:
    virtual ~CustomizeSegmentControlDelegate() = default;
    virtual void customizeSegmentControlChanged(CustomizeSegmentControl& control) { (void)control; }
};

class CustomizeSegmentControl : public ui::Control {
    ZEL_OBJECT(CustomizeSegmentControl, ui::Control)
public:
    struct Pictures {
        std::string borderImage, bgOnImage, bgOffImage, buttonOnImage, buttonOffImage;
    };
    struct Frames {
        cg::Rect borderFrame, bgOnFrame, bgOffFrame, buttonOnFrame, buttonOffFrame;
    };
    static std::shared_ptr<CustomizeSegmentControl> createWithFrame(
        const cg::Rect& frame, const Pictures& pictures, const Frames& frames, bool status,
        const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate);
    using ui::Control::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const Pictures& pictures, const Frames& frames, bool status,
                               const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate);

    // Places the pictures for the state, without animation.
    virtual void updatePositionAccordingToStatus(bool on);
    // The same state does nothing.
    void updateStatusAnimated(bool animated, bool buttonOn);
    void buttonClicked();

    bool isOn() const { return isOn_; }
    // Moves no picture.
    void setIsOn(bool on) { isOn_ = on; }
    // Held weakly.
    std::shared_ptr<CustomizeSegmentControlDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ui::ImageView>& innerBg() const { return innerBg_; }
    const std::shared_ptr<ui::ImageView>& indicator() const { return indicator_; }

protected:
    void hookTap(const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate);

    std::weak_ptr<CustomizeSegmentControlDelegate> delegate_;
    ui::ImagePtr bgOnImage_, bgOffImage_, buttonOnImage_, buttonOffImage_;
    cg::Rect bgOnFrame_, bgOffFrame_, buttonOnFrame_, buttonOffFrame_;
    std::shared_ptr<ui::ImageView> innerBg_, indicator_;
    bool isOn_ = false;
};

class CustomizePlainSegmentControl : public CustomizeSegmentControl {
    ZEL_OBJECT(CustomizePlainSegmentControl, CustomizeSegmentControl)
public:
    static std::shared_ptr<CustomizePlainSegmentControl> createWithFrame(
        const cg::Rect& frame, const std::string& borderImage, const std::string& bgOnImage,
        const std::string& bgOffImage, const cg::Rect& borderFrame, const cg::Rect& leftFrame,
        const cg::Rect& rightFrame, bool status, const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate);
    using CustomizeSegmentControl::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const std::string& borderImage, const std::string& bgOnImage,
                               const std::string& bgOffImage, const cg::Rect& borderFrame, const cg::Rect& leftFrame,
                               const cg::Rect& rightFrame, bool status,
                               const std::shared_ptr<CustomizeSegmentControlDelegate>& delegate);

    void updatePositionAccordingToStatus(bool on) override;
    const std::shared_ptr<ui::ImageView>& onImageView() const { return onImageView_; }
    const std::shared_ptr<ui::ImageView>& offImageView() const { return offImageView_; }

private:
    cg::Rect leftFrame_, rightFrame_;
    std::shared_ptr<ui::ImageView> onImageView_, offImageView_;
};
