/*
 * Shows one digit as an upper and a lower half picture and changes it by turning a flap over the
 * line between them. A step runs animateIntoCurrentDirectionWithDuration twice, once for each half
 * of the turn, with animationDidStop moving mCurrentState from 0 to 1 and back. The value changes
 * only when the second half ends, so until then the digit reports the old one. The delegate hears
 * of the step before the flap moves and again when the value is in place. A repeating timer can
 * drive the steps, and a digit without pictures still counts but draws nothing.
 */
#include "app/widgets/ZelFlipNumberView.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "app/uifoundation/ZelImageCanvas.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ns/Timer.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/StringDrawing.h"
#include "ui/TextAttributes.h"

ZEL_DEFINE_CLASS(ZelFlipNumberView)

namespace zel_flip_number_detail {

// The ten pictures of the text fallback: a dark card with a white digit, the
// size of the program's digit pictures.
std::vector<ui::ImagePtr> textDigitPictures() {
    std::vector<ui::ImagePtr> out;
    const cg::Size size{35, 51};
    for (int d = 0; d < 10; ++d) {
        ZelImageCanvas canvas(size, 0);
        auto& c = canvas.context();
        c.setFillColor(ui::Color::fromRGB(0x454545));
        c.addPath(ui::BezierPath::bezierPathWithRoundedRect(cg::Rect({0, 0}, size), 4).CGPath());
        c.fillPath();
        ui::TextAttributes text{ui::Font::boldSystemFontOfSize(38), ui::Color::whiteColor()};
        ui::ParagraphStyle centred;
        centred.alignment = ui::TextAlignment::Center;
        text.paragraphStyle = centred;
        ui::drawInRect(std::to_string(d), cg::Rect(0, 2, size.width, size.height), text);
        out.push_back(canvas.image());
    }
    return out;
}

}  // namespace zel_flip_number_detail

std::shared_ptr<ZelFlipNumberView> ZelFlipNumberView::createWithNumberImage(const std::string& prefix) {
    return createWithIntValue(0, prefix);
}

std::shared_ptr<ZelFlipNumberView> ZelFlipNumberView::createWithIntValue(std::uint64_t value,
                                                                         const std::string& prefix) {
    auto v = std::make_shared<ZelFlipNumberView>();
    // A picture that cannot be found makes the whole creation fail, so the result can be null.
    return v->initWithIntValue(value, prefix, false) ? v : nullptr;
}

std::shared_ptr<ZelFlipNumberView> ZelFlipNumberView::createWithTextDigits(std::uint64_t value) {
    auto v = std::make_shared<ZelFlipNumberView>();
    return v->initWithIntValue(value, {}, true) ? v : nullptr;
}

ZelFlipNumberView::~ZelFlipNumberView() {
    // The timer's block holds the digit weakly, so it would do nothing more, but without this the
    // repeating timer could stay scheduled after the digit is gone.
    if (mTimer) mTimer->invalidate();
}

bool ZelFlipNumberView::initWithIntValue(std::uint64_t value, const std::string& prefix, bool textDigits) {
    ui::View::initWithFrame(AdaptiveRectMake(0, 0, 35, 51));
    setBackgroundColor(ui::Color::clearColor());
    mMaxValue = 9;
    // The value and the prefix must be in place before initImages, which loads by the prefix and
    // picks the first pictures by the value.
    mCurrentValue = value % modulus();
    mCurrentState = 0;
    mCurrentDirection = Up;
    mCurrentAnimationDuration = 0.25;
    imageString_ = prefix;
    if (!initImages(textDigits) || mTopImages.empty()) {
        ns::logWarning("ERROR CREATING IMAGES!");
        return false;
    }
    // The first frame was a placeholder; the final one follows the real pictures, two halves high.
    const cg::Size half = mTopImages.front()->size();
    ui::View::setFrame(AdaptiveRectMake(0, 0, half.width, 2 * half.height));
    return true;
}

bool ZelFlipNumberView::initImages(bool textDigits) {
    std::vector<ui::ImagePtr> whole;
    if (textDigits) {
        whole = zel_flip_number_detail::textDigitPictures();
    } else {
        for (int d = 0; d < 10; ++d) {
            // With the prefix "d" the digit 7 is "d_7.png". One missing picture ends the loading
            // before any half is stored, so mTopImages stays empty, which is what the other
            // methods test for.
            const std::string name = imageString_ + "_" + std::to_string(d) + ".png";
            auto img = ui::Image::imageNamed(name);
            if (!img) {
                ns::logWarning("DIDNT FIND IMAGE: %s", std::string(name).c_str());
                return false;
            }
            whole.push_back(std::move(img));
        }
    }
    const double scale = ui::Screen::mainScreen()->scale();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& img : whole) {
            const cg::Size s = img->size();
            ZelImageCanvas canvas({s.width, s.height / 2}, scale);
            // The canvas is half as high as the picture and cuts off what falls outside. For a
            // picture 51 high the first pass draws at 0 and keeps the upper 25.5; the second draws
            // at -25.5 and keeps the lower 25.5.
            img->drawInContext(canvas.context(), cg::Rect(0, pass == 0 ? 0 : -s.height / 2, s.width, s.height));
            (pass == 0 ? mTopImages : mBottomImages).push_back(canvas.image());
        }
    }
    const cg::Size half = mTopImages.front()->size();
    mImageViewTop = ui::ImageView::createWithImage(mTopImages[mCurrentValue % 10]);
    mImageViewBottom = ui::ImageView::createWithImage(mBottomImages[mCurrentValue % 10]);
    mImageViewBottom->setFrame(AdaptiveRectMake(0, half.height, half.width, half.height));
    mImageViewFlip = ui::ImageView::createWithImage(mTopImages[mCurrentValue % 10]);
    mImageViewFlip->setHidden(true);
    // The flap is added last so that it lies over both halves while it turns.
    addSubview(mImageViewTop);
    addSubview(mImageViewBottom);
    addSubview(mImageViewFlip);
    // Six half heights are three full heights, the same proportion setFrameAllowUpscaling keeps
    // after a change of size.
    setZDistance(std::uint64_t(6 * half.height));
    return true;
}

std::uint64_t ZelFlipNumberView::validValueFromInt(std::int64_t value) const {
    // Any negative value lands in range, not only those one period below.
    const auto m = std::int64_t(std::min<std::uint64_t>(modulus(), std::uint64_t(INT64_MAX)));
    // The remainder takes the sign of the value, so a negative one is moved up by a period. With a
    // modulus of 10, 10 gives 0, -1 gives 9 and -23 gives 7; this is how nextValue and
    // previousValue wrap.
    const std::int64_t r = value % m;
    return std::uint64_t(r < 0 ? r + m : r);
}

std::uint64_t ZelFlipNumberView::nextValue() const { return validValueFromInt(std::int64_t(mCurrentValue) + 1); }

std::uint64_t ZelFlipNumberView::previousValue() const { return validValueFromInt(std::int64_t(mCurrentValue) - 1); }

void ZelFlipNumberView::setIntValue(std::uint64_t value) {
    auto keep = self<ZelFlipNumberView>();
    mCurrentValue = value % modulus();
    if (mTopImages.empty()) return;  // made without pictures (by class name): nothing to show
    // A flip under way is not cancelled, so the pictures are set to fit its phase, with the
    // following digit where the flip has already uncovered it. When it ends, animationDidStop
    // steps on from the value set here: counting up, a 4 set in mid flip ends as 5.
    const std::size_t v = mCurrentValue % 10, above = nextValue() % 10;
    mImageViewTop->setImage(mTopImages[v]);
    mImageViewBottom->setImage(mBottomImages[v]);
    mImageViewFlip->setImage(mTopImages[v]);
    if (mCurrentState == 1) {
        mImageViewTop->setImage(mTopImages[above]);
        mImageViewFlip->setImage(mBottomImages[above]);
    } else if (mImageViewFlip->layer()->animationForKey(kFlipAnimationKey)) {
        mImageViewTop->setImage(mTopImages[above]);
    }
    if (auto d = delegate()) d->flipNumberViewDidChangeValue(*this, mCurrentValue, false);
}

// This is the time for one half of the flip, so a full flip takes two thirds of the interval and
// ends before the next step: 0.33 twice for one second. Long intervals are cut to 0.35 for each
// half later on, and an interval of 0.1 gives 0.033, short enough to skip the animation.
double ZelFlipNumberView::defaultAnimationDuration() const { return mTimer ? mTimer->timeInterval() / 3 : 0.15; }

void ZelFlipNumberView::animateToNextNumber() { animateToNextNumberWithDuration(defaultAnimationDuration()); }

void ZelFlipNumberView::animateToPreviousNumber() { animateToPreviousNumberWithDuration(defaultAnimationDuration()); }

void ZelFlipNumberView::animateToNextNumberWithDuration(double duration) {
    // The direction is kept in a member because the flip outlives this call: animationDidStop
    // needs it for the second half and for the final value.
    mCurrentDirection = Up;
    animateIntoCurrentDirectionWithDuration(duration);
}

void ZelFlipNumberView::animateToPreviousNumberWithDuration(double duration) {
    mCurrentDirection = Down;
    animateIntoCurrentDirectionWithDuration(duration);
}

void ZelFlipNumberView::animateUpWithTimeInterval(double interval) { startStepTimer(interval, true); }

void ZelFlipNumberView::animateDownWithTimeInterval(double interval) { startStepTimer(interval, false); }

void ZelFlipNumberView::startStepTimer(double interval, bool up) {
    // The old timer goes first, so a digit never has two timers stepping it.
    stopAnimation();
    // Weak: a digit that goes away takes its timer with it.
    std::weak_ptr<ZelFlipNumberView> weak = self<ZelFlipNumberView>();
    // The lower bound keeps a zero or negative interval from reaching the timer.
    mTimer = ns::Timer::scheduledTimerWithTimeInterval(std::max(interval, 0.001), true, [weak, up](ns::Timer&) {
        if (auto s = weak.lock()) up ? s->animateToNextNumber() : s->animateToPreviousNumber();
    });
}

void ZelFlipNumberView::stopAnimation() {
    // There is no flap on a digit made without pictures. Removing the animation reports it as not
    // finished, so animationDidStop leaves the value as it was before the flip.
    if (mImageViewFlip) {
        mImageViewFlip->layer()->removeAllAnimations();
        mImageViewFlip->setHidden(true);
    }
    if (mTimer) {
        mTimer->invalidate();
        mTimer.reset();
    }
}

void ZelFlipNumberView::removeFromSuperview() {
    // A digit off the screen may still be held by its owner, and its timer would go on stepping it
    // and telling the delegate.
    stopAnimation();
    ui::View::removeFromSuperview();
}

void ZelFlipNumberView::setZDistance(std::uint64_t distance) {
    ca::Transform3D t;
    // This entry of the matrix gives perspective: a smaller distance makes the flap look deeper,
    // 100 giving -0.01. Zero means flat and avoids the division. As a sublayer transform it acts
    // on the halves and the flap, not on the digit's own layer.
    t.m34 = distance ? -1.0 / double(distance) : 0;
    layer()->setSublayerTransform(t);
}

cg::Size ZelFlipNumberView::sizeThatFits(cg::Size size) const {
    if (mTopImages.empty()) return ui::View::sizeThatFits(size);
    const cg::Size half = mTopImages.front()->size();
    // The full picture's shape is kept. With halves of 35 by 25.5 the aspect is 35/51; an offer of
    // 100 by 51 is wider than that, so the height decides and gives 35 by 51, while 35 by 100 is
    // narrower and the width decides. The screen factors come last, so the result can be larger
    // than the offer.
    const double aspect = half.width / (2 * half.height);
    cg::Size fitted = size.width / size.height > aspect ? cg::Size{size.height * aspect, size.height}
                                                        : cg::Size{size.width, size.width / aspect};
    fitted.width *= ZelScreenMetrics::scaleX();
    fitted.height *= ZelScreenMetrics::scaleY();
    return fitted;
}

void ZelFlipNumberView::setFrameAllowUpscaling(const cg::Rect& frame, bool allowUpscaling) {
    if (mTopImages.empty()) {
        ui::View::setFrame(frame);
        return;
    }
    double w = frame.size.width, h = frame.size.height;
    // The limit is the picture's own size and applies before sizeThatFits, whose screen factors
    // may still enlarge the result.
    if (!allowUpscaling) {
        const cg::Size half = mTopImages.front()->size();
        w = std::min(w, half.width);
        h = std::min(h, 2 * half.height);
    }
    const cg::Size s = sizeThatFits({w, h});
    ui::View::setFrame(cg::Rect(frame.origin, s));
    mImageViewTop->setFrame(cg::Rect(0, 0, s.width, s.height / 2));
    mImageViewBottom->setFrame(cg::Rect(0, s.height / 2, s.width, s.height / 2));
    // The flap belongs over the upper half in the first phase and over the lower half in the
    // second, so a change of size in mid flip keeps it in its place.
    mImageViewFlip->setFrame(mCurrentState == 1 ? mImageViewBottom->frame() : mImageViewTop->frame());
    setZDistance(std::uint64_t(3 * s.height));
}

void ZelFlipNumberView::updateFlipViewFrame() {
    // The flap turns about the line between the halves.
    if (mCurrentState == 0) {
        // The bottom edge of the upper half and, below, the top edge of the lower half are the
        // same middle line. The anchor is set before the frame because moving the anchor shifts
        // the layer, and setting the frame then puts it back.
        mImageViewFlip->layer()->setAnchorPoint({0.5, 1});
        mImageViewFlip->setFrame(mImageViewTop->frame());
    } else {
        mImageViewFlip->layer()->setAnchorPoint({0.5, 0});
        mImageViewFlip->setFrame(mImageViewBottom->frame());
    }
}

void ZelFlipNumberView::animateIntoCurrentDirectionWithDuration(double duration) {
    // The delegate may drop this digit while it hears of the change.
    auto keep = self<ZelFlipNumberView>();
    // Kept for the second half, which animationDidStop starts with the same duration even if the
    // timer has been stopped meanwhile.
    mCurrentAnimationDuration = duration;
    const std::uint64_t target = mCurrentDirection == Down ? previousValue() : nextValue();
    // Too short to be seen, or nothing to draw: the delegate is told as usual, and a single timer
    // changes the value after the same delay with no flap.
    if (duration < 0.05 || mTopImages.empty()) {
        if (auto d = delegate()) d->flipNumberViewWillChangeToValue(*this, target);
        std::weak_ptr<ZelFlipNumberView> weak = self<ZelFlipNumberView>();
        ns::Timer::scheduledTimerWithTimeInterval(duration, false, [weak](ns::Timer&) {
            if (auto s = weak.lock()) s->nextValueWithoutAnimation();
        });
        return;
    }
    updateFlipViewFrame();
    auto anim = ca::BasicAnimation::animationWithKeyPath("transform");
    anim->setDuration(std::min(duration, 0.35));
    anim->setDelegate(std::weak_ptr<ca::AnimationDelegate>(self<ZelFlipNumberView>()));
    // The flap has to hold its last pose until the second half replaces the animation under the
    // same key. Otherwise it would spring back flat for a moment between the two.
    anim->setRemovedOnCompletion(false);
    anim->setFillMode(ca::FillMode::Forwards);
    const double quarter = std::numbers::pi / 2;
    if (mCurrentState == 0) {
        mImageViewFlip->setFrame(cg::Rect(0, 0, bounds().size.width, bounds().size.height / 2));
        // Going from 7 to 8, the flap carries the top of 7, the top of 8 waits behind it and the
        // bottom of 7 stays. In the second phase the flap carries the bottom of 8 down over the
        // bottom of 7.
        mImageViewFlip->setImage(mTopImages[mCurrentValue % 10]);
        mImageViewBottom->setImage(mBottomImages[mCurrentValue % 10]);
        mImageViewTop->setImage(mTopImages[target % 10]);
        // Sent in the first phase only, so once for a step. A delegate that calls stopAnimation
        // here ends the timer, but this flip is added afterwards and still runs to its end.
        if (auto d = delegate()) d->flipNumberViewWillChangeToValue(*this, target);
        anim->setFromValue(ca::Transform3DMakeRotation(0, 1, 0, 0));
        anim->setToValue(ca::Transform3DMakeRotation(-quarter, 1, 0, 0));
        anim->setTimingFunction(ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::EaseIn));
    } else {
        mImageViewFlip->setImage(mBottomImages[target % 10]);
        // The first half ended a quarter turn away, edge on, so the change of picture does not
        // show. This half starts edge on from the other side and lies down flat, slowing where the
        // first half gathered speed.
        anim->setFromValue(ca::Transform3DMakeRotation(quarter, 1, 0, 0));
        anim->setToValue(ca::Transform3DMakeRotation(0, 1, 0, 0));
        anim->setTimingFunction(ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::EaseOut));
    }
    mImageViewFlip->layer()->addAnimation(anim, kFlipAnimationKey);
    mImageViewFlip->setHidden(false);
}

void ZelFlipNumberView::nextValueWithoutAnimation() {
    setIntValue(mCurrentDirection == Down ? previousValue() : nextValue());
    if (auto d = delegate()) d->flipNumberViewDidChangeValue(*this, mCurrentValue, false);
}

void ZelFlipNumberView::animationDidStop(const ca::AnimationPtr&, bool finished) {
    // An animation that was removed or replaced comes here unfinished and must not move the digit
    // on.
    if (!finished || mTopImages.empty()) return;
    auto keep = self<ZelFlipNumberView>();
    if (mCurrentState == 0) {
        mCurrentState = 1;
        animateIntoCurrentDirectionWithDuration(mCurrentAnimationDuration);
        return;
    }
    mCurrentState = 0;
    // The first half left mCurrentValue alone, so this gives the same target that the delegate was
    // told at the start.
    mCurrentValue = mCurrentDirection == Down ? previousValue() : nextValue();
    // The lower half takes the new picture before the flap over it is hidden, so the old digit
    // does not show through.
    mImageViewBottom->setImage(mBottomImages[mCurrentValue % 10]);
    mImageViewFlip->setHidden(true);
    // The animation was told to stay after its end, so it has to be removed by hand. setIntValue
    // also looks for this key to tell whether a flip is running.
    mImageViewFlip->layer()->removeAnimationForKey(kFlipAnimationKey);
    if (auto d = delegate()) d->flipNumberViewDidChangeValue(*this, mCurrentValue, true);
}
