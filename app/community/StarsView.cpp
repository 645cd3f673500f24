/*
 * Draws a score as a row of partly filled symbols and lets touches change it. The factories share
 * build, which creates the symbols, and then add a title or score label. A score arrives either
 * through setScore or through the touch handlers, which end in handleTouchAt; both paths update
 * the fill of the symbols and score_. No one is notified of a change, so the owner reads score().
 */
#include "app/community/StarsView.h"

#include <algorithm>
#include <cmath>

#include "app/community/CommunityViews.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(StarsView)

void StarsView::build(cg::Size size, double space, int number, double left, const std::optional<std::string>& image) {
    // A negative number counts as none. Five symbols 20 wide with a space of 5 give a width of 5 *
    // 20 + 4 * 5 = 120, at x 0, 25, 50, 75 and 100 when left is 0.
    const int n = std::max(0, number);
    setFrame({0, 0, n * size.width + std::max(0, n - 1) * space, size.height});
    setBackgroundColor(ui::Color::clearColor());
    for (int i = 0; i < n; ++i) {
        auto star = StarView::createWithFrame({left + (size.width + space) * i, 0, size.width, size.height}, image);
        star->setBackgroundColor(ui::Color::clearColor());
        star->setPercent(1);
        // Touches land on the row, which finds the symbol itself.
        star->setUserInteractionEnabled(false);
        starViewArr_.push_back(star);
        addSubview(star);
    }
}

StarsViewPtr StarsView::createWithStarSize(cg::Size size, double space, int number) {
    auto v = StarsView::createWithFrame(cg::RectZero);
    v->build(size, space, number, 0, std::nullopt);
    return v;
}

// The score given here goes into the label alone; filling the symbols takes a setScore call. With
// five symbols 20 wide and a space of 5, the label starts at 25 * 5 + 5 = 130.
StarsViewPtr StarsView::createWithStarSize(cg::Size size, double space, int number, double score) {
    auto v = createWithStarSize(size, space, number);
    v->scoreLabel_ = community::label(size.height, "#454545");
    v->scoreLabel_->setFrame({(size.width + space) * number + 5, 0, 60, size.height});
    v->scoreLabel_->setTextAlignment(ui::TextAlignment::Left);
    v->scoreLabel_->setText(ns::stringWithFormat("%.1f", score));
    v->insertSubviewAtIndex(v->scoreLabel_, 0);
    return v;
}

StarsViewPtr StarsView::createWithStarTitle(const std::string& title, double titleSpace, cg::Size size, double space,
                                            int number) {
    auto v = StarsView::createWithFrame(cg::RectZero);
    // titleSpace is passed as the left offset, so the first symbol starts where the title's frame
    // ends.
    v->build(size, space, number, titleSpace, std::nullopt);
    v->titleLabel_ = community::label(14, "#454545");
    v->titleLabel_->setFrame({0, 0, titleSpace, size.height});
    v->titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    v->titleLabel_->setText(title);
    v->insertSubviewAtIndex(v->titleLabel_, 0);
    return v;
}

// Differs from the overload above only in handing the picture name on to build.
StarsViewPtr StarsView::createWithStarTitle(const std::string& title, double titleSpace, cg::Size size, double space,
                                            int number, const std::string& image) {
    auto v = StarsView::createWithFrame(cg::RectZero);
    v->build(size, space, number, titleSpace, image);
    v->titleLabel_ = community::label(14, "#454545");
    v->titleLabel_->setFrame({0, 0, titleSpace, size.height});
    v->titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    v->titleLabel_->setText(title);
    v->insertSubviewAtIndex(v->titleLabel_, 0);
    return v;
}

void StarsView::setScore(double score) {
    const double n = double(starViewArr_.size());
    // NaN is caught first because clamp would let it through, and converting it to an index below
    // is undefined.
    score_ = std::isnan(score) ? 0 : std::clamp(score, 0.0, n);
    // A score of 3.4 out of 5 gives k = 3: symbols 0 to 2 are full, symbol 3 is filled to 0.4 and
    // symbol 4 is empty. At 5, k matches no index and the whole row is full.
    const auto k = std::size_t(std::floor(score_));
    for (std::size_t i = 0; i < starViewArr_.size(); ++i) {
        if (i < k)
            starViewArr_[i]->setPercent(1);
        else if (i == k)
            starViewArr_[i]->setPercent(score_ - double(k));
        else
            starViewArr_[i]->setPercent(0);
    }
    if (scoreLabel_) scoreLabel_->setText(ns::stringWithFormat("%.1f", score));
}

void StarsView::handleTouchAt(double x) {
    if (!selectable_) return;
    // The symbol count stands for "none hit". A touch in a gap or beyond the row then returns
    // early and keeps the score. Both edges belong to a symbol, and where two touch, the left one
    // wins.
    std::size_t j = starViewArr_.size();
    for (std::size_t i = 0; i < starViewArr_.size(); ++i) {
        const cg::Rect f = starViewArr_[i]->frame();
        if (f.origin.x <= x && x <= f.origin.x + f.size.width) {
            j = i;
            break;
        }
    }
    if (j == starViewArr_.size()) return;
    double sum = 0;
    for (std::size_t i = 0; i < starViewArr_.size(); ++i) {
        double p = i < j ? 1 : 0;
        if (i == j) {
            const cg::Rect f = starViewArr_[i]->frame();
            // With symbols 20 wide and a space of 5, x = 60 falls in symbol 2, which starts at 50.
            // Decimals give it 0.5 and a score of 2.5; without them it fills and the score is 3.
            // The width check avoids dividing by zero.
            p = supportDecimal_ && f.size.width > 0 ? (x - f.origin.x) / f.size.width : 1;
        }
        starViewArr_[i]->setPercent(p);
        sum += p;
    }
    score_ = sum;
}

void StarsView::handleTouches(const ui::TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    // Just the first touch counts. It is converted to this view's coordinates, the ones the
    // symbols' frames use.
    handleTouchAt(touches.front()->locationInView(this).x);
}

void StarsView::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) { handleTouches(touches); }
void StarsView::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) { handleTouches(touches); }
void StarsView::touchesEnded(const ui::TouchSet& touches, const ui::EventPtr&) { handleTouches(touches); }
// A cancelled touch is scored like the others, so the score from before the drag is not restored.
void StarsView::touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr&) { handleTouches(touches); }
