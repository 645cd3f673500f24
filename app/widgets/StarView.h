#pragma once
// One rating star filled from the left to a fraction: the left part of the
// filled picture beside the right part of the empty one. Main thread.

#include <optional>
#include <string>

#include "ui/Image.h"
#include "ui/View.h"

class StarView : public ui::View {
    ZEL_VIEW(StarView, ui::View)
public:
    // With a prefix the pictures are "<prefix>_yes.png" and "<prefix>_no.png";
    // without one "Star_highlight.png" and "Star", loaded when first drawn.
    static std::shared_ptr<StarView> createWithFrame(const cg::Rect& frame, const std::optional<std::string>& prefix);

    double percent() const { return percent_; }
    // Stores the fraction and draws again.
    void setPercent(double percent);
    const ui::ImagePtr& starHighLightImage() const { return starHighLightImage_; }
    void setStarHighLightImage(ui::ImagePtr i) { starHighLightImage_ = std::move(i); }
    const ui::ImagePtr& starNormalImage() const { return starNormalImage_; }
    void setStarNormalImage(ui::ImagePtr i) { starNormalImage_ = std::move(i); }

    // fraction of the picture's width, its left part (or its right part), at the screen's scale.
    static ui::ImagePtr segmentImage(const ui::ImagePtr& image, double fraction, bool fromLeft);

    void drawRect(const cg::Rect& rect) override;

private:
    double percent_ = 0;
    ui::ImagePtr starHighLightImage_, starNormalImage_;
};
