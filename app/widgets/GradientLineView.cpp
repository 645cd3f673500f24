/*
 * Shows slices of one picture side by side and uncovers them through a mask. setSections fills the
 * content view with one image view per section, and sectionStart and sectionEnd drive both the
 * placing and the slice that getImageAtSection cuts. setProgress only replaces the mask. The
 * slices are cut while setSections runs, so a picture set later shows only after another
 * setSections call.
 */
#include "app/widgets/GradientLineView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/ShapeLayer.h"

ZEL_DEFINE_CLASS(GradientLineView)

std::shared_ptr<GradientLineView> GradientLineView::createWithFrame(const cg::Rect& frame, ui::ImagePtr colorsImage) {
    auto view = std::make_shared<GradientLineView>();
    view->initWithFrame(frame, std::move(colorsImage));
    return view;
}

void GradientLineView::initWithFrame(const cg::Rect& frame, ui::ImagePtr colorsImage) {
    ui::View::initWithFrame(frame);
    colorsImage_ = std::move(colorsImage);
    contentView_ = ui::View::createWithFrame(bounds());
    contentView_->setClipsToBounds(true);
    contentView_->setBackgroundColor(backgroundColor());
    addSubview(contentView_);
}

// A section starts where the one before it ends: ends {0.3, 0.7} give starts 0, 0.3, 0.7 and ends
// 0.3, 0.7, 1. Beyond the last section both are 1, and below zero both are 0, which
// getImageAtSection sees as empty.
double GradientLineView::sectionStart(long index) const {
    if (index <= 0) return 0;
    const auto before = static_cast<std::size_t>(index - 1);
    return before < sections_.size() ? sections_[before] : 1;
}

double GradientLineView::sectionEnd(long index) const {
    if (index < 0) return 0;
    const auto at = static_cast<std::size_t>(index);
    return at < sections_.size() ? sections_[at] : 1;
}

void GradientLineView::setSections(std::vector<double> sections) {
    sections_ = std::move(sections);
    // A copy, because removing the views changes the list being walked.
    const auto old = contentView_->subviews();
    for (const auto& v : old) v->removeFromSuperview();

    const cg::Size size = bounds().size;
    // The <= is needed because n ends bound n + 1 sections; an empty list gives one section over
    // the full width.
    for (long j = 0; j <= static_cast<long>(sections_.size()); ++j) {
        const double start = sectionStart(j);
        const double end = sectionEnd(j);
        auto piece = ui::ImageView::createWithFrame({start * size.width, 0, (end - start) * size.width, size.height});
        piece->layer()->setCornerRadius(size.height / 2);
        piece->setClipsToBounds(true);
        piece->setImage(getImageAtSection(j));
        contentView_->addSubview(piece);
    }
}

ui::ImagePtr GradientLineView::getImageAtSection(long index) const {
    if (!colorsImage_) return nullptr;
    const double start = sectionStart(index);
    const double end = sectionEnd(index);
    if (end <= start) return nullptr;
    // The gradient is a double-scale picture: cut in pixels at twice its points.
    const cg::Size points = colorsImage_->size();
    // For a picture 300 points wide, the section from 0.3 to 0.7 is cut at pixel 180 with a width
    // of 240.
    return colorsImage_->imageCroppedToPixelRect(
        {start * points.width * 2, 0, (end - start) * points.width * 2, points.height * 2});
}

void GradientLineView::setProgress(double progress, bool) {
    const cg::Size size = bounds().size;
    const double width = size.width * progress;
    // A mask works by its opacity, so the grey itself is never seen. At progress 0.5 a 200 wide
    // bar gets a mask 100 wide; progress is used as given, without clamping.
    auto mask = ca::ShapeLayer::create();
    mask->setFrame({0, 0, width, size.height});
    mask->setCornerRadius(size.height / 2);
    mask->setBackgroundColor(qorinColor::hexColor("#d3d3d3"));
    cg::Path line;
    line.moveTo(0, size.height / 2);
    line.lineTo(width, size.height / 2);
    mask->setPath(std::move(line));
    mask->setLineJoin(cg::LineJoin::Round);
    mask->setLineCap(cg::LineCap::Round);
    mask->setLineWidth(size.height);
    contentView_->layer()->setMask(mask);
}
