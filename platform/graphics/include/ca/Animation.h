#pragma once
// Core Animation's animations: the timing curve (CAMediaTimingFunction), the
// animated value (a small variant), and CAAnimation with its basic, keyframe
// and transition kinds. Animations are objects held by shared_ptr. A layer
// copies an animation when it is added, so one object can be added to many
// layers; the delegate hears about the copy that runs (the one
// Layer::animationForKey returns).
//
// Times are seconds on the layer's timeline, which is ns::Clock::mediaTime()
// for a layer whose ancestors keep speed 1 and offsets 0 (virtual in tests).

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ca/Transform3D.h"
#include "cg/Geometry.h"
#include "cg/Path.h"
#include "ns/Object.h"
#include "ui/Color.h"

namespace ca {

// CACurrentMediaTime(): the clock's monotonic seconds.
double CurrentMediaTime();

// What a property animation interpolates: nothing (nil), a number, a point,
// a size, a rectangle, a 3-D transform or a colour.
class AnimationValue {
public:
    using Storage = std::variant<std::monostate, double, cg::Point, cg::Size, cg::Rect, Transform3D, ui::Color>;

    AnimationValue() = default;
    AnimationValue(std::monostate) {}
    AnimationValue(double v) : v_(v) {}
    AnimationValue(float v) : v_(double(v)) {}
    AnimationValue(int v) : v_(double(v)) {}
    AnimationValue(cg::Point v) : v_(v) {}
    AnimationValue(cg::Size v) : v_(v) {}
    AnimationValue(const cg::Rect& v) : v_(v) {}
    AnimationValue(const Transform3D& v) : v_(v) {}
    AnimationValue(const ui::Color& v) : v_(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    explicit operator bool() const { return !isNull(); }
    template <class T>
    bool holds() const {
        return std::holds_alternative<T>(v_);
    }
    // The value as T, or nullptr when it holds another kind.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&v_);
    }
    // A number (0 when it is not one).
    double doubleValue() const { return holds<double>() ? std::get<double>(v_) : 0; }
    const Storage& storage() const { return v_; }

    bool operator==(const AnimationValue& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

enum class TimingFunctionName : std::uint8_t { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// A cubic Bezier from (0, 0) to (1, 1) mapping the elapsed fraction of a
// cycle (x) to the fraction of the change (y), solved to full precision.
class MediaTimingFunction {
public:
    // Linear.
    MediaTimingFunction() = default;
    static MediaTimingFunction functionWithName(TimingFunctionName name);
    static MediaTimingFunction functionWithControlPoints(double c1x, double c1y, double c2x, double c2y);

    // index 0 to 3: (0, 0), the two control points, (1, 1).
    cg::Point controlPointAtIndex(int index) const;
    // y for x in 0..1 (x is clamped).
    double solve(double x) const;

    bool operator==(const MediaTimingFunction&) const = default;

private:
    MediaTimingFunction(double c1x, double c1y, double c2x, double c2y) : c1x_(c1x), c1y_(c1y), c2x_(c2x), c2y_(c2y) {}
    double c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
};

// What an animation shows outside its active time.
enum class FillMode : std::uint8_t { Removed, Forwards, Backwards, Both };

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

// CAAnimationDelegate; both operations are optional. Held weakly.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const AnimationPtr& anim) { (void)anim; }
    // finished is false when the animation was removed or replaced before its end.
    virtual void animationDidStop(const AnimationPtr& anim, bool finished) {
        (void)anim;
        (void)finished;
    }
};

// HUGE_VALF as a repeat count: for ever.
inline constexpr double kRepeatForever = HUGE_VALF;

class Animation : public ns::Object {
    ZEL_OBJECT(Animation, ns::Object)
public:
    // NSCopying: a copy of the same kind with the same settings.
    virtual AnimationPtr copy() const;

    // 0: the time the animation is added, on the layer's timeline.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    // 0 means the default, 0.25 s (duration() answers what is set).
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    double speed() const { return speed_; }
    void setSpeed(double s) { speed_ = s; }
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double t) { timeOffset_ = t; }
    // Cycles (fractions allowed); kRepeatForever repeats without end.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    double repeatDuration() const { return repeatDuration_; }
    void setRepeatDuration(double d) { repeatDuration_ = d; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode m) { fillMode_ = m; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    // None: linear pacing.
    const std::optional<MediaTimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::optional<MediaTimingFunction> f) { timingFunction_ = std::move(f); }

    std::shared_ptr<AnimationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AnimationDelegate> d) { delegate_ = std::move(d); }

    // The duration with the default applied.
    double effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
    // The whole active time from the start: repeats and reversals included
    // (infinite when it repeats for ever).
    double activeDuration() const;

protected:
    void copySettingsTo(Animation& other) const;

private:
    double beginTime_ = 0, duration_ = 0, speed_ = 1, timeOffset_ = 0;
    double repeatCount_ = 0, repeatDuration_ = 0;
    bool autoreverses_ = false, removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    std::optional<MediaTimingFunction> timingFunction_;
    std::weak_ptr<AnimationDelegate> delegate_;
};

// CAPropertyAnimation: animates one key path of the layer ("opacity",
// "position.x", "transform.rotation.z", "strokeEnd", ...).
class PropertyAnimation : public Animation {
    ZEL_OBJECT(PropertyAnimation, Animation)
public:
    AnimationPtr copy() const override;

    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string kp) { keyPath_ = std::move(kp); }
    // Adds the animated value to the value underneath instead of replacing it.
    bool isAdditive() const { return additive_; }
    void setAdditive(bool on) { additive_ = on; }
    // Each repeat starts where the one before ended.
    bool isCumulative() const { return cumulative_; }
    void setCumulative(bool on) { cumulative_ = on; }

protected:
    void copySettingsTo(PropertyAnimation& other) const;

private:
    std::string keyPath_;
    bool additive_ = false, cumulative_ = false;
};

// CABasicAnimation: from, to and by values; a missing end is the value
// underneath (the model value, or the presentation value at the start for
// the missing from of an implicit animation).
class BasicAnimation : public PropertyAnimation {
    ZEL_OBJECT(BasicAnimation, PropertyAnimation)
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath);
    AnimationPtr copy() const override;

    const AnimationValue& fromValue() const { return from_; }
    void setFromValue(AnimationValue v) { from_ = std::move(v); }
    const AnimationValue& toValue() const { return to_; }
    void setToValue(AnimationValue v) { to_ = std::move(v); }
    const AnimationValue& byValue() const { return by_; }
    void setByValue(AnimationValue v) { by_ = std::move(v); }

private:
    AnimationValue from_, to_, by_;
};

enum class CalculationMode : std::uint8_t { Linear, Discrete, Paced, Cubic, CubicPaced };
enum class RotationMode : std::uint8_t { None, Auto, AutoReverse };

// CAKeyframeAnimation: a list of values (or a path, for points) at key times.
// Cubic modes are drawn as their linear counterparts.
class KeyframeAnimation : public PropertyAnimation {
    ZEL_OBJECT(KeyframeAnimation, PropertyAnimation)
public:
    static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(std::string keyPath);
    AnimationPtr copy() const override;

    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> v) { values_ = std::move(v); }
    // For point properties; when set the values are not used. Each element of
    // the path is one keyframe segment.
    const std::optional<cg::Path>& path() const { return path_; }
    void setPath(std::optional<cg::Path> p) { path_ = std::move(p); }
    // Fractions 0..1, one per value (one per segment end for a path); empty
    // spreads the keyframes evenly. Ignored when their count does not match.
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
    // One per segment (values - 1); others are ignored.
    const std::vector<MediaTimingFunction>& timingFunctions() const { return timingFunctions_; }
    void setTimingFunctions(std::vector<MediaTimingFunction> f) { timingFunctions_ = std::move(f); }
    CalculationMode calculationMode() const { return calculationMode_; }
    void setCalculationMode(CalculationMode m) { calculationMode_ = m; }
    // Along a path: turns the layer to the path's tangent (Auto), or against it.
    RotationMode rotationMode() const { return rotationMode_; }
    void setRotationMode(RotationMode m) { rotationMode_ = m; }

private:
    std::vector<AnimationValue> values_;
    std::optional<cg::Path> path_;
    std::vector<double> keyTimes_;
    std::vector<MediaTimingFunction> timingFunctions_;
    CalculationMode calculationMode_ = CalculationMode::Linear;
    RotationMode rotationMode_ = RotationMode::None;
};

enum class TransitionType : std::uint8_t { Fade, MoveIn, Push, Reveal };
enum class TransitionSubtype : std::uint8_t { None, FromRight, FromLeft, FromTop, FromBottom };

// CATransition: the layer's look (with its sublayers) when the transition is
// added is replaced by its look as it changes, by the type's motion. Always
// kept under the key "transition".
class Transition : public Animation {
    ZEL_OBJECT(Transition, Animation)
public:
    AnimationPtr copy() const override;

    TransitionType type() const { return type_; }
    void setType(TransitionType t) { type_ = t; }
    // None moves as FromLeft.
    TransitionSubtype subtype() const { return subtype_; }
    void setSubtype(TransitionSubtype s) { subtype_ = s; }
    double startProgress() const { return startProgress_; }
    void setStartProgress(double p) { startProgress_ = p; }
    double endProgress() const { return endProgress_; }
    void setEndProgress(double p) { endProgress_ = p; }

private:
    TransitionType type_ = TransitionType::Fade;
    TransitionSubtype subtype_ = TransitionSubtype::None;
    double startProgress_ = 0, endProgress_ = 1;
};

}  // namespace ca
