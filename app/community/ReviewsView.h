#pragma once
// Item scores laid out as a grid of ReviewView tiles, three a row; the first
// row starts one row step below the top. The owner sizes the view.

#include <memory>

#include "ns/Value.h"
#include "ui/View.h"

class ReviewsView : public ui::View {
    ZEL_VIEW(ReviewsView, ui::View)
public:
    // Margin 17, gaps 17 and 8, no borders, no tiles.
    void initWithFrame(const cg::Rect& frame) override;
    static std::shared_ptr<ReviewsView> createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                        cg::Size reviewSize);
    static std::shared_ptr<ReviewsView> createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                        cg::Size reviewSize, bool border);
    static std::shared_ptr<ReviewsView> createWithFrame(const cg::Rect& frame, const ns::Value& reviewArray,
                                                        cg::Size reviewSize, double hspace, bool border);

    // Items with "title" and "score"; an empty list keeps the tiles shown.
    void updateReviewsWithArray(const ns::Value& list);
    // "%.1f" of a score above 0, else "--".
    static std::string scoreText(const ns::Value& score);

    double xmargin() const { return xmargin_; }
    double hspace() const { return hspace_; }
    double vspace() const { return vspace_; }
    cg::Size reviewSize() const { return reviewSize_; }
    bool isShow() const { return isShow_; }

private:
    double xmargin_ = 17, hspace_ = 17, vspace_ = 8;
    cg::Size reviewSize_{0, 0};
    bool isShow_ = false;
};

using ReviewsViewPtr = std::shared_ptr<ReviewsView>;
