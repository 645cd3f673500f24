/*
 * Draws a dashed track with a progress arc over it, and a percentage with captions in the middle.
 * initWithFrame builds the layers and labels with the arc hidden; rotateViewAnimated later sets
 * how much of the arc is stroked and can turn a second view, such as a plane carrier, in step with
 * it. setRate is the same without a second view. The number shows the rate as given, while the
 * drawing is limited to one full circle.
 */
#include "app/journeyentry/JourneyCircleView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Animation.h"
#include "ca/Transaction.h"
#include "ui/BezierPath.h"

ZEL_DEFINE_CLASS(JourneyCircleView)

namespace journey_circle_detail {

double L(double v) { return ZelScreenMetrics::length375(v); }

ui::LabelPtr label(const cg::Rect& frame, double size, bool bold, const std::string& text = {}) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(bold ? ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize375(size))
                    : ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)));
    l->setTextColor(ui::Color::whiteColor());
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setText(text);
    return l;
}

}  // namespace journey_circle_detail

std::shared_ptr<JourneyCircleView> JourneyCircleView::createWithFrame(const cg::Rect& frame,
                                                                      const ui::Color& circleColor,
                                                                      const ui::Color& circleColorNoneAlpha) {
    auto v = std::make_shared<JourneyCircleView>();
    v->initWithFrame(frame, circleColor, circleColorNoneAlpha);
    return v;
}

void JourneyCircleView::initWithFrame(const cg::Rect& frame, const ui::Color& circleColor,
                                      const ui::Color& circleColorNoneAlpha) {
    using namespace journey_circle_detail;
    ui::View::initWithFrame(frame);
    circleColor_ = circleColor;
    setBackgroundColor(ui::Color::clearColor());
    const double W = frame.size.width, H = frame.size.height;
    circleBgView_ = ui::View::createWithFrame(cg::Rect(0, 0, W, H));
    circleBgView_->setClipsToBounds(true);
    // Half the height as corner radius gives a circle only if the frame is square.
    circleBgView_->layer()->setCornerRadius(H / 2);
    circleBgView_->layer()->setBorderWidth(1);
    circleBgView_->layer()->setBorderColor(circleColor);
    circleBgView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(circleBgView_);

    const double inset = L(20);
    const cg::Rect ring(inset, inset, W - 2 * inset, H - 2 * inset);
    // The path is in the layer's own coordinates, hence the centre at half the ring's size. It
    // starts at -pi/2, the top, and runs clockwise once round, so a strokeEnd of 0.25 ends at
    // three o'clock.
    const auto path = ui::BezierPath::bezierPathWithArcCenter(
        cg::Point(ring.size.width / 2, ring.size.height / 2), ring.size.width / 2, -std::numbers::pi / 2,
        3 * std::numbers::pi / 2, true);
    auto makeLayer = [&](const ui::Color& stroke) {
        auto layer = ca::ShapeLayer::create();
        layer->setFrame(ring);
        layer->setPath(path.CGPath());
        layer->setLineWidth(L(15));
        layer->setStrokeColor(stroke);
        layer->setFillColor(ui::Color::clearColor());
        circleBgView_->layer()->addSublayer(layer);
        return layer;
    };
    trackLayer_ = makeLayer(circleColor);
    trackLayer_->setLineDashPattern({L(4), L(3)});
    // Created after the track so that it covers the dashes; it stays hidden until a rate above
    // zero arrives.
    progressLayer_ = makeLayer(circleColorNoneAlpha);
    progressLayer_->setHidden(true);

    rateLabel_ = label(cg::Rect(0, L(93), W, L(50)), 40, true);
    // Overlaps the number's label but starts further right and lower, for the smaller percent
    // sign.
    rateEndLabel_ = label(cg::Rect(L(13), L(108), W, L(30)), 25, true);
    addSubview(rateLabel_);
    addSubview(rateEndLabel_);
    auto upper = label(cg::Rect(0, 0, L(100), L(30)), 11, false, "飞行里程超过");
    upper->setCenter(cg::Point(W / 2, L(75)));
    auto lower = label(cg::Rect(0, 0, L(100), L(30)), 11, false, "的用户");
    // Placed from the number's frame: 93 + 50 + 15 puts the caption's centre at 158 in design
    // points.
    lower->setCenter(cg::Point(W / 2, rateLabel_->frame().origin.y + rateLabel_->frame().size.height + L(15)));
    addSubview(upper);
    addSubview(lower);
}

void JourneyCircleView::rotateViewAnimated(const ui::ViewPtr& view, double rate, bool animation) {
    // A rate beyond the ring would turn the plane past a full circle.
    const double drawn = std::clamp(rate, 0.0, 1.0);
    // Zero or a negative rate hides the arc and the view instead of drawing an empty ring; the
    // number is still written below.
    if (rate > 0) {
        if (view) view->setHidden(false);
        progressLayer_->setHidden(false);
        if (animation) {
            // One transaction holds both animations, so arc and view start together. The
            // completion block set in rotateViewAnimatedWithDuration belongs to it as well.
            ca::Transaction::begin();
            auto grow = ca::BasicAnimation::animationWithKeyPath("strokeEnd");
            grow->setFromValue(0.0);
            grow->setToValue(drawn);
            // The time grows with the rate, 2 seconds for a full circle, so the average speed is
            // the same for every rate. At 0.853 the arc takes 1.706 s and the view turns about
            // 5.36 radians in the same time, which keeps the plane at the arc's end.
            grow->setDuration(2 * drawn);
            grow->setAutoreverses(false);
            grow->setRepeatCount(0);
            grow->setFillMode(ca::FillMode::Forwards);
            grow->setRemovedOnCompletion(false);
            // An animation changes only what is displayed; the layer's own value is set too, so it
            // agrees with the final picture.
            progressLayer_->setStrokeEnd(drawn);
            progressLayer_->addAnimation(grow, kStrokeKey);
            if (view) rotateViewAnimatedWithDuration(view, 2 * drawn, 2 * drawn * std::numbers::pi);
            ca::Transaction::commit();
        } else {
            // Without animation the arc jumps to its end, and a view passed in is shown but not
            // turned.
            progressLayer_->setStrokeEnd(drawn);
        }
    } else {
        if (view) view->setHidden(true);
        progressLayer_->setHidden(true);
    }
    char text[32];
    // Uses the unclamped rate: 0.853 reads "85.3", and 1.2 reads "120.0" although the ring stops
    // at full.
    std::snprintf(text, sizeof text, "%.1f", rate * 100);
    rateLabel_->setText(text);
    // The label is centred, so the leading spaces push the percent sign to the right, clear of the
    // number.
    rateEndLabel_->setText("             %");
}

void JourneyCircleView::setRate(double rate, bool animation) { rotateViewAnimated(nullptr, rate, animation); }

void JourneyCircleView::rotateViewAnimatedWithDuration(const ui::ViewPtr& view, double duration, double angle) {
    auto turn = ca::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setByValue(angle);
    turn->setDuration(duration);
    turn->setFillMode(ca::FillMode::Forwards);
    turn->setRemovedOnCompletion(false);
    turn->setRepeatCount(0);
    std::weak_ptr<ui::View> weak = view;
    // Taken before the turn starts: the animation is relative (by value), so the final transform
    // has to be this one plus the angle.
    const cg::AffineTransform before = view->transform();
    // Once turned, the view keeps the angle itself and the animation goes.
    ca::Transaction::setCompletionBlock([weak, before, angle] {
        if (auto v = weak.lock()) {
            // The transform comes first and the removal second; the other way round, the view
            // could fall back to its starting angle for a moment.
            v->setTransform(before.rotated(angle));
            v->layer()->removeAllAnimations();
        }
    });
    view->layer()->addAnimation(turn, kRotationKey);
}
