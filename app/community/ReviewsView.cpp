/*
 * Builds a three-column grid of score tiles from a list of items. The shorter factories pass
 * defaults to the five-argument one, which fixes the geometry and then fills the grid. A later
 * updateReviewsWithArray call reuses that geometry and replaces the tiles. The view's own frame is
 * not fitted to the number of rows.
 */
#include "app/community/ReviewsView.h"

#include "app/community/ReviewView.h"
#include "ns/StringFormat.h"

ZEL_DEFINE_CLASS(ReviewsView)

void ReviewsView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
}

std::shared_ptr<ReviewsView> ReviewsView::createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                          cg::Size reviewSize) {
    return createWithFrame(frame, reviewArray, reviewSize, 17, false);
}

std::shared_ptr<ReviewsView> ReviewsView::createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                          cg::Size reviewSize, bool border) {
    return createWithFrame(frame, reviewArray, reviewSize, 17, border);
}

std::shared_ptr<ReviewsView> ReviewsView::createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                          cg::Size reviewSize, double hspace, bool border) {
    auto v = ReviewsView::createWithFrame(frame);
    // Replaces the header's margin of 17, so the first column starts at x 0. The geometry must be
    // set before updateReviewsWithArray, which reads it while placing tiles.
    v->xmargin_ = 0;
    v->hspace_ = hspace;
    v->vspace_ = 8;
    v->reviewSize_ = reviewSize;
    v->isShow_ = border;
    v->updateReviewsWithArray(reviewArray);
    return v;
}

std::string ReviewsView::scoreText(const ns::Value& score) {
    const double s = score.doubleValue();
    return s > 0 ? ns::stringWithFormat("%.1f", s) : std::string("--");
}

void ReviewsView::updateReviewsWithArray(const ns::Value& list) {
    if (!list.isArray() || list.asArray().empty()) return;
    // A copy of the child list, because removing a view changes the list being walked.
    const auto old = subviews();
    for (const auto& v : old) v->removeFromSuperview();
    std::size_t i = 0;
    for (const auto& item : list.asArray()) {
        // With 80 by 30 tiles, gaps 17 and 8 and margin 0, item 4 gets col 1 and row 1: x is 97, y
        // is 2 * 38 = 76.
        const double col = double(i % 3), row = double(i / 3);
        const cg::Rect f{xmargin_ + col * (hspace_ + reviewSize_.width), (row + 1) * (vspace_ + reviewSize_.height),
                         reviewSize_.width, reviewSize_.height};
        const std::string title = item["title"].isString() ? item["title"].asString() : item["title"].stringValue();
        const std::string score = scoreText(item["score"]);
        addSubview(isShow_ ? ReviewView::createWithFrame(f, title, score, true)
                           : ReviewView::createWithFrame(f, title, score));
        ++i;
    }
}
