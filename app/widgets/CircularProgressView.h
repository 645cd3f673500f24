#pragma once
// A filled ring sector on a track ring, drawn from the top clockwise; the
// ring's inner radius is 60 % of its outer. Main thread.

#include <memory>

#include "ui/Color.h"
#include "ui/View.h"

class CircularProgressView : public ui::View {
    ZEL_VIEW(CircularProgressView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    float progress() const { return progress_; }
    // Stores the fraction (0 to 1) and draws again.
    void setProgress(float progress);
    const ui::Color& progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(const ui::Color& color) { progressTintColor_ = color; }
    const ui::Color& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(const ui::Color& color) { trackTintColor_ = color; }

    void drawRect(const cg::Rect& rect) override;

private:
    float progress_ = 0;
    ui::Color progressTintColor_ = ui::Color::whiteColor();
    ui::Color trackTintColor_ = ui::Color::grayColor();
};
