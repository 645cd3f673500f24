#pragma once
// UIScrollView: a view whose bounds origin (the content offset) moves over a
// larger content, by a person's drag and flick, by code (animated or not),
// and by zooming one subview.
//
// The feel is the platform's: a drag follows the finger from where it came
// down once it has moved past a small slop; past an edge the content
// rubber-bands as (1 - 1 / (x * 0.55 / d + 1)) * d for a pull of x over a
// bounds dimension d; a flick decelerates with its velocity decaying by the
// deceleration rate per millisecond (0.998 normal, 0.99 fast) and springs
// back from an edge it crosses; paging lands on multiples of the bounds size.
// Motion runs on a display link of the common modes, in the clock's time
// (virtual in tests).
//
// Touches: a touch in the scroll view goes to the view under the finger and
// to its gesture recognisers, as anywhere else, and to the scroll view's own
// pan (panGestureRecognizer). With delaysContentTouches the view's
// touchesBegan waits until the finger has rested for 0.15 s or lifted. Once
// the finger moves past the slop along an axis the view scrolls, the pan
// begins: a content touch not yet handed over is never delivered; one already
// handed over is cancelled when canCancelContentTouches and
// touchesShouldCancelInContentView agree (not for controls, by default),
// otherwise the content keeps it and the view does not scroll. A gesture of
// the content that recognises first keeps the touch, and the view does not
// scroll. A nested scroll view's pan comes first; moving along an axis it does
// not scroll leaves the touch to the enclosing one. While a drag lasts the
// application's run-loop mode is the tracking mode
// (Application::currentRunLoopMode), which hosts and the test driver turn in.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "cg/Geometry.h"
#include "ui/EdgeInsets.h"
#include "ui/View.h"

namespace ns {
class Timer;
}

namespace ui {

class GestureRecognizer;
class RefreshControl;
class ScrollView;
class ScrollViewPanGestureRecognizer;
struct ScrollViewMotion;

// UIScrollViewDelegate; every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the content offset, programmatic ones included.
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    // velocity: points per millisecond of the content offset. The target may
    // be changed; the deceleration then ends there.
    virtual void scrollViewWillEndDragging(ScrollView& scrollView, cg::Point velocity, cg::Point& targetContentOffset) {
        (void)scrollView;
        (void)velocity;
        (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // After setContentOffset(offset, true) and scrollRectToVisible(rect, true).
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }

    // The subview that zooming scales; null: no zooming.
    virtual ViewPtr viewForZoomingInScrollView(ScrollView& scrollView) {
        (void)scrollView;
        return nullptr;
    }
    virtual void scrollViewWillBeginZooming(ScrollView& scrollView, View* view) {
        (void)scrollView;
        (void)view;
    }
    virtual void scrollViewDidZoom(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale) {
        (void)scrollView;
        (void)view;
        (void)scale;
    }

    // nullopt: not answered (true).
    virtual std::optional<bool> scrollViewShouldScrollToTop(ScrollView& scrollView) {
        (void)scrollView;
        return std::nullopt;
    }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) { (void)scrollView; }
};

// UIScrollViewIndicatorStyle.
enum class ScrollViewIndicatorStyle : std::uint8_t { Default = 0, Black = 1, White = 2 };

class ScrollView : public View {
    ZEL_VIEW(ScrollView, View)
public:
    // UIScrollViewDecelerationRateNormal and ...Fast: velocity kept per millisecond.
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    // How far (points) a finger moves before a drag starts.
    static constexpr double kDragSlop = 10;
    // How long a resting finger waits before its touch goes to the content.
    static constexpr double kContentTouchDelay = 0.15;
    // setContentOffset(offset, true) and the other scrolling animations.
    static constexpr double kScrollAnimationDuration = 0.3;

    ScrollView();
    ~ScrollView() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The pull-to-refresh spinner, one of the subviews (adding a refresh
    // control as a subview sets it too); null removes it.
    std::shared_ptr<RefreshControl> refreshControl() const { return refreshControl_.lock(); }
    void setRefreshControl(const std::shared_ptr<RefreshControl>& control);

    // The content offset is the bounds origin.
    cg::Point contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(cg::Point offset);
    // Stops any motion first; animated: over 0.3 s, then
    // scrollViewDidEndScrollingAnimation (nothing when already there).
    void setContentOffset(cg::Point offset, bool animated);
    cg::Size contentSize() const { return contentSize_; }
    // Outside a drag or deceleration an offset that no longer fits is
    // brought back in range (animated inside a view animation).
    virtual void setContentSize(cg::Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    virtual void setContentInset(const EdgeInsets& inset);
    // Scrolls just enough to show rect (content coordinates).
    void scrollRectToVisible(const cg::Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    // Bounce (and so drag) on that axis even when the content fits.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    // A tap on the status bar scrolls to the top (see scrollToTopInWindow).
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }

    // Scroll indicators: thin bars shown while the content moves.
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool on);
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool on);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets);
    ScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollViewIndicatorStyle style);
    // Shows the indicators for a moment.
    void flashScrollIndicators();

    // Touches of the content (see the top of this file).
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
    // Whether the content view takes the touch at all (true).
    virtual bool touchesShouldBegin(const TouchSet& touches, const EventPtr& event, View* contentView);
    // Whether a drag may take a touch the content already has: true, except
    // for controls.
    virtual bool touchesShouldCancelInContentView(View* view);

    // The recogniser of the drags (UIScrollView's panGestureRecognizer).
    std::shared_ptr<GestureRecognizer> panGestureRecognizer() const;

    // A finger is down (and may drag).
    bool isTracking() const { return tracking_; }
    // The content follows a finger.
    bool isDragging() const { return dragging_; }
    // The content moves on after a drag (deceleration, bounce, paging).
    bool isDecelerating() const { return decelerating_; }

    // Zooming scales the delegate's viewForZoomingInScrollView by its
    // transform and makes the content size its scaled size.
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    double zoomScale() const { return zoomScale_; }
    // Clamped to the limits; about the centre of what is shown. Nothing
    // without a view to zoom.
    void setZoomScale(double scale);
    void setZoomScale(double scale, bool animated);
    // Zooms so that rect (in the zoomed view's coordinates) fills the bounds
    // as far as the limits allow, centred.
    void zoomToRect(const cg::Rect& rect, bool animated);
    // A pinch may pass the limits for a while and springs back.
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool on) { bouncesZoom_ = on; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }

    // The status-bar tap of window: the one visible scroll view with
    // scrollsToTop (none when several) scrolls to its top, animated, unless
    // its delegate declines; then scrollViewDidScrollToTop. False when none did.
    static bool scrollToTopInWindow(Window& window);

    // The smallest and largest content offsets with the current insets.
    cg::Point minimumContentOffset() const;
    cg::Point maximumContentOffset() const;

    // View.
    void setBounds(const cg::Rect& bounds) override;
    void layoutSubviews() override;
    bool scrollWheel(cg::Vector delta) override;

protected:
    // Hooks for the table and collection views.
    // A touch sequence starts on target (null: on the scroll view itself);
    // false swallows it whole (no content touch, no drag).
    virtual bool touchSequenceShouldBegin(View* target, cg::Point location);
    // The content touch was handed to target / ended there (cancelled: taken
    // by a drag or cancelled by the system). location in the scroll view.
    virtual void contentTouchBegan(View* target, cg::Point location);
    virtual void contentTouchEnded(View* target, cg::Point location, bool cancelled);
    // Past the slop, before a drag starts: true takes the touch for a drag of
    // the subclass's own (a row swiped sideways), which then hears of it.
    virtual bool shouldBeginCustomDrag(cg::Vector translation, cg::Point start);
    virtual void customDragMoved(cg::Vector translation);
    virtual void customDragEnded(cg::Vector translation, cg::Vector velocity, bool cancelled);

    // Whether the content can move on each axis.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    // Stops deceleration and scrolling animations where they are (no end callbacks).
    void stopScrolling();

private:
    friend struct ScrollViewMotion;
    friend class ScrollViewPanGestureRecognizer;
    enum class TouchMode : std::uint8_t { None, Pending, Content, Dragging, Custom, Pinching, Swallowed };

    // Touches, as the pan sees them.
    void trackBegan(const TouchSet& touches, const EventPtr& event);
    void trackMoved(const TouchSet& touches, const EventPtr& event);
    void trackEnded(const TouchSet& touches, const EventPtr& event);
    void trackCancelled(const TouchSet& touches, const EventPtr& event);
    void beginSequence(const TouchPtr& touch, const EventPtr& event);
    // The content view gets the touch (at once, or once the delay is over).
    void contentReceived();
    void cancelContentTouch();
    bool shouldScrollFor(cg::Vector translation) const;
    void beginDragging();
    void dragTo(cg::Point windowPoint);
    void endDragging(bool cancelled);
    void endSequence();
    void recordSample(cg::Point windowPoint);
    cg::Vector releaseVelocity() const;  // of the content offset, points per millisecond

    // Pinch.
    void beginPinch();
    void pinchMoved();
    void endPinch();

    // Offsets and motion.
    cg::Point clampedOffset(cg::Point offset) const;
    cg::Point rubberBandedOffset(cg::Point raw) const;
    cg::Point unbandedOffset(cg::Point shown) const;
    void startScrollAnimation(cg::Point to, double toScale, bool zoom);
    void motionFinished(bool decelerated, bool animation, bool zoom);
    void ensureDisplayLink();
    void adjustOffsetIfNeeded();

    // Zoom.
    ViewPtr zoomView();
    void applyZoomScale(double scale, bool keepCentre);

    // Indicators.
    void ensureIndicators();
    void showIndicators();
    void scheduleIndicatorHide(double delay);
    void layoutIndicators();

    // Run-loop mode.
    void setTrackingMode(bool on);

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::weak_ptr<RefreshControl> refreshControl_;
    cg::Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    double decelerationRate_ = kDecelerationRateNormal;
    double minimumZoomScale_ = 1, maximumZoomScale_ = 1, zoomScale_ = 1;
    ScrollViewIndicatorStyle indicatorStyle_ = ScrollViewIndicatorStyle::Default;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool bouncesZoom_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollsToTop_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    bool zoomBouncing_ = false;
    bool inTrackingMode_ = false;

    // The touch sequence.
    TouchMode mode_ = TouchMode::None;
    TouchPtr touch_, secondTouch_;
    TouchSet touches_;
    EventPtr event_;
    ViewPtr target_;
    bool contentHasTouch_ = false;
    cg::Point startWindowPoint_;
    cg::Point dragStartRaw_;
    struct Sample {
        double time;
        cg::Point point;
    };
    Sample samples_[8];
    int sampleCount_ = 0, sampleNext_ = 0;
    std::shared_ptr<ns::Timer> delayTimer_;
    // Pinch.
    double pinchStartDistance_ = 0, pinchStartScale_ = 1;
    cg::Point pinchAnchor_;  // the content point under the fingers, unscaled

    std::shared_ptr<ScrollViewPanGestureRecognizer> pan_;
    std::unique_ptr<ScrollViewMotion> motion_;
    ViewPtr horizontalIndicator_, verticalIndicator_;
    std::shared_ptr<ns::Timer> indicatorTimer_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace ui
