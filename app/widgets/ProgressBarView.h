#pragma once
// A ring that fills clockwise from the top with an animated stroke, inside a
// thin outer ring. Every layout pass moves the progress on by 0.01 and
// animates the stroke from where it ended to the new end; the delegate
// hears each stroke animation's start and end (a caller that keeps calling
// run from the end report keeps the ring going). Main thread.

#include <memory>

#include "ca/Animation.h"
#include "ca/ShapeLayer.h"
#include "ui/Color.h"
#include "ui/View.h"

class ProgressBarView : public ui::View {
    ZEL_VIEW(ProgressBarView, ui::View)
public:
    static constexpr const char* kAnimationKey = "processAnimation";
    // What each layout pass adds to the progress.
    static constexpr double kLayoutStep = 0.01;

    void initWithFrame(const cg::Rect& frame) override;

    // While running: stores the progress cut to 0 .. 1 and asks for a
    // layout. While paused: only resumes; the value is dropped.
    void run(double progress);
    // Freezes the ring's animation (its layer's speed becomes 0).
    void pause();
    // Progress back to 0, without a new layout.
    void reset();

    std::shared_ptr<ca::AnimationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ca::AnimationDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::Color& progressBarColor() const { return progressBarColor_; }
    void setProgressBarColor(const ui::Color& color) { progressBarColor_ = color; }
    const ui::Color& wrapperColor() const { return wrapperColor_; }
    void setWrapperColor(const ui::Color& color);
    double progressBarShadowOpacity() const { return progressBarShadowOpacity_; }
    void setProgressBarShadowOpacity(double opacity) { progressBarShadowOpacity_ = opacity; }
    double progressBarArcWidth() const { return progressBarArcWidth_; }
    void setProgressBarArcWidth(double width) { progressBarArcWidth_ = width; }
    double wrapperArcWidth() const { return wrapperArcWidth_; }
    void setWrapperArcWidth(double width);
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double currentProgress() const { return currentProgress_; }
    void setCurrentProgress(double progress) { currentProgress_ = progress; }
    double lastProgress() const { return lastProgress_; }
    void setLastProgress(double progress) { lastProgress_ = progress; }
    // Made on first access; each access gives it the current stroke colour
    // and shadow opacity.
    const ca::ShapeLayerPtr& shapeLayer();

    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    std::weak_ptr<ca::AnimationDelegate> delegate_;
    ui::Color progressBarColor_ = ui::Color::whiteColor();
    ui::Color wrapperColor_ = ui::Color::whiteColor();
    double progressBarShadowOpacity_ = 0.1;
    double progressBarArcWidth_ = 2.0;
    double wrapperArcWidth_ = 1.0;
    double duration_ = 0.5;
    double currentProgress_ = 0;
    ca::ShapeLayerPtr shapeLayer_;
    double lastProgress_ = 0;
};

using ProgressBarViewPtr = std::shared_ptr<ProgressBarView>;
