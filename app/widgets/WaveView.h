#pragma once
// A round view whose background colour tells a level, its lower part covered
// by a moving translucent wave that rises to the level. The wave moves on a
// 0.02-second timer while the view is in a window. Main thread.

#include <map>
#include <memory>
#include <optional>

#include "ui/Color.h"
#include "ui/View.h"

namespace ns {
class Timer;
}

class WaveViewDelegate {
public:
    virtual ~WaveViewDelegate() = default;
    // The background colour becomes colour.
    virtual void waveColorChanged(const ui::Color& colour) { (void)colour; }
};

class WaveView : public ui::View {
    ZEL_VIEW(WaveView, ui::View)
public:
    ~WaveView() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Rounds the corners to half the width, clipping: a square view is a circle.
    void setFrame(const cg::Rect& frame) override;
    // Animated: the wave rises from empty to level, a step a tick; else it shows level at once.
    void setRateWithAnimation(double level, bool animated);

    double rate() const { return rate_; }
    void setRate(double r) { rate_ = r; }
    double currentRate() const { return currentRate_; }
    void setCurrentRate(double r) { currentRate_ = r; }
    const std::optional<ui::Color>& baseColor() const { return baseColor_; }
    void setBaseColor(std::optional<ui::Color> c) { baseColor_ = std::move(c); }
    // From each threshold up, its colour; below the first, the base colour.
    const std::map<double, ui::Color>& waveColorDic() const { return waveColorDic_; }
    void setWaveColorDic(std::map<double, ui::Color> d) { waveColorDic_ = std::move(d); }
    const std::shared_ptr<ns::Timer>& timer() const { return timer_; }
    std::shared_ptr<WaveViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WaveViewDelegate> d) { delegate_ = std::move(d); }
    double currentLinePointY() const { return currentLinePointY_; }

    // The colour of the level shown now; none without thresholds.
    std::optional<ui::Color> getWaveColor() const;
    // One tick: the amplitude swings between 1.0 and 1.5, the phase moves on.
    void animateWave();

    void drawRect(const cg::Rect& rect) override;
    void willMoveToWindow(ui::Window* newWindow) override;
    void didMoveToWindow() override;

private:
    void round();
    void startTimer();
    void stopTimer();

    double currentLinePointY_ = 0;
    double a_ = 1.5, b_ = 0;
    bool jia_ = false;
    double rate_ = 0, currentRate_ = 0;
    std::optional<ui::Color> baseColor_;
    std::map<double, ui::Color> waveColorDic_;
    std::shared_ptr<ns::Timer> timer_;
    // Waving when it left its window: it waves again when it comes back.
    bool resumeInWindow_ = false;
    std::weak_ptr<WaveViewDelegate> delegate_;
};
