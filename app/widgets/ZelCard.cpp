/*
 * Sets up a card with a thin shadow strip and three gesture recognizers, then turns their events
 * into movement and delegate calls. The tap and the vertical drag are reported to the delegate,
 * which decides what follows. The sideways swipe is settled here: past half the width to the left
 * the card slides out and is removed, otherwise it bounces back to the x it was created with. The
 * recognizers ask the card itself whether they may begin.
 */
#include "app/widgets/ZelCard.h"

#include <algorithm>
#include <cmath>

#include "ui/Screen.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(ZelCard)

void ZelCard::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // The resting x is taken once, at creation; later frame changes don't move the place a bounce
    // returns to.
    orignX_ = float(frame.origin.x);
    auto shadow = ui::View::createWithFrame(cg::Rect(0, 0, frame.size.width, 1));
    const auto& l = shadow->layer();
    l->setCornerRadius(2);
    l->setShadowColor(colorWithRGBHex(0x5E5C5C));
    l->setShadowOpacity(0.75);
    l->setShadowRadius(2);
    l->setShadowOffset({0, -2});
    l->setShadowPath(cg::Path::withRect(shadow->bounds()));
    // The shadow is cached as a bitmap, which needs the screen's scale to stay sharp on dense
    // displays.
    l->setShouldRasterize(true);
    l->setRasterizationScale(ui::Screen::mainScreen()->scale());
    addSubview(shadow);
    shadowView_ = shadow.get();
    panGestureEnabled_ = false;

    // The card owns its recognizers, so their actions hold it weakly; a strong capture would keep
    // the card alive for good.
    std::weak_ptr<ZelCard> weak = self<ZelCard>();
    std::weak_ptr<ui::GestureRecognizerDelegate> me = self<ZelCard>();
    tap_ = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock(); s && g.state() == ui::GestureRecognizerState::Recognized) s->tapped();
    });
    pan_ = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->dragged(static_cast<ui::PanGestureRecognizer&>(g));
    });
    panDel_ = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->swiped(static_cast<ui::PanGestureRecognizer&>(g));
    });
    for (const std::shared_ptr<ui::GestureRecognizer>& g :
         {std::static_pointer_cast<ui::GestureRecognizer>(tap_), std::static_pointer_cast<ui::GestureRecognizer>(pan_),
          std::static_pointer_cast<ui::GestureRecognizer>(panDel_)}) {
        g->setDelegate(me);
        addGestureRecognizer(g);
    }
}

// Each byte becomes a fraction of 255: 0x5E5C5C gives red 94/255 and green and blue 92/255.
ui::Color ZelCard::colorWithRGBHex(std::uint32_t hex) {
    return ui::Color::colorWithRed(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0);
}

// The two pans are kept apart here. The vertical one needs its flag, which the container sets; the
// swipe needs a card that is not popped and a mostly horizontal start. A velocity of (-300, 40)
// begins a swipe, (-100, 250) does not, and a tie is refused.
std::optional<bool> ZelCard::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    if (&g == pan_.get()) return panGestureEnabled_;
    if (&g == panDel_.get()) {
        if (auto d = delegate(); d && d->isCardPoped().value_or(false)) return false;
        const cg::Point v = panDel_->velocityInView(this);
        return std::fabs(v.x) > std::fabs(v.y);
    }
    return true;
}

// The tap ignores touches that land on a table cell's content view, leaving them to the table.
// Only the touched view itself is tested, not its ancestors.
std::optional<bool> ZelCard::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) {
    if (&g != tap_.get()) return true;
    const ns::Class* content = ns::Class::named("UITableViewCellContentView");
    return !(content && touch.view() && touch.view()->isKindOfClass(*content));
}

void ZelCard::tapped() {
    if (auto d = delegate()) d->didTapOnCard(*this);
}

void ZelCard::dragged(ui::PanGestureRecognizer& g) {
    const auto state = g.state();
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed) {
        const cg::Point t = g.translationInView(this);
        setCenter({center().x, center().y + t.y});
        // Clearing the translation makes the next event report only the movement since this one;
        // otherwise earlier movement would be added again.
        g.setTranslation({0, 0}, this);
    } else if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled) {
        if (auto d = delegate()) d->didDropCardWithVelocity(*this, g.velocityInView(this));
    }
}

double ZelCard::percentageWithOffset(double offset, double width) {
    return width > 0 ? std::clamp(offset / width, -1.0, 1.0) : 0;
}

// For a card 320 wide, a speed of 160 in either direction gives 0.35 - 0.15 * 0.5 = 0.275 s. The
// clamp keeps faster swipes at 0.2 s.
double ZelCard::animationDurationWithVelocity(double velocityX) const {
    const double w = bounds().size.width;
    if (!(w > 0)) return 0.35;
    return 0.35 - 0.15 * std::fabs(std::clamp(velocityX, -w, w)) / w;
}

// Exactly half the width still counts as None, as both comparisons are strict.
int ZelCard::directionWithPercentage(double percentage) {
    if (percentage < -0.5) return Left;
    if (percentage > 0.5) return Right;
    return None;
}

void ZelCard::swiped(ui::PanGestureRecognizer& g) {
    const double percentage = percentageWithOffset(frame().origin.x, frame().size.width);
    const double duration = animationDurationWithVelocity(g.velocityInView(this).x);
    const int direction = directionWithPercentage(percentage);
    const auto state = g.state();
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed) {
        const cg::Point t = g.translationInView(this);
        setCenter({center().x + t.x, center().y});
        updateAlpha();
        g.setTranslation({0, 0}, this);
    } else if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled) {
        // Only a left swipe removes the card; one to the right bounces like an undecided one. The
        // bounce first overshoots to the other side: released at 0.4 of its width, the card goes
        // 0.4 * 20 = 8 points left of its resting x, then back.
        if (direction == Left)
            moveWithDuration(duration, Left);
        else
            bounceWithDistance(percentage * 20);
    }
}

// The card fades with its distance from x 0: at -80 with a width of 320 the alpha is 0.75, and
// fully off to one side it is 0.
void ZelCard::updateAlpha() {
    const double w = frame().size.width;
    if (w > 0) setAlpha((w - std::fabs(float(frame().origin.x))) / w);
}

void ZelCard::moveToX(double x) {
    cg::Rect f = frame();
    f.origin.x = x;
    setFrame(f);
    updateAlpha();
}

void ZelCard::moveWithDuration(double duration, int direction) {
    std::weak_ptr<ZelCard> weak = self<ZelCard>();
    const double w = frame().size.width;
    ui::View::animateWithDuration(
        duration, 0, ui::ViewAnimationOptionCurveEaseOut | ui::ViewAnimationOptionAllowUserInteraction,
        [weak, w, direction] {
            if (auto s = weak.lock()) s->moveToX(direction == Left ? -w : w);
        },
        [weak](bool) {
            // The locked pointer keeps the card alive through the delegate call, in which the
            // container may drop its own reference.
            auto s = weak.lock();
            if (!s) return;
            s->removeFromSuperview();
            if (auto d = s->delegate()) d->didRemoveFromSuperview(*s);
        });
}

void ZelCard::bounceWithDistance(double distance) {
    std::weak_ptr<ZelCard> weak = self<ZelCard>();
    ui::View::animateWithDuration(
        0.2, 0, ui::ViewAnimationOptionCurveEaseOut,
        [weak, distance] {
            if (auto s = weak.lock()) s->moveToX(s->orignX_ - distance);
        },
        [weak](bool) {
            // Back in place it is wholly opaque again.
            ui::View::animateWithDuration(
                0.1, 0, ui::ViewAnimationOptionCurveEaseIn,
                [weak] {
                    if (auto s = weak.lock()) s->moveToX(s->orignX_);
                },
                nullptr);
        });
}
