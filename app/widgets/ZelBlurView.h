#pragma once
// A frosted copy of a region of another view laid over it: the region of a
// snapshot, blurred and tinted, optionally growing in from one edge (and
// leaving towards it) as a wipe. It shows one frozen copy until renewed.
// Main thread.

#include <memory>

#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ZelBlurView : public ui::View {
    ZEL_VIEW(ZelBlurView, ui::View)
public:
    // How the view enters and leaves: 0 at once, from the top edge (1), the
    // bottom (2), the left (3) or the right (4).
    enum AnimationType : int { None = 0, FromTop = 1, FromBottom = 2, FromLeft = 3, FromRight = 4 };

    void initWithFrame(const cg::Rect& frame) override;

    // Shows the blur of rect (container's coordinates) of source, inserted into container.
    void addToView(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation);
    // The same in place, with a fresh copy.
    void updateView(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation);
    // Leaves; removed from its parent afterwards when removed is true.
    void hideViewAndRemoved(bool removed);

    int animationType() const { return animationType_; }
    void setAnimationType(int t) { animationType_ = t; }
    const ui::ImageViewPtr& imageView() const { return imageView_; }
    void setImageView(ui::ImageViewPtr v) { imageView_ = std::move(v); }
    const ui::Color& tintColor() const { return tint_; }
    void setTintColor(const ui::Color& c) { tint_ = c; }
    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double r) { blurRadius_ = r; }
    double saturationDeltaFactor() const { return saturationDeltaFactor_; }
    void setSaturationDeltaFactor(double f) { saturationDeltaFactor_ = f; }
    double animateWithDuration() const { return animateWithDuration_; }
    void setAnimateWithDuration(double d) { animateWithDuration_ = d; }

private:
    void show(ui::View& container, const cg::Rect& rect, const ui::View& source, int animation, bool insert);
    // The line a type starts from (and leaves to): the view's frame and the picture's origin.
    struct Edge {
        cg::Rect frame;
        cg::Point picture;
    };
    Edge edgeOf(int type, const cg::Rect& rect, cg::Size picture) const;

    int animationType_ = None;
    ui::ImageViewPtr imageView_;
    ui::Color tint_ = ui::Color::colorWithWhite(0.9, 0.73);
    double blurRadius_ = 5.0;
    double saturationDeltaFactor_ = 1.8;
    double animateWithDuration_ = 0.3;
};
