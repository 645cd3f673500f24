#pragma once
// UISwitch: an on/off control of UIKit's fixed size (51 x 31 points), a
// rounded track that fills with onTintColor when on and a round thumb that
// slides across. A tap toggles it (animated) and sends value-changed.

#include <optional>

#include "ca/Layer.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Image.h"

namespace ui {

class Switch : public Control {
    ZEL_VIEW(Switch, Control)
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

    // The frame's size is always 51 x 31.
    void initWithFrame(const cg::Rect& frame) override;
    void setFrame(const cg::Rect& frame) override;
    void setBounds(const cg::Rect& bounds) override;

    bool isOn() const { return on_; }
    // Sends no event (as UIKit: only touches do).
    void setOn(bool on) { setOn(on, false); }
    virtual void setOn(bool on, bool animated);

    // Green (76, 217, 100) by default.
    Color onTintColor() const;
    void setOnTintColor(std::optional<Color> color);
    // The thumb; white by default.
    Color thumbTintColor() const;
    void setThumbTintColor(std::optional<Color> color);
    // tintColor is the outline while off (a light grey unless set).
    Color offOutlineColor() const;
    // Kept; the track and thumb are drawn in colours.
    const ImagePtr& onImage() const { return onImage_; }
    void setOnImage(ImagePtr image) { onImage_ = std::move(image); }
    const ImagePtr& offImage() const { return offImage_; }
    void setOffImage(ImagePtr image) { offImage_ = std::move(image); }

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;
    void tintColorDidChange() override;

    void endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;

protected:
    void controlStateDidChange() override;

private:
    void updateLayers(bool animated);

    bool on_ = false;
    std::optional<Color> onTint_, thumbTint_;
    ImagePtr onImage_, offImage_;
    ca::LayerPtr track_, thumb_;
};

using SwitchPtr = std::shared_ptr<Switch>;

}  // namespace ui
