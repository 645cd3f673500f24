#pragma once
// A pie-shaped track with an arrow that travels round the rim: the sector
// still to go is filled, from the arrow clockwise round to the top. Main thread.

#include <memory>

#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class CircleView : public ui::View {
    ZEL_VIEW(CircleView, ui::View)
public:
    static std::shared_ptr<CircleView> createWithFrame(const cg::Rect& frame, const ui::Color& trackColor);

    double rate() const { return rate_; }
    float progress() const { return progress_; }
    void setProgress(float progress);
    // Puts the arrow at the fraction of the way round (0 at the top, clockwise) and draws again.
    void updateCircleRate(double fraction);
    const ui::ImageViewPtr& arrow() const { return arrow_; }
    const ui::Color& trackColor() const { return trackColor_; }
    void setTrackColor(const ui::Color& c) { trackColor_ = c; }

    void drawRect(const cg::Rect& rect) override;

private:
    double rate_ = 0;
    ui::ImageViewPtr arrow_;
    ui::Color trackColor_;
    float progress_ = 0;
};
