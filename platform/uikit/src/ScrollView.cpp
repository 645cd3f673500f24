#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ca/DisplayLink.h"
#include "ns/Clock.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/GestureRecognizer.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace ui {
namespace scroll_view_detail {

constexpr double kRubberBand = 0.55;
// Release velocity is measured over the last moves of this long (seconds).
constexpr double kVelocityWindow = 0.1;
// Below this (points per millisecond) a release does not decelerate.
constexpr double kMinFlickVelocity = 0.1;
// A paging release faster than this goes on to the next page.
constexpr double kPagingVelocity = 0.25;
// Stiffness of the bounce back from an edge (critically damped, 1/s).
constexpr double kSpringOmega = 15;
// Motion ends this close to its target (points) ...
constexpr double kStopDistance = 0.25;
// ... and, for a spring, this slow (points per second).
constexpr double kStopSpeed = 5;
constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMargin = 2.5;
constexpr double kIndicatorMinLength = 36;
constexpr double kIndicatorSquashedLength = 7;
constexpr double kIndicatorFade = 0.25;
constexpr double kIndicatorHideDelay = 0.3;
constexpr double kIndicatorFlash = 0.75;
constexpr double kZoomResistance = 0.35;

double rubberBand(double x, double d) {
    if (d <= 0 || x <= 0) return 0;
    return (1 - 1 / ((x * kRubberBand / d) + 1)) * d;
}

// The pull that rubberBand turns into y.
double unRubberBand(double y, double d) {
    if (d <= 0 || y <= 0) return 0;
    if (y >= d) y = d * 0.999;
    return y * d / (kRubberBand * (d - y));
}

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

double easeOut(double p) { return 1 - std::pow(1 - p, 3); }

double pixelRound(double v) {
    const double scale = Screen::mainScreen()->scale();
    return scale > 0 ? std::round(v * scale) / scale : std::round(v);
}

bool containsTouch(const TouchSet& touches, const TouchPtr& t) {
    return t && std::find(touches.begin(), touches.end(), t) != touches.end();
}

bool visibleInWindow(const View& v) {
    for (const View* a = &v; a; a = a->superview())
        if (a->isHidden() || a->alpha() < 0.01) return false;
    return v.window() != nullptr;
}

void collectScrollsToTop(View& v, std::vector<ScrollView*>& out) {
    if (v.isHidden() || v.alpha() < 0.01) return;
    if (auto* s = dynamic_cast<ScrollView*>(&v); s && s->scrollsToTop() && s->isScrollEnabled()) out.push_back(s);
    for (const auto& sub : v.subviews()) collectScrollsToTop(*sub, out);
}

}  // namespace scroll_view_detail

// The content's motion after a drag, and the scrolling and zooming
// animations; stepped by a display link of the common modes.
struct ScrollViewMotion {
    enum class Kind { None, Decelerate, Animate };

    struct Axis {
        enum class Phase { Idle, Decay, Spring };
        Phase phase = Phase::Idle;
        // Decay: start + distance * (1 - rate^t), t in milliseconds.
        double start = 0, distance = 0, rate = ScrollView::kDecelerationRateNormal;
        bool mayCross = false;  // the decay heads past an edge and springs back there
        // Spring towards the edge on side (-1 low, +1 high): x0 and v0 (points per second) at t0.
        int side = 0;
        double edge = 0, x0 = 0, v0 = 0;
        double t0 = 0;
        double pos = 0, vel = 0;
    };

    Kind kind = Kind::None;
    ca::DisplayLinkPtr link;
    Axis x, y;
    // Animate.
    cg::Point from, to;
    double fromScale = 1, toScale = 1;
    double begin = 0;
    bool zoom = false;
    bool toTop = false;

    ~ScrollViewMotion() {
        if (link) link->invalidate();
    }

    static void startDecay(Axis& a, double pos, double target, double rate, bool mayCross, double now) {
        a = Axis();
        a.pos = pos;
        if (std::fabs(target - pos) < scroll_view_detail::kStopDistance) return;
        a.phase = Axis::Phase::Decay;
        a.start = pos;
        a.distance = target - pos;
        a.rate = rate;
        a.mayCross = mayCross;
        a.t0 = now;
    }

    static void startSpring(Axis& a, double pos, double velocity, double lo, double hi, double now) {
        a.phase = Axis::Phase::Spring;
        a.side = pos < lo ? -1 : 1;
        a.edge = a.side < 0 ? lo : hi;
        a.x0 = pos - a.edge;
        a.v0 = velocity;
        a.t0 = now;
        a.pos = pos;
        a.vel = velocity;
    }

    // Advances one axis to now within [lo, hi]; false once it rests.
    static bool step(Axis& a, double now, double lo, double hi, bool bounces) {
        using namespace scroll_view_detail;
        switch (a.phase) {
            case Axis::Phase::Idle:
                return false;
            case Axis::Phase::Decay: {
                const double t = (now - a.t0) * 1000;
                const double f = std::pow(a.rate, t);
                a.pos = a.start + a.distance * (1 - f);
                a.vel = -a.distance * std::log(a.rate) * f * 1000;
                if (std::fabs(a.distance * f) < kStopDistance) {
                    a.pos = a.start + a.distance;
                    a.phase = Axis::Phase::Idle;
                }
                if (a.mayCross && (a.pos < lo || a.pos > hi)) {
                    if (!bounces) {
                        a.pos = clampTo(a.pos, lo, hi);
                        a.phase = Axis::Phase::Idle;
                        return false;
                    }
                    startSpring(a, a.pos, a.vel, lo, hi, now);
                }
                return a.phase != Axis::Phase::Idle;
            }
            case Axis::Phase::Spring: {
                const double edge = a.side < 0 ? lo : hi;
                if (edge != a.edge) {
                    // The edge moved (an inset changed): go on from where the content is.
                    if (a.pos >= lo && a.pos <= hi) {
                        a.phase = Axis::Phase::Idle;
                        return false;
                    }
                    startSpring(a, a.pos, a.vel, lo, hi, now);
                }
                const double w = kSpringOmega;
                const double tau = now - a.t0;
                const double b = a.v0 + w * a.x0;
                const double e = std::exp(-w * tau);
                const double xs = (a.x0 + b * tau) * e;
                a.vel = (b - w * (a.x0 + b * tau)) * e;
                a.pos = a.edge + xs;
                const bool crossed = (a.x0 < 0) != (xs < 0) && a.x0 != 0;
                if (crossed || (std::fabs(xs) < kStopDistance && std::fabs(a.vel) < kStopSpeed)) {
                    a.pos = a.edge;
                    a.phase = Axis::Phase::Idle;
                    return false;
                }
                return true;
            }
        }
        return false;
    }
};

ZEL_DEFINE_CLASS_NAMED(ScrollView, "UIScrollView")

// The scroll view's pan: it watches every touch in the scroll view and drives
// the drag; once it begins it takes the touch from the content.
class ScrollViewPanGestureRecognizer : public GestureRecognizer {
    ZEL_OBJECT(ScrollViewPanGestureRecognizer, GestureRecognizer)
public:
    void touchesBegan(const TouchSet& touches, const EventPtr& event) override {
        if (auto s = scrollView()) s->trackBegan(touches, event);
    }
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override {
        if (auto s = scrollView()) s->trackMoved(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override {
        if (auto s = scrollView()) s->trackEnded(touches, event);
    }
    void touchesCancelled(const TouchSet& touches, const EventPtr& event) override {
        if (auto s = scrollView()) s->trackCancelled(touches, event);
    }

private:
    friend class ScrollView;
    std::shared_ptr<ScrollView> scrollView() const {
        auto* s = dynamic_cast<ScrollView*>(view());
        return s ? s->self<ScrollView>() : nullptr;
    }
    // Takes the touches (the content loses them); false when it had failed.
    bool take() {
        if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Began);
        return state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
    }
    void finish(bool cancelled) {
        if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
            setState(cancelled ? GestureRecognizerState::Cancelled : GestureRecognizerState::Ended);
        else if (state() == GestureRecognizerState::Possible)
            setState(GestureRecognizerState::Failed);
    }
    void giveUp() {
        if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Failed);
    }
    bool failed() const { return state() == GestureRecognizerState::Failed; }
    void releaseContentTouches() { releaseDelayedTouches(); }
};

ZEL_DEFINE_CLASS_NAMED(ScrollViewPanGestureRecognizer, "UIScrollViewPanGestureRecognizer")

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    if (pan_) pan_->setView(nullptr);
    if (delayTimer_) delayTimer_->invalidate();
    if (indicatorTimer_) indicatorTimer_->invalidate();
    motion_.reset();
    if (inTrackingMode_) Application::sharedApplication()->popRunLoopMode();
}

void ScrollView::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    pan_ = ScrollViewPanGestureRecognizer::create();
    pan_->setDelaysTouchesEnded(false);
    addGestureRecognizer(pan_);
}

// ---- Offsets ------------------------------------------------------------------

cg::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

cg::Point ScrollView::maximumContentOffset() const {
    const cg::Point lo = minimumContentOffset();
    const cg::Size b = bounds().size;
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::canScrollHorizontally() const {
    if (!scrollEnabled_) return false;
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
    if (!scrollEnabled_) return false;
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

cg::Point ScrollView::clampedOffset(cg::Point o) const {
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {scroll_view_detail::clampTo(o.x, lo.x, hi.x), scroll_view_detail::clampTo(o.y, lo.y, hi.y)};
}

cg::Point ScrollView::rubberBandedOffset(cg::Point raw) const {
    using scroll_view_detail::rubberBand;
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const cg::Size b = bounds().size;
    auto axis = [&](double v, double l, double h, double d) {
        if (v < l) return bounces_ ? l - rubberBand(l - v, d) : l;
        if (v > h) return bounces_ ? h + rubberBand(v - h, d) : h;
        return v;
    };
    return {axis(raw.x, lo.x, hi.x, b.width), axis(raw.y, lo.y, hi.y, b.height)};
}

cg::Point ScrollView::unbandedOffset(cg::Point shown) const {
    using scroll_view_detail::unRubberBand;
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const cg::Size b = bounds().size;
    auto axis = [&](double v, double l, double h, double d) {
        if (v < l) return l - unRubberBand(l - v, d);
        if (v > h) return h + unRubberBand(v - h, d);
        return v;
    };
    return {axis(shown.x, lo.x, hi.x, b.width), axis(shown.y, lo.y, hi.y, b.height)};
}

void ScrollView::setContentOffset(cg::Point offset) {
    cg::Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
}

void ScrollView::setContentOffset(cg::Point offset, bool animated) {
    stopScrolling();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    if (offset == contentOffset()) return;
    startScrollAnimation(offset, zoomScale_, false);
}

void ScrollView::setBounds(const cg::Rect& b) {
    const cg::Point old = bounds().origin;
    const cg::Size oldSize = bounds().size;
    View::setBounds(b);
    if (!(old == b.origin)) {
        setNeedsLayout();
        layoutIndicators();
        if (auto r = refreshControl()) r->scrollViewDidScroll(*this);
        if (auto d = delegate()) d->scrollViewDidScroll(*this);
    } else if (!(oldSize == b.size)) {
        layoutIndicators();
    }
}

void ScrollView::setContentSize(cg::Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    layoutIndicators();
    adjustOffsetIfNeeded();
}

void ScrollView::setRefreshControl(const std::shared_ptr<RefreshControl>& control) {
    auto old = refreshControl();
    if (old == control) return;
    refreshControl_ = control;
    if (old && old->superview() == this) old->removeFromSuperview();
    if (control && control->superview() != this) insertSubviewAtIndex(control, 0);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    if (inset == contentInset_) return;
    contentInset_ = inset;
    layoutIndicators();
    adjustOffsetIfNeeded();
}

void ScrollView::adjustOffsetIfNeeded() {
    if (tracking_ || dragging_ || decelerating_ || zooming_ ||
        (motion_ && motion_->kind != ScrollViewMotion::Kind::None))
        return;
    const cg::Point c = clampedOffset(contentOffset());
    if (!(c == contentOffset())) setContentOffset(c);
}

void ScrollView::setDecelerationRate(double rate) { decelerationRate_ = std::clamp(rate, 0.5, 0.9999); }

void ScrollView::scrollRectToVisible(const cg::Rect& rect, bool animated) {
    const cg::Rect r = rect.standardized();
    const cg::Size b = bounds().size;
    cg::Point o = contentOffset();
    auto axis = [](double& off, double minV, double maxV, double size, double insetLo, double insetHi) {
        const double visLo = off + insetLo, visHi = off + size - insetHi;
        if (maxV - minV > visHi - visLo || minV < visLo)
            off = minV - insetLo;
        else if (maxV > visHi)
            off = maxV - size + insetHi;
    };
    axis(o.x, r.minX(), r.maxX(), b.width, contentInset_.left, contentInset_.right);
    axis(o.y, r.minY(), r.maxY(), b.height, contentInset_.top, contentInset_.bottom);
    setContentOffset(clampedOffset(o), animated);
}

bool ScrollView::scrollToTopInWindow(Window& window) {
    std::vector<ScrollView*> found;
    scroll_view_detail::collectScrollsToTop(window, found);
    if (found.size() != 1) return false;
    ScrollView& s = *found.front();
    const auto keep = s.self<ScrollView>();
    if (auto d = s.delegate())
        if (!d->scrollViewShouldScrollToTop(s).value_or(true)) return false;
    const cg::Point top{s.contentOffset().x, s.minimumContentOffset().y};
    if (top == s.contentOffset()) {
        if (auto d = s.delegate()) d->scrollViewDidScrollToTop(s);
        return true;
    }
    s.stopScrolling();
    s.startScrollAnimation(top, s.zoomScale_, false);
    s.motion_->toTop = true;
    return true;
}

// ---- Motion -------------------------------------------------------------------

void ScrollView::ensureDisplayLink() {
    if (!motion_) motion_ = std::make_unique<ScrollViewMotion>();
    if (motion_->link) return;
    std::weak_ptr<ScrollView> weak = self<ScrollView>();
    motion_->link = ca::DisplayLink::displayLinkWithCallback([weak](ca::DisplayLink&) {
        auto s = weak.lock();
        if (!s || !s->motion_) return;
        auto& m = *s->motion_;
        const double now = ns::Clock::mediaTime();
        if (m.kind == ScrollViewMotion::Kind::Decelerate) {
            const cg::Point lo = s->minimumContentOffset(), hi = s->maximumContentOffset();
            const bool mx = ScrollViewMotion::step(m.x, now, lo.x, hi.x, s->bounces_);
            const bool my = ScrollViewMotion::step(m.y, now, lo.y, hi.y, s->bounces_);
            s->setContentOffset({m.x.pos, m.y.pos});
            s->layoutIndicators();
            if (!mx && !my) s->motionFinished(true, false, false);
        } else if (m.kind == ScrollViewMotion::Kind::Animate) {
            const double p = std::clamp((now - m.begin) / kScrollAnimationDuration, 0.0, 1.0);
            const double e = scroll_view_detail::easeOut(p);
            if (m.zoom) s->applyZoomScale(m.fromScale + (m.toScale - m.fromScale) * e, false);
            s->setContentOffset({m.from.x + (m.to.x - m.from.x) * e, m.from.y + (m.to.y - m.from.y) * e});
            if (p >= 1) s->motionFinished(false, true, m.zoom);
        }
    });
    motion_->link->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kCommonModes);
}

void ScrollView::startScrollAnimation(cg::Point to, double toScale, bool zoom) {
    ensureDisplayLink();
    auto& m = *motion_;
    m.kind = ScrollViewMotion::Kind::Animate;
    m.from = contentOffset();
    m.to = to;
    m.fromScale = zoomScale_;
    m.toScale = toScale;
    m.zoom = zoom;
    m.toTop = false;
    m.begin = ns::Clock::mediaTime();
    showIndicators();
}

void ScrollView::motionFinished(bool decelerated, bool animation, bool zoom) {
    const bool toTop = motion_ && motion_->toTop;
    motion_.reset();
    decelerating_ = false;
    const bool wasZoomBouncing = zoomBouncing_;
    zoomBouncing_ = false;
    scheduleIndicatorHide(scroll_view_detail::kIndicatorHideDelay);
    const auto keep = self<ScrollView>();
    auto d = delegate();
    if (!d) return;
    if (decelerated) d->scrollViewDidEndDecelerating(*this);
    if (animation && zoom) {
        d->scrollViewDidEndZooming(*this, zoomView().get(), zoomScale_);
    } else if (animation && toTop) {
        d->scrollViewDidScrollToTop(*this);
    } else if (animation && !wasZoomBouncing) {
        d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::stopScrolling() {
    motion_.reset();
    decelerating_ = false;
    zoomBouncing_ = false;
}

// ---- Touches ------------------------------------------------------------------


GestureRecognizerPtr ScrollView::panGestureRecognizer() const { return pan_; }

bool ScrollView::touchesShouldBegin(const TouchSet&, const EventPtr&, View*) { return true; }

bool ScrollView::touchesShouldCancelInContentView(View* view) { return !(view && view->isKindOf<Control>()); }

bool ScrollView::touchSequenceShouldBegin(View*, cg::Point) { return true; }
void ScrollView::contentTouchBegan(View*, cg::Point) {}
void ScrollView::contentTouchEnded(View*, cg::Point, bool) {}
bool ScrollView::shouldBeginCustomDrag(cg::Vector, cg::Point) { return false; }
void ScrollView::customDragMoved(cg::Vector) {}
void ScrollView::customDragEnded(cg::Vector, cg::Vector, bool) {}

void ScrollView::trackBegan(const TouchSet& touches, const EventPtr& event) {
    for (const auto& t : touches) {
        if (!touch_) {
            beginSequence(t, event);
        } else if (!secondTouch_ && t != touch_) {
            secondTouch_ = t;
            if (mode_ != TouchMode::Swallowed && mode_ != TouchMode::Custom && zoomView() &&
                minimumZoomScale_ < maximumZoomScale_)
                beginPinch();
        }
    }
}

void ScrollView::beginSequence(const TouchPtr& touch, const EventPtr& event) {
    touch_ = touch;
    touches_ = {touch};
    event_ = event;
    tracking_ = true;
    contentHasTouch_ = false;
    pan_->setDelaysTouchesBegan(false);
    const bool stoppedMotion = motion_ && motion_->kind != ScrollViewMotion::Kind::None;
    if (stoppedMotion) stopScrolling();
    startWindowPoint_ = touch->locationInView(nullptr);
    sampleCount_ = 0;
    sampleNext_ = 0;
    recordSample(startWindowPoint_);

    // The content view the touch landed on; a nested scroll view's content is that one's.
    target_ = touch->view();
    for (View* v = target_.get(); v; v = v->superview()) {
        if (v == this) break;
        if (dynamic_cast<ScrollView*>(v) || !v->superview()) target_.reset();
    }
    if (target_.get() == this) target_.reset();
    if (!touchSequenceShouldBegin(target_.get(), touch->locationInView(this))) {
        mode_ = TouchMode::Swallowed;
        target_.reset();
        pan_->take();
        return;
    }
    mode_ = TouchMode::Pending;
    if (stoppedMotion) {
        // The touch that stops the content is the scroll view's alone.
        target_.reset();
        pan_->take();
        return;
    }
    if (!target_) return;
    if (!delaysContentTouches_ || !(canScrollHorizontally() || canScrollVertically())) {
        contentReceived();
        return;
    }
    pan_->setDelaysTouchesBegan(true);
    std::weak_ptr<ScrollView> weak = self<ScrollView>();
    delayTimer_ = ns::Timer::timerWithTimeInterval(kContentTouchDelay, false, [weak](ns::Timer&) {
        if (auto s = weak.lock(); s && s->mode_ == TouchMode::Pending && !s->pan_->failed()) s->contentReceived();
    });
    ns::RunLoop::main().addTimer(delayTimer_, ns::RunLoop::kCommonModes);
}

void ScrollView::contentReceived() {
    if (delayTimer_) {
        delayTimer_->invalidate();
        delayTimer_.reset();
    }
    if (!target_ || contentHasTouch_ || !touch_) return;
    if (!touchesShouldBegin(touches_, event_, target_.get())) {
        GestureRecognizer::cancelTouchForView(touch_, event_);
        target_.reset();
        return;
    }
    contentHasTouch_ = true;
    const ViewPtr target = target_;
    contentTouchBegan(target.get(), touch_->locationInView(this));
    pan_->releaseContentTouches();
}

void ScrollView::cancelContentTouch() {
    if (delayTimer_) delayTimer_->invalidate();
    if (!contentHasTouch_ || !target_) {
        target_.reset();
        return;
    }
    contentHasTouch_ = false;
    const ViewPtr target = target_;
    target_.reset();
    contentTouchEnded(target.get(), touch_->locationInView(this), true);
}

bool ScrollView::shouldScrollFor(cg::Vector translation) const {
    const bool h = canScrollHorizontally(), v = canScrollVertically();
    if (!h && !v) return false;
    const bool across = std::fabs(translation.dx) > std::fabs(translation.dy);
    if (across ? h : v) return true;
    // Moving along an axis this one does not scroll: an enclosing scroll view that does takes it.
    for (const View* a = superview(); a; a = a->superview())
        if (auto* s = dynamic_cast<const ScrollView*>(a))
            if (across ? s->canScrollHorizontally() : s->canScrollVertically()) return false;
    return true;
}

void ScrollView::trackMoved(const TouchSet& touches, const EventPtr& event) {
    const auto keep = self<ScrollView>();
    if (mode_ == TouchMode::Pinching) {
        pinchMoved();
        return;
    }
    if (!scroll_view_detail::containsTouch(touches, touch_)) return;
    event_ = event;
    const cg::Point p = touch_->locationInView(nullptr);
    const cg::Vector tr{p.x - startWindowPoint_.x, p.y - startWindowPoint_.y};
    switch (mode_) {
        case TouchMode::None:
        case TouchMode::Swallowed:
        case TouchMode::Pinching:
            return;
        case TouchMode::Custom:
            recordSample(p);
            customDragMoved(tr);
            return;
        case TouchMode::Dragging:
            dragTo(p);
            return;
        case TouchMode::Pending:
        case TouchMode::Content:
            break;
    }
    // The content, or a gesture of its own, has the touch.
    if (pan_->failed()) return;
    recordSample(p);
    if (std::hypot(tr.dx, tr.dy) <= kDragSlop) return;
    const cg::Point start = convertPointFromView(startWindowPoint_, nullptr);
    if (shouldBeginCustomDrag(tr, start)) {
        cancelContentTouch();
        if (!pan_->take()) return;
        mode_ = TouchMode::Custom;
        customDragMoved(tr);
        return;
    }
    if (!shouldScrollFor(tr)) return;
    if (contentHasTouch_ && !(canCancelContentTouches_ && touchesShouldCancelInContentView(target_.get()))) {
        pan_->giveUp();
        return;
    }
    cancelContentTouch();
    if (!pan_->take()) return;
    beginDragging();
    dragTo(p);
}

void ScrollView::beginDragging() {
    mode_ = TouchMode::Dragging;
    dragging_ = true;
    dragStartRaw_ = unbandedOffset(contentOffset());
    setTrackingMode(true);
    showIndicators();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(cg::Point windowPoint) {
    recordSample(windowPoint);
    cg::Point raw = dragStartRaw_;
    if (canScrollHorizontally()) raw.x -= windowPoint.x - startWindowPoint_.x;
    if (canScrollVertically()) raw.y -= windowPoint.y - startWindowPoint_.y;
    setContentOffset(rubberBandedOffset(raw));
}

void ScrollView::recordSample(cg::Point windowPoint) {
    samples_[sampleNext_] = {ns::Clock::mediaTime(), windowPoint};
    sampleNext_ = (sampleNext_ + 1) % 8;
    sampleCount_ = std::min(sampleCount_ + 1, 8);
}

cg::Vector ScrollView::releaseVelocity() const {
    if (sampleCount_ < 2) return {};
    const Sample& last = samples_[(sampleNext_ + 7) % 8];
    const Sample* oldest = &last;
    for (int i = 1; i < sampleCount_; ++i) {
        const Sample& s = samples_[(sampleNext_ + 7 - i) % 8];
        if (last.time - s.time > scroll_view_detail::kVelocityWindow) break;
        oldest = &s;
    }
    const double dt = (last.time - oldest->time) * 1000;
    if (dt <= 0) return {};
    return {-(last.point.x - oldest->point.x) / dt, -(last.point.y - oldest->point.y) / dt};
}

void ScrollView::endDragging(bool cancelled) {
    using namespace scroll_view_detail;
    // A refresh begun in this drag takes its room before the content springs back.
    if (auto r = refreshControl()) r->scrollViewWillEndDragging(*this);
    const cg::Vector v = cancelled ? cg::Vector{} : releaseVelocity();
    const cg::Point velocity{canScrollHorizontally() ? v.dx : 0, canScrollVertically() ? v.dy : 0};
    const cg::Point offset = contentOffset();
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const bool outside = offset.x < lo.x || offset.x > hi.x || offset.y < lo.y || offset.y > hi.y;
    const cg::Size b = bounds().size;

    // Where the content would come to rest.
    cg::Point projected = offset;
    double rate = decelerationRate_;
    if (pagingEnabled_) {
        auto page = [](double off, double vel, double size, double l, double h) {
            if (size <= 0) return clampTo(off, l, h);
            const double p = off / size;
            double t = std::round(p);
            if (vel > kPagingVelocity)
                t = std::floor(p) + 1;
            else if (vel < -kPagingVelocity)
                t = std::ceil(p) - 1;
            return clampTo(t * size, l, h);
        };
        projected = {page(offset.x, velocity.x, b.width, lo.x, hi.x), page(offset.y, velocity.y, b.height, lo.y, hi.y)};
        rate = kDecelerationRateFast;
    } else if (!outside) {
        auto project = [rate](double off, double vel) {
            return std::fabs(vel) < kMinFlickVelocity ? off : pixelRound(off + vel / -std::log(rate));
        };
        projected = {project(offset.x, velocity.x), project(offset.y, velocity.y)};
    }
    const cg::Point target0 = clampedOffset(projected);
    cg::Point target = target0;
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);

    // The motion that follows.
    auto m = std::make_unique<ScrollViewMotion>();
    const double now = ns::Clock::mediaTime();
    auto plan = [&](ScrollViewMotion::Axis& a, double off, double l, double h, double proj, double tgt, double tgt0) {
        if (off < l || off > h) {
            if (pagingEnabled_ || tgt != tgt0)
                ScrollViewMotion::startDecay(a, off, tgt, rate, false, now);
            else
                ScrollViewMotion::startSpring(a, off, 0, l, h, now);
        } else if (tgt != tgt0 || pagingEnabled_) {
            ScrollViewMotion::startDecay(a, off, tgt, rate, tgt < l || tgt > h, now);
        } else {
            ScrollViewMotion::startDecay(a, off, proj, rate, true, now);
        }
    };
    plan(m->x, offset.x, lo.x, hi.x, projected.x, target.x, target0.x);
    plan(m->y, offset.y, lo.y, hi.y, projected.y, target.y, target0.y);
    const bool willDecelerate =
        m->x.phase != ScrollViewMotion::Axis::Phase::Idle || m->y.phase != ScrollViewMotion::Axis::Phase::Idle;

    setTrackingMode(false);
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    dragging_ = false;
    if (!willDecelerate) {
        scheduleIndicatorHide(kIndicatorHideDelay);
        return;
    }
    m->kind = ScrollViewMotion::Kind::Decelerate;
    motion_ = std::move(m);
    decelerating_ = true;
    ensureDisplayLink();
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
}

void ScrollView::trackEnded(const TouchSet& touches, const EventPtr& event) {
    const auto keep = self<ScrollView>();
    event_ = event;
    if (scroll_view_detail::containsTouch(touches, secondTouch_)) {
        if (mode_ == TouchMode::Pinching) endPinch();
        secondTouch_.reset();
    }
    if (!scroll_view_detail::containsTouch(touches, touch_)) return;
    const cg::Point p = touch_->locationInView(nullptr);
    switch (mode_) {
        case TouchMode::None:
        case TouchMode::Swallowed:
            break;
        case TouchMode::Pinching:
            endPinch();
            break;
        case TouchMode::Custom: {
            recordSample(p);
            const cg::Vector v = releaseVelocity();
            customDragEnded({p.x - startWindowPoint_.x, p.y - startWindowPoint_.y}, {-v.dx, -v.dy}, false);
            break;
        }
        case TouchMode::Dragging:
            dragTo(p);
            endDragging(false);
            break;
        case TouchMode::Pending:
        case TouchMode::Content:
            // A touch lifted before the delay reaches the content now.
            if (!contentHasTouch_ && target_ && !pan_->failed()) contentReceived();
            if (contentHasTouch_ && target_) {
                const ViewPtr target = target_;
                contentHasTouch_ = false;
                // A gesture of the content that took the touch is not a tap on it, nor is a
                // drag past the slop that this view could not scroll for.
                const bool moved = std::hypot(p.x - startWindowPoint_.x, p.y - startWindowPoint_.y) > kDragSlop;
                contentTouchEnded(target.get(), touch_->locationInView(this),
                                  moved || GestureRecognizer::isTouchCancelledForView(touch_));
            }
            break;
    }
    pan_->finish(false);
    endSequence();
}

void ScrollView::trackCancelled(const TouchSet& touches, const EventPtr& event) {
    const auto keep = self<ScrollView>();
    event_ = event;
    if (scroll_view_detail::containsTouch(touches, secondTouch_)) {
        if (mode_ == TouchMode::Pinching) endPinch();
        secondTouch_.reset();
    }
    if (!scroll_view_detail::containsTouch(touches, touch_)) return;
    switch (mode_) {
        case TouchMode::Custom:
            customDragEnded({}, {}, true);
            break;
        case TouchMode::Dragging:
            endDragging(true);
            break;
        case TouchMode::Pinching:
            endPinch();
            break;
        default:
            // A beginning still held back never reaches the content.
            if (!contentHasTouch_) GestureRecognizer::cancelTouchForView(touch_, event);
            cancelContentTouch();
            break;
    }
    pan_->finish(true);
    endSequence();
}

void ScrollView::endSequence() {
    if (delayTimer_) {
        delayTimer_->invalidate();
        delayTimer_.reset();
    }
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        setTrackingMode(false);
    }
    touch_.reset();
    touches_.clear();
    target_.reset();
    event_.reset();
    contentHasTouch_ = false;
    mode_ = secondTouch_ ? TouchMode::Swallowed : TouchMode::None;
    if (secondTouch_) {
        touch_ = secondTouch_;
        secondTouch_.reset();
    }
    // A touch that stopped a bounce leaves the content past an edge: bring it back.
    if (!decelerating_ && !zooming_ && !(motion_ && motion_->kind != ScrollViewMotion::Kind::None)) {
        const cg::Point o = contentOffset();
        const cg::Point c = clampedOffset(o);
        if (!(c == o)) {
            auto m = std::make_unique<ScrollViewMotion>();
            const double now = ns::Clock::mediaTime();
            const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
            if (o.x != c.x) ScrollViewMotion::startSpring(m->x, o.x, 0, lo.x, hi.x, now);
            if (o.y != c.y) ScrollViewMotion::startSpring(m->y, o.y, 0, lo.y, hi.y, now);
            m->x.pos = o.x;
            m->y.pos = o.y;
            m->kind = ScrollViewMotion::Kind::Decelerate;
            motion_ = std::move(m);
            decelerating_ = true;
            ensureDisplayLink();
            if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
        }
    }
}
bool ScrollView::scrollWheel(cg::Vector delta) {
    const bool h = delta.dx != 0 && canScrollHorizontally();
    const bool v = delta.dy != 0 && canScrollVertically();
    if (!h && !v) return View::scrollWheel(delta);
    stopScrolling();
    cg::Point o = contentOffset();
    if (h) o.x += delta.dx;
    if (v) o.y += delta.dy;
    setContentOffset(clampedOffset(o));
    flashScrollIndicators();
    return true;
}

void ScrollView::setTrackingMode(bool on) {
    if (on == inTrackingMode_) return;
    inTrackingMode_ = on;
    auto app = Application::sharedApplication();
    if (on)
        app->pushRunLoopMode(ns::RunLoop::kTrackingMode);
    else
        app->popRunLoopMode();
}

// ---- Zoom ---------------------------------------------------------------------

ViewPtr ScrollView::zoomView() {
    auto d = delegate();
    if (!d) return nullptr;
    ViewPtr v = d->viewForZoomingInScrollView(*this);
    return v && v->superview() == this ? v : nullptr;
}

void ScrollView::applyZoomScale(double scale, bool keepCentre) {
    ViewPtr zv = zoomView();
    if (!zv || scale <= 0) return;
    const double old = zoomScale_;
    const cg::Size b = bounds().size;
    const cg::Point o = contentOffset();
    const cg::Point centre{o.x + b.width / 2, o.y + b.height / 2};
    zoomScale_ = scale;
    const cg::Point origin = zv->frame().origin;
    const cg::Size zs = zv->bounds().size;
    zv->setTransform(cg::AffineTransform::makeScale(scale, scale));
    zv->setCenter({origin.x + zs.width * scale / 2, origin.y + zs.height * scale / 2});
    const bool wasZooming = zooming_;
    zooming_ = true;  // the offset is set below, not clamped now
    setContentSize({zs.width * scale, zs.height * scale});
    zooming_ = wasZooming;
    if (keepCentre && old > 0) {
        const double k = scale / old;
        setContentOffset(clampedOffset({centre.x * k - b.width / 2, centre.y * k - b.height / 2}));
    }
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale) { setZoomScale(scale, false); }

void ScrollView::setZoomScale(double scale, bool animated) {
    ViewPtr zv = zoomView();
    if (!zv) return;
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    stopScrolling();
    if (!animated) {
        applyZoomScale(scale, true);
        return;
    }
    if (scale == zoomScale_) return;
    // The offset that keeps the centre, for the content at the new scale.
    const cg::Size b = bounds().size;
    const cg::Point o = contentOffset();
    const double k = scale / zoomScale_;
    const cg::Size zs = zv->bounds().size;
    const cg::Point lo = minimumContentOffset();
    const cg::Point hi{std::max(lo.x, zs.width * scale + contentInset_.right - b.width),
                       std::max(lo.y, zs.height * scale + contentInset_.bottom - b.height)};
    const cg::Point to{std::clamp((o.x + b.width / 2) * k - b.width / 2, lo.x, hi.x),
                       std::clamp((o.y + b.height / 2) * k - b.height / 2, lo.y, hi.y)};
    startScrollAnimation(to, scale, true);
}

void ScrollView::zoomToRect(const cg::Rect& rect, bool animated) {
    ViewPtr zv = zoomView();
    const cg::Rect r = rect.standardized();
    if (!zv || r.size.width <= 0 || r.size.height <= 0) return;
    const cg::Size b = bounds().size;
    const double scale = std::clamp(std::min(b.width / r.size.width, b.height / r.size.height), minimumZoomScale_,
                                    std::max(minimumZoomScale_, maximumZoomScale_));
    const cg::Point origin = zv->frame().origin;
    const cg::Size zs = zv->bounds().size;
    const cg::Point lo = minimumContentOffset();
    const cg::Point hi{std::max(lo.x, zs.width * scale + contentInset_.right - b.width),
                       std::max(lo.y, zs.height * scale + contentInset_.bottom - b.height)};
    const cg::Point to{std::clamp(origin.x + r.midX() * scale - b.width / 2, lo.x, hi.x),
                       std::clamp(origin.y + r.midY() * scale - b.height / 2, lo.y, hi.y)};
    stopScrolling();
    if (animated) {
        startScrollAnimation(to, scale, true);
        return;
    }
    applyZoomScale(scale, false);
    setContentOffset(to);
}

void ScrollView::beginPinch() {
    if (mode_ == TouchMode::Dragging) {
        dragging_ = false;
        setTrackingMode(false);
    }
    if (delayTimer_) delayTimer_->invalidate();
    cancelContentTouch();
    ViewPtr zv = zoomView();
    if (!zv) return;
    pan_->take();
    mode_ = TouchMode::Pinching;
    zooming_ = true;
    const cg::Point a = touch_->locationInView(this), b = secondTouch_->locationInView(this);
    pinchStartDistance_ = std::max(1.0, std::hypot(a.x - b.x, a.y - b.y));
    pinchStartScale_ = zoomScale_;
    pinchAnchor_ = zv->convertPointFromView({(a.x + b.x) / 2, (a.y + b.y) / 2}, this);
    if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, zv.get());
}

void ScrollView::pinchMoved() {
    ViewPtr zv = zoomView();
    if (!zv || !touch_ || !secondTouch_) return;
    const cg::Point a = touch_->locationInView(nullptr), b = secondTouch_->locationInView(nullptr);
    double s = pinchStartScale_ * std::hypot(a.x - b.x, a.y - b.y) / pinchStartDistance_;
    const double hiScale = std::max(minimumZoomScale_, maximumZoomScale_);
    if (s > hiScale)
        s = bouncesZoom_ ? hiScale * std::pow(s / hiScale, scroll_view_detail::kZoomResistance) : hiScale;
    else if (s < minimumZoomScale_)
        s = bouncesZoom_ ? minimumZoomScale_ * std::pow(s / minimumZoomScale_, scroll_view_detail::kZoomResistance)
                         : minimumZoomScale_;
    applyZoomScale(s, false);
    // Keep the content point that was under the fingers under their midpoint.
    const cg::Point midWindow{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const cg::Point midLocal = convertPointFromView(midWindow, nullptr);
    const cg::Point visible{midLocal.x - contentOffset().x, midLocal.y - contentOffset().y};
    const cg::Point anchor = zv->convertPointToView(pinchAnchor_, this);
    setContentOffset(clampedOffset({anchor.x - visible.x, anchor.y - visible.y}));
}

void ScrollView::endPinch() {
    if (mode_ != TouchMode::Pinching) return;
    mode_ = TouchMode::Swallowed;
    zooming_ = false;
    ViewPtr zv = zoomView();
    const double hiScale = std::max(minimumZoomScale_, maximumZoomScale_);
    const double clamped = std::clamp(zoomScale_, minimumZoomScale_, hiScale);
    if (zv && clamped != zoomScale_) {
        zoomBouncing_ = true;
        setZoomScale(clamped, true);
        zoomBouncing_ = true;
        return;
    }
    adjustOffsetIfNeeded();
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, zv.get(), zoomScale_);
}

// ---- Indicators ---------------------------------------------------------------

void ScrollView::setShowsHorizontalScrollIndicator(bool on) {
    showsHorizontalIndicator_ = on;
    if (horizontalIndicator_ && !on) horizontalIndicator_->setAlpha(0);
}

void ScrollView::setShowsVerticalScrollIndicator(bool on) {
    showsVerticalIndicator_ = on;
    if (verticalIndicator_ && !on) verticalIndicator_->setAlpha(0);
}

void ScrollView::setScrollIndicatorInsets(const EdgeInsets& insets) {
    indicatorInsets_ = insets;
    layoutIndicators();
}

void ScrollView::setIndicatorStyle(ScrollViewIndicatorStyle style) {
    indicatorStyle_ = style;
    if (!horizontalIndicator_) return;
    const Color c = style == ScrollViewIndicatorStyle::White   ? Color::colorWithWhite(1, 0.5)
                    : style == ScrollViewIndicatorStyle::Black ? Color::colorWithWhite(0, 0.5)
                                                               : Color::colorWithWhite(0, 0.35);
    horizontalIndicator_->setBackgroundColor(c);
    verticalIndicator_->setBackgroundColor(c);
}

void ScrollView::ensureIndicators() {
    if (horizontalIndicator_) return;
    for (ViewPtr* slot : {&horizontalIndicator_, &verticalIndicator_}) {
        auto v = View::create();
        v->setUserInteractionEnabled(false);
        v->setAlpha(0);
        v->layer()->setCornerRadius(scroll_view_detail::kIndicatorThickness / 2);
        *slot = v;
        addSubview(v);
    }
    setIndicatorStyle(indicatorStyle_);
}

void ScrollView::showIndicators() {
    const bool h = showsHorizontalIndicator_ && canScrollHorizontally() && contentSize_.width > bounds().size.width;
    const bool v = showsVerticalIndicator_ && canScrollVertically() && contentSize_.height > bounds().size.height;
    if (!h && !v) return;
    ensureIndicators();
    if (indicatorTimer_) {
        indicatorTimer_->invalidate();
        indicatorTimer_.reset();
    }
    horizontalIndicator_->layer()->removeAllAnimations();
    verticalIndicator_->layer()->removeAllAnimations();
    horizontalIndicator_->setAlpha(h ? 1 : 0);
    verticalIndicator_->setAlpha(v ? 1 : 0);
    bringSubviewToFront(horizontalIndicator_.get());
    bringSubviewToFront(verticalIndicator_.get());
    layoutIndicators();
}

void ScrollView::scheduleIndicatorHide(double delay) {
    if (!horizontalIndicator_) return;
    if (indicatorTimer_) indicatorTimer_->invalidate();
    std::weak_ptr<ScrollView> weak = self<ScrollView>();
    indicatorTimer_ = ns::Timer::timerWithTimeInterval(delay, false, [weak](ns::Timer&) {
        auto s = weak.lock();
        if (!s || s->dragging_ || s->decelerating_) return;
        s->indicatorTimer_.reset();
        ViewPtr h = s->horizontalIndicator_, v = s->verticalIndicator_;
        View::animateWithDuration(scroll_view_detail::kIndicatorFade, [h, v] {
            h->setAlpha(0);
            v->setAlpha(0);
        });
    });
    ns::RunLoop::main().addTimer(indicatorTimer_, ns::RunLoop::kCommonModes);
}

void ScrollView::flashScrollIndicators() {
    showIndicators();
    scheduleIndicatorHide(scroll_view_detail::kIndicatorFlash);
}

void ScrollView::layoutIndicators() {
    using namespace scroll_view_detail;
    if (!horizontalIndicator_) return;
    const cg::Rect b = bounds();
    const cg::Point o = b.origin;
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    auto place = [&](double off, double l, double h, double visible, double content, double trackStart,
                     double trackLength, double& pos, double& length) {
        length = trackLength * visible / std::max(content, 1.0);
        length = std::min(trackLength, std::max(length, kIndicatorMinLength));
        double frac = h > l ? (off - l) / (h - l) : 0;
        if (off < l) length -= l - off;
        if (off > h) length -= off - h;
        length = std::max(length, kIndicatorSquashedLength);
        frac = clampTo(frac, 0, 1);
        pos = trackStart + (trackLength - length) * frac;
    };
    const bool both = horizontalIndicator_->alpha() > 0 && verticalIndicator_->alpha() > 0;
    const double corner = both ? kIndicatorThickness + kIndicatorMargin : 0;
    {
        const double start = o.y + contentInset_.top + indicatorInsets_.top + kIndicatorMargin;
        const double track = b.size.height - contentInset_.top - contentInset_.bottom - indicatorInsets_.top -
                             indicatorInsets_.bottom - 2 * kIndicatorMargin - corner;
        double pos = 0, length = 0;
        place(o.y, lo.y, hi.y, b.size.height, contentSize_.height + contentInset_.top + contentInset_.bottom, start,
              std::max(track, 0.0), pos, length);
        verticalIndicator_->setFrame(
            {o.x + b.size.width - indicatorInsets_.right - kIndicatorMargin - kIndicatorThickness, pos,
             kIndicatorThickness, length});
    }
    {
        const double start = o.x + contentInset_.left + indicatorInsets_.left + kIndicatorMargin;
        const double track = b.size.width - contentInset_.left - contentInset_.right - indicatorInsets_.left -
                             indicatorInsets_.right - 2 * kIndicatorMargin - corner;
        double pos = 0, length = 0;
        place(o.x, lo.x, hi.x, b.size.width, contentSize_.width + contentInset_.left + contentInset_.right, start,
              std::max(track, 0.0), pos, length);
        horizontalIndicator_->setFrame(
            {pos, o.y + b.size.height - indicatorInsets_.bottom - kIndicatorMargin - kIndicatorThickness, length,
             kIndicatorThickness});
    }
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    if (!horizontalIndicator_) return;
    const auto& subs = subviews();
    const bool front = subs.size() >= 2 && subs[subs.size() - 1] == verticalIndicator_ &&
                       subs[subs.size() - 2] == horizontalIndicator_;
    if (!front && (horizontalIndicator_->alpha() > 0 || verticalIndicator_->alpha() > 0)) {
        bringSubviewToFront(horizontalIndicator_.get());
        bringSubviewToFront(verticalIndicator_.get());
    }
    layoutIndicators();
}

}  // namespace ui
