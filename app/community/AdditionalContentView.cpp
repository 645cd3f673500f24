/*
 * Draws a titled, framed box around a follow-up review and sizes itself to the content it is
 * given. A nested ReviewContentView lays out the record; this view then fits the frame picture and
 * its own height to the result. Photo taps come back from the nested view and are passed on to a
 * weakly held delegate.
 */
#include "app/community/AdditionalContentView.h"

#include <algorithm>

#include "app/community/CommunityViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(AdditionalContentView)

void AdditionalContentView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    build();
}

std::shared_ptr<AdditionalContentView> AdditionalContentView::createWithFrame(const cg::Rect& frame,
                                                                              std::weak_ptr<AdditionDelegate> delegate) {
    auto v = AdditionalContentView::createWithFrame(frame);
    v->additionDelegate_ = std::move(delegate);
    return v;
}

// For a box 320 wide on a wide screen the picture is 300 wide and, starting at 18, ends at 318.
// The lower bound of 0 covers boxes narrower than 20.
double AdditionalContentView::backWidth() const {
    // The frame picture ends 2 points inside the block, which clips it: its
    // right border stays in sight (a screen's width less 36 ran past it).
    return std::max(0.0, std::min(ZelScreenMetrics::screenWidth() - 36, bounds().size.width - 20));
}

void AdditionalContentView::build() {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clearColor());
    backView_ = ui::ImageView::createWithFrame({18, 17, backWidth(), 140});
    backView_->setBackgroundColor(ui::Color::clearColor());
    if (auto image = ui::Image::imageNamed("review_additional_back.png"))
        backView_->setImage(image->resizableImageWithCapInsets({40, 30, 40, 40}));
    addSubview(backView_);
    titleLabel_ = community::label(12, "#7a7f83");
    titleLabel_->setFrame({23, 0, 88, 12});
    titleLabel_->setText("追加点评");
    addSubview(titleLabel_);
    contentView_ = ReviewContentView::createWithFrame({40, 30, frame().size.width - 40, 185});
    contentView_->setDelegate(std::static_pointer_cast<ReviewContentDelegate>(self<AdditionalContentView>()));
    addSubview(contentView_);
}

void AdditionalContentView::updateAdditionContent(const ns::Value& record) {
    contentView_->updateAdditionContent(record);
    // The height must be read after the content view has taken the record. A height of 100 gives a
    // picture 109 high and a box 156 high.
    const double h = contentView_->frame().size.height;
    backView_->setFrame({18, 17, backWidth(), h + 9});
    const cg::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.size.width, h + 56});
}

void AdditionalContentView::showPhoto(const ns::Value& record) {
    if (auto d = additionDelegate()) d->showAdditionPhoto(record);
}
