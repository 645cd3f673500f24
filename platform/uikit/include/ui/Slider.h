#pragma once
// UISlider: a value between a minimum and a maximum chosen by dragging a
// thumb along a track. The track left of the thumb is drawn in
// minimumTrackTintColor (the tint), the rest in maximumTrackTintColor;
// images replace either, per state. Dragging the thumb sends value-changed
// as the value changes (continuous) or once when the finger lifts.
//
// The track and thumb come from the overridable trackRectForBounds and
// thumbRectForBounds, so a subclass with a track of its own drags along it.

#include <map>
#include <memory>
#include <optional>

#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Image.h"

namespace ui {

class Slider : public Control {
    ZEL_VIEW(Slider, Control)
public:
    static constexpr double kDefaultHeight = 31;
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;

    void initWithFrame(const cg::Rect& frame) override;

    // Clamped to minimum..maximum.
    float value() const { return value_; }
    void setValue(float value) { setValue(value, false); }
    virtual void setValue(float value, bool animated);
    // Setting one past the other moves the other; the value is clamped again.
    float minimumValue() const { return minimum_; }
    void setMinimumValue(float v);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float v);
    // On by default.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    // Images at the ends of the track.
    const ImagePtr& minimumValueImage() const { return minimumValueImage_; }
    void setMinimumValueImage(ImagePtr image);
    const ImagePtr& maximumValueImage() const { return maximumValueImage_; }
    void setMaximumValueImage(ImagePtr image);

    // nullopt: the tint / light grey / white.
    std::optional<Color> minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<Color> c);
    std::optional<Color> maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<Color> c);
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c);

    // Per state; a state without its own shows the normal state's.
    void setThumbImage(ImagePtr image, ControlState state);
    ImagePtr thumbImageForState(ControlState state) const;
    void setMinimumTrackImage(ImagePtr image, ControlState state);
    ImagePtr minimumTrackImageForState(ControlState state) const;
    void setMaximumTrackImage(ImagePtr image, ControlState state);
    ImagePtr maximumTrackImageForState(ControlState state) const;
    ImagePtr currentThumbImage() const { return thumbImageForState(state()); }
    ImagePtr currentMinimumTrackImage() const { return minimumTrackImageForState(state()); }
    ImagePtr currentMaximumTrackImage() const { return maximumTrackImageForState(state()); }

    // Overridable geometry, in the slider's coordinates.
    virtual cg::Rect minimumValueImageRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect maximumValueImageRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect trackRectForBounds(const cg::Rect& bounds) const;
    // The thumb for a value, centred on the track's middle; it travels so
    // that it stays within the track's ends.
    virtual cg::Rect thumbRectForBounds(const cg::Rect& bounds, const cg::Rect& trackRect, float value) const;

    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(const cg::Rect& rect) override;
    void tintColorDidChange() override;

    // Only a touch on the thumb (with some room around it) drags.
    bool beginTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;
    bool continueTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;
    void endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;

private:
    float clamp(float v) const;
    // The value the thumb would have with its centre at x.
    float valueForThumbCenter(double x) const;
    cg::Size thumbSize() const;

    float value_ = 0, minimum_ = 0, maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    double grabOffset_ = 0;  // from the touch to the thumb's centre
    ImagePtr minimumValueImage_, maximumValueImage_;
    std::optional<Color> minimumTrackTint_, maximumTrackTint_, thumbTint_;
    std::map<ControlState, ImagePtr> thumbImages_, minimumTrackImages_, maximumTrackImages_;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace ui
