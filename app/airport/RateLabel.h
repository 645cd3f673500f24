#pragma once
// The round gauge of a traffic row: a ring around a disc that a rippling
// wave fills up to the level; a short status word in the middle. Ring and
// disc are the centre colour below the level 0.6 and red from it on.

#include <memory>
#include <optional>

#include "app/widgets/WaveView.h"
#include "ui/Label.h"

class RateLabel : public ui::View, public WaveViewDelegate {
    ZEL_VIEW(RateLabel, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Base colour of the wave and colour of the ring.
    void setCenterColor(const ui::Color& colour);
    // The gap between ring and disc.
    void setRingWith(double width);
    void setRateWithAnimation(double level, bool animated);
    void waveColorChanged(const ui::Color& colour) override;

    const std::optional<ui::Color>& centerColor() const { return centerColor_; }
    double ringWith() const { return ringWith_; }
    double rate() const { return rate_; }
    void setRate(double r) { rate_ = r; }
    const std::shared_ptr<WaveView>& centerView() const { return centerView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }

private:
    std::shared_ptr<WaveView> centerView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::optional<ui::Color> centerColor_;
    double ringWith_ = 0, rate_ = 0;
};
