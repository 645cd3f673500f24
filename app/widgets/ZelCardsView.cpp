/*
 * Keeps cards from a data source in sections and moves them between two arrangements inside one
 * scroll view. reloadData fills the sections, and listPlaces works out the y of each card for both
 * the list layout and the pull-down spread. A tap switches between the list and a popped card
 * above a gathered stack, with cardIsPoped_ holding the current state. Cards report taps, drops
 * and removals back here through their delegate. Positions are in content coordinates, so those
 * meant to stay on screen add the content offset.
 */
#include "app/widgets/ZelCardsView.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/ZelCardScrollView.h"

ZEL_DEFINE_CLASS(ZelCardsView)

void ZelCardsView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    scrollView_ = ZelCardScrollView::createFilling(*this, std::weak_ptr<ui::ScrollViewDelegate>(self<ZelCardsView>()));
    arySections_.reserve(5);
}

std::vector<ZelCardPtr> ZelCardsView::allCards() const {
    std::vector<ZelCardPtr> out;
    for (const auto& s : arySections_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Rebuilds everything from the data source. Sections left without cards are not kept, and
// sectionNumbers_ records where the others came from: with 2, 0 and 3 rows, arySections_ has two
// entries and sectionNumbers_ is {0, 2}. Without a source the list ends up empty; a source that
// gives no section count is taken to have one.
void ZelCardsView::reloadData() {
    setUserInteractionEnabled(false);
    deleteAllCards();
    auto source = dataSource();
    const long sections = source ? source->numberOfSectionsInCardsView(*this).value_or(1) : 0;
    std::weak_ptr<ZelCardViewDelegate> me = self<ZelCardsView>();
    for (long s = 0; s < sections; ++s) {
        const long rows = source->cardsViewNumberOfRowsInSection(*this, s).value_or(0);
        std::vector<ZelCardPtr> cards;
        for (long r = 0; r < rows; ++r) {
            auto card = source->cardsViewCardForRowAtIndexPath(*this, ui::IndexPath::indexPathForRowInSection(r, s));
            // A missing card leaves no gap, so later cards in the section get a lower row than the
            // source's.
            if (!card) continue;
            card->setDelegate(me);
            scrollView_->addSubview(card);
            cards.push_back(std::move(card));
        }
        if (cards.empty()) continue;
        arySections_.push_back(std::move(cards));
        sectionNumbers_.push_back(s);
    }
    listLayoutCards();
    setUserInteractionEnabled(true);
}

// Returns one y per card in the order of allCards, and the end of the content through y. With a
// header of 10, covered heights of 50, a separator of 8, a footer of 20 and sections of 2 and 1
// cards, the places are 10, 60 and 118 and the end is 188.
std::vector<double> ZelCardsView::listPlaces(double& y) const {
    auto d = delegate();
    auto ask = [&](auto fn) { return d ? (d.get()->*fn)(*const_cast<ZelCardsView*>(this)).value_or(0) : 0.0; };
    y = ask(&ZelCardsViewDelegate::heightForHeaderInCardsView);
    const double separator = ask(&ZelCardsViewDelegate::heightForSeparatorInCardsView);
    std::vector<double> places;
    for (std::size_t s = 0; s < arySections_.size(); ++s) {
        // The delegate is asked with the data source's section number, not the index among the
        // kept sections.
        const double covered =
            d ? d->heightForCoveredRowInCardsViewInSection(*const_cast<ZelCardsView*>(this), sectionNumbers_[s])
                    .value_or(0)
              : 0;
        for (std::size_t r = 0; r < arySections_[s].size(); ++r) {
            places.push_back(y);
            y += covered;
        }
        if (s + 1 < arySections_.size()) y += separator;
    }
    y += ask(&ZelCardsViewDelegate::heightForFooterInCardsView);
    return places;
}

void ZelCardsView::listLayoutCards() {
    double end = 0;
    const auto places = listPlaces(end);
    const auto cards = allCards();
    const double w = bounds().size.width;
    // Resetting x and width as well undoes the narrowing of the gathered stack; each card keeps
    // its own height.
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i]->setFrame(cg::Rect(0, places[i], w, cards[i]->frame().size.height));
    // The content is at least as high as the view, even for a short list.
    setScrollContentSize({w, std::max(std::floor(end), bounds().size.height)});
}

void ZelCardsView::setScrollContentSize(cg::Size size) { scrollView_->setContentSize(size); }

void ZelCardsView::dragList() {
    const double o = scrollView_->contentOffset().y;
    if (o > 0) return;
    double end = 0;
    const auto places = listPlaces(end);
    const auto cards = allCards();
    for (std::size_t k = 0; k < cards.size(); ++k) {
        cg::Rect f = cards[k]->frame();
        // On screen the first card stays still while the others fan out below it. At an offset of
        // -50, card k is placed at its list y - 50 + 5k, and the scroll view shows that 50 lower,
        // so it appears 5k below its usual place. At 0 the plain places return.
        f.origin.y = places[k] + o - (o / 10) * double(k);
        cards[k]->setFrame(f);
    }
}

void ZelCardsView::scrollViewDidScroll(ui::ScrollView&) { dragList(); }

ZelCardPtr ZelCardsView::cardForIndexPath(const ui::IndexPath& path) const {
    if (path.section < 0 || std::size_t(path.section) >= arySections_.size()) return nullptr;
    const auto& s = arySections_[std::size_t(path.section)];
    return path.row >= 0 && std::size_t(path.row) < s.size() ? s[std::size_t(path.row)] : nullptr;
}

long ZelCardsView::indexForCard(const ZelCard& card) const {
    const auto cards = allCards();
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].get() == &card) return long(i);
    return 0;
}

ui::IndexPath ZelCardsView::indexPathForCard(const ZelCard& card) const {
    for (std::size_t s = 0; s < arySections_.size(); ++s)
        for (std::size_t r = 0; r < arySections_[s].size(); ++r)
            if (arySections_[s][r].get() == &card) return ui::IndexPath::indexPathForRowInSection(long(r), long(s));
    return {};
}

void ZelCardsView::deletecCardForIndexPath(const ui::IndexPath& path) {
    // This pointer keeps the card alive while its section entry is erased. The delegate method is
    // called directly, since taking a card off its superview here does not notify the container.
    auto card = cardForIndexPath(path);
    if (!card) return;
    card->removeFromSuperview();
    didRemoveFromSuperview(*card);
}

void ZelCardsView::deleteAllCards() {
    for (const auto& c : allCards()) c->removeFromSuperview();
    arySections_.clear();
    sectionNumbers_.clear();
}

// The gathered stack starts 60 points above the visible bottom: with a height of 568 and an offset
// of 100 that is y 608.
double ZelCardsView::gatherTop() const { return bounds().size.height - 60 + scrollView_->contentOffset().y; }

void ZelCardsView::moveCard(ZelCard& card, double y, double duration, ui::View::Completion completion) {
    std::weak_ptr<ZelCard> weak = card.self<ZelCard>();
    ui::View::animateWithDuration(
        duration, 0, ui::ViewAnimationOptionCurveEaseOut,
        [weak, y] {
            if (auto c = weak.lock()) {
                cg::Rect f = c->frame();
                f.origin.y = y;
                c->setFrame(f);
            }
        },
        std::move(completion));
}

void ZelCardsView::animateListLayout() {
    std::weak_ptr<ZelCardsView> weak = self<ZelCardsView>();
    ui::View::animateWithDuration(
        0.4, 0, ui::ViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto s = weak.lock()) s->listLayoutCards();
        },
        nullptr);
}

void ZelCardsView::popCardWithDuratuin(ZelCard& card, double duration) {
    moveCard(card, scrollView_->contentOffset().y + 20, duration, nullptr);
}

// Stacks the other cards so that each is a little wider and 5 points lower than the one before.
// With 4 cards in all, m is 4: the first is narrowed by 4 and inset by 2, the next narrowed by 3
// and inset by 1.5. The cap of 12 limits how narrow the first can get.
void ZelCardsView::overlayCardWithout(const ZelCard& card) {
    const auto cards = allCards();
    const double m = double(std::min<std::size_t>(cards.size(), 12));
    const double top = gatherTop();
    // This block captures locals by reference, so it has to run before the method returns; the
    // blocks that may run later hold weak pointers instead.
    ui::View::animateWithDuration(
        0.4, 0, ui::ViewAnimationOptionCurveEaseOut,
        [&] {
            int f = 0;
            for (const auto& c : cards) {
                if (c.get() == &card) continue;
                cg::Rect r = c->frame();
                r.origin.x += (m - f) / 2;
                r.size.width -= m - f;
                r.origin.y = top + 5 * f;
                c->setFrame(r);
                ++f;
            }
        },
        nullptr);
}

void ZelCardsView::didTapOnCard(ZelCard& card) {
    if (cardIsPoped_) {
        animateListLayout();
        cardIsPoped_ = false;
        scrollView_->setScrollEnabled(true);
        card.setPanGestureEnabled(false);
        return;
    }
    popCardWithDuratuin(card, 0.4);
    overlayCardWithout(card);
    cardIsPoped_ = true;
    // Scrolling is off while a card is popped, because the popped card and the stack were placed
    // for the current offset.
    scrollView_->setScrollEnabled(false);
    card.setPanGestureEnabled(true);
}

// The card returns to its popped place unless it was dragged down by at least a third of its
// height. At offset 0 a card 300 high rests at 20: dropped at 119 it goes back up, at 120 it joins
// the stack. The velocity plays no part.
void ZelCardsView::didDropCardWithVelocity(ZelCard& card, cg::Point) {
    const double popped = scrollView_->contentOffset().y + 20;
    if (card.frame().origin.y - popped < card.frame().size.height / 3) {
        popCardWithDuratuin(card, 0.3);
        return;
    }
    std::weak_ptr<ZelCardsView> weak = self<ZelCardsView>();
    std::weak_ptr<ZelCard> weakCard = card.self<ZelCard>();
    // Dropped low enough: it goes back into the gathered stack, and the list opens again.
    moveCard(card, gatherTop() + 5 * double(indexForCard(card)) + 5, 0.2, [weak, weakCard](bool) {
        auto s = weak.lock();
        auto c = weakCard.lock();
        // cardIsPoped_ is still set at this point, so the tap handler takes its closing branch and
        // restores the list.
        if (s && c) s->didTapOnCard(*c);
    });
}

// Forgets a card that has left the screen, whether swiped away or deleted by index path, and
// closes the gap with an animated layout.
void ZelCardsView::didRemoveFromSuperview(ZelCard& card) {
    for (std::size_t s = 0; s < arySections_.size(); ++s) {
        auto& cards = arySections_[s];
        auto it = std::find_if(cards.begin(), cards.end(), [&](const ZelCardPtr& c) { return c.get() == &card; });
        if (it == cards.end()) continue;
        cards.erase(it);
        if (cards.empty()) {
            arySections_.erase(arySections_.begin() + std::ptrdiff_t(s));
            // Both vectors lose the same index, or listPlaces would ask for the heights of the
            // wrong sections.
            sectionNumbers_.erase(sectionNumbers_.begin() + std::ptrdiff_t(s));
        }
        break;
    }
    animateListLayout();
}
