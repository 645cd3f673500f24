#pragma once
// A pill-shaped on/off switch: a picture background, a round knob and a
// title that changes with the state. It starts open (knob at the right); a
// tap flips it over 0.3 s, and owners hear the tap through addTarget and
// read isOpen. A disabled switch ignores taps. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

class UICustomSwitch : public ui::View, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(UICustomSwitch, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // The owner's action on the tap recogniser: called for every tap that
    // flips the switch.
    void addTarget(ui::GestureRecognizer::Action action);
    // Flips the switch (animated) when the state differs and it is enabled.
    void setIsOpen(bool open);
    bool isOpen() const { return isOpen_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // [0] shown when open, [1] when closed.
    const std::vector<std::string>& titleArray() const { return titleArray_; }
    void setTitleArray(std::vector<std::string> titles);

    const std::shared_ptr<ui::ImageView>& switchImageView() const { return switchImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tap() const { return tap_; }

    // The tap and setIsOpen: flip the state.
    void animated();
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;

private:
    std::shared_ptr<ui::ImageView> switchImageView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    bool enabled_ = true;
    bool isOpen_ = true;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::vector<std::string> titleArray_;
};

using UICustomSwitchPtr = std::shared_ptr<UICustomSwitch>;
