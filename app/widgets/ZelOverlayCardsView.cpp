#include "app/widgets/ZelOverlayCardsView.h"

#include <algorithm>
#include <iostream>

#include "app/widgets/ZelCardScrollView.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(ZelOverlayCardsView)

void ZelOverlayCardsView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    scrollView_ =
        ZelCardScrollView::createFilling(*this, std::weak_ptr<ui::ScrollViewDelegate>(self<ZelOverlayCardsView>()));
    aryCards_.reserve(10);
}

void ZelOverlayCardsView::reloadData() {
    auto source = dataSource();
    auto d = delegate();
    if (!source || !d) {
        ns::logDebug("-----------------reloadData ");
        return;
    }
    setUserInteractionEnabled(false);
    const bool wasEmpty = aryCards_.empty();
    const int a = int(aryCards_.size());
    const int b = int(source->numberOfRowsInCardsView(*this).value_or(0));
    for (int i = 0; i < std::min(a, b); ++i) source->cardsViewUpadteCardForRowAtIndex(*this, *aryCards_[i], i);
    std::weak_ptr<ZelCardViewDelegate> me = self<ZelOverlayCardsView>();
    for (int row = a; row < b; ++row) {
        // A row without a card is skipped; the later ones move up.
        auto card = source->cardsViewCardForRowAtIndex(*this, row);
        if (!card) continue;
        card->setDelegate(me);
        scrollView_->addSubview(card);
        aryCards_.push_back(std::move(card));
    }
    if (b < a) {
        for (int i = std::max(b, 0); i < a; ++i) aryCards_[i]->removeFromSuperview();
        aryCards_.resize(std::size_t(std::max(b, 0)));
    }
    cardHeaderHeight_ = 0;
    cardSeparatorHeight_ = 0;
    if (auto h = d->heightForCoveredRowInCardsView(*this)) cardHeight_ = *h;
    if (auto h = d->heightForOverlayInCardsView(*this)) cardOverlayHeight_ = *h;
    cardHeaderHeight_ = d->heightForHeaderInCardsView(*this).value_or(0);
    cardSeparatorHeight_ = d->heightForSeparatorInCardsView(*this).value_or(0);
    layoutCards();
    if (wasEmpty) {
        setAlpha(0);
        std::weak_ptr<ZelOverlayCardsView> weak = self<ZelOverlayCardsView>();
        ui::View::animateWithDuration(0.3, [weak] {
            if (auto s = weak.lock()) s->setAlpha(1);
        });
    }
    setUserInteractionEnabled(true);
}

void ZelOverlayCardsView::setNeedsReload() {
    // The deferred call keeps the view until it has run.
    auto keep = self<ZelOverlayCardsView>();
    ns::dispatchAsync(ns::mainQueue(), [keep] { keep->reloadData(); });
}

void ZelOverlayCardsView::deleteAllCards() {
    for (const auto& c : aryCards_) c->removeFromSuperview();
    aryCards_.clear();
}

void ZelOverlayCardsView::layoutCards() {
    const auto n = float(aryCards_.size());
    const auto o = float(scrollView_->contentOffset().y);
    const auto height = float(scrollView_->bounds().size.height);
    const float pitch = cardHeight_ + cardSeparatorHeight_, ov = cardOverlayHeight_, hd = cardHeaderHeight_;
    for (std::size_t i = 0; i < aryCards_.size(); ++i) {
        const auto k = float(i);
        float y;
        bool stacked = true;
        if (pitch * k + hd - o <= k * ov)
            y = o + k * ov;  // in the stack at the top edge
        else if (pitch * k - o >= height - (n - k) * ov)
            y = o + height - (n - k) * ov;  // in the stack at the bottom edge
        else {
            y = pitch * k + hd;
            stacked = false;
        }
        auto& card = *aryCards_[i];
        card.enableShadow(stacked);
        cg::Rect f = card.frame();
        f.origin.y = y;
        card.setFrame(f);
    }
    scrollView_->setContentSize({bounds().size.width, double(pitch * n + hd)});
}

void ZelOverlayCardsView::scrollViewDidScroll(ui::ScrollView&) { layoutCards(); }

int ZelOverlayCardsView::indexOf(const ZelCard& card) const {
    for (std::size_t i = 0; i < aryCards_.size(); ++i)
        if (aryCards_[i].get() == &card) return int(i);
    return -1;
}

void ZelOverlayCardsView::didTapOnCard(ZelCard& card) {
    if (auto d = delegate()) d->cardsViewTapOnCardAtIndex(*this, card, indexOf(card));
}

void ZelOverlayCardsView::didRemoveFromSuperview(ZelCard& card) {
    const int index = indexOf(card);
    if (index < 0) return;
    auto keep = aryCards_[std::size_t(index)];
    if (auto d = delegate()) d->cardsViewDeleteCardAtIndex(*this, card, index);
    aryCards_.erase(std::remove(aryCards_.begin(), aryCards_.end(), keep), aryCards_.end());
    keep->removeFromSuperview();
    std::weak_ptr<ZelOverlayCardsView> weak = self<ZelOverlayCardsView>();
    ui::View::animateWithDuration(
        0.3, 0, ui::ViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto s = weak.lock()) s->layoutCards();
        },
        nullptr);
}
