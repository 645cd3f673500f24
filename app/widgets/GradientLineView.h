#pragma once
// A horizontal bar with rounded ends, cut into sections whose pictures are
// slices of one gradient picture, uncovered from the left up to a progress
// fraction. Main thread.

#include <memory>
#include <vector>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class GradientLineView : public ui::View {
    ZEL_VIEW(GradientLineView, ui::View)
public:
    // initWithFrame:andColorsImage:.
    static std::shared_ptr<GradientLineView> createWithFrame(const cg::Rect& frame, ui::ImagePtr colorsImage);
    virtual void initWithFrame(const cg::Rect& frame, ui::ImagePtr colorsImage);
    // Plain creation (also by class name) still makes the content view, without a picture.
    void initWithFrame(const cg::Rect& frame) override { initWithFrame(frame, nullptr); }

    const ui::ImagePtr& colorsImage() const { return colorsImage_; }
    void setColorsImage(ui::ImagePtr image) { colorsImage_ = std::move(image); }
    // The plain view over the bounds that holds the sections.
    const ui::ViewPtr& contentView() const { return contentView_; }
    // Section ends as fractions 0 to 1, ascending.
    const std::vector<double>& sections() const { return sections_; }
    // Stores the ends and rebuilds the n + 1 section views.
    void setSections(std::vector<double> sections);
    // Shows the sections from the left edge up to fraction x width, with a
    // rounded end; the flag has no effect (nothing animates).
    void setProgress(double progress, bool animation);
    // The slice of the picture under section index (from the end before it,
    // 0 for the first, to its own end, 1 for the last); nullptr outside.
    ui::ImagePtr getImageAtSection(long index) const;

private:
    double sectionStart(long index) const;
    double sectionEnd(long index) const;

    ui::ImagePtr colorsImage_;
    ui::ViewPtr contentView_;
    std::vector<double> sections_;
};
