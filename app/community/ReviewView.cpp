/*
 * Builds a score tile in two steps: the overload taking only a rect makes the plain white, rounded
 * view, and the overloads taking texts then add the two labels. Both of these set space_ before
 * calling addLabels, which reads it to place the score.
 */
#include "app/community/ReviewView.h"

#include "app/community/CommunityViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(ReviewView)

void ReviewView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(4);
}

void ReviewView::addLabels(const std::string& title, const std::string& score, double fontSize) {
    titleString_ = title;
    scoreString_ = score;
    const cg::Size s = frame().size;
    titleLabel_ = community::label(fontSize, "#7a7f83");
    titleLabel_->setFrame({5, 0, s.width - 10, s.height});
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setText(title);
    addSubview(titleLabel_);
    scoreLabel_ = community::label(fontSize, "#fe5d2b");
    // The score starts at space_ and runs to the right edge: in a tile 100 wide with space_ 52 it
    // gets 48 points.
    scoreLabel_->setFrame({space_, 0, s.width - space_, s.height});
    scoreLabel_->setTextAlignment(ui::TextAlignment::Left);
    scoreLabel_->setText(score);
    addSubview(scoreLabel_);
}

ReviewViewPtr ReviewView::createWithFrame(const cg::Rect& frame, const std::string& title, const std::string& score,
                                          bool border) {
    auto v = ReviewView::createWithFrame(frame);
    if (border) {
        v->layer()->setBorderWidth(1);
        v->layer()->setBorderColor(qorinColor::hexColor("#eeeeee"));
    }
    // Must come before addLabels, since the label frames are computed once there and not laid out
    // again.
    v->space_ = 52;
    v->addLabels(title, score, 10);
    return v;
}

ReviewViewPtr ReviewView::createWithFrame(const cg::Rect& frame, const std::string& title, const std::string& score) {
    auto v = ReviewView::createWithFrame(frame);
    v->space_ = 56;
    v->addLabels(title, score, 12);
    return v;
}
